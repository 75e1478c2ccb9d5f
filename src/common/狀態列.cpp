/*
 * Builds the status bar, whose timer rereads the clock every minute; labels and timer are children
 * of the bar and go with it.
 */
#include "common/狀態列.h"

#include "platform/clock.h"

#include <QLabel>
#include <QStatusBar>
#include <QTimer>

QStatusBar* 建立系統日期狀態列(QWidget* 視窗) {
    auto* bar = new QStatusBar(視窗);
    bar->setObjectName("StatusBar1");
    bar->setSizeGripEnabled(false);
    bar->addWidget(new QLabel(bar), 1);
    bar->addPermanentWidget(new QLabel("系統日期", bar));
    auto* date = new QLabel(bar);
    auto showToday = [date] { date->setText(clock_::today().toString("yyyy/MM/dd")); };
    showToday();
    bar->addPermanentWidget(date);
    // A window left open over midnight shows the new day.
    auto* timer = new QTimer(bar);
    timer->setObjectName("日期更新");
    // With the label as context, the connection ends before the lambda could use a deleted label.
    QObject::connect(timer, &QTimer::timeout, date, showToday);
    timer->start(60 * 1000);
    return bar;
}
