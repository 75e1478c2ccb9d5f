#include "common/狀態列.h"

#include "platform/clock.h"

#include <QLabel>
#include <QStatusBar>

QStatusBar* 建立系統日期狀態列(QWidget* 視窗) {
    auto* bar = new QStatusBar(視窗);
    bar->setObjectName("StatusBar1");
    bar->setSizeGripEnabled(false);
    bar->addWidget(new QLabel(bar), 1);
    bar->addPermanentWidget(new QLabel("系統日期", bar));
    bar->addPermanentWidget(new QLabel(clock_::today().toString("yyyy/MM/dd"), bar));
    return bar;
}
