#pragma once
// The record window: the shape of every window that keeps one kind of record keyed by a text
// code. It works in four modes (畫面模式 "新增", "修改", "查詢", "列印") over three panes: the
// record pane pic基本資料, which the instance fills with its boxes; the query pane
// pic查詢明細表, a result grid with its criteria panel; the print pane pic列印, the scope of
// a listing. The toolbar, the function keys (F1 add, F2 search, F3 delete, F4 print, F8 save,
// PgUp/PgDn, Ctrl+Home/Ctrl+End, Esc), Enter moving on, the back buttons and the status bar are
// the template's.
//
// An instance builds its record pane in its constructor, fills 設定 (the key box and at least
// one query criterion are required: a window without them says so at load and closes), and
// overrides the hooks (the protected virtual functions) where it differs. Every hook's default
// is the plain behaviour of the product window. It adds controls of its own to the query and
// print panes through the areas the template offers (查詢條件列 … 列印條件區).
#include "common/代號規則.h"
#include "templates/keylist.h"
#include "platform/sqldb.h"

#include <QPointer>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

class FlexGrid;
class QAction;
class QBoxLayout;
class QFrame;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QStackedLayout;
class QStatusBar;
class QToolBar;
class QVBoxLayout;
class Report;

// The window's mode; 無 before the first one is entered. Inside the window the type is spelled
// ::畫面模式 where a declaration needs it, since the window's variable has the same name.
enum class 畫面模式 { 無, 新增, 修改, 查詢, 列印 };

// The four moves of the toolbar and the keys.
enum class 移動方向 { 第一筆, 上一筆, 下一筆, 最末筆 };

// The template's toolbar buttons, in toolbar order. Each button's objectName is its key text.
enum class 工具列鍵 { add, edit, search, print, reload, del, first, previous, next, last, save, exit };
QString 工具列鍵名(工具列鍵 鍵);

// The outcome of a read: the record was found (or the move made), there was none (an empty
// table, no record that way), or the read failed and its message has been shown.
enum class 讀取結果 { 成功, 無資料, 失敗 };

// How the moves find the next record. 查找式瀏覽: every move reads its neighbour afresh.
// 清單式瀏覽: the codes are read into 代號清單 at set moments (edit mode, a save that adds or
// renames, a delete) and the moves step within it; the status bar shows the position and the
// count, and the print pane's range ends at the list's last code with its boxes locked.
enum class 瀏覽方式 { 查找式瀏覽, 清單式瀏覽 };

namespace sqldb {
class BackgroundCount;
}

class 資料維護視窗 : public QWidget {
public:
    ~資料維護視窗() override;

    // ---- Controls. The objectName of each is its member name; an element of an array is
    // named with its index, as "txt列印範圍(1)".
    QToolBar* Toolbar1;
    QStatusBar* StatusBar1;
    QWidget* pic基本資料;
    QWidget* pic查詢明細表;
    QWidget* pic列印;

    FlexGrid* MSHFlexGrid1;
    QPushButton* scmd查詢條件;
    QPushButton* scmd看此資料;
    QPushButton* scmd回前畫面_查詢;
    QFrame* span查詢條件;
    QVector<QRadioButton*> sopt查詢條件;  // one per criterion, made at load
    QVector<QLabel*> lbl查詢名稱;
    QVector<QLineEdit*> txt查詢內容;
    QPushButton* scmd確定;
    QPushButton* scmd取消;

    QVector<QRadioButton*> sopt條件設定;  // 列印單筆, 列印全部, 列印範圍
    QLabel* lbl列印單筆;
    QVector<QLineEdit*> txt列印範圍;
    QPushButton* ssc列印;
    QPushButton* ssc預覽列印;
    QPushButton* ssc回前畫面_列印;

    QAction* 按鈕(工具列鍵 鍵) const;
    // Status panel 1 to 7.
    QLabel* 狀態欄(int panel) const;

