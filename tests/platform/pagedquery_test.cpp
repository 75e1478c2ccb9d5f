#include "platform/pagedquery.h"
#include "support/guards.h"
#include "support/statementlog.h"
#include "support/testdb.h"

#include <QSet>
#include <algorithm>
#include <gtest/gtest.h>
#include <sqlcipher/sqlite3.h>

using sqldb::PagedQuery;

namespace {

// Rows whose leading keys tie, are NULL, or differ only in the case of their letters.
std::unique_ptr<sqldb::Connection> fixture(const TestDb& db) {
    auto c = db.open();
    c->script("CREATE TABLE t (id TEXT COLLATE NOCASE NOT NULL PRIMARY KEY, code TEXT COLLATE NOCASE, day TEXT,"
              " total REAL, note TEXT);"
              "INSERT INTO t VALUES ('a1', 'c1', '113-01-02', 10, 'x');"
              "INSERT INTO t VALUES ('A2', 'C1', '113-01-02', NULL, 'x');"
              "INSERT INTO t VALUES ('a3', NULL, '113-01-01', 10, 'y');"
              "INSERT INTO t VALUES ('b1', 'c2', NULL, 5, 'x');"
              "INSERT INTO t VALUES ('B2', 'c1', '113-01-03', 5, 'x');"
              "INSERT INTO t VALUES ('b3', NULL, NULL, NULL, 'x');"
              "INSERT INTO t VALUES ('c1', 'C2', '113-01-02', 7, 'y');");
    return c;
}

QStringList ids(const QVector<QVariantList>& rows) {
    QStringList out;
    for (const QVariantList& r : rows) out << r.value(0).toString();
    return out;
}

QStringList readInPages(sqldb::Connection& c, PagedQuery& q, int n) {
    QStringList out;
    for (int guard = 0; !q.atEnd() && guard < 100; ++guard) {
        const sqldb::Rows page = q.next(c, n);
        EXPECT_LE(page.count(), n);
        if (!page.empty()) {
            EXPECT_EQ(page.columns, QStringList({"id", "note"}));
        }
        out << ids(page.rows);
    }
    EXPECT_TRUE(q.atEnd());
    return out;
}

}  // namespace

// Read a page at a time, any order gives the rows of the whole query in its order, NULLs, ties
// and letters of either case included.
TEST(PagedQuery, PagesTogetherAreTheWholeResultInItsOrder) {
    TestDb db;
    auto c = fixture(db);
    const char* const orders[] = {
        "id",
        "id DESC",
        "code DESC, id DESC",
        "+code, id DESC",
        "day DESC, total ASC, id",
        "+total, day DESC, id DESC",
        "total DESC, code, id DESC",
    };
    // Also with every statement cut after the first row it walks: each goes on from there.
    for (const int slice : {PagedQuery::sliceRows(), 1}) {
    const ShortSlices slices(slice);
    for (const char* order : orders) {
        const QString sql = QString("SELECT id, note FROM t WHERE note LIKE ?1 ORDER BY %1").arg(order);
        for (const QString& note : {QString("%"), QString("x")}) {
            const QStringList whole = ids(c->query(sql, {note}).rows);
            for (int n : {1, 2, 3, 50}) {
                SCOPED_TRACE(QString("%1 / %2 / %3 / %4 rows").arg(order, note).arg(n).arg(slice).toStdString());
                PagedQuery q(sql, {note});
                EXPECT_EQ(readInPages(*c, q, n), whole);
                // Counted in slices of the same size, the rows are as many.
                PagedQuery counted(sql, {note});
                int rows = 0;
                for (int guard = 0; !counted.atEnd() && guard < 100; ++guard) rows += counted.countNext(*c, n);
                EXPECT_EQ(rows, whole.size());
            }
        }
    }
    }
}

