#pragma once
// The books of invoice numbers of each period, typed into a two-column grid (period, first
// number) and saved all at once: every save replaces the whole table.
#include <QWidget>

class F1Book;
class QAction;
class QLabel;
class QPushButton;
class QStatusBar;
class QToolBar;
struct F1EndEdit;
struct F1KeyPress;
struct F1StartEdit;

class frm發票月份資料 : public QWidget {
public:
    frm發票月份資料();

    void 載入發票月份資料();
    void 儲存發票月份資料();

    QToolBar* Toolbar1;
    QAction* btn離開;
    QAction* btn儲存;
    F1Book* fml明細;
    QPushButton* cmd刪除;
    QStatusBar* StatusBar1;
    // Panel 2 of the status bar: the number of filled rows.
    QLabel* lbl總筆數;

    // Rows 1 to 明細列數 of the grid are the books.
    short 明細列數 = 0;

protected:
    bool event(QEvent* event) override;

private:
    bool 按鍵(QKeyEvent* event);
    bool 功能鍵(int key);
    void 編輯開始(F1StartEdit& edit);
    void 編輯結束(F1EndEdit& edit);
    void 表格按鍵(F1KeyPress& press);
    void 刪除明細();
    void 工具列(QAction* button);
    void 更新明細狀態();

    bool 首次啟動旗標 = true;
};
