#pragma once
// What the tests of a listing report share: a database holding the company's row, today fixed
// at 7 May of ROC year 113 and the report criteria put back afterwards; a report recorded as the
// texts it draws, with its page count.
#include "platform/report.h"
#include "support/guards.h"
#include "support/testdb.h"

#include <QStringList>
#include <gtest/gtest.h>
#include <memory>

class ListingTest : public ::testing::Test {
protected:
    // The company's name as its row holds it, spaces and all.
    explicit ListingTest(const QString& 公司名稱 = "大同文具有限公司");

    // What the report draws; `pages` becomes its number of pages.
    QVector<DrawnText> record(Report& report);
    // The texts an item drew, in drawing order.
    static QStringList texts(const QVector<DrawnText>& drawn, const QString& item);

    FixedClock clock{QDateTime(QDate(2024, 5, 7), QTime(9, 30))};
    KeepReportCriteria criteria;
    TestDb db;
    std::unique_ptr<sqldb::Connection> c;
    int pages = 0;
};
