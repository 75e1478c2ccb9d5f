/*
 * Builds the work windows' toolbar and stacks it above the body and the status bar. The actions
 * come back through the reference parameters with nothing connected and no shortcut set, so the
 * caller wires both the buttons and the keys that the tooltips name.
 */
#include "common/工具列.h"

#include <QAction>
#include <QStatusBar>
#include <QStyle>
#include <QToolBar>
#include <QVBoxLayout>
#include <QWidget>

QToolBar* 建立工具列(QWidget* 視窗, QAction*& 離開) {
    auto* bar = new QToolBar(視窗);
    bar->setObjectName("Toolbar1");
    bar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    離開 = bar->addAction(視窗->style()->standardIcon(QStyle::SP_DialogCloseButton), "   離開   ");
    離開->setObjectName("exit");
    離開->setToolTip("離開(ESC)");
    return bar;
}

QToolBar* 建立工具列(QWidget* 視窗, QAction*& 離開, QAction*& 儲存) {
    QToolBar* bar = 建立工具列(視窗, 離開);
    bar->addSeparator();
    儲存 = bar->addAction(視窗->style()->standardIcon(QStyle::SP_DialogSaveButton), "儲存");
    儲存->setObjectName("save");
    儲存->setToolTip("儲存(F8)");
    return bar;
}

namespace {

// The window's layout with the toolbar at its top; the body and the status bar follow.
QVBoxLayout* 工具列在上(QWidget* 視窗, QToolBar* 工具列) {
    // Constructed on the window, the layout becomes the window's own; a widget takes only one, so
    // a window is laid out once.
    auto* layout = new QVBoxLayout(視窗);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(工具列);
    return layout;
}

}  // namespace

void 排列工作視窗(QWidget* 視窗, QToolBar* 工具列, QWidget* 內容, QStatusBar* 狀態列) {
    QVBoxLayout* layout = 工具列在上(視窗, 工具列);
    layout->addWidget(內容, 1);
    layout->addWidget(狀態列);
}

void 排列工作視窗(QWidget* 視窗, QToolBar* 工具列, QLayout* 內容, QStatusBar* 狀態列) {
    QVBoxLayout* layout = 工具列在上(視窗, 工具列);
    layout->addLayout(內容, 1);
    layout->addWidget(狀態列);
}
