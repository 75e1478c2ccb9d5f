#include "common/資料庫救援.h"

#include "app/frm登入畫面.h"
#include "common/createdb.h"
#include "common/mod一般.h"
#include "common/資料庫壓縮.h"
#include "support/damage.h"
#include "support/dialogrecorder.h"
#include "support/everytable.h"
#include "support/fixtures.h"
#include "support/testdb.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMap>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSet>
#include <QtEndian>
#include <QtTest/QTest>
#include <cstdio>
#include <gtest/gtest.h>

namespace {

// Presses OK in the login window with an empty password, `presses` times; returns whether the
// clerk got in.
bool logIn(frm登入畫面& w, int presses = 1) {
    登入成功 = false;
    w.show();
    for (int i = 0; i < presses && !登入成功; ++i) {
        w.txt密碼->setText("");
        QTest::keyClick(w.txt密碼, Qt::Key_Return);
    }
    return 登入成功;
}

using TableRows = QMap<QString, QMap<qint64, QVariantList>>;

// The rows of every table but those that the login and the triggers write anew.
TableRows everyRow(const QString& path, const QString& key) {
    sqldb::Connection c(path, key);
    TableRows out;
    for (const auto& t : c.query("SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%' "
                                 "AND name NOT IN ('使用者資料', 'SYSUSER')")
                             .rows) {
        if (由觸發維護(c, t[0].toString())) continue;
        auto& rows = out[t[0].toString()];
        for (const auto& r : c.query(QString("SELECT rowid, * FROM \"%1\"").arg(t[0].toString())).rows)
            rows.insert(r[0].toLongLong(), r.mid(1));
    }
    return out;
}

// The tables of the program's schema, in its order.
QStringList programTables() {
    sqldb::Connection c(":memory:", {}, sqldb::Connection::Mode::Create);
    c.script(資料庫結構());
    QStringList out;
    for (const auto& r : c.query("SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%' ORDER BY rowid").rows)
        out << r[0].toString();
    return out;
}

// A program database whose every table holds thousands of rows (invoices and their lines among
// them), plain or keyed; the login user demo has no password.
class DamagedFile : public ::testing::TestWithParam<QString> {
protected:
    DamagedFile() : db(GetParam()) {
        fillEveryTable(*db.open(), kRows);
        // Some memos long enough to spill onto overflow pages.
        db.open()->exec("UPDATE 備忘錄 SET 摘要 = ?1, 摘要2 = ?1, 摘要3 = ?1, 摘要4 = ?1, 摘要5 = ?1, 摘要6 = ?1, 摘要7 = ?1, "
                        "摘要8 = ?1, 摘要9 = ?1 WHERE rowid % 100 = 0",
                        {QString(255, QChar(u'長'))});
        pristine = contents(db.path());
        before = everyRow(db.path(), db.password());
        for (auto t = before.begin(); t != before.end(); ++t) {
            qint64 previous = 0;
            if (t.value().isEmpty()) continue;
            for (const Child& leaf : tableLeaves(db.path(), db.password(), t.key())) {
                for (auto r = t.value().lowerBound(previous + 1); r != t.value().end() && r.key() <= leaf.lastRowid; ++r)
                    onPage[leaf.page] << qMakePair(t.key(), r.key());
                previous = leaf.lastRowid;
            }
        }
    }
    void restore() {
        QFile f(db.path());
        ASSERT_TRUE(f.open(QIODevice::ReadWrite | QIODevice::Truncate));
        ASSERT_EQ(f.write(pristine), pristine.size());
        f.close();
        for (const QString& kept : QDir(db.folder()).entryList({"Quillane-損壞-*"})) QFile::remove(db.folder() + "/" + kept);
    }
    QString key() const { return db.password(); }

