// The private copy of a listing at the edges of its table: however many rows there are, wherever
// their rowids lie, whatever is deleted or added while it reads, each row there from its start to
// its end is copied once.
#include "platform/listingcopy.h"
#include "support/guards.h"
#include "support/testdb.h"

#include <QSet>
#include <gtest/gtest.h>
#include <limits>
#include <stdexcept>

namespace {

QList<qint64> copied(sqldb::Connection& c) {
    ListingCopy copy(c, {.table = "t", .columns = {"rowid AS id"}, .order = {"id"}});
    QList<qint64> out;
    sqldb::Statement s = copy.sorted();
    for (QVariantList row; s.next(row);) out << row[0].toLongLong();
    EXPECT_EQ(copy.count(), out.size());
    return out;
}

}  // namespace

// No rows, one, a slice's worth and one more, rowids far apart, at either end of their range:
// every row is copied once, in as many slices as its rows take at most.
TEST(ListingCopy, EveryRowOnceWhereverItsRowidLies) {
    constexpr qint64 lowest = std::numeric_limits<qint64>::min(), highest = std::numeric_limits<qint64>::max();
    const QList<QList<qint64>> tables = {
        {},
        {7},
        {1, 2, 3, 4},
        {1, 2, 3, 4, 5},
        {3, 1000, 1001, 5000000000LL},
        {lowest, lowest + 1, -1, 0, 1},
        {highest - 5, highest - 1, highest},
        {lowest, highest},
    };
    for (const QList<qint64>& rowids : tables) {
        TestDb db;
        auto c = db.open();
        c->script("CREATE TABLE t (v)");
        for (qint64 id : rowids) c->exec("INSERT INTO t (rowid, v) VALUES (?1, 1)", {id});
        for (int slice : {1, 4, 1000}) {
            SCOPED_TRACE(QString("%1 rows, slice %2").arg(rowids.size()).arg(slice).toStdString());
            ListingSlices s(slice);
            int slices = 0;
            // A copy that would go on for ever stops.
            ListingCopy::setBetweenSlices([&] {
                if (++slices > 100) throw std::runtime_error("the copy goes on");
            });
            EXPECT_EQ(copied(*c), rowids);
        }
    }
}

// While the copy reads, another connection deletes the row of the highest rowid there was at its
// start, and adds rows past it: the copy ends as the rows it began with end, each of those that
// stay once, none added.
TEST(ListingCopy, TheHighestRowDeletedAndRowsAddedWhileItReads) {
    TestDb db;
    auto c = db.open();
    c->script("CREATE TABLE t (v INTEGER PRIMARY KEY AUTOINCREMENT);"
              "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 9) INSERT INTO t SELECT i FROM n;");
    auto other = db.open();
    for (int slice : {1, 2, 4, 8, 9}) {
        SCOPED_TRACE(slice);
        c->script("DELETE FROM t WHERE v > 9;"
                  "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 9)"
                  " INSERT OR IGNORE INTO t SELECT i FROM n;");
        ListingSlices s(slice);
        int slices = 0;
        ListingCopy::setBetweenSlices([&] {
            if (++slices > 100) throw std::runtime_error("the copy goes on");
            if (slices == 1) other->exec("DELETE FROM t WHERE v = 9");
            other->exec("INSERT INTO t DEFAULT VALUES");
        });
        const QList<qint64> expected = slice == 9 ? QList<qint64>{1, 2, 3, 4, 5, 6, 7, 8, 9}
                                                  : QList<qint64>{1, 2, 3, 4, 5, 6, 7, 8};
        EXPECT_EQ(copied(*c), expected);
    }
}
