#pragma once
// System maintenance: compaction of the live database, a compacted backup copy, the login
// password, and the doors to import, export and conversion. The data check lives in
// 檢核資料.h, usable without this window.
#include <QWidget>

class QAction;
class QLabel;
class QLineEdit;
class QPushButton;
class QStatusBar;
class QToolBar;

class frm系統維護作業 : public QWidget {
public:
    frm系統維護作業();

    static void 取得上次備份時間與重整時間(QString& 備份時間, QString& 重整時間);
    static void 儲存備份時間與重整時間(const QString& 備份時間, const QString& 重整時間);
    // 已變更; 拒絕: no user row, or the old password is wrong; 失敗: an error (shown).
    enum class 密碼變更 : short { 已變更 = 0, 拒絕 = 1, 失敗 = 9 };
    static 密碼變更 變更密碼(const QString& 舊的密碼, const QString& 新的密碼);
    // The default backup file: the home folder, the first four characters of 報表公司名稱, "-",
    // today's ROC date and ".db".
    static QString 預設備份檔名();

    QToolBar* Toolbar1;
    QAction* btn離開;
    QStatusBar* StatusBar1;
    QPushButton* cmd資料重整;
    QLabel* lbl重整時間;
    QLineEdit* txt資料備份目錄名稱;
    QPushButton* cmd瀏覽;
    QPushButton* cmd資料備份;
    QLabel* lbl備份時間;
    QLineEdit* txt舊的密碼;
    QLineEdit* txt新的密碼;
    QLineEdit* txt確認新的密碼;
    QPushButton* cmd變更密碼;
    QPushButton* scmd資料轉檔;
    QPushButton* scmd資料匯入;
    QPushButton* scmd資料匯出;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void 資料重整();
    void 資料備份();
    void 瀏覽();
    void 變更密碼按下();
};