        struct Case {
            QString name;
            // Damages the file; returns the pages whose rows may be lost with it.
            std::function<QSet<qint64>()> damage;
            bool atLogin;
        };
    // Each case is mended where the clerk meets it: by 資料重整, and at the login too where the
    // login notices the damage. After each, the program lives, every table of the program is
    // there, the file passes the integrity check and every row of every table reads, every row
    // that lay on an intact leaf page is back field for field and no row is in a table it was not
    // in, what the clerk reads counts the rows each table lost (or says that it is not known) and
    // says that all is back only where nothing was lost, at most one copy of the original is kept
    // and named to the clerk, and the clerk logs in at one press.
    void check(const QList<Case>& cases) {
        const QStringList tables = programTables();
        for (const Case& c : cases) {
            for (const bool atLogin : {false, true}) {
                if (atLogin && !c.atLogin) continue;
                SCOPED_TRACE((c.name + (atLogin ? " (at the login)" : " (資料重整)")).toStdString());
                restore();
                const QSet<qint64> damaged = c.damage();
                QSet<QPair<QString, qint64>> mayBeLost;
                for (const qint64 n : damaged)
                    for (const auto& row : onPage.value(n)) mayBeLost << row;

                DialogRecorder rec;
                QString told;
                if (!atLogin) {
                    std::optional<重建結果> result;
                    ASSERT_NO_THROW(result = 重整資料庫(db.path(), db.folder() + "/Tmp.db", key()));
                    // A file that the full check passes is compacted: nothing of it was damaged.
                    if (result) told = 重建說明(*result);
                }
                {
                    frm登入畫面 w;
                    EXPECT_TRUE(logIn(w)) << rec.texts().join('\n').toStdString();
                }
                if (atLogin && !rec.messages.isEmpty()) told = rec.messages[0].text;
                EXPECT_FALSE(rec.texts().join('\n').contains("密碼錯誤")) << rec.texts().join('\n').toStdString();
                ASSERT_EQ(sqldb::Connection(db.path(), key()).scalar("PRAGMA integrity_check").toString(), "ok");
                {
                    sqldb::Connection now(db.path(), key());
                    for (const QString& table : tables)
                        EXPECT_TRUE(now.scalar("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ?1", {table}).isValid())
                            << table.toStdString();
                }
                const QStringList copies = QDir(db.folder()).entryList({"Quillane-損壞-*.db"});
                EXPECT_LE(copies.size(), 1);
                for (const QString& copy : copies) EXPECT_TRUE(told.contains(copy)) << told.toStdString();

                const TableRows now = everyRow(db.path(), key());
                qint64 lostRows = 0;
                for (auto t = before.begin(); t != before.end(); ++t) {
                    const QMap<qint64, QVariantList> rows = now.value(t.key());
                    // A row of another table, or of the same table under another rowid, differs.
                    for (auto r = rows.begin(); r != rows.end(); ++r)
                        EXPECT_EQ(r.value(), t.value().value(r.key())) << t.key().toStdString() << " " << r.key();
                    qint64 lost = 0;
                    for (auto r = t.value().begin(); r != t.value().end(); ++r) {
                        if (rows.contains(r.key())) continue;
                        ++lost;
                        EXPECT_TRUE(mayBeLost.contains(qMakePair(t.key(), r.key())))
                            << t.key().toStdString() << " " << r.key() << " lay on an intact page";
                    }
                    lostRows += lost;
                    const QRegularExpressionMatch exact = QRegularExpression(QString("%1：(\\d+) 筆").arg(t.key())).match(told);
                    const QRegularExpressionMatch least = QRegularExpression(QString("%1：至少 (\\d+) 筆").arg(t.key())).match(told);
                    const bool unknown = told.contains(t.key() + "：筆數不明");
                    if (exact.hasMatch()) {
                        EXPECT_EQ(exact.captured(1).toLongLong(), lost) << told.toStdString();
                    } else if (least.hasMatch()) {
                        EXPECT_LE(least.captured(1).toLongLong(), lost) << told.toStdString();
                        EXPECT_GT(lost, 0) << told.toStdString();
                    } else if (!unknown) {
                        EXPECT_EQ(lost, 0) << t.key().toStdString() << " lost rows untold: " << told.toStdString();
                    }
                }
                if (lostRows) {
                    EXPECT_FALSE(told.contains("所有資料都已讀回")) << told.toStdString();
                }
            }
        }
    }

