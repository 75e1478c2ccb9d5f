// A record's identity is never given twice: after a delete, a compaction, a repair of the file,
// an export copy or a backup, a record added by any path (a plain insert, an import, the
// conversion) takes an identity above every one the file has given.
#include "common/資料庫壓縮.h"
#include "conversion/匯入程序.h"
#include "conversion/資料轉檔.h"
#include "conversion/舊資料庫樣本.h"
#include "common/createdb.h"
#include "platform/sqldb.h"
#include "support/damage.h"
#include "support/everytable.h"
#include "support/olderschema.h"
#include "support/testdb.h"

#include <QDir>
#include <QMap>
#include <gtest/gtest.h>

namespace {

// The program's record tables, as its schema has them: each table with an identity, and its code.
QVector<std::pair<QString, QString>> 記錄資料表(sqldb::Connection& c) {
    QVector<std::pair<QString, QString>> out;
    for (const QVariantList& t : c.query("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name").rows)
        for (const QVariantList& col : c.query(QString("PRAGMA table_info(\"%1\")").arg(t[0].toString())).rows)
            if (col[1].toString() == "識別碼")
                out.append({t[0].toString(), c.query(QString("PRAGMA table_info(\"%1\")").arg(t[0].toString())).rows[0][1].toString()});
    return out;
}

qint64 最高識別碼(sqldb::Connection& c, const QString& 表) {
    return c.scalar(QString("SELECT max(識別碼) FROM %1").arg(表)).toLongLong();
}

}  // namespace

TEST(RecordIdentity, NeverGivenTwiceThroughCompactionRepairCopiesAndEveryInsertPath) {
    TestDb db;
    auto c = db.open();
    const auto 表們 = 記錄資料表(*c);
    ASSERT_EQ(表們.size(), 7);
    // Each table gives three identities and loses the highest; the file is compacted, repaired,
    // copied by export and by backup.
    QHash<QString, qint64> 已給;
    for (const auto& [表, 代號] : 表們) {
        for (const char* x : {"K1", "K2", "K3"}) c->exec(QString("INSERT INTO %1 (%2) VALUES (?1)").arg(表, 代號), {x});
        已給[表] = 最高識別碼(*c, 表);
        c->exec(QString("DELETE FROM %1 WHERE 識別碼 = ?1").arg(表), {已給[表]});
    }
    c.reset();
    ASSERT_NO_THROW(重整資料庫(db.path(), db.folder() + "/Tmp.db", db.password()));
    ASSERT_NO_THROW(修復資料庫檔案(db.path(), db.folder() + "/Tmp.db", db.password()));
    const QString 匯出 = QDir(db.folder()).filePath("匯出.db"), 備份 = QDir(db.folder()).filePath("備份.db");
    {
        auto live = db.open();
        sqldb::exportCopy(*live, 匯出, db.password());
    }
    ASSERT_NO_THROW(備份資料庫(db.path(), 備份, db.password()));

    for (const QString& 檔 : {db.path(), 匯出, 備份}) {
        SCOPED_TRACE(檔.toStdString());
        sqldb::Connection f(檔, db.password());
        for (const auto& [表, 代號] : 表們) {
            f.exec(QString("INSERT INTO %1 (%2) VALUES ('NEW')").arg(表, 代號));
            EXPECT_GT(f.scalar(QString("SELECT 識別碼 FROM %1 WHERE %2 = 'NEW'").arg(表, 代號)).toLongLong(), 已給[表]) << 表.toStdString();
        }
    }

    // An import and the conversion, which empties every table first, on the live file.
    c = db.open();
    for (const auto& [表, 代號] : 表們) 已給[表] = 最高識別碼(*c, 表);
    匯入計數 計數;
    逐筆匯入(*c, "客戶資料", {"客戶代號"}, 2, [](int r) { return 匯入列{{QString("I%1").arg(r)}, {}, false}; }, 計數, {});
    EXPECT_GT(c->scalar("SELECT min(識別碼) FROM 客戶資料 WHERE 客戶代號 LIKE 'I%'").toLongLong(), 已給["客戶資料"]);
    已給["客戶資料"] = 最高識別碼(*c, "客戶資料");
    舊資料庫 舊;
    for (const auto& [表, 代號] : 表們) 舊.資料表[表] = 舊資料表({代號, "識別碼"}, {{"C1", 1}, {"C2", 2}});
    轉換資料表(*c, 舊);
    for (const auto& [表, 代號] : 表們) {
        EXPECT_EQ(c->scalar(QString("SELECT count(*) FROM %1").arg(表)).toInt(), 2) << 表.toStdString();
        // The database gives them, whatever identities the older file had.
        EXPECT_GT(c->scalar(QString("SELECT min(識別碼) FROM %1").arg(表)).toLongLong(), 已給[表]) << 表.toStdString();
    }
}

