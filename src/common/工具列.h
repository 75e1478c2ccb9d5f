#pragma once
// The toolbar `Toolbar1` of the work windows, text under the icons: the button "   離開   "
// (exit, ESC) and, where the window saves, a separator and the button "儲存" (save, F8).
class QAction;
class QLayout;
class QStatusBar;
class QToolBar;
class QWidget;

QToolBar* 建立工具列(QWidget* 視窗, QAction*& 離開);
QToolBar* 建立工具列(QWidget* 視窗, QAction*& 離開, QAction*& 儲存);

// Lays a work window out: the toolbar across the top, the body taking the room between and the
// status bar across the foot, with no margin or gap between them.
void 排列工作視窗(QWidget* 視窗, QToolBar* 工具列, QWidget* 內容, QStatusBar* 狀態列);
void 排列工作視窗(QWidget* 視窗, QToolBar* 工具列, QLayout* 內容, QStatusBar* 狀態列);
