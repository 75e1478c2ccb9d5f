#pragma once
// The window of an import: the choice of the source's format, the source and target paths with
// their file dialogs, the counters and times, the list of refused rows, start and leave. An
// import window says which formats it reads and how it reads and stores a source.
#include "conversion/匯入程序.h"
#include "platform/dialogs.h"

#include <QDialog>
#include <QVector>

class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;

class 匯入視窗 : public QDialog {
public:
    // 清單名稱 and 清單標題 name the list of refused rows and its frame.
    匯入視窗(const QString& 標題, const QString& 清單名稱, const QString& 清單標題, QWidget* parent);

    QGroupBox* Frame2;
    QVector<QRadioButton*> opt資料;  // 0 "DBF 資料", 1 "MDB 資料", 2 "TXT 資料"
    QLineEdit* txt舊資料庫路徑;
    QPushButton* cmd開啟舊資料庫檔案;
    QLineEdit* txt新資料庫路徑;
    QPushButton* cmd開啟新資料庫檔案;
    QLabel* lbl資料總筆數;
    QLabel* lbl已轉檔筆數;
    QLabel* lbl重複筆數;
    QLabel* lbl開始時間;
    QLabel* lbl結束時間;
    QGroupBox* Frame1;
    QListWidget* lst重複名稱;
    QPushButton* cmd開始;
    QPushButton* cmd離開;

    // The option selected in opt資料.
    int 選項() const;

protected:
    // The file dialog filter of the source for an option.
    virtual QString 來源篩選(int 選項) const = 0;
    // The rows of the source 路徑, read in the format of the option. Runs on a thread of its own:
    // it touches no widget.
    virtual sqldb::Rows 讀取(int 選項, const QString& 路徑) = 0;
    // Stores the rows into 目標, counting in 計數 and calling 每筆之後 after every row.
    virtual void 存入(int 選項, const sqldb::Rows& 來源, sqldb::Connection& 目標, 匯入計數& 計數,
                      const std::function<void()>& 每筆之後) = 0;
    // The failures told by a fixed message are about 資料檔 ("客戶檔", "產品檔").
    QString 資料檔;
    // The icon of those messages for an option; any other failure shows the critical icon.
    virtual dialogs::Icon 路徑訊息圖示(int 選項) const = 0;
    // While an import runs the window stays open.
    void closeEvent(QCloseEvent* event) override;
    void reject() override;
    // The area under the list for a window's own controls.
    QWidget* 自有區;

private:
    void 開始();
    void 匯入資料(int 選項, const QString& 來源, const QString& 目標);
    void 顯示計數(const 匯入計數& 計數);
    // The counters and the refused rows not listed yet: while rows are stored (已結束 false)
    // now and then, the window then repainting; once the import has ended, at once.
    void 顯示進度(const 匯入計數& 計數, bool 已結束);
    void 選擇檔案(QLineEdit* 路徑欄, const QString& 篩選);
    qint64 上次重繪 = 0;
    bool 執行中 = false;
};
