#pragma once
// The criteria window: the shape of the listing windows. The clerk sets from/to ranges in the
// panel "條件設定" and asks for a printout (列印) or a preview (預覽列印) of one listing; 離開,
// the toolbar's exit and Esc close the window; Enter moves on. A window with a customer range
// gets the two customer boxes with their short names, the look-up by code or short name on
// Enter and the customer pick-list.
//
// The shell (報表條件視窗外框) holds the panel, the buttons, the toolbar, the status bar, the
// keys and the first activation; a window builds its criteria rows in its constructor
// (加入範圍列, 加入客戶範圍列, 加入欄位列, 加入條件列, in tab order), sets its defaults and says
// what its print buttons do. The listing windows (報表條件視窗) print one listing report: they
// override the hooks for their checks, the criteria they hand on in 報表條件, their query and
// their report. Printing looks whether the listing's query finds a row; the report then reads
// its rows as it prints them, a page at a time.
#include "common/mod一般.h"
#include "platform/sqldb.h"

#include <QVector>
#include <QWidget>
#include <memory>

class QAction;
class QFrame;
class QGridLayout;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QPushButton;
class QStatusBar;
class QToolBar;
class Report;
struct ListingSource;
using 報表查詢 = ListingSource;

// The text of a "to" box as 報表條件 holds it: trimmed, or 空值 when that is empty.
QString 迄值(const QLineEdit* 欄位, const QString& 空值);

class 報表條件視窗外框 : public QWidget {
public:
    ~報表條件視窗外框() override;

    // ---- Controls; the objectName of each is its member name, an array element's with its
    // index ("txt客戶代號(1)").
    QToolBar* Toolbar1;
    QAction* 離開按鈕;  // the toolbar's button "   離開   ", key "exit"
    QFrame* SSPanel1;   // the panel "條件設定"
    QLabel* Label21;    // its heading
    QPushButton* ssc列印;
    QPushButton* ssc預覽列印;
    QPushButton* ssc回前畫面_列印;
    QStatusBar* StatusBar1;
    // The customer range (from, to) and the short names beside them; empty without one.
    QVector<QLineEdit*> txt客戶代號;
    QVector<QLabel*> lbl客戶簡稱;

    // Presets the customer boxes on the lowest and the highest customer code, two steps of the
    // codes' index (the customers are never read whole). 查無資料: no customer; 失敗: the read
    // failed (its message shown).
    處理結果 載入首末客戶();
    // What the buttons 列印 and 預覽列印 do: print (or preview) what the criteria select; the
    // window stays as it is.
    virtual void 列印報表(bool 預覽) = 0;

protected:
    explicit 報表條件視窗外框(const QString& 標題);

    // ---- Criteria rows, added top to bottom; their boxes take the focus in this order.
    // A row "標題" [起] "～" [迄].
    void 加入範圍列(const QString& 標題, QLineEdit* 起, QLineEdit* 迄);
    // The row "客　　戶:" [code] [short name] "～" [code] [short name]; the window then presets
    // the boxes on its first activation, looks a typed customer up on Enter, and resolves the
    // boxes before printing.
    void 加入客戶範圍列();
    // A row "標題" [box], with a button beside the box that comes after it in the tab order
    // (Space presses it).
    void 加入欄位列(const QString& 標題, QLineEdit* 欄位, QWidget* 按鈕 = nullptr);
    // A control below the rows (a check box, say).
    void 加入條件列(QWidget* 控制項);
    // A new text box of the panel: its name, its character limit and its width in twips.
    QLineEdit* 建立欄位(const QString& 名稱, int 長度, int 寬度);
    // A new box for a 7-digit ROC date or period: digits only; six digits (a year below 100)
    // get their leading 0 when the box is left and before the criteria are checked.
    QLineEdit* 建立七碼欄位(const QString& 名稱);
    // Pads the 7-digit boxes as leaving them does (before the criteria are checked).
    void 補足七碼欄位();

    // The defaults of the first activation (after the customer boxes were preset).
    virtual void 設定預設值() {}

    // The range of customer codes as typed (resolved by then), for the instance's query.
    struct 客戶範圍 {
        QString 起, 迄;
    };
    客戶範圍 客戶代號範圍() const;

    void showEvent(QShowEvent* 事件) override;
    bool eventFilter(QObject* 物件, QEvent* 事件) override;

private:
    void 載入();
    bool 首次啟動();
    bool 按鍵(QKeyEvent* 事件);
    void 查詢客戶(int 索引);

    QGridLayout* 條件列_;
    QVector<QWidget*> 定位順序_;
    QVector<QLineEdit*> 七碼欄位_;
    bool 已載入_ = false;
    // The highest rowid of the customers when the boxes were preset: the look-up on Enter finds
    // those customers only, as the window found them on opening.
    qint64 開啟時客戶_ = 0;
};

// A listing window: checks its criteria, hands them on, and prints its listing report when the
// criteria select a row.
class 報表條件視窗 : public 報表條件視窗外框 {
public:
    void 列印報表(bool 預覽) override;

protected:
    using 報表條件視窗外框::報表條件視窗外框;

    // Checks of the criteria before printing; each shows its own message, puts the focus in
    // its box and returns false to stop.
    virtual bool 檢查條件() { return true; }
    // 報表條件 from the boxes.
    virtual void 設定報表條件() = 0;
    // The listing's query for the criteria.
    virtual 報表查詢 報表資料查詢() = 0;
    // The report that prints the rows of that query.
    virtual std::unique_ptr<Report> 建立報表(const 報表查詢& 查詢) = 0;

private:
    bool 確認客戶範圍();
};