    // ---- Form variables.
    ::畫面模式 畫面模式 = ::畫面模式::無;
    ::畫面模式 前次畫面模式 = ::畫面模式::無;
    QPointer<QWidget> 前次作用控制項;
    QString 目前代號;
    bool 代號修改旗標 = false;
    bool 查詢條件重設旗標 = false;
    struct 查詢 {
        QString sql;
        QVariantList 參數;
        // A query of the same rows, found the way that counts them the cheapest, counted a slice
        // at a time where it has an order that a walk gives (PagedQuery::countNext); empty: the
        // query itself counted. Where SQLite sorts the rows of sql, they are read through this
        // walk of them, a slice at a time.
        QString 計數sql;
        QVariantList 計數參數;
        // What names each row of the walk and never changes for it (the rowid of the table
        // walked).
        QString 計數識別;
    } 查詢語法;
    QVector<int> 查詢欄寬;
    KeyList 代號清單;  // 清單式瀏覽 only

protected:
    // How a save in 修改 mode writes the record: rewrite the row found by 目前代號, or delete
    // that row and insert the record afresh under its identity (both in one transaction).
    enum class 儲存方式 { 更新原記錄, 刪除後新增 };

    // A box of the record pane and its column; a numeric column stores the number the box's
    // text starts with (0 when none), and the save refuses a text that is not a number ("1.2.3")
    // with "「欄名」輸入錯誤!"; a text column is trimmed when stored and shown unless
    // it keeps its text as typed.
    struct 欄位 {
        QLineEdit* 欄;
        QString 欄名;
        bool 數值 = false;
        bool 原樣 = false;
    };

    // A criterion of the query pane: option caption, label of the criterion box, its
    // character limit, the column searched and how.
    struct 查詢條件 {
        QString 選項;
        QString 標籤;
        int 長度;
        QString 欄名;
        比對方式 方式 = 比對方式::包含;
    };

    struct 記錄設定 {
        QString 資料表;
        QString 代號欄名;
        QLineEdit* 代號欄 = nullptr;
        QVector<欄位> 欄位表;        // the key box included; the order in which they are written
        QWidget* 首要欄位 = nullptr;  // gets the focus when a record is shown
        QWidget* 改代號焦點 = nullptr;  // gets the focus after a confirmed rename; none: the key box
        QString 空表代號;             // the code proposed on an empty table
        QVector<QLineEdit*> 必填欄位;
        QString 必填訊息;
        // The date box YYYMMDD: padded when left and before a save, then checked.
        QLineEdit* 建檔日期欄 = nullptr;
        儲存方式 儲存 = 儲存方式::更新原記錄;
        // 新增 mode leaves the key box empty and read-only; the save numbers the new record
        // (下一代號) inside its own transaction.
        bool 儲存時編號 = false;
        bool 新增修改重設查詢條件 = true;  // 新增 and 修改 mode make the query pane start over
        bool 相鄰移動前解鎖 = true;        // 移至上一筆 and 移至下一筆 unlock the boxes first
        bool 列印條件開關範圍欄 = true;    // the scope options lock and open the range boxes
        bool 開啟前檢查代號 = true;        // Enter and the right button skip a row with a blank code
        // The first activation starts a new record (a failed read of the newest code locks the
        // boxes and the record buttons, the window stays usable) instead of showing the newest.
        bool 首次啟動新增 = false;
        QString 離開詢問;                  // asked on Esc and the close box; empty: none
        瀏覽方式 瀏覽 = 瀏覽方式::查找式瀏覽;
        // Texts that name the kind of record.
        QString 顯示錯誤訊息;   // "依品名代號顯示資料發生錯誤!"
        QString 改代號詢問;     // "確定修改品名代號?"
        QString 代號重複訊息;   // "品名代號重複!"
        QString 取得所有代號錯誤標題;
        QString 流水號錯誤標題;
        // The five texts above for a code called 代號名稱 ("品名代號").
        void 設定代號訊息(const QString& 代號名稱);
        // The query pane: criteria, the select list (its last column repeats the code), the
        // column widths in twips (0 for that last column), the right-aligned and the centred
        // columns.
        QVector<查詢條件> 查詢條件表;
        QString 查詢欄位;
        QVector<int> 查詢欄寬;
        QVector<int> 靠右欄;
        QVector<int> 置中欄;
    };

    explicit 資料維護視窗(const QString& 標題);

    記錄設定 設定;