    static constexpr int kRows = 2500;
    TestDb db;
    QByteArray pristine;
    TableRows before;
    QMap<qint64, QList<QPair<QString, qint64>>> onPage;
};


// The damage of a failing disk or a misdirected write, case by case (check).
TEST_P(DamagedFile, EachCaseIsRebuiltWithEveryRowOfItsIntactPagesAndSaysWhatWasLost) {
    const auto leafOf = [&](const QString& table, int part, int parts) {
        const QList<Child> leaves = tableLeaves(db.path(), key(), table);
        return leaves[leaves.size() * part / parts];
    };
    const int usable = usableBytes(db.path(), key());
    // One byte of a leaf's record header: the serial type of a field, set to claim more bytes
    // than the record holds.
    const auto serialType = [&](const QString& table) {
        const Child leaf = leafOf(table, 1, 2);
        changePage(db.path(), key(), leaf.page, [&](QByteArray& p) {
            const QList<LeafCell> cells = leafCells(p, usable);
            const LeafCell c = cells[cells.size() / 2];
            int at = c.record + 1;  // the header's size takes one byte
            ASSERT_LT(quint8(p[at]), 0x80);
            p[at] = char(0x7f);  // a text of 57 bytes where there was a shorter field
        });
        return QSet<qint64>{leaf.page};
    };
    QList<Case> cases = {
        {"a schema leaf page",
         [&] {
             const QList<qint64> leaves = schemaLeaves(db.path(), key());
             EXPECT_GT(leaves.size(), 2);
             damagePage(db.path(), key(), leaves[leaves.size() / 2]);
             return QSet<qint64>{};
         },
         true},
        {"the schema root's cell count",
         [&] {
             changePage(db.path(), key(), 1, [](QByteArray& p) {
                 p[103] = 0;
                 p[104] = 1;
             });
             return QSet<qint64>{};
         },
         true},
        {"page 1",
         [&] {
             overwrite(db.path(), 100, QByteArray(200, '\xA5'));
             return QSet<qint64>{};
         },
         true},
        {"the schema's format number",
         [&] {
             overwrite(db.path(), 44, QByteArray(4, '\x7f'));
             return QSet<qint64>{};
         },
         true},
        {"a schema overflow page",
         [&] {
             // The keyed file's pages of 1,024 bytes hold a long entry on overflow pages; the plain
             // file's of 4,096 bytes need none.
             const qint64 n = schemaOverflowPage(db.path(), key());
             EXPECT_TRUE(n || key().isEmpty());
             if (n) damagePage(db.path(), key(), n);
             return QSet<qint64>{};
         },
         true},
        {"the end of the file cut off",
         [&] {
             const qint64 pages = pageCount(db.path(), key()), kept = pages * 9 / 10;
             QSet<qint64> lost;
             // A row of a kept leaf whose overflow pages were cut off is lost with them; so are
             // the rows of a kept leaf below an interior page that was cut off, which no longer
             // hangs in its table's tree (kept, not guessed, where no index witnesses them).
             for (const QString& table : programTables())
                 for (const Child& leaf : tableLeaves(db.path(), key(), table)) {
                     if (std::any_of(leaf.above.begin(), leaf.above.end(), [&](qint64 n) { return n > kept; })) lost << leaf.page;
                     const QByteArray p = pageContent(db.path(), key(), leaf.page);
                     for (const LeafCell& c : leafCells(p, usable)) {
                         if (c.local >= c.payload) continue;
                         qint64 o = qFromBigEndian<quint32>(p.constData() + c.record + c.local);
                         for (qint64 steps = 0; o > 0 && o <= pages && steps < pages; ++steps) {
                             if (o > kept) {
                                 lost << leaf.page;
                                 break;
                             }
                             o = qFromBigEndian<quint32>(pageContent(db.path(), key(), o).constData());
                         }
                     }
                 }
             truncatePages(db.path(), key(), kept);
             for (qint64 n = kept + 1; n <= pages; ++n) lost << n;
             return lost;
         },
         true},
        {"a few bytes inside a leaf page's cells",
         [&] {
             const Child leaf = leafOf("客戶資料", 1, 2);
             const QByteArray name = db.open()->scalar("SELECT 客戶簡稱 FROM 客戶資料 WHERE rowid = ?1", {leaf.lastRowid}).toByteArray();
             if (key().isEmpty()) overwrite(db.path(), offsetOnPage(db.path(), leaf.page, name) + 1, QByteArray(4, '\xff'));
             else damagePage(db.path(), key(), leaf.page, 4);
             return QSet<qint64>{leaf.page};
         },
         false},
        {"one damaged index cell",
         [&] {
             damageIndexCell(db.path(), key(), "客戶資料_客戶簡稱");
             return QSet<qint64>{};
         },
         false},
        {"an index cell and the users' page",
         [&] {
             damageIndexCell(db.path(), key(), "客戶資料_客戶簡稱");
             damagePage(db.path(), key(), rootPage(db.path(), key(), "使用者資料"));
             return QSet<qint64>{rootPage(db.path(), key(), "使用者資料")};
         },
         true},
        {"two leaves of different tables swapped",
         [&] {
             const qint64 a = leafOf("客戶資料", 1, 2).page, b = leafOf("報價明細報表", 1, 2).page;
             swapPages(db.path(), key(), a, b);
             return QSet<qint64>{a, b};
         },
         false},
        {"two leaves of one table swapped",
         [&] {
             const qint64 a = leafOf("發票明細", 1, 3).page, b = leafOf("發票明細", 2, 3).page;
             swapPages(db.path(), key(), a, b);
             return QSet<qint64>{a, b};
         },
         false},
        {"a leaf's cell count set to 0",
         [&] {
             const qint64 n = leafOf("發票明細表", 1, 2).page;
             changePage(db.path(), key(), n, [](QByteArray& p) { p[3] = p[4] = 0; });
             return QSet<qint64>{n};
         },
         false},
        {"a leaf's cell count set above what it holds",
         [&] {
             const qint64 n = leafOf("報價明細報表", 1, 2).page;
             changePage(db.path(), key(), n, [](QByteArray& p) { p[4] = char(p[4] + 5); });
             return QSet<qint64>{n};
         },
         false},
        {"a cell pointer moved into another cell",
         [&] {
             const qint64 n = leafOf("報價明細", 1, 2).page;
             changePage(db.path(), key(), n, [](QByteArray& p) {
                 const int first = qFromBigEndian<quint16>(p.constData() + 8);
                 qToBigEndian<quint16>(quint16(first + 3), p.data() + 10);
             });
             return QSet<qint64>{n};
         },
         false},
        {"a field's serial type claiming more than its record", [&] { return serialType("客戶資料"); }, false},
        {"the root page of a table's entry set to another table's",
         [&] {
             // The entry's rootpage field, which follows its type, name and table name.
             const QByteArray entry = QByteArray("table") + "客戶資料" + "客戶資料";
             const auto [n, at] = findOnPages(db.path(), key(), entry);
             const qint64 own = rootPage(db.path(), key(), "客戶資料"), other = rootPage(db.path(), key(), "品名資料");
             EXPECT_TRUE(n && own < 128 && other < 128);
             if (n) changePage(db.path(), key(), n, [&](QByteArray& p) {
                 EXPECT_EQ(p[at + entry.size()], char(own));
                 p[at + entry.size()] = char(other);
             });
             return QSet<qint64>{};
         },
         false},
        {"the freelist's first trunk set to a table's root",
         [&] {
             // A page of a table's tree is no free page, whatever the header's freelist says.
             const qint64 root = rootPage(db.path(), key(), "報價明細報表");
             EXPECT_EQ(pageContent(db.path(), key(), root)[0], char(5));
             changePage(db.path(), key(), 1, [&](QByteArray& p) {
                 qToBigEndian<quint32>(quint32(root), p.data() + 32);
                 qToBigEndian<quint32>(1, p.data() + 36);
             });
             return QSet<qint64>{};
         },
         false},
        {"a table's root and one of its leaves swapped",
         [&] {
             const QList<Child> leaves = tableLeaves(db.path(), key(), "發票明細");
             const qint64 root = rootPage(db.path(), key(), "發票明細"), leaf = leaves[leaves.size() / 2].page;
             swapPages(db.path(), key(), root, leaf);
             QSet<qint64> all{root};
             for (const Child& c : leaves) all << c.page;
             return all;
         },
         false},
        {"a leaf of one index written over a leaf of another",
         [&] {
             const auto firstChild = [&](const QString& index) {
                 const QByteArray p = pageContent(db.path(), key(), rootPage(db.path(), key(), index));
                 EXPECT_EQ(p[0], char(2)) << index.toStdString();
                 return qint64(qFromBigEndian<quint32>(p.constData() + qFromBigEndian<quint16>(p.constData() + 12)));
             };
             const QByteArray from = pageContent(db.path(), key(), firstChild("客戶資料_客戶簡稱"));
             changePage(db.path(), key(), firstChild("品名資料_發票品名"), [&](QByteArray& p) { p = from; });
             return QSet<qint64>{};
         },
         false},
        {"a table's entry pointing at the schema",
         [&] {
             const QByteArray entry = QByteArray("table") + "客戶資料" + "客戶資料";
             const auto [n, at] = findOnPages(db.path(), key(), entry);
             EXPECT_GT(n, 0);
             if (n) changePage(db.path(), key(), n, [&](QByteArray& p) { p[at + entry.size()] = char(1); });
             return QSet<qint64>{};
         },
         true},
        {"the counters' page and a table's leaf swapped",
         [&] {
             const qint64 counters = rootPage(db.path(), key(), "sqlite_sequence"), leaf = leafOf("報價明細報表", 1, 2).page;
             swapPages(db.path(), key(), counters, leaf);
             return QSet<qint64>{leaf};
         },
         false},
        {"an overflow chain cut",
         [&] {
             for (const Child& leaf : tableLeaves(db.path(), key(), "備忘錄")) {
                 const QList<LeafCell> cells = leafCells(pageContent(db.path(), key(), leaf.page), usable);
                 const auto spilling = std::find_if(cells.begin(), cells.end(), [](const LeafCell& c) { return c.local < c.payload; });
                 if (spilling == cells.end()) continue;
                 changePage(db.path(), key(), leaf.page, [&](QByteArray& p) { qToBigEndian<quint32>(0, p.data() + spilling->record + spilling->local); });
                 return QSet<qint64>{leaf.page};
             }
             ADD_FAILURE() << "no memo spills onto overflow pages";
             return QSet<qint64>{};
         },
         false},
    };
    check(cases);
}

// One byte over the statement of each table of the program: the program's own statement is the
// truth, and no table is lost with its entry.
TEST_P(DamagedFile, OneByteOverEachTablesStatementLosesNoTable) {
    QList<Case> cases;
    for (const QString& table : programTables())
        cases << Case{"one byte over the statement of " + table,
                      [this, table] {
                          const QByteArray statement = ("CREATE TABLE " + table + " (").toUtf8();
                          const auto [n, at] = findOnPages(db.path(), key(), statement);
                          EXPECT_GT(n, 0) << table.toStdString();
                          if (n) changePage(db.path(), key(), n, [&](QByteArray& p) { p[at + statement.size() - 1] = char(0xff); });
                          return QSet<qint64>{};
                      },
                      true};
    check(cases);
}

// A keyed file with another password is no damage: the clerk reads that the password is wrong,
// nothing is copied, and the press counts as a wrong password: the third ends the program.
TEST_P(DamagedFile, AWrongDatabasePasswordIsToldAsSuchAndCounts) {
    const QString other = key().isEmpty() ? "金鑰" : QString();
    資料庫密碼 = other;
    DialogRecorder rec;
    frm登入畫面 w;
    EXPECT_FALSE(logIn(w, 3));
    資料庫密碼 = key();
    ASSERT_GE(rec.messages.size(), 3);
    EXPECT_TRUE(rec.messages[0].text.contains("檔案不是本系統的資料庫，或資料庫密碼不正確。")) << rec.messages[0].text.toStdString();
    EXPECT_FALSE(rec.messages[0].text.contains("損壞")) << rec.messages[0].text.toStdString();
    EXPECT_EQ(rec.last().text, "密碼己錯誤三次, 跳離!");
    EXPECT_FALSE(w.isVisible());
    EXPECT_FALSE(登入成功);
    EXPECT_TRUE(QDir(db.folder()).entryList({"Quillane-損壞-*"}).isEmpty());
    EXPECT_EQ(contents(db.path()), pristine);
}

// A page that takes the salvage down (here the run is killed as it comes to read it) costs that
// run only: the salvage runs again past it, its rows are told as lost, and one copy of the
// damaged file is kept.
TEST_P(DamagedFile, ASalvageThatDiesOnAPageGoesOnWithoutIt) {
    const QList<Child> leaves = tableLeaves(db.path(), key(), "發票明細");
    const qint64 page = leaves[leaves.size() / 2].page;
    damagePage(db.path(), key(), rootPage(db.path(), key(), "發票明細"));
    qputenv(救援程式::kKilledAtVariable, QByteArray::number(page));
    std::optional<重建結果> result;
    EXPECT_NO_THROW(result = 修復資料庫檔案(db.path(), db.folder() + "/Tmp.db", key()));
    qunsetenv(救援程式::kKilledAtVariable);
    ASSERT_TRUE(result.has_value());
    const TableRows now = everyRow(db.path(), key());
    const qint64 lost = before["發票明細"].size() - now["發票明細"].size();
    EXPECT_EQ(lost, onPage.value(page).size());
    EXPECT_TRUE(重建說明(*result).contains(QString("發票明細：%1 筆").arg(lost))) << 重建說明(*result).toStdString();
    EXPECT_EQ(QDir(db.folder()).entryList({"Quillane-損壞-*"}).size(), 1);
    EXPECT_EQ(QDir(db.folder()).entryList({"Tmp.db*"}), QStringList());
}

// Two tables of the same shape (two texts a row, no index) whose leaves trade places, as a
// misdirected write leaves them: a leaf that holds rows outside the keys its place in the tree
// gives is not that place's page, and none of its rows goes into the table there, though each
// has the table's fields; the clerk does not read that everything is back.
class MisplacedLeaf : public ::testing::TestWithParam<QString> {};

TEST_P(MisplacedLeaf, NoRowOfALeafOutOfItsPlaceGoesIntoTheTableThere) {
    TestDb db(GetParam());
    {
        auto c = db.open();
        c->exec("INSERT INTO 發票明細表 (年, 月份) WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n "
                "WHERE i < 3000) SELECT '115', printf('%02d', i % 12 + 1) FROM n");
        c->exec("INSERT INTO 發票月份資料 (發票月份, 發票號碼) WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 "
                "FROM n WHERE i < 3000) SELECT printf('115%02d01', i % 12 + 1), printf('AB%08d', i) FROM n");
    }
    const TableRows before = everyRow(db.path(), db.password());
    // A leaf of the small rows and the leaf of the larger ones that holds its last rowid and the
    // one after it: each holds rows outside the other's place.
    const QList<Child> small = tableLeaves(db.path(), db.password(), "發票明細表"),
                       large = tableLeaves(db.path(), db.password(), "發票月份資料");
    qint64 a = 0, b = 0;
    for (int k = 1; k + 1 < small.size() && !a; ++k)
        for (int j = 1; j + 1 < large.size() && !a; ++j)
            if (large[j - 1].lastRowid < small[k].lastRowid && small[k].lastRowid < large[j].lastRowid) {
                a = small[k].page;
                b = large[j].page;
            }
    ASSERT_TRUE(a && b);
    swapPages(db.path(), db.password(), a, b);

    DialogRecorder rec;
    std::optional<重建結果> result;
    ASSERT_NO_THROW(result = 重整資料庫(db.path(), db.folder() + "/Tmp.db", db.password()));
    ASSERT_TRUE(result.has_value());
    const TableRows now = everyRow(db.path(), db.password());
    for (const char* table : {"發票明細表", "發票月份資料"}) {
        const QMap<qint64, QVariantList> rows = now.value(table), was = before.value(table);
        int others = 0;
        for (auto r = rows.begin(); r != rows.end(); ++r) others += r.value() != was.value(r.key());
        EXPECT_EQ(others, 0) << table << " holds rows of the other table";
    }
    EXPECT_FALSE(result->全部讀回);
    EXPECT_FALSE(重建說明(*result).contains("所有資料都已讀回")) << 重建說明(*result).toStdString();
}

INSTANTIATE_TEST_SUITE_P(PlainAndKeyed, MisplacedLeaf, ::testing::Values(QString(), QString("金鑰")),
                         [](const auto& info) { return info.param.isEmpty() ? "plain" : "keyed"; });

// Files damaged at random, as a failing disk, a misdirected write or a cut copy damages them:
// each is rebuilt, compacted where its full check passes, or refused as damaged beyond
// rebuilding; it never takes the program down, never counts a press, never gets a row that was
// not in it or a row of another table (nor, keyed, one whose values the damage changed), and is
// said to have all its rows back, or to be mended ("成功"), only where it has.
// QUILLANE_RANDOM_DAMAGE_FILES sets how many files (a larger run by hand, under the sanitizers).
class RandomDamage : public ::testing::TestWithParam<QString> {};

TEST_P(RandomDamage, NoCrashNoPressNoInventedRowNoFalseAllBack) {
    TestDb db(GetParam());
    const QString key = db.password();
    fillEveryTable(*db.open(), 300);
    const QByteArray pristine = contents(db.path());
    const TableRows before = everyRow(db.path(), key);
    const int files = qEnvironmentVariableIsSet("QUILLANE_RANDOM_DAMAGE_FILES")
                          ? qEnvironmentVariableIntValue("QUILLANE_RANDOM_DAMAGE_FILES")
                          : 8;
    const int pageSize = key.isEmpty() ? sqldb::Connection(db.path(), key).scalar("PRAGMA page_size").toInt() : 1024;
    const qint64 pages = pristine.size() / pageSize;
    // Each table's rows by their values: a row found in another table than its own.
    QMap<QString, QSet<QString>> valuesOf;
    const auto valueKey = [](const QVariantList& r) {
        QStringList out;
        for (const QVariant& v : r) out << v.toString();
        return out.join(QChar(0x1f));
    };
    for (auto t = before.begin(); t != before.end(); ++t)
        for (const QVariantList& r : t.value()) valuesOf[t.key()] << valueKey(r);
    const int usable = usableBytes(db.path(), key);
    const QList<qint64> schema = schemaLeaves(db.path(), key);
    int rebuilt = 0, compactedFiles = 0, beyond = 0, presses = 0, invented = 0, altered = 0, falseAllBack = 0,
        falseSuccess = 0, wrongTable = 0, lockedOut = 0, alteredBehindCheck = 0;
    for (int i = 0; i < files; ++i) {
        QRandomGenerator random(quint32(i * 7919 + (key.isEmpty() ? 1 : 2)));
        QByteArray bytes = pristine;
        const auto page = [&] { return qint64(random.bounded(int(pages))); };
        // A page of a tree, as SQLite reads it (counted from 1), and where its cell pointers begin.
        const auto treePage = [&](bool leafOnly) -> std::pair<qint64, int> {
            for (int tries = 0; tries < 1000; ++tries) {
                const qint64 n = page() + 1;
                const QByteArray p = pageContent(db.path(), key, n);
                const int h = n == 1 ? 100 : 0;
                const char type = p[h];
                if (type == 13 || (!leafOnly && (type == 2 || type == 5 || type == 10)))
                    if (qFromBigEndian<quint16>(p.constData() + h + 3) > 1) return {n, h + (type == 2 || type == 5 ? 12 : 8)};
            }
            return {0, 0};
        };
        QString what;
        // The kinds done behind a keyed page's check are done on the file itself.
        {
            QFile f(db.path());
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(pristine);
        }
        bool onFile = true;
        switch (random.bounded(9)) {
        case 4: {
            const qint64 a = page() + 1, b = page() + 1;
            if (a > 1 && b > 1 && a != b) swapPages(db.path(), key, a, b);
            what = QString("pages %1 and %2 swapped").arg(a).arg(b);
            break;
        }
        case 5: {
            const auto [n, array] = treePage(false);
            const int count = random.bounded(0, 40);
            if (n) changePage(db.path(), key, n, [&](QByteArray& p) { qToBigEndian<quint16>(quint16(count), p.data() + (n == 1 ? 103 : 3)); });
            what = QString("cell count of page %1 set to %2").arg(n).arg(count);
            break;
        }
        case 6: {
            const auto [n, array] = treePage(false);
            if (n) changePage(db.path(), key, n, [&, n = n, array = array](QByteArray& p) {
                const int cells = qFromBigEndian<quint16>(p.constData() + (n == 1 ? 103 : 3));
                const int from = random.bounded(cells), to = random.bounded(cells);
                const int target = qFromBigEndian<quint16>(p.constData() + array + 2 * to) + random.bounded(0, 24);
                qToBigEndian<quint16>(quint16(std::min(target, usable - 4)), p.data() + array + 2 * from);
            });
            what = QString("cell pointer of page %1 moved").arg(n);
            break;
        }
        case 7: {
            const auto [n, array] = treePage(true);
            if (n) changePage(db.path(), key, n, [&](QByteArray& p) {
                const QList<LeafCell> cells = leafCells(n == 1 ? p.mid(100) : p, usable);
                if (n == 1 || cells.isEmpty()) return;
                const LeafCell c = cells[random.bounded(int(cells.size()))];
                const int headerSize = quint8(p[c.record]);
                if (headerSize < 2 || headerSize >= 0x80) return;
                p[c.record + random.bounded(1, headerSize)] = char(random.bounded(256));
            });
            what = QString("a serial type on page %1").arg(n);
            break;
        }
        case 8: {
            const qint64 n = schema[random.bounded(int(schema.size()))];
            changePage(db.path(), key, n, [&](QByteArray& p) {
                const int h = n == 1 ? 100 : 0;
                const int content = qFromBigEndian<quint16>(p.constData() + h + 5);
                for (int b = random.bounded(1, 5); b > 0; --b) p[random.bounded(content, usable)] = char(random.bounded(256));
            });
            what = QString("schema entry bytes on page %1").arg(n);
            break;
        }
        default: onFile = false;
        }
        if (!onFile) switch (random.bounded(4)) {
        case 0: {
            const qint64 n = page();
            for (int b = 0; b < pageSize; ++b) bytes[n * pageSize + b] = char(random.bounded(256));
            what = QString("page %1 random").arg(n + 1);
            break;
        }
        case 1:
            for (int runs = 1 + random.bounded(5); runs > 0; --runs) {
                const qint64 at = random.bounded(int(bytes.size() - 16));
                for (int b = random.bounded(1, 16); b > 0; --b) bytes[at + b] = char(random.bounded(256));
            }
            what = "byte runs";
            break;
        case 2: {
            // Nine bytes of 0xff where a cell of a tree page begins: the largest varint there is.
            const qint64 n = page();
            const qint64 start = n * pageSize;
            const int h = n == 0 ? 100 : 0;
            const char type = bytes[start + h];
            int at = random.bounded(h + 8, pageSize - 9);
            if (key.isEmpty() && (type == 2 || type == 5 || type == 10 || type == 13)) {
                const int cells = qFromBigEndian<quint16>(bytes.constData() + start + h + 3);
                const int array = h + (type == 2 || type == 5 ? 12 : 8);
                if (cells > 0 && array + 2 * cells < pageSize)
                    at = std::min<int>(pageSize - 9, qFromBigEndian<quint16>(bytes.constData() + start + array +
                                                                               2 * random.bounded(cells)) + random.bounded(3));
            }
            bytes.replace(start + at, 9, QByteArray(9, '\xff'));
            what = QString("huge varint on page %1").arg(n + 1);
            break;
        }
        default:
            bytes.truncate(int(random.bounded(1, int(pages)) * pageSize));
            what = "cut";
        }
        SCOPED_TRACE(QString("file %1: %2").arg(i).arg(what).toStdString());
        if (!onFile) {
            QFile f(db.path());
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(bytes);
        }
        // Every other file through 資料重整, which compacts a file that its full check passes and
        // then says "資料庫已重整成功!"; the others through the login's repair.
        const bool 重整 = i % 2 == 1;
        std::optional<重建結果> result;
        bool compacted = false;
        try {
            if (重整) {
                result = 重整資料庫(db.path(), db.folder() + "/Tmp.db", key);
                compacted = !result;
            } else {
                result = 修復資料庫檔案(db.path(), db.folder() + "/Tmp.db", key);
            }
        } catch (const sqldb::Error& e) {
            EXPECT_EQ(e.kind(), sqldb::Error::Kind::Damaged) << e.text().toStdString();
            ++beyond;
        }
        for (const QString& kept : QDir(db.folder()).entryList({"Quillane-損壞-*"})) QFile::remove(db.folder() + "/" + kept);
        if (!result && !compacted) continue;
        ++(compacted ? compactedFiles : rebuilt);
        EXPECT_EQ(sqldb::Connection(db.path(), key).scalar("PRAGMA integrity_check").toString(), "ok");
        TableRows now;
        try {
            now = everyRow(db.path(), key);
        } catch (const sqldb::Error& e) {
            ++(compacted ? falseSuccess : falseAllBack);
            ADD_FAILURE() << (compacted ? "成功" : "rebuilt") << ", but a row does not read: " << e.text().toStdString();
            continue;
        }
        // A row of a rowid that its table never had is invented; one whose bytes the damage
        // changed into other values that still fit is altered: a plain page has no check that
        // could tell, nor has a keyed page encrypted again over its damage (a keyed one damaged
        // behind its check has).
        QStringList missing;
        for (auto t = before.begin(); t != before.end(); ++t) {
            const QMap<qint64, QVariantList> rows = now.value(t.key());
            for (auto r = rows.begin(); r != rows.end(); ++r) {
                if (!t.value().contains(r.key())) {
                    ++invented;
                    ADD_FAILURE() << t.key().toStdString() << " " << r.key() << " was not in the file";
                } else if (r.value() != t.value().value(r.key())) {
                    ++altered;
                    if (!key.isEmpty() && !onFile) {
                        ++alteredBehindCheck;
                        ADD_FAILURE() << t.key().toStdString() << " " << r.key() << " altered behind the page's check";
                    }
                    for (auto other = valuesOf.begin(); other != valuesOf.end(); ++other)
                        if (other.key() != t.key() && other.value().contains(valueKey(r.value()))) {
                            ++wrongTable;
                            ADD_FAILURE() << t.key().toStdString() << " " << r.key() << " holds a row of " << other.key().toStdString();
                        }
                }
            }
            for (auto r = t.value().begin(); r != t.value().end(); ++r)
                if (!rows.contains(r.key())) missing << QString("%1 %2").arg(t.key()).arg(r.key());
        }
        if (compacted && !missing.isEmpty()) {
            ++falseSuccess;
            ADD_FAILURE() << "成功, but missing " << missing.mid(0, 5).join(", ").toStdString();
        } else if (result && result->全部讀回 && !missing.isEmpty()) {
            ++falseAllBack;
            ADD_FAILURE() << "all back, but missing " << missing.mid(0, 5).join(", ").toStdString();
        }

        DialogRecorder rec;
        frm登入畫面 w;
        if (!logIn(w)) {
            ++lockedOut;
            ADD_FAILURE() << "locked out: " << rec.texts().join('\n').toStdString();
        }
        if (rec.texts().join('\n').contains("密碼錯誤")) ++presses;
    }
    std::printf("random damage (%s): %d files, %d rebuilt, %d compacted, %d beyond rebuilding, %d presses counted, "
                "%d lock-outs, %d rows invented, %d rows in a wrong table, %d rows altered in place (%d behind a keyed "
                "page's check), %d false \"all back\", %d false \"成功\"\n",
                key.isEmpty() ? "plain" : "keyed", files, rebuilt, compactedFiles, beyond, presses, lockedOut, invented,
                wrongTable, altered, alteredBehindCheck, falseAllBack, falseSuccess);
    EXPECT_EQ(presses, 0);
    EXPECT_EQ(lockedOut, 0);
    EXPECT_EQ(wrongTable, 0);
    EXPECT_EQ(invented, 0);
    EXPECT_EQ(falseAllBack, 0);
    EXPECT_EQ(falseSuccess, 0);
    EXPECT_EQ(alteredBehindCheck, 0);
}

INSTANTIATE_TEST_SUITE_P(PlainAndKeyed, RandomDamage, ::testing::Values(QString(), QString("金鑰")),
                         [](const auto& info) { return info.param.isEmpty() ? "plain" : "keyed"; });

INSTANTIATE_TEST_SUITE_P(PlainAndKeyed, DamagedFile, ::testing::Values(QString(), QString("金鑰")),
                         [](const auto& info) { return info.param.isEmpty() ? "plain" : "keyed"; });

}  // namespace
