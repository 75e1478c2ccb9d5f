#pragma once
// The record window's modes and toolbar keys in test output, its buttons that act on the record
// on screen, and the fixture that the tests of every record window share: a fresh database, the
// clerk's answers, the window and the clerk's hands on it.
#include "templates/資料維護視窗.h"
#include "platform/flexgrid.h"
#include "platform/windowregistry.h"
#include "support/clerkinput.h"
#include "support/dialogrecorder.h"
#include "support/drawn.h"
#include "support/guards.h"
#include "support/testdb.h"

#include <QAction>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QStringList>
#include <QTest>
#include <QVariantList>
#include <gtest/gtest.h>
#include <ostream>

inline std::ostream& operator<<(std::ostream& os, 畫面模式 模式) {
    static const char* const names[] = {"無", "新增", "修改", "查詢", "列印"};
    return os << names[int(模式)];
}

inline std::ostream& operator<<(std::ostream& os, 工具列鍵 鍵) { return os << 工具列鍵名(鍵).toStdString(); }

inline constexpr 工具列鍵 記錄按鈕[] = {工具列鍵::reload, 工具列鍵::del,  工具列鍵::save, 工具列鍵::first,
                                       工具列鍵::previous, 工具列鍵::next, 工具列鍵::last};

template <class W>
class RecordWindowTest : public ::testing::Test {
protected:
    KeepReportCriteria criteria;
    TestDb db;
    DialogRecorder rec;
    QPointer<W> w;

    void TearDown() override { delete w.data(); }

    void open() {
        w = windows::show<W>();
        ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    }

    void key(Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier) { pressKey(w, k, m); }
    // The clerk enters a box, selects its text and types over it; typing nothing deletes it.
    void type(QLineEdit* box, const QString& text) {
        box->setFocus();
        box->selectAll();
        if (text.isEmpty()) QTest::keyClick(box, Qt::Key_Delete);
        typeKeys(box, text);
    }
    void click(QWidget* box) { QTest::mousePress(box, Qt::LeftButton); }
    void tool(工具列鍵 k) { w->按鈕(k)->trigger(); }
    bool enabled(工具列鍵 k) { return w->按鈕(k)->isEnabled(); }
    QString panel(int p) { return w->狀態欄(p)->text(); }
    QLineEdit* criterion(int i = 0) { return w->txt查詢內容[i]; }
    QLineEdit* range(int i) { return w->txt列印範圍[i]; }

    // The key column of the list grid, top to bottom, rows hidden by a search left out.
    QStringList gridCodes() {
        QStringList out;
        const FlexGrid* g = w->MSHFlexGrid1;
        for (int r = 1; r < g->rows(); ++r)
            if (g->rowHeight(r) > 0) out << g->textMatrix(r, g->cols() - 1);
        return out;
    }

    // The first column of what a query returns, as text.
    QStringList column(const QString& sql, const QVariantList& params = {}) {
        QStringList out;
        for (const auto& r : db.open()->query(sql, params).rows) out << r[0].toString();
        return out;
    }
    // The first row a query returns; empty when there is none.
    QVariantList firstRow(const QString& sql, const QVariantList& params = {}) {
        const auto r = db.open()->query(sql, params);
        return r.empty() ? QVariantList() : r.rows[0];
    }

    // Which of `keys` the listing `report` printed last into the PDF folder holds, or
    // {"no listing"} when none was printed; the files are removed. A listing without `company`
    // in its text fails the test.
    QStringList printed(const QString& report, const QStringList& keys, const QString& company = {}) {
        QDir folder(db.folder());
        const QStringList pdfs = folder.entryList({report + "-*.pdf"}, QDir::Files, QDir::Time);
        if (pdfs.isEmpty()) return {"no listing"};
        const QString text = pdftotext({"-layout", folder.filePath(pdfs[0]), "-"});
        for (const QString& f : pdfs) folder.remove(f);
        EXPECT_TRUE(text.contains(company)) << text.toStdString();
        QStringList found;
        for (const QString& k : keys)
            if (text.contains(k)) found << k;
        return found;
    }
};