    // ---- Hooks.
    // Load, after the template's steps.
    virtual void 載入時() {}
    // The first activation (default: 修改 mode on the newest record).
    virtual void 首次啟動();
    // Values of a new record besides its code, set before the code is proposed.
    virtual void 新增預設值() {}
    // Empties the record pane (新增 and 修改 mode, a record display).
    virtual void 清除畫面();
    // Shows the record (one row) in the boxes.
    virtual void 填入畫面(const sqldb::Rows& 記錄);
    // The columns to write and their values, from the boxes.
    virtual QVector<QPair<QString, QVariant>> 欄位值() const;
    // The code that 新增 mode proposes; empty after a failure.
    virtual QString 取得代號流水號();
    // The next code, read on the connection given (default: the one after the highest code);
    // throws to refuse. With 儲存時編號 the save calls it inside its transaction, so that no
    // other workstation can draw the same code, and a failure shows under 流水號錯誤標題.
    virtual QString 下一代號(sqldb::Connection& 連線);
    // Save: preparing the boxes, the required boxes, further checks (each shows its own
    // message and returns false to stop), writing inside the open transaction.
    virtual void 儲存前準備() {}
    virtual bool 檢查必填欄位();
    virtual bool 檢查欄位() { return true; }
    // The last question before writing (default: "確定更新此筆資料?" in 修改 mode); false stops.
    virtual bool 確認儲存();
    // After a new record was saved and announced, before the next new record starts.
    virtual void 新增儲存後() {}
    // After a save was written: its message and what the window shows next (default: a new
    // record after a new one, the first record after a rename, the screen as it is otherwise).
    virtual void 儲存後(bool 新增);
    virtual void 寫入記錄(sqldb::Connection& 連線);
    // The question before a delete.
    virtual QString 刪除詢問() const { return "確定要刪除此筆資料?"; }
    // Delete inside the open transaction; throws to refuse.
    virtual void 刪除記錄(sqldb::Connection& 連線, const QString& 代號);
    // Whether the save writes over the record on screen (default: in 修改 mode); a save that only
    // adds a record from it (a copy) need not find that record still stored.
    virtual bool 儲存改寫所示記錄() const { return 畫面模式 == ::畫面模式::修改; }
    // Navigation: 目前代號 to the newest code (無資料: an empty table); 目前代號 to the code in
    // a direction (無資料: none that way); the status position.
    virtual 讀取結果 取得所有代號();
    virtual 讀取結果 移動資料(移動方向 方向);
    // The ORDER BY clause that puts the newest record first (default: the highest code).
    virtual QString 最新在前排序() const;
    virtual void 顯示目前筆數(::畫面模式 模式);
    // Whether a mouse press on the key box in 修改 mode may ask for a rename.
    virtual bool 可修改代號() const { return true; }
    // A key the instance acts on before the template; true when it took the key (neither
    // the template nor the control then sees it).
    virtual bool 預覽按鍵(QKeyEvent*) { return false; }
    // The query pane.
    virtual void 設定查詢名稱(int 條件);
    virtual void 組合查詢語法();
    // The criteria before 確定 runs the query; shows its own message, puts the focus in its box
    // and returns false to keep the criteria panel in front.
    virtual bool 檢查查詢條件() { return true; }
    // The print pane: 報表條件 from the pane (default: pair one from the chosen scope) and the
    // listing (none: the window prints in its own way, overriding 列印報表).
    virtual void 設定報表條件();
    virtual std::unique_ptr<Report> 建立報表();

    // Shows the record of the code in the boxes (the default reads its row and 填入畫面).
    virtual 讀取結果 顯示資料(const QString& 代號);

    // ---- Roles.
    void 進入新增模式();
    void 進入修改模式();
    void 開啟此筆資料(const QString& 代號);
    // Shows the record of the code (顯示資料), which the window then knows as the one on screen.
    讀取結果 依代號顯示資料(const QString& 代號);
    void 儲存此筆資料();
    void 刪除此筆資料(const QString& 代號);
    void 移至第一筆();
    void 移至上一筆();
    void 移至下一筆();
    void 移至最末筆();
    void 設定畫面模式(::畫面模式 模式);
    void 回前畫面();
    virtual void 進入查詢模式();
    void 開始查詢();
    virtual void 進入列印模式();
    // The print pane's 列印 and 預覽列印 (default: the listing of 建立報表 for 報表條件).
    virtual void 列印報表(bool 預覽);

    // A click on a toolbar button: the toolbar disabled meanwhile, the mode and the focused
    // control recorded for the return, the button's action. A button of the instance's own
    // runs its action through 工具列動作.
    void 工具列按下(工具列鍵 鍵);
    void 工具列動作(const std::function<void()>& 動作);