// Between two pages nothing stays open: another connection writes, and the next page goes on
// after the last row shown, neither repeating it nor skipping one.
TEST(PagedQuery, RowsWrittenBetweenPagesNeitherRepeatNorShiftTheRest) {
    TestDb db;
    auto c = fixture(db);
    PagedQuery q("SELECT id, note FROM t ORDER BY id DESC", {});
    EXPECT_EQ(ids(q.next(*c, 2).rows), QStringList({"c1", "b3"}));
    {
        auto other = db.open();
        sqldb::Transaction t(*other);  // would wait for a lock left open by the read
        other->exec("INSERT INTO t (id, note) VALUES ('z9', 'new'), ('b25', 'new')");
        other->exec("DELETE FROM t WHERE id = 'b2'");
        t.commit();
    }
    EXPECT_EQ(readInPages(*c, q, 2), QStringList({"b25", "b1", "a3", "A2", "a1"}));
}

// A count goes on from the rows already read; an order sorted after finding the rows is counted
// in one statement, as each slice would sort all the rest again.
TEST(PagedQuery, CountsTheRowsNotYetRead) {
    TestDb db;
    auto c = fixture(db);
    PagedQuery q("SELECT id, note FROM t WHERE note = ?1 ORDER BY day DESC, id", {"x"});
    q.next(*c, 2);
    EXPECT_EQ(q.countNext(*c, 2), 2);
    EXPECT_EQ(q.countNext(*c, 2), 1);
    EXPECT_TRUE(q.atEnd());
    EXPECT_EQ(q.countNext(*c, 2), 0);

    PagedQuery sorted("SELECT id, note FROM t WHERE note = ?1 ORDER BY +day DESC, id", {"x"});
    EXPECT_EQ(sorted.countNext(*c, 2), 5);
    EXPECT_TRUE(sorted.atEnd());
}

// A query without an order cannot be read in pages: its first page is all of it.
TEST(PagedQuery, WithoutOrderTheFirstPageIsEverything) {
    TestDb db;
    auto c = fixture(db);
    PagedQuery q("SELECT id, note FROM t", {});
    EXPECT_EQ(q.next(*c, 2).count(), 7);
    EXPECT_TRUE(q.atEnd());
    EXPECT_TRUE(q.next(*c, 2).empty());
}

// A page starts its walk of the index where the last page ended, also when the query bounds the
// first key itself (a range of dates): the last page of a sparse result (one row in a hundred)
// walks no more than the second one, in either direction.
TEST(PagedQuery, DeepPagesOfASparseResultDoNotWalkTheRowsBeforeThem) {
    TestDb db;
    auto c = db.open();
    c->script("CREATE TABLE s (id TEXT NOT NULL PRIMARY KEY, day TEXT, hit TEXT);"
              "CREATE INDEX s_day ON s (day, id);"
              "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 5999)"
              " INSERT INTO s SELECT printf('n%04d', i), printf('%04d', i / 3), CASE WHEN i % 100 = 7 THEN 'y' END FROM n;");
    for (const char* order : {"day DESC, id DESC", "day, id"}) {
        SCOPED_TRACE(order);
        const QString sql = QString("SELECT id, hit FROM s WHERE hit = ?1 AND day BETWEEN ?2 AND ?3 ORDER BY %1").arg(order);
        const QVariantList params = {"y", "0000", "9999"};
        PagedQuery q(sql, params);
        QStringList read;
        VmSteps steps(*c);
        while (!q.atEnd()) read << ids(q.next(*c, 5).rows);
        EXPECT_EQ(read, ids(c->query(sql, params).rows));
        // 60 rows: the twelfth page is the last full one.
        ASSERT_GE(steps.perStatement.size(), 12);
        EXPECT_LT(steps.perStatement[11], 2 * steps.perStatement[1]) << steps.perStatement[1];
    }
}

