/*
 * Checks that a timer refreshes the status bar's date panel, by moving a fixed clock from 23:59 to
 * 00:01 the next day.
 */
#include "common/狀態列.h"

#include "support/guards.h"

#include <QLabel>
#include <QStatusBar>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

TEST(SystemDateStatusBar, TheDatePanelFollowsTheDayWhileTheWindowStaysOpen) {
    FixedClock clock(QDateTime(QDate(2024, 5, 7), QTime(23, 59)));
    QWidget window;
    QStatusBar* bar = 建立系統日期狀態列(&window);
    const QList<QLabel*> panels = bar->findChildren<QLabel*>(Qt::FindDirectChildrenOnly);
    ASSERT_EQ(panels.size(), 3);
    EXPECT_EQ(panels[1]->text(), "系統日期");
    EXPECT_EQ(panels[2]->text(), "2024/05/07");

    clock.set(QDateTime(QDate(2024, 5, 8), QTime(0, 1)));
    auto* timer = bar->findChild<QTimer*>("日期更新");
    ASSERT_TRUE(timer && timer->isActive());
    // Changing the interval of a running timer restarts it, so the next tick comes after 1 ms.
    timer->setInterval(1);
    EXPECT_TRUE(QTest::qWaitFor([&] { return panels[2]->text() == "2024/05/08"; }, 1000));
}