// A file of a version before the identities that is repaired (at the login, before its upgrade)
// keeps every record; the upgrade then gives each its rowid as its identity, and a new record
// one above them.
TEST(RecordIdentity, AFileOfAnEarlierVersionIsRepairedWithEveryRecord) {
    for (const int version : {0, 3}) {
        SCOPED_TRACE(version);
        TestDb db;
        QMap<QString, sqldb::Rows> before;
        {
            auto c = db.open();
            fillEveryTable(*c, 300);
            const auto 表們 = 記錄資料表(*c);
            ASSERT_EQ(表們.size(), 7);
            asVersion(*c, version);
            for (const auto& [表, 代號] : 表們) before[表] = rowsWithRowids(*c, 表);
        }
        ASSERT_NO_THROW(修復資料庫檔案(db.path(), db.folder() + "/Tmp.db", db.password()));
        auto c = db.open();
        for (auto t = before.cbegin(); t != before.cend(); ++t)
            EXPECT_EQ(rowsWithRowids(*c, t.key()).rows, t.value().rows) << t.key().toStdString();
        升級資料庫結構(*c);
        for (auto t = before.cbegin(); t != before.cend(); ++t) {
            EXPECT_EQ(c->scalar(QString("SELECT count(*) FROM %1 WHERE 識別碼 IS NOT rowid").arg(t.key())).toInt(), 0);
            c->exec(QString("INSERT INTO %1 (%2) VALUES ('NEW')").arg(t.key(), t.value().columns[1]));
            EXPECT_GT(c->scalar(QString("SELECT 識別碼 FROM %1 WHERE %2 = 'NEW'").arg(t.key(), t.value().columns[1])).toLongLong(),
                      t.value().rows.last()[0].toLongLong())
                << t.key().toStdString();
        }
    }
}

// A repair of a file whose counters no longer read (their page damaged, or their entry pointing at
// another page) knows no longer how high each table's identities went: the highest identities,
// deleted before the damage, are not on any page. No later insert takes one of them again.
TEST(RecordIdentity, NeverGivenTwiceWhereARepairFindsTheCountersDamaged) {
    struct Case {
        const char* name;
        std::function<void(const QString& path, const QString& key)> damage;
    };
    const QVector<Case> cases = {
        {"the counters' page damaged",
         [](const QString& path, const QString& key) { damagePage(path, key, rootPage(path, key, "sqlite_sequence")); }},
        {"the counters' entry pointing at the schema",
         [](const QString& path, const QString& key) {
             const QByteArray entry = QByteArray("table") + "sqlite_sequence" + "sqlite_sequence";
             const auto [n, at] = findOnPages(path, key, entry);
             ASSERT_GT(n, 0);
             changePage(path, key, n, [&](QByteArray& p) { p[at + entry.size()] = char(1); });
         }},
    };
    for (const QString& key : {QString(), QString("金鑰")})
        for (const Case& k : cases) {
            SCOPED_TRACE(QString("%1, %2").arg(k.name, key.isEmpty() ? "plain" : "keyed").toStdString());
            TestDb db(key);
            QHash<QString, qint64> 已給;
            QVector<std::pair<QString, QString>> 表們;
            {
                auto c = db.open();
                表們 = 記錄資料表(*c);
                ASSERT_EQ(表們.size(), 7);
                for (const auto& [表, 代號] : 表們) {
                    for (const char* x : {"K1", "K2", "K3"}) c->exec(QString("INSERT INTO %1 (%2) VALUES (?1)").arg(表, 代號), {x});
                    已給[表] = 最高識別碼(*c, 表);
                    c->exec(QString("DELETE FROM %1 WHERE 識別碼 = ?1").arg(表), {已給[表]});
                }
            }
            k.damage(db.path(), key);
            ASSERT_NO_THROW(修復資料庫檔案(db.path(), db.folder() + "/Tmp.db", key));
            auto c = db.open();
            for (const auto& [表, 代號] : 表們) {
                EXPECT_EQ(c->scalar(QString("SELECT count(*) FROM %1").arg(表)).toInt(), 2) << 表.toStdString();
                c->exec(QString("INSERT INTO %1 (%2) VALUES ('NEW')").arg(表, 代號));
                EXPECT_GT(c->scalar(QString("SELECT 識別碼 FROM %1 WHERE %2 = 'NEW'").arg(表, 代號)).toLongLong(), 已給[表])
                    << 表.toStdString();
            }
        }
}
