#pragma once
// What every test of the invoice window holds: today fixed, the pick list's state kept and
// cleared, a fresh database, the dialogs recorded, and the window once opened.
#include "common/mod一般.h"
#include "invoices/frm發票列印作業.h"
#include "platform/windowregistry.h"
#include "support/dialogrecorder.h"
#include "support/guards.h"
#include "support/testdb.h"

#include <QApplication>
#include <QPointer>
#include <QTest>
#include <gtest/gtest.h>

class 發票視窗測試 : public ::testing::Test {
protected:
    explicit 發票視窗測試(const QDateTime& today) : clock(today) {
        輔助視窗篩選.clear();
        清除輔助選取資料();
    }
    void TearDown() override { delete w.data(); }

    void open() {
        w = windows::show<frm發票列印作業>();
        ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    }
    QWidget* focus() { return QApplication::focusWidget(); }

    FixedClock clock;
    KeepPickList pickList;
    TestDb db;
    DialogRecorder rec;
    QPointer<frm發票列印作業> w;
};