// A long walk for few rows (a rare value, in either direction, some rows without the first key)
// is cut into statements that each walk a slice only, never the index whole, the last one
// included: it starts at the last row walked, not at the end of the index.
TEST(PagedQuery, EveryStatementWalksASliceOnlyAndTheNextGoesOnFromItsLastRow) {
    TestDb db;
    auto c = db.open();
    c->script("CREATE TABLE s (id TEXT NOT NULL PRIMARY KEY, day TEXT, hit TEXT);"
              "CREATE INDEX s_day ON s (day, id);"
              "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 5999)"
              " INSERT INTO s SELECT printf('n%04d', i), CASE WHEN i % 500 <> 3 THEN printf('%04d', i / 3) END,"
              " CASE WHEN i % 1000 IN (3, 7) THEN 'y' END FROM n;");
    for (const char* order : {"day DESC, id DESC", "day, id"}) {
        SCOPED_TRACE(order);
        // Read in the index's order (SQLite would rather read the table and sort it: it keeps
        // no statistics).
        const QString sql = QString("SELECT id FROM s INDEXED BY s_day WHERE hit = ?1 ORDER BY %1").arg(order);
        const QStringList whole = ids(c->query(sql, {"y"}).rows);
        ASSERT_EQ(whole.size(), 12);
        const ShortSlices slices(1);
        PagedQuery q(sql, {"y"});
        QStringList read;
        VmSteps steps(*c);
        while (!q.atEnd()) read << ids(q.next(*c, 5).rows);
        EXPECT_EQ(read, whole);
        PagedQuery counted(sql, {"y"});
        int rows = 0;
        while (!counted.atEnd()) rows += counted.countNext(*c, 5);
        EXPECT_EQ(rows, 12);
        // Two statements for each row at least (the pages and the count); a whole walk of the
        // index takes tens of thousands of steps.
        EXPECT_GT(steps.perStatement.size(), 2 * 6000);
        EXPECT_LT(*std::max_element(steps.perStatement.begin(), steps.perStatement.end()), 200);
    }
}

// Without cuts, in descending order the last slice of a count, and the last page, start where the
// one before ended and go on to the rows without the first key: none walks the whole index.
TEST(PagedQuery, TheLastSliceKeepsItsStartingBound) {
    TestDb db;
    auto c = db.open();
    c->script("CREATE TABLE s (id TEXT NOT NULL PRIMARY KEY, day TEXT);"
              "CREATE INDEX s_day ON s (day, id);"
              "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 5999)"
              " INSERT INTO s SELECT printf('n%04d', i), CASE WHEN i % 1000 <> 3 THEN printf('%04d', i / 3) END FROM n;");
    const QString sql = "SELECT id FROM s ORDER BY day DESC, id DESC";
    for (bool count : {false, true}) {
        SCOPED_TRACE(count ? "count" : "pages");
        PagedQuery q(sql, {});
        VmSteps steps(*c);
        int rows = 0;
        while (!q.atEnd()) rows += count ? q.countNext(*c, 400) : q.next(*c, 400).count();
        EXPECT_EQ(rows, 6000);
        ASSERT_GE(steps.perStatement.size(), 3);
        const int middle = steps.perStatement[1];
        for (int i = 2; i < steps.perStatement.size(); ++i) EXPECT_LT(steps.perStatement[i], 2 * middle) << i;
    }
}

namespace {

// Rows with ties, NULLs and a sparse criterion, an index in the order of the walk (by day).
std::unique_ptr<sqldb::Connection> walkFixture(const TestDb& db) {
    auto c = db.open();
    c->script("CREATE TABLE s (id TEXT NOT NULL PRIMARY KEY, day TEXT, total REAL, hit TEXT);"
              "CREATE INDEX s_day ON s (day, id);"
              "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 599)"
              " INSERT INTO s SELECT printf('n%04d', i), CASE WHEN i % 50 <> 7 THEN printf('%04d', i / 3) END,"
              " CASE WHEN i % 40 <> 1 THEN (i * 37) % 23 END, CASE WHEN i % 3 = 0 THEN 'y' END FROM n;");
    return c;
}

const QString kWalk = "SELECT id FROM s INDEXED BY s_day WHERE hit = ?1 ORDER BY day, id";
const QString kIdentity = "s.rowid";

}  // namespace

