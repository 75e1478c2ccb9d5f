#include "common/工具列.h"

#include <QAction>
#include <QStyle>
#include <QToolBar>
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
