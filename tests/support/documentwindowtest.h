#pragma once
// What every test of a document window with a detail grid (invoices, quotations) holds: today
// fixed, the pick list's state kept and cleared, a fresh database, the dialogs recorded, the
// window once opened, and the clerk's hands on its boxes, its grid fml明細 and its toolbar.
#include "common/mod一般.h"
#include "templates/資料維護視窗.h"
#include "platform/f1book.h"
#include "platform/windowregistry.h"
#include "support/clerkinput.h"
#include "support/dialogrecorder.h"
#include "support/guards.h"
#include "support/testdb.h"

#include <QAction>
#include <QLabel>
#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <gtest/gtest.h>

template <class Window>
class 單據視窗測試 : public ::testing::Test {
protected:
    explicit 單據視窗測試(const QDateTime& today) : clock(today) {
        輔助視窗篩選.clear();
        清除輔助選取資料();
    }
    void TearDown() override { delete w.data(); }

    void open() {
        w = windows::show<Window>();
        ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    }
    QWidget* focus() { return QApplication::focusWidget(); }
    void key(Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier) { pressKey(w, k, m); }
    // Each character into whatever has the focus then (a grid cell's first key opens its editor).
    void keys(const QString& text) {
        for (QChar c : text) typeKeys(focus(), QString(c));
    }
    void type(QLineEdit* box, const QString& text) {
        box->setFocus();
        box->selectAll();
        keys(text);
    }
    // Types into a grid cell and ends the edit with Enter.
    void cell(int row, int col, const QString& text) {
        w->fml明細->setFocus();
        w->fml明細->setActiveCell(row, col);
        keys(text);
        key(Qt::Key_Return);
    }
    void tool(工具列鍵 k) { w->按鈕(k)->trigger(); }
    QString text(int row, int col) { return w->fml明細->text(row, col); }
    QStringList totals() { return {w->lbl合計->text(), w->lbl稅額->text(), w->lbl總計->text()}; }

    // The grid shows every column whole, under these headings in order, each at least as wide as
    // its widest value, and its first `rows` rows.
    struct GridColumn {
        const char* heading;
        QString widest;
    };
    void expectWholeGrid(const QList<GridColumn>& columns, int rows) {
        const F1Book* g = w->fml明細;
        const QSize view = g->viewport()->size();
        ASSERT_EQ(g->columnCount(), columns.size());
        for (int c = 0; c < columns.size(); ++c) {
            SCOPED_TRACE(columns[c].heading);
            EXPECT_EQ(g->heading(c + 1), columns[c].heading);
            EXPECT_LE(g->columnViewportPosition(c) + g->columnWidth(c), view.width());
            EXPECT_GE(g->columnWidth(c), g->fontMetrics().horizontalAdvance(columns[c].widest));
        }
        ASSERT_GE(g->rowCount(), rows);
        EXPECT_LE(g->rowViewportPosition(rows - 1) + g->rowHeight(rows - 1), view.height());
    }

    FixedClock clock;
    KeepPickList pickList;
    TestDb db;
    DialogRecorder rec;
    QPointer<Window> w;
};