// A sorted order read through a walk of the same rows: the pages together are the sorted
// statement's rows, however small the slices and the pages, and every statement is one slice.
TEST(PagedQuery, ASortedOrderReadThroughAWalkIsTheSortedStatementInSlices) {
    TestDb db;
    auto c = walkFixture(db);
    for (const char* order : {"+total, id DESC", "+total DESC, id", "+day DESC, id", "total DESC, id"}) {
        const QString sql = QString("SELECT id, total FROM s WHERE hit = ?1 ORDER BY %1").arg(order);
        const QStringList whole = ids(c->query(sql, {"y"}).rows);
        ASSERT_EQ(whole.size(), 200);
        for (const int slice : {1, 7, 100000}) {
            const ShortSlices slices(slice);
            for (int n : {1, 3, 50}) {
                SCOPED_TRACE(QString("%1 / %2 rows / pages of %3").arg(order).arg(slice).arg(n).toStdString());
                const WalkLog log;
                PagedQuery q(sql, {"y"}, kWalk, {"y"}, kIdentity);
                QStringList read;
                for (int guard = 0; !q.atEnd() && guard < 1000; ++guard) {
                    const sqldb::Rows page = q.next(*c, n);
                    EXPECT_LE(page.count(), n);
                    if (!page.empty()) EXPECT_EQ(page.columns, QStringList({"id", "total"}));
                    read << ids(page.rows);
                }
                EXPECT_EQ(read, whole);
                PagedQuery counted(sql, {"y"}, kWalk, {"y"}, kIdentity);
                int rows = 0;
                for (int guard = 0; !counted.atEnd() && guard < 100000; ++guard) rows += counted.countNext(*c, n);
                EXPECT_EQ(rows, 200);
                EXPECT_EQ(log.whole, 0);
                EXPECT_LE(log.longest, slice);
            }
        }
    }
}

// Another workstation moves rows in the walk (their day) and changes their totals between two
// slices of one page: no row is shown twice, every row that was not changed is shown once, in
// the sorted order.
TEST(PagedQuery, RowsMovedInTheWalkBetweenSlicesAreShownOnce) {
    TestDb db;
    auto c = walkFixture(db);
    auto other = db.open();
    const QString sql = "SELECT id, total FROM s WHERE hit = ?1 ORDER BY +total, id DESC";
    const QStringList moved = {"n0003", "n0300", "n0597", "n0012"};
    const ShortSlices slices(40);
    int statements = 0;
    const WalkLog log([&] {
        if (++statements == 3)
            other->exec("UPDATE s SET day = CASE WHEN day < '0100' THEN '9999' ELSE '0000' END, total = 5"
                        " WHERE id IN ('n0003', 'n0300', 'n0597', 'n0012')");
    });
    PagedQuery q(sql, {"y"}, kWalk, {"y"}, kIdentity);
    QStringList read;
    QVector<QVariantList> rows;
    for (int guard = 0; !q.atEnd() && guard < 100; ++guard) {
        const sqldb::Rows page = q.next(*c, 30);
        read << ids(page.rows);
        rows += page.rows;
    }
    EXPECT_EQ(read.size(), QSet<QString>(read.begin(), read.end()).size());
    for (const QString& id : ids(c->query(sql, {"y"}).rows))
        if (!moved.contains(id)) EXPECT_EQ(read.count(id), 1) << id.toStdString();
    // In the order of the totals as they were read.
    for (int i = 1; i < rows.size(); ++i)
        EXPECT_LE(rows[i - 1][1].isNull() ? -1 : rows[i - 1][1].toDouble(), rows[i][1].isNull() ? -1 : rows[i][1].toDouble());
    EXPECT_GT(statements, 3);
}

