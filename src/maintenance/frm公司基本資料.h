/*
 * Declares the window that loads the company row into its boxes when first shown and writes it
 * back on request; both directions go through the same eight line edits.
 */
#pragma once
// The company's own data: the single row of 公司基本資料 that the printouts carry.
#include <QWidget>

class QAction;
class QFrame;
class QLineEdit;
class QStatusBar;
class QToolBar;

class frm公司基本資料 : public QWidget {
public:
    frm公司基本資料();

    void 取得公司基本資料();
    void 儲存公司基本資料();

    QToolBar* Toolbar1;
    QAction* btn離開;
    QAction* btn儲存;
    QStatusBar* StatusBar1;
    QFrame* pic基本資料;
    QLineEdit* txt公司名稱;
    QLineEdit* txt啟用日期;
    QLineEdit* txt公司地址;
    QLineEdit* txt電話;
    QLineEdit* txt傳真;
    QLineEdit* txt統一編號;
    QLineEdit* txt稅藉編號;
    QLineEdit* txt系統設定;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool 按鍵(QKeyEvent* event);
    bool 確定離開();

    // Cleared by the first showEvent, so that the row is loaded once per window.
    bool 首次啟動旗標 = true;
};
