#pragma once
// The main window: six menu buttons, each bringing its panel of items to the front; an item
// opens its work window. The status bar counts the logged-in workstations every 10 seconds.
#include "common/database.h"
#include "platform/windowregistry.h"

#include <QCoreApplication>
#include <QMainWindow>
#include <functional>

class QAction;
class QFrame;
class QLabel;
class QPushButton;
class QStatusBar;
class QTimer;
class QToolBar;

class frm主畫面 : public QMainWindow {
public:
    frm主畫面();

    // Shows the work window T modeless through its single instance.
    template <class T>
    void 開啟作業視窗();
    void 顯示功能面板(QFrame* 面板);
    void 顯示首頁面板();
    void 隱藏替換圖片();
    void 標示滑過項目(QLabel* 圖片);
    // The timer's step: the number of logged-in workstations into status panel 2.
    void 更新登入人數();

    QPushButton* cmd發票作業;
    QPushButton* cmd報價作業;
    QPushButton* cmd基本資料;
    QPushButton* cmd帳務管理;
    QPushButton* cmd其它作業;
    QPushButton* cmd系統維護;
    QFrame* Pic主畫面;
    QLabel* Image2;
    QFrame* pic基本資料;
    QFrame* Pic發票作業;
    QFrame* Pic帳務管理;
    QFrame* Pic報價作業;
    QFrame* Pic其它作業;
    QFrame* Pic系統維護;
    QToolBar* Toolbar1;
    QAction* btn離開系統;
    QAction* btn關於系統;
    QStatusBar* StatusBar1;
    QLabel* 狀態格[5];
    QTimer* Timer1;

    // How the exit button ends the program at once: the event loop stops and every window goes
    // with the process, none asking its own question. Tests replace it.
    static inline std::function<void()> 結束程式 = [] { QCoreApplication::exit(0); };

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void 工具列(const QString& key);

    QList<QFrame*> 面板;
    QList<QLabel*> 圖片;  // every picture of the window: the title, the items, the exits
    QHash<QLabel*, std::function<void()>> 點選;
    QHash<QFrame*, QList<std::function<void()>>> 待繪圖片;  // the items' pictures of panels not yet shown
    bool 首次啟動旗標 = true;
};

template <class T>
void frm主畫面::開啟作業視窗() {
    setEnabled(false);
    // A window that fails to open says why and leaves the main window as it was.
    忙碌執行("錯誤", [] { windows::show<T>(); });
    setEnabled(true);
}
