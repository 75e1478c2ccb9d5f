#pragma once
// The conversion window: an older database of the system into the current one, behind a keyed
// backup of the current database. Shown modally; it closes itself after a run.
#include "conversion/rowsource.h"

#include <QDialog>

class QGroupBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QStatusBar;

class frm資料轉檔 : public QDialog {
public:
    explicit frm資料轉檔(QWidget* parent = nullptr);

    QLabel* Label2;
    QLabel* Label1;
    QLineEdit* txt舊資料庫路徑;
    QPushButton* cmd開啟舊資料庫檔案;
    QGroupBox* Frame1;
    QProgressBar* ProgressBar1;
    QLabel* lbl總進度;
    QPushButton* scmd開始;
    QPushButton* scmd離開;
    QStatusBar* StatusBar1;
    // The three panels: the warning, the table being converted, the share of its rows copied
    // (while the older database is read: that it is being read).
    QLabel* 狀態欄[3];

    // The backup of the current database into the home folder, named by today's ROC date; an
    // earlier backup is never replaced. Throws when it cannot be written.
    QString 轉檔前備份();
    // Backup and conversion in one transaction, then the tidy-up when it has not run yet, the
    // data check and the closing message. A failure before the end shows its text under
    // "資料庫轉檔錯誤" and leaves the current data as it was.
    void 轉換資料庫();
    // The one-time tidy-up of the buyers' business numbers, in a transaction of its own.
    void 重整資料();

protected:
    // The older database; tests hand over a source of their own.
    virtual std::unique_ptr<RowSource> 開啟舊資料庫(const QString& 路徑);
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

private:
    void 開始();
    void 選擇檔案();
    // Called while the older database is read: says so and repaints.
    void 讀取中();
    bool 執行中 = false;
};