    // Where an instance adds its own controls: a toolbar under Toolbar1; the row of the query
    // pane's criterion box, the area under that row, the row of the query pane's buttons; the
    // row of the print pane's range boxes and the area under it.
    void 加入工具列(QToolBar* 工具列);
    QBoxLayout* 查詢條件列() const { return 查詢條件列_; }
    QVBoxLayout* 查詢條件區() const { return 查詢條件區_; }
    QBoxLayout* 查詢按鈕列() const { return 查詢按鈕列_; }
    QBoxLayout* 列印範圍列() const { return 列印範圍列_; }
    QVBoxLayout* 列印條件區() const { return 列印條件區_; }
    // The print pane's choice of report, under "選擇報表" in 列印條件區: an option
    // "sopt選擇報表(i)" per caption, the first chosen; the chosen one's caption blue.
    QVector<QRadioButton*> 加入報表選擇(const QStringList& 報表);

    // Inserts the record of 欄位值() as a new row, inside the open transaction; the database gives
    // it its identity, unless one is given (a record written afresh stays the same record).
    void 新增記錄(sqldb::Connection& 連線, const QVariant& 識別碼 = {});

    // The one way to write the record on screen: 寫入 runs inside one transaction, in which, where
    // 檢查 is set (a delete, a renumber, a save over it, a change of a flag), the record stored
    // under the code on screen is first compared with the one shown by its identity, which the
    // database never gives twice. The same identity: 寫入 goes on, whatever else has changed
    // elsewhere (the later save wins). Another identity under the code, or none: nothing is
    // written, the clerk reads why in one sentence that ends in 無法 ("無法刪除!", "無法更新!"),
    // and the window shows the record now stored under the code, or the nearest one where none
    // is. Any other failure is shown under 標題 as it stands when the work gives up. Returns
    // whether the work was done.
    bool 寫入所示記錄(const QString& 標題, const QString& 無法, bool 檢查,
                      const std::function<void(sqldb::Connection&)>& 寫入);

    // The buttons that act on the record on screen: 還原, 刪除, 儲存 and the four moves.
    void 設定記錄按鈕(bool 可用);

    int 查詢條件索引() const;
    int 列印條件索引() const;
    // Opens the record of the grid's current row (its last column); a blank code opens
    // nothing unless 開啟前檢查代號 is off.
    void 開啟所選資料();
    // Option captions: the chosen one's text in its colour, the others grey.
    static void 標示選項(const QVector<QRadioButton*>& 選項, int 選擇, const QColor& 顏色);

    bool eventFilter(QObject* 物件, QEvent* 事件) override;
    void showEvent(QShowEvent* 事件) override;
    void closeEvent(QCloseEvent* 事件) override;

private:
    void 載入();
    QStringList 缺少設定() const;
    bool 檢查建檔日期欄();
    bool 檢查數值欄位();
    bool 按鍵(QKeyEvent* 事件);
    void 代號欄按下();
    void 移至端點(移動方向 方向);
    void 移至相鄰(移動方向 方向);
    // Whether the record of the code is still stored (true for no code, or when the read fails).
    bool 記錄仍在(const QString& 代號);
    void 顯示鄰近資料();
    void 顯示失敗();
    void 選擇查詢條件(int 條件);
    void 選擇列印條件(int 條件);
    void 查詢條件在前(bool 在前);
    void 詢問離開();

    QHash<工具列鍵, QAction*> 按鈕_;
    QVector<QLabel*> 狀態欄_;
    QStackedLayout* 窗格_;
    QWidget* 查詢條件選項_;
    QBoxLayout* 查詢條件列_;
    QVBoxLayout* 查詢條件區_;
    QBoxLayout* 查詢按鈕列_;
    QBoxLayout* 列印範圍列_;
    QVBoxLayout* 列印條件區_;
    QStringList 查詢內容記憶;  // the criterion of the last query, kept across record displays
    std::unique_ptr<sqldb::BackgroundCount> 查詢計數_;  // the count of the rows of the last query
    bool 已載入 = false;
    bool 轉送中 = false;

    // What identifies the record on screen: the code it was read under, and its identity.
    struct 所示記錄 {
        QString 代號;
        QVariant 識別碼;
    };
    std::optional<所示記錄> 所示記錄_;
    std::optional<所示記錄> 讀取所示記錄(sqldb::Connection& 連線, const QString& 代號) const;
    // What the check of the record on screen found under its code.
    enum class 記錄異動 { 無, 已刪除, 已取代 };
    記錄異動 確認所示記錄(sqldb::Connection& 連線, const QString& 代號) const;
    void 顯示異動後資料(記錄異動 異動);
};
