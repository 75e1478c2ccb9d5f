#pragma once
// The toolbar `Toolbar1` of the work windows, text under the icons: the button "   離開   "
// (exit, ESC) and, where the window saves, a separator and the button "儲存" (save, F8).
class QAction;
class QToolBar;
class QWidget;

QToolBar* 建立工具列(QWidget* 視窗, QAction*& 離開);
QToolBar* 建立工具列(QWidget* 視窗, QAction*& 離開, QAction*& 儲存);