// Another workstation renumbers rows (changes the last key of the order, and so their place in
// the walk) between two slices of one page: a row read before under its old number and again
// under its new one is the same row, known by its rowid, and is shown once, as last read.
TEST(PagedQuery, ARowRenumberedBetweenSlicesIsShownOnce) {
    TestDb db;
    auto c = walkFixture(db);
    auto other = db.open();
    const QString sql = "SELECT id, total FROM s WHERE hit = ?1 ORDER BY +total, id DESC";
    // Early in the walk (their days come first); renumbered, they move to its end.
    const QStringList renumbered = {"n0003", "n0006", "n0012"};
    const ShortSlices slices(40);
    int statements = 0;
    const WalkLog log([&] {
        if (++statements == 3)
            other->exec("UPDATE s SET id = 'r' || id, day = '9999' WHERE id IN ('n0003', 'n0006', 'n0012')");
    });
    PagedQuery q(sql, {"y"}, kWalk, {"y"}, kIdentity);
    QStringList read;
    for (int guard = 0; !q.atEnd() && guard < 100; ++guard) read << ids(q.next(*c, 30).rows);
    ASSERT_GT(statements, 3);
    EXPECT_EQ(read.size(), 200);
    for (const QString& id : renumbered) {
        EXPECT_EQ(read.count(id), 0) << id.toStdString();
        EXPECT_EQ(read.count("r" + id), 1) << id.toStdString();
    }
    EXPECT_EQ(read.size(), QSet<QString>(read.begin(), read.end()).size());
}

// In descending order of a column declared NOT NULL there are no rows without the key to read
// after the others: SQLite would walk the whole table looking for them, seeking no index for
// "IS NULL" on such a column.
TEST(PagedQuery, ADescendingWalkOfAKeyThatIsNeverNullEndsWithItsLastRow) {
    TestDb db;
    auto c = db.open();
    c->script("CREATE TABLE s (id TEXT NOT NULL UNIQUE, nullable TEXT UNIQUE);"
              "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 5999)"
              " INSERT INTO s SELECT printf('n%04d', i), printf('n%04d', i) FROM n;");
    for (const char* key : {"id", "nullable"}) {
        SCOPED_TRACE(key);
        const QString sql = QString("SELECT id FROM s ORDER BY %1 DESC").arg(key);
        const ShortSlices slices(20);
        PagedQuery q(sql, {});
        VmSteps steps(*c);
        int rows = 0;
        while (!q.atEnd()) rows += q.next(*c, 10).count();
        EXPECT_EQ(rows, 6000);
        // A walk of the whole table takes some 18,000 steps.
        EXPECT_LT(*std::max_element(steps.perStatement.begin(), steps.perStatement.end()), 500);
    }
}

// A column declared NOT NULL still gives NULL where its table is the optional side of a join
// (a LEFT JOIN, or a view or a subquery built on one): in descending order those rows come last,
// and every page of them is read.
TEST(PagedQuery, ADescendingKeyOfTheOptionalSideOfAJoinReadsItsNullsToo) {
    TestDb db;
    auto c = db.open();
    c->script("CREATE TABLE a (id TEXT NOT NULL UNIQUE, code TEXT);"
              "CREATE TABLE b (code TEXT NOT NULL UNIQUE);"
              "INSERT INTO a VALUES ('a1', 'k1'), ('a2', 'gone'), ('a3', 'k2'), ('a4', NULL), ('a5', 'k1');"
              "INSERT INTO b VALUES ('k1'), ('k2');"
              "CREATE VIEW v AS SELECT a.id AS id, b.code AS code FROM a LEFT JOIN b ON b.code = a.code;");
    const char* const queries[] = {
        "SELECT a.id FROM a LEFT JOIN b ON b.code = a.code ORDER BY b.code DESC, a.id DESC",
        "SELECT a.id FROM a LEFT OUTER JOIN b ON b.code = a.code ORDER BY b.code DESC, a.id",
        "SELECT id FROM v ORDER BY code DESC, id DESC",
        "SELECT id FROM (SELECT a.id AS id, b.code AS code FROM a LEFT JOIN b ON b.code = a.code) ORDER BY code DESC, id",
    };
    for (const char* sql : queries) {
        const QStringList whole = ids(c->query(sql).rows);
        ASSERT_EQ(whole.size(), 5) << sql;
        for (int n : {1, 2, 10}) {
            SCOPED_TRACE(QString("%1 / %2 rows").arg(sql).arg(n).toStdString());
            PagedQuery q(sql, {});
            QStringList read;
            for (int guard = 0; !q.atEnd() && guard < 20; ++guard) read << ids(q.next(*c, n).rows);
            EXPECT_EQ(read, whole);
        }
    }
}
