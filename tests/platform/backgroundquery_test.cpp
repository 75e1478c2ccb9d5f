#include "platform/backgroundquery.h"
#include "support/testdb.h"

#include <QObject>
#include <QTest>
#include <atomic>
#include <chrono>
#include <gtest/gtest.h>
#include <sqlcipher/sqlite3.h>
#include <thread>

using sqldb::BackgroundCount;

namespace {

constexpr int kRows = 3000;

const QString kQuery = "SELECT id, day FROM s WHERE day BETWEEN ?1 AND ?2 ORDER BY day DESC, id DESC";

// The counting connection as the test sees it: after each of its statements (a slice, once the
// statement has ended and its lock is gone) `between` runs on the counting thread; closing the
// connection ends the count.
class Watched {
public:
    explicit Watched(const TestDb& db) : db_(db) {
        auto c = db.open();
        c->script("CREATE TABLE s (id TEXT NOT NULL PRIMARY KEY, day TEXT);"
                  "CREATE INDEX s_day ON s (day, id);"
                  "CREATE TABLE saved (n INTEGER);"
                  "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 3000)"
                  " INSERT INTO s SELECT printf('n%04d', i), printf('%04d', i / 7) FROM n;");
    }
    BackgroundCount::Opener opener() {
        return [this] {
            auto c = db_.open();
            sqlite3_trace_v2(c->handle(), SQLITE_TRACE_PROFILE | SQLITE_TRACE_CLOSE, &Watched::traced, this);
            return c;
        };
    }
    // Waits for the counting connection to close and for what it handed over.
    bool closed() {
        const bool done = QTest::qWaitFor([this] { return closed_.load(); }, 30000);
        QCoreApplication::processEvents();
        return done;
    }
    std::function<void(int slice)> between;
    std::atomic<int> slices = 0;

private:
    static int traced(unsigned event, void* self, void*, void*) {
        auto* w = static_cast<Watched*>(self);
        if (event == SQLITE_TRACE_CLOSE) w->closed_ = true;
        else if (w->between) w->between(++w->slices);
        return 0;
    }
    const TestDb& db_;
    std::atomic<bool> closed_ = false;
};

// A workstation that saves with no patience for a lock: it fails at once while a read holds one.
void saveAt(const TestDb& db, int n) {
    auto other = db.open();
    sqlite3_busy_timeout(other->handle(), 0);
    other->exec("INSERT INTO saved VALUES (?1)", {n});
}

}  // namespace

// A long result is counted in slices, each a statement of its own: between two of them another
// workstation saves at once, without waiting for the count; the figure is the result's rows.
TEST(BackgroundCount, AnotherWorkstationSavesBetweenSlices) {
    TestDb db;
    Watched watched(db);
    QObject context;
    std::atomic<int> failedSaves = 0;
    watched.between = [&](int slice) {
        try {
            saveAt(db, slice);
        } catch (const sqldb::Error&) {
            ++failedSaves;
        }
    };
    int counted = -1;
    BackgroundCount count(watched.opener(), sqldb::PagedQuery(kQuery, {"0000", "9999"}), &context,
                          [&](int n) { counted = n; }, [](const std::exception&) {});
    ASSERT_TRUE(watched.closed());
    EXPECT_EQ(counted, kRows);
    // A slice starts at a page's size and grows at most eightfold a time: 100, 800, then the rest.
    EXPECT_GE(watched.slices, 3);
    EXPECT_EQ(failedSaves, 0);
    EXPECT_EQ(db.open()->scalar("SELECT count(*) FROM saved").toInt(), watched.slices.load());
}

// A save between slices is counted where it falls: a row after those counted is in the figure,
// as it would be in a count taken a moment later.
TEST(BackgroundCount, ARowSavedAheadOfTheCountIsInTheFigure) {
    TestDb db;
    Watched watched(db);
    QObject context;
    watched.between = [&](int slice) {
        if (slice == 1) db.open()->exec("INSERT INTO s VALUES ('a0000', '0000')");  // the very last row
    };
    int counted = -1;
    BackgroundCount count(watched.opener(), sqldb::PagedQuery(kQuery, {"0000", "9999"}), &context,
                          [&](int n) { counted = n; }, [](const std::exception&) {});
    ASSERT_TRUE(watched.closed());
    EXPECT_EQ(counted, kRows + 1);
}

// Rows sorted after they are found, and rows without order, are counted at once.
TEST(BackgroundCount, RowsSortedAfterwardsOrWithoutOrderAreCountedAtOnce) {
    for (const char* order : {" ORDER BY +day DESC, id DESC", ""}) {
        SCOPED_TRACE(order);
        TestDb db;
        Watched watched(db);
        QObject context;
        int counted = -1;
        sqldb::PagedQuery query(QString("SELECT id, day FROM s WHERE day BETWEEN ?1 AND ?2") + order, {"0001", "0002"});
        BackgroundCount count(watched.opener(), std::move(query), &context, [&](int n) { counted = n; },
                              [](const std::exception&) {});
        ASSERT_TRUE(watched.closed());
        EXPECT_EQ(counted, 14);
    }
}

// A count that fails hands its error over (the clerk is told); one that is stopped (another
// search, the window closed) hands nothing over. Either way: slices, or the whole count at once.
TEST(BackgroundCount, AFailedCountHandsItsErrorOverAndAStoppedOneNothing) {
    for (bool oneStatement : {false, true}) {
        for (bool stop : {false, true}) {
            SCOPED_TRACE(QString("%1, %2").arg(oneStatement ? "one statement" : "slices", stop ? "stopped" : "failed").toStdString());
            TestDb db;
            Watched watched(db);
            QObject context;
            std::atomic<bool> stopNow = false, stopping = false;
            watched.between = [&](int slice) {
                if (slice != 1) return;
                if (!stop) {
                    db.open()->exec("DROP TABLE s");
                    return;
                }
                stopNow = true;  // and the count waits until it is being stopped
                while (!stopping) std::this_thread::sleep_for(std::chrono::milliseconds(1));
            };
            bool handed = false;
            QString error;
            const auto done = [&](int) { handed = true; };
            const auto failed = [&](const std::exception& e) { error = QString::fromUtf8(e.what()); };
            // The connection's first statement stands for a first slice; the count runs after it.
            sqldb::PagedQuery query(kQuery, {"0000", "9999"});
            if (oneStatement) query = sqldb::PagedQuery("SELECT id FROM s ORDER BY +day", {});
            auto count = std::make_unique<BackgroundCount>(
                [&, open = watched.opener()] {
                    auto c = open();
                    c->scalar("SELECT 1");
                    return c;
                },
                std::move(query), &context, done, failed);
            if (stop) {
                ASSERT_TRUE(QTest::qWaitFor([&] { return stopNow.load(); }, 30000));
                stopping = true;
                count.reset();
            }
            ASSERT_TRUE(watched.closed());
            EXPECT_FALSE(handed);
            if (stop) EXPECT_TRUE(error.isEmpty()) << error.toStdString();
            else EXPECT_TRUE(error.contains("no such table: s")) << error.toStdString();
        }
    }
}
