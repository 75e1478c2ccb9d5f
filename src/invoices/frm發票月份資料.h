#pragma once
// The books of invoice numbers of each period, typed into a two-column grid (period, first
// number) and saved all at once: every save replaces the whole table.
#include <QWidget>
#include <memory>

class DetailGridEditor;
class F1Book;
class QAction;
class QLabel;
class QPushButton;
class QStatusBar;
class QToolBar;

class frm發票月份資料 : public QWidget {
public:
    frm發票月份資料();
    ~frm發票月份資料() override;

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
    void 工具列(QAction* button);
    void 更新明細狀態();

    bool 首次啟動旗標 = true;
    // Destroyed before the grid it edits.
    std::unique_ptr<DetailGridEditor> 明細編輯;
};
