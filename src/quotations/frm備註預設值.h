#pragma once
// The default remark that every new quotation starts with: one large box, saved as the one
// row of 備註預設值.
#include <QWidget>

class QAction;
class QFrame;
class QLabel;
class QPlainTextEdit;
class QStatusBar;
class QToolBar;

class frm備註預設值 : public QWidget {
public:
    frm備註預設值();

    void 取得備註預設值();
    void 儲存備註預設值();

    QToolBar* Toolbar1;
    QAction* btn離開;
    QAction* btn儲存;
    QFrame* pic基本資料;
    QLabel* Label4;
    QPlainTextEdit* txt備註;
    QStatusBar* StatusBar1;

private:
    bool 按鍵(QKeyEvent* event);
};
