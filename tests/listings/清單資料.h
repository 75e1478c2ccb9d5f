#pragma once
// The invoices every listing test reads: four customers (one with a Chinese code, which sorts
// after any Latin code), invoices of four periods with void ones, one with Null amounts and
// one whose customer is gone, and the company's row. Today is 7 May of ROC year 113.
#include "platform/windowregistry.h"
#include "support/dialogrecorder.h"
#include "support/listingtest.h"

#include <QPointer>
#include <QStringList>
#include <QTest>
#include <gtest/gtest.h>

class ListingData : public ListingTest {
protected:
    ListingData() : ListingTest(" 大同文具有限公司 ") {}
    void SetUp() override;

    // The invoice numbers in a printed PDF of the report, in printed order; the files are
    // removed. {"no listing"} when none was printed.
    QStringList printed(const QString& report);
    // The text of that PDF, removing it.
    QString printedText(const QString& report);
    static QStringList numbers(const QString& text);
    // The control that Tab moves to from w.
    static QWidget* nextTab(QWidget* w);
};

// A listing window W on that data (or on Data, which extends it), opened through its single
// instance.
template <class W, class Data = ListingData>
class ListingWindow : public Data {
protected:
    void TearDown() override {
        delete w.data();
        Data::TearDown();
    }
    void open() {
        w = windows::show<W>();
        ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    }

    DialogRecorder rec;
    QPointer<W> w;
};
