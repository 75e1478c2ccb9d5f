#pragma once
// The pick-list: a small modal window that lists the rows of one table matching a filter and
// lets the clerk choose one with Enter, a double-click or a press of the right mouse button;
// the chosen row goes into 輔助選取資料 (element c = the text of grid column c) and the window
// closes. Esc closes it without a choice (element 0 stays empty).
//
// A caller sets 輔助視窗篩選 (or what the instance reads instead), creates the window for one
// showing and shows it through dialogs::showModal, then reads 輔助選取資料.
//
// On its first showing the window clears its boxes, takes its place, erases 輔助選取資料,
// colours the grid and fills it once, disabled meanwhile. An instance builds its extra
// controls in its constructor, fills 版面 and overrides the hooks (protected virtuals).
#include "platform/sqldb.h"

#include <QDialog>
#include <QRect>
#include <QSize>
#include <QVector>

class FlexGrid;
class QFrame;
class QLabel;
class QStatusBar;

class 輔助選取視窗 : public QDialog {
public:
    ~輔助選取視窗() override;

    QFrame* SSPanel1;
    FlexGrid* MSHFlexGrid1;
    QStatusBar* StatusBar1;
    QLabel* 狀態欄;  // the first panel of StatusBar1

    bool 首次啟動旗標 = true;

    // Queries the table for the filter and shows the rows; the current row stays where it was
    // while that row still exists, else the last row becomes current. A failure is shown
    // under 版面::錯誤標題 and leaves the grid as it was.
    void 篩選資料(const QString& 篩選);

    static const QString 選取提示;    // "選取時請按[ENTER]或滑鼠右鍵一下!!"
    static const QString 篩選中提示;  // "篩選資料中, 請稍等..."

protected:
    struct 欄格式 {
        int 寬;                         // twips; 0 hides the column (still copied)
        Qt::Alignment 對齊 = {};        // data cells; none: the grid's own
        Qt::Alignment 標題對齊 = {};    // the header cell
    };
    struct 版面 {
        QString 標題;
        QSize 大小;   // client area, twips; StatusBar1 takes its bottom 360
        QRect 面板;   // SSPanel1 in the window, twips
        QRect 表格;   // MSHFlexGrid1 in SSPanel1, twips
        QVector<欄格式> 欄位;
        QString 錯誤標題;
        bool 雙擊選取 = true;
        // The status bar reads 篩選中提示 while the first fill runs; otherwise 選取提示 always.
        bool 篩選中顯示提示 = true;
    };

    explicit 輔助選取視窗(版面 設定, QWidget* parent = nullptr);

    // The rows for the filter, with the instance's fallback when nothing matches.
    // Throws sqldb::Error.
    virtual sqldb::Rows 查詢資料(sqldb::Connection& 連線, const QString& 篩選) = 0;
    // The filter of the first fill (the instance may show it in a box first).
    virtual QString 首次篩選條件();

    // Copies the current row into 輔助選取資料 and closes the window.
    void 選取目前列();

    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void 載入();
    void 啟動();
    void 單列選取();

    版面 設定_;
};

// More than two windows of the program loaded (the pick-list counted): the pick-list's right
// edge goes to 11858 twips and its top to 1150, else it stays where it is.
void 放置輔助視窗(QWidget* 視窗);
