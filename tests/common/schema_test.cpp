#include "common/createdb.h"
#include "platform/sqldb.h"
#include "support/olderschema.h"
#include "support/testdb.h"

#include <QCoreApplication>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sqlcipher/sqlite3.h>

namespace {

struct TableColumns {
    const char* table;
    QStringList columns;  // "name TYPE", in table order
};

// Each record table ends in its identity.

const TableColumns kTables[] = {
    {"使用者資料", {"使用者 TEXT", "密碼 TEXT", "備份時間 TEXT", "重整時間 TEXT"}},
    {"SYSUSER", {"ID TEXT", "IDATE TEXT", "ITIME TEXT"}},
    {"公司基本資料",
     {"公司名稱 TEXT", "公司地址 TEXT", "電話 TEXT", "傳真 TEXT", "統一編號 TEXT", "稅藉編號 TEXT",
      "啟用日期 TEXT", "系統設定 TEXT", "請款名稱 TEXT", "選項 TEXT", "重整 TEXT"}},
    {"客戶資料",
     {"客戶代號 TEXT", "客戶簡稱 TEXT", "客戶全銜 TEXT", "建檔日期 TEXT", "收款方式 TEXT",
      "負責人 TEXT", "聯絡人 TEXT", "發票稅率 REAL", "電話1 TEXT", "電話2 TEXT", "結帳日 TEXT",
      "行動電話 TEXT", "傳真號碼 TEXT", "統一編號 TEXT", "通訊地址 TEXT", "送貨地址1 TEXT",
      "送貨地址2 TEXT", "送貨地址3 TEXT", "EMAIL TEXT", "備註 TEXT", "內稅 INTEGER", "識別碼 INTEGER"}},
    {"品名資料", {"品名代號 TEXT", "發票品名 TEXT", "單價 REAL", "建檔日期 TEXT", "備註 TEXT", "識別碼 INTEGER"}},
    {"發票列印作業",
     {"發票號碼 TEXT", "建檔日期 TEXT", "建檔時間 TEXT", "發票月份 TEXT", "客戶代號 TEXT",
      "統一編號 TEXT", "課稅別 TEXT", "作廢 TEXT", "內稅 INTEGER", "合計 REAL", "稅額 REAL",
      "總計 REAL", "備註1 TEXT", "備註2 TEXT", "備註3 TEXT", "列印 TEXT", "識別碼 INTEGER"}},
    {"發票明細",
     {"品名代號 TEXT", "發票品名 TEXT", "數量 REAL", "單價 REAL", "金額 REAL", "發票號碼 TEXT",
      "序 INTEGER"}},
    {"發票明細報表",
     {"品名代號 TEXT", "發票品名 TEXT", "數量 REAL", "單價 REAL", "金額 REAL", "發票號碼 TEXT",
      "序 INTEGER"}},
    {"發票月份資料", {"發票月份 TEXT", "發票號碼 TEXT"}},
    {"印表機設定", {"發票上邊界 TEXT", "發票左邊界 TEXT", "作業系統 TEXT", "不印時間 TEXT"}},
    {"發票備註預設", {"備註1 TEXT", "備註2 TEXT", "備註3 TEXT"}},
    {"發票列印作業報表",
     {"發票號碼 TEXT", "建檔日期 TEXT", "建檔時間 TEXT", "發票月份 TEXT", "客戶代號 TEXT",
      "統一編號 TEXT", "作廢 TEXT", "課稅別 TEXT", "合計 REAL", "稅額 REAL", "總計 REAL"}},
    {"發票明細表", {"年 TEXT", "月份 TEXT"}},
    {"報價作業",
     {"報價單號 TEXT", "報價日期 TEXT", "成交 TEXT", "客戶代號 TEXT", "聯絡電話 TEXT",
      "傳真電話 TEXT", "聯絡人 TEXT", "印件名稱 TEXT", "成品規格 TEXT", "數量 REAL",
      "成交單價 REAL", "成交總價 REAL", "合計 REAL", "稅額 REAL", "總計 REAL", "備註 TEXT", "識別碼 INTEGER"}},
    {"報價明細",
     {"代號 TEXT", "內容 TEXT", "規格 TEXT", "數量 REAL", "單位 TEXT", "單價 REAL", "金額 REAL",
      "報價單號 TEXT", "序 INTEGER"}},
    // The print copy holds the text form of every value.
    {"報價明細報表",
     {"代號 TEXT", "內容 TEXT", "規格 TEXT", "數量 TEXT", "單位 TEXT", "單價 TEXT", "金額 TEXT",
      "報價單號 TEXT", "序 INTEGER"}},
    {"報價資料", {"代號 TEXT", "報價內容 TEXT", "單價 REAL", "單位 TEXT", "備註 TEXT", "識別碼 INTEGER"}},
    // The mark of the catalogue's latest change.
    {"報價資料異動", {"標記 BLOB"}},
    {"備註預設值", {"備註 TEXT"}},
    {"其他收支資料",
     {"單號 TEXT", "日期 TEXT", "內容 TEXT", "現金金額 REAL", "支票金額 REAL", "支票號碼 TEXT",
      "到期日 TEXT", "付款人 TEXT", "付款銀行 TEXT", "備註 TEXT", "識別碼 INTEGER"}},
    {"備忘錄",
     {"代號 TEXT", "日期 TEXT", "對象 TEXT", "摘要 TEXT", "摘要2 TEXT", "摘要3 TEXT", "摘要4 TEXT",
      "摘要5 TEXT", "摘要6 TEXT", "摘要7 TEXT", "摘要8 TEXT", "摘要9 TEXT", "摘要10 TEXT",
      "摘要11 TEXT", "識別碼 INTEGER"}},
};

// Inserts one row setting only the given columns; the error's extended code, or 0 on success.
int insert(sqldb::Connection& c, const QString& table, const QVariantMap& values) {
    QStringList marks;
    for (int i = 1; i <= values.size(); ++i) marks << QString("?%1").arg(i);
    try {
        c.exec(QString("INSERT INTO %1 (%2) VALUES (%3)")
                   .arg(table, values.keys().join(", "), marks.join(", ")),
               values.values());
        return 0;
    } catch (const sqldb::Error& e) {
        return e.extendedCode();
    }
}

}  // namespace

TEST(Schema, TablesAndColumnsInOrder) {
    TestDb db;
    auto c = db.open();
    QStringList expectedTables;
    for (const auto& t : kTables) {
        expectedTables << t.table;
        const auto info = c->query(QString("PRAGMA table_info(%1)").arg(t.table));
        QStringList actual;
        for (int r = 0; r < info.count(); ++r)
            actual << info.value(r, "name").toString() + " " + info.value(r, "type").toString();
        EXPECT_EQ(actual, t.columns) << t.table;
    }
    // SQLite's own table of the identities' counters aside.
    const auto tables = c->query("SELECT name FROM sqlite_master WHERE type = 'table' AND name <> 'sqlite_sequence'");
    QStringList actualTables;
    for (int r = 0; r < tables.count(); ++r) actualTables << tables.value(r, "name").toString();
    actualTables.sort();
    expectedTables.sort();
    EXPECT_EQ(actualTables, expectedTables);
}

TEST(Schema, FreshDatabaseHoldsOnlyTheDemoUser) {
    TestDb db;
    auto c = db.open();
    const auto users = c->query("SELECT 使用者, 密碼, 備份時間, 重整時間 FROM 使用者資料");
    ASSERT_EQ(users.count(), 1);
    EXPECT_EQ(users.value(0, "使用者").toString(), "demo");
    EXPECT_FALSE(users.value(0, "密碼").isValid());
    EXPECT_FALSE(users.value(0, "備份時間").isValid());
    for (const auto& t : kTables) {
        if (QString(t.table) == "使用者資料") continue;
        EXPECT_EQ(c->scalar(QString("SELECT count(*) FROM %1").arg(t.table)).toInt(), 0) << t.table;
    }
}

TEST(Schema, TextWidthsAcceptTheLimitAndRefuseMore) {
    struct Case {
        const char* table;
        const char* column;
        int limit;
        const char* key;  // the table's key column when another column is tested
    };
    const Case cases[] = {
        {"客戶資料", "客戶代號", 10, nullptr},
        {"客戶資料", "結帳日", 2, "客戶代號"},
        {"客戶資料", "送貨地址3", 80, "客戶代號"},
        {"品名資料", "品名代號", 20, nullptr},
        {"公司基本資料", "公司地址", 100, nullptr},
        {"發票列印作業", "發票號碼", 10, nullptr},
        {"發票列印作業", "建檔日期", 9, "發票號碼"},
        {"發票列印作業", "備註3", 50, "發票號碼"},
        {"發票明細", "發票品名", 50, nullptr},
        {"發票月份資料", "發票月份", 7, nullptr},
        {"報價作業", "報價單號", 9, nullptr},
        {"報價作業", "聯絡電話", 19, "報價單號"},
        {"報價明細", "代號", 4, nullptr},
        {"報價資料", "備註", 40, "代號"},
        {"其他收支資料", "單號", 10, nullptr},
        {"備忘錄", "代號", 9, nullptr},
        {"備忘錄", "摘要11", 255, "代號"},
    };
    TestDb db;
    auto c = db.open();
    int n = 0;
    for (const Case& k : cases) {
        // Chinese characters: the width counts characters, not bytes.
        for (int length : {k.limit, k.limit + 1}) {
            QVariantMap row{{k.column, QString(length, QChar(0x7532))}};
            if (k.key) row[k.key] = QString("K%1").arg(++n);
            const int rc = insert(*c, k.table, row);
            if (length == k.limit)
                EXPECT_EQ(rc, 0) << k.table << "." << k.column;
            else
                EXPECT_EQ(rc, SQLITE_CONSTRAINT_CHECK) << k.table << "." << k.column;
        }
    }
}

TEST(Schema, KeysRefuseDuplicatesWhateverTheCase) {
    const std::pair<const char*, const char*> keys[] = {
        {"客戶資料", "客戶代號"}, {"品名資料", "品名代號"}, {"發票列印作業", "發票號碼"},
        {"報價作業", "報價單號"}, {"報價資料", "代號"},     {"其他收支資料", "單號"},
        {"備忘錄", "代號"},
    };
    TestDb db;
    auto c = db.open();
    for (const auto& [table, key] : keys) {
        ASSERT_EQ(insert(*c, table, {{key, "ab01"}}), 0) << table;
        for (const char* again : {"ab01", "AB01"}) {
            try {
                c->exec(QString("INSERT INTO %1 (%2) VALUES (?1)").arg(table, key), {again});
                ADD_FAILURE() << table << " took " << again << " twice";
            } catch (const sqldb::Error& e) {
                EXPECT_TRUE(e.duplicateKey()) << table << " " << e.code();
            }
        }
        EXPECT_EQ(insert(*c, table, {{key, QVariant()}}), SQLITE_CONSTRAINT_NOTNULL) << table;
    }
}

TEST(Schema, EmptyCustomerCodeIsRefused) {
    TestDb db;
    auto c = db.open();
    EXPECT_EQ(insert(*c, "客戶資料", {{"客戶代號", ""}}), SQLITE_CONSTRAINT_CHECK);
    EXPECT_EQ(insert(*c, "品名資料", {{"品名代號", ""}}), 0);
}

TEST(Schema, TablesWithoutKeyTakeRepeatedRows) {
    TestDb db;
    auto c = db.open();
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(insert(*c, "發票月份資料", {{"發票月份", "1130506"}, {"發票號碼", "AB00000001"}}), 0);
        EXPECT_EQ(insert(*c, "發票明細", {{"發票號碼", "AB00000001"}, {"序", 1}}), 0);
        EXPECT_EQ(insert(*c, "SYSUSER", {{"ID", "PC01\\clerk"}}), 0);
    }
}

TEST(Schema, CodesCompareAndSortWithoutRegardToCase) {
    TestDb db;
    auto c = db.open();
    EXPECT_EQ(c->scalar("SELECT count(*) FROM 使用者資料 WHERE 使用者 = ?1", {"DEMO"}).toInt(), 1);

    for (const char* code : {"B1", "a2", "A3"}) ASSERT_EQ(insert(*c, "客戶資料", {{"客戶代號", code}}), 0);
    const auto rows = c->query("SELECT 客戶代號 FROM 客戶資料 ORDER BY 客戶代號");
    QStringList order;
    for (int r = 0; r < rows.count(); ++r) order << rows.value(r, "客戶代號").toString();
    EXPECT_EQ(order, (QStringList{"a2", "A3", "B1"}));

    ASSERT_EQ(insert(*c, "發票列印作業", {{"發票號碼", "AB00000001"}, {"客戶代號", "a2"}}), 0);
    ASSERT_EQ(insert(*c, "發票明細", {{"發票號碼", "ab00000001"}, {"序", 1}}), 0);
    EXPECT_EQ(c->scalar("SELECT count(*) FROM 發票明細 d JOIN 發票列印作業 h ON h.發票號碼 = d.發票號碼 "
                        "JOIN 客戶資料 k ON k.客戶代號 = h.客戶代號 WHERE h.客戶代號 = ?1",
                        {"A2"})
                  .toInt(),
              1);
}

TEST(Schema, NumbersAreStoredAsNumbers) {
    TestDb db;
    auto c = db.open();
    ASSERT_EQ(insert(*c, "報價明細", {{"報價單號", "113050001"}, {"數量", "12.50"}, {"序", "1"}}), 0);
    ASSERT_EQ(insert(*c, "報價明細報表", {{"報價單號", "113050001"}, {"數量", "12.50"}, {"序", 1}}), 0);
    EXPECT_EQ(c->scalar("SELECT typeof(數量) FROM 報價明細").toString(), "real");
    EXPECT_EQ(c->scalar("SELECT typeof(序) FROM 報價明細").toString(), "integer");
    // The print copy keeps the text as written.
    EXPECT_EQ(c->scalar("SELECT 數量 FROM 報價明細報表").toString(), "12.50");
}

TEST(Schema, CreationRefusesAnExistingFile) {
    QTemporaryDir dir;
    const QString path = dir.filePath("Quillane.db");
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("keep me");
    f.close();
    EXPECT_THROW(建立資料庫(dir.path(), "pw"), sqldb::Error);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("keep me"));
}

TEST(Schema, CreationToolMakesAKeyedDatabaseOnce) {
    const QString tool = QCoreApplication::applicationDirPath() + "/quillane-createdb";
    if (!QFile::exists(tool)) GTEST_SKIP() << "quillane-createdb not built";
    QTemporaryDir dir;
    const QString folder = dir.filePath("data");
    auto run = [&](QProcess& p) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QUILLANE_DB_PASSWORD", "tool-pw");
        p.setProcessEnvironment(env);
        p.start(tool, {folder});
        return p.waitForFinished(30000);
    };
    QProcess first;
    ASSERT_TRUE(run(first));
    EXPECT_EQ(first.exitCode(), 0) << first.readAllStandardError().toStdString();
    const QString path = folder + "/Quillane.db";
    {
        sqldb::Connection c(path, "tool-pw");
        EXPECT_EQ(c.scalar("SELECT 使用者 FROM 使用者資料").toString(), "demo");
    }
    EXPECT_THROW(sqldb::Connection(path, {}), sqldb::Error);

    QProcess second;
    ASSERT_TRUE(run(second));
    EXPECT_EQ(second.exitCode(), 1);
    EXPECT_TRUE(QString::fromLocal8Bit(second.readAllStandardError()).contains("already exists"));
    sqldb::Connection c(path, "tool-pw");
    EXPECT_EQ(c.scalar("SELECT count(*) FROM 使用者資料").toInt(), 1);
}

// What a file holds, structure and rows, to compare before and after an upgrade.
struct Contents {
    sqldb::Rows structure;
    QMap<QString, sqldb::Rows> rows;
};

Contents contentsOf(sqldb::Connection& c) {
    Contents out;
    out.structure = c.query("SELECT type, name, sql FROM sqlite_master WHERE sql IS NOT NULL ORDER BY type, name");
    for (const TableColumns& t : kTables)
        if (QString(t.table) != "報價資料異動")
            out.rows[t.table] = c.query(QString("SELECT * FROM %1 ORDER BY rowid").arg(t.table));
    return out;
}

// A row in most tables, invoices and customers with endings to keep.
void addRows(sqldb::Connection& c) {
    c.script("INSERT INTO 客戶資料 (客戶代號, 客戶簡稱) VALUES ('C001', '甲公司'), ('C002', '乙商行');"
             "INSERT INTO 品名資料 (品名代號, 發票品名) VALUES ('P1', '紙');"
             "INSERT INTO 發票列印作業 (發票號碼, 統一編號, 客戶代號, 總計) VALUES ('AB00000001', '12345675', 'C001', 105),"
             " ('AB00000002', NULL, 'C002', 50);"
             "INSERT INTO 發票明細 (發票號碼, 序, 金額) VALUES ('AB00000001', 1, 100), ('AB00000002', 1, 50);"
             "INSERT INTO 報價作業 (報價單號, 報價日期, 客戶代號) VALUES ('Q0001', '1130102', 'C001');"
             "INSERT INTO 報價資料 (代號, 報價內容) VALUES ('A1', '紙');"
             "INSERT INTO 其他收支資料 (單號, 日期) VALUES ('1', '1130102');"
             "INSERT INTO 備忘錄 (代號, 日期) VALUES ('1', '1130102');");
}

TEST(Schema, FreshFileHasTheCurrentVersion) {
    TestDb db;
    auto c = db.open();
    EXPECT_EQ(c->scalar("PRAGMA user_version").toInt(), 資料庫結構版本());
    EXPECT_GE(資料庫結構版本(), 2);
    EXPECT_FALSE(需要升級(*c));
    // Nothing to do: the file is not written.
    const QVariant written = c->scalar("PRAGMA schema_version");
    升級資料庫結構(*c);
    EXPECT_EQ(c->scalar("PRAGMA schema_version"), written);
}

// A file of each earlier version comes to the current schema exactly as a fresh file has it, its
// rows kept, the endings tables of version 0 gone. Version 0 files differ among themselves: one
// lacks tables, views, triggers and indexes added since, or has an index of another definition.
TEST(Schema, OlderFilesMigrateToTheCurrentSchemaWithEveryRow) {
    const struct {
        const char* name;
        int version;
        const char* older;  // what else that file had or lacked
    } cases[] = {
        {"version 0", 0, ""},
        {"version 0 without later structures", 0,
         "DROP INDEX 發票列印作業_號碼順序; DROP INDEX 客戶資料_客戶簡稱; DROP TABLE 報價資料異動;"
         "DROP VIEW 報價資料異動來源; DROP TRIGGER 報價資料異動_修改;"},
        {"version 0 with the single-column customer index", 0,
         "DROP INDEX 發票列印作業_客戶代號; CREATE INDEX 發票列印作業_客戶代號 ON 發票列印作業 (客戶代號);"},
        {"version 1", 1, ""},
        {"version 2", 2, ""},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        TestDb db;
        auto c = db.open();
        addRows(*c);
        const Contents fresh = contentsOf(*c);
        asVersion(*c, k.version);
        c->script(k.older);
        ASSERT_TRUE(需要升級(*c));

        QVector<std::pair<qint64, qint64>> progress;
        升級資料庫結構(*c, [&](qint64 done, qint64 all) { progress.append({done, all}); });
        EXPECT_EQ(c->scalar("PRAGMA user_version").toInt(), 資料庫結構版本());
        const Contents after = contentsOf(*c);
        EXPECT_EQ(after.structure.rows, fresh.structure.rows);
        for (auto it = fresh.rows.begin(); it != fresh.rows.end(); ++it)
            EXPECT_EQ(after.rows[it.key()].rows, it.value().rows) << it.key().toStdString();
        EXPECT_EQ(c->scalar("PRAGMA integrity_check"), "ok");
        // The progress goes on to the whole and no step back.
        ASSERT_FALSE(progress.isEmpty());
        EXPECT_EQ(progress.last().first, progress.last().second);
        for (int i = 1; i < progress.size(); ++i) EXPECT_LE(progress[i - 1].first, progress[i].first);
        // The catalogue's mark is there and follows changes; customers and invoices are
        // written without the endings.
        EXPECT_EQ(c->scalar("SELECT count(*) FROM 報價資料異動").toInt(), 1);
        const QVariant mark = c->scalar("SELECT 標記 FROM 報價資料異動");
        c->exec("UPDATE 報價資料 SET 單價 = 3");
        EXPECT_NE(c->scalar("SELECT 標記 FROM 報價資料異動"), mark);
        c->exec("UPDATE 客戶資料 SET 客戶代號 = 'C003' WHERE 客戶代號 = 'C001'");
        c->exec("DELETE FROM 發票列印作業");
    }
}

// A file that lost its version number (sqlcipher_export keeps none) carries the structure of a
// later version than its number says: each migration meets what it builds already there, and a
// file of the current structure is only given its version, its structure left unwritten.
TEST(Schema, FilesUnderALowerVersionThanTheirStructureComeToTheCurrentVersion) {
    for (int structure = 1; structure <= 資料庫結構版本(); ++structure)
        for (int version = 0; version < structure; ++version) {
            SCOPED_TRACE(QString("structure %1 under version %2").arg(structure).arg(version).toStdString());
            TestDb db;
            auto c = db.open();
            addRows(*c);
            const Contents fresh = contentsOf(*c);
            asVersion(*c, structure);
            c->script(QString("PRAGMA user_version = %1").arg(version));
            const QVariant written = c->scalar("PRAGMA schema_version");
            ASSERT_TRUE(需要升級(*c));

            qint64 done = 0, all = -1;
            升級資料庫結構(*c, [&](qint64 d, qint64 a) { done = d, all = a; });
            EXPECT_EQ(c->scalar("PRAGMA user_version").toInt(), 資料庫結構版本());
            EXPECT_EQ(done, all);
            const Contents after = contentsOf(*c);
            EXPECT_EQ(after.structure.rows, fresh.structure.rows);
            for (auto it = fresh.rows.begin(); it != fresh.rows.end(); ++it)
                EXPECT_EQ(after.rows[it.key()].rows, it.value().rows) << it.key().toStdString();
            if (structure == 資料庫結構版本()) {
                EXPECT_EQ(c->scalar("PRAGMA schema_version"), written);
            }
        }
}

// The endings of a large older file go a batch of rows at a time, each batch its own short
// transaction: another connection finds the database free between two of them.
TEST(Schema, EndingsTablesAreEmptiedInShortTransactions) {
    TestDb db;
    auto c = db.open();
    {
        sqldb::Transaction t(*c);
        for (int i = 0; i < 3000; ++i)
            c->exec("INSERT INTO 發票列印作業 (發票號碼, 統一編號) VALUES (?1, '12345675')",
                    {QString("AB%1").arg(i, 8, 10, QChar('0'))});
        t.commit();
    }
    asVersion(*c, 0);
    const qint64 endings = c->scalar("SELECT count(*) FROM 發票比對後綴").toLongLong();
    ASSERT_GT(endings, 40000);  // more than two batches
    auto other = db.open();
    int batches = 0, writesBetween = 0;
    升級資料庫結構(*c, [&](qint64 done, qint64) {
        // The endings come first; what follows (the migrations, the copies inside them) is told
        // from inside their transactions.
        if (done > endings) return;
        ++batches;
        other->exec("UPDATE 使用者資料 SET 備份時間 = ?1", {QString::number(batches)});
        ++writesBetween;
    });
    EXPECT_GE(batches, 3);
    EXPECT_EQ(writesBetween, batches);
    EXPECT_EQ(c->scalar("SELECT count(*) FROM 發票列印作業").toInt(), 3000);
}

TEST(Schema, NewerFileIsRefusedAndLeftAsItIs) {
    TestDb db;
    auto c = db.open();
    c->script(QString("PRAGMA user_version = %1; DROP INDEX 發票列印作業_總計順序;").arg(資料庫結構版本() + 1));
    const QVariant written = c->scalar("PRAGMA schema_version");
    EXPECT_THROW(需要升級(*c), 結構版本較新);
    try {
        升級資料庫結構(*c);
        ADD_FAILURE() << "a newer file was upgraded";
    } catch (const 結構版本較新& e) {
        EXPECT_TRUE(QString::fromStdString(e.what()).contains("較新版本的程式")) << e.what();
    }
    EXPECT_EQ(c->scalar("PRAGMA schema_version"), written);
    EXPECT_EQ(c->scalar("PRAGMA user_version").toInt(), 資料庫結構版本() + 1);
}

// A migration that fails (a table in the way of an index it builds, another connection holding
// the write lock) leaves the file at the version of the last migration that went through, every
// row and structure of that version kept; the next upgrade goes on from there.
TEST(Schema, FailedMigrationLeavesTheFileAtItsVersion) {
    const struct {
        const char* name;
        int version;
        const char* fault;
        const char* mend;
        int left;  // the version the failure leaves
    } cases[] = {
        {"first migration", 0, "DROP INDEX 發票列印作業_總計順序; CREATE TABLE 發票列印作業_總計順序 (x);",
         "DROP TABLE 發票列印作業_總計順序;", 0},
        {"second migration", 0, "CREATE TABLE 報價作業_報價日期 (x);", "DROP TABLE 報價作業_報價日期;", 1},
        {"third migration", 2, "DROP INDEX 客戶資料_客戶簡稱; CREATE TABLE 客戶資料_客戶簡稱 (x);",
         "DROP TABLE 客戶資料_客戶簡稱;", 2},
        {"locked by another connection", 1, "", "", 1},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        TestDb db;
        auto c = db.open();
        addRows(*c);
        asVersion(*c, k.version);
        c->script(k.fault);
        const Contents before = contentsOf(*c);
        {
            auto other = db.open();
            if (QString(k.fault).isEmpty()) other->script("BEGIN IMMEDIATE");
            EXPECT_THROW(升級資料庫結構(*c), sqldb::Error);
        }
        EXPECT_EQ(c->scalar("PRAGMA user_version").toInt(), k.left);
        const Contents after = contentsOf(*c);
        if (k.left == k.version) {
            // Only the endings tables' rows are gone (they are emptied before the migration).
            EXPECT_EQ(after.structure.rows, before.structure.rows);
        }
        for (auto it = before.rows.begin(); it != before.rows.end(); ++it)
            EXPECT_EQ(after.rows[it.key()].rows, it.value().rows) << it.key().toStdString();

        c->script(k.mend);
        升級資料庫結構(*c);
        EXPECT_EQ(c->scalar("PRAGMA user_version").toInt(), 資料庫結構版本());
        EXPECT_FALSE(c->scalar("SELECT 1 FROM sqlite_master WHERE name LIKE '%比對後綴%'").isValid());
        EXPECT_TRUE(c->scalar("SELECT 1 FROM sqlite_master WHERE type = 'index' AND name = '報價作業_報價日期'").isValid());
        EXPECT_EQ(c->scalar("SELECT sql FROM sqlite_master WHERE name = '客戶資料_客戶簡稱'").toString(),
                  "CREATE INDEX 客戶資料_客戶簡稱 ON 客戶資料 (客戶簡稱, 客戶代號)");
    }
}

// The catalogue's mark is renewed by every change of the catalogue, whatever writes it, and
// comes back when its row is gone.
TEST(Schema, CatalogueMarkFollowsEveryChange) {
    TestDb db;
    auto c = db.open();
    const auto mark = [&] { return c->scalar("SELECT group_concat(hex(標記)) FROM 報價資料異動"); };
    const QVariant fresh = mark();
    const char* const changes[] = {
        "INSERT INTO 報價資料 (代號, 報價內容, 單價) VALUES ('A1', '紙', 1), ('A2', '墨', 2)",
        "UPDATE 報價資料 SET 單價 = 5 WHERE 代號 = 'a1'",
        "INSERT OR REPLACE INTO 報價資料 (代號, 報價內容, 單價) VALUES ('A1', '紙', 6)",
        "INSERT OR IGNORE INTO 報價資料 (代號, 報價內容, 單價) VALUES ('A3', '筆', 1)",
        "DELETE FROM 報價資料異動",  // the row itself gone: the next change writes it again
        "DELETE FROM 報價資料 WHERE 代號 = 'A2'",
    };
    QVariant before = fresh;
    for (const char* sql : changes) {
        SCOPED_TRACE(sql);
        c->exec(sql);
        if (QString(sql).startsWith("DELETE FROM 報價資料異動")) continue;
        EXPECT_NE(mark(), before);
        EXPECT_EQ(c->scalar("SELECT count(*) FROM 報價資料異動").toInt(), 1);
        before = mark();
    }
    // Other tables leave it as it is.
    c->exec("INSERT INTO 客戶資料 (客戶代號) VALUES ('C1')");
    EXPECT_EQ(mark(), before);
}
// A file of the version before the records had identities: each record table is built anew with
// every row in its order, each row's identity the rowid it had, the counter at the highest; a
// table larger than a batch is copied a batch at a time, the progress told between two batches.
TEST(Schema, RecordTablesGainTheirIdentitiesWithEveryRowInItsOrder) {
    TestDb db;
    auto c = db.open();
    addRows(*c);
    {
        sqldb::Transaction t(*c);
        sqldb::Statement add(*c, "INSERT INTO 發票列印作業 (發票號碼, 備註1) VALUES (?1, ?2)");
        for (int i = 0; i < 45000; ++i) {
            add.bindAll({QString("ZZ%1").arg(i, 8, 10, QChar('0')), i});
            add.step();
            add.reset();
        }
        t.commit();
    }
    // Gaps, and a number saved again: its row comes last.
    c->exec("DELETE FROM 發票列印作業 WHERE rowid % 7 = 3");
    c->exec("DELETE FROM 發票列印作業 WHERE 發票號碼 = 'AB00000001'");
    c->exec("INSERT INTO 發票列印作業 (發票號碼, 總計) VALUES ('AB00000001', 1)");
    asVersion(*c, 3);
    const auto rows = [&](const QString& identity) {
        QMap<QString, sqldb::Rows> out;
        for (const char* t : {"客戶資料", "品名資料", "發票列印作業", "報價作業", "報價資料", "其他收支資料", "備忘錄"})
            out[t] = c->query(QString("SELECT %1, * FROM %2 ORDER BY rowid").arg(identity, t));
        return out;
    };
    QMap<QString, sqldb::Rows> before = rows("rowid");
    const qint64 invoices = c->scalar("SELECT count(*) FROM 發票列印作業").toLongLong();

    QVector<std::pair<qint64, qint64>> progress;
    升級資料庫結構(*c, [&](qint64 done, qint64 all) { progress.append({done, all}); });
    ASSERT_EQ(c->scalar("PRAGMA user_version").toInt(), 資料庫結構版本());
    const QMap<QString, sqldb::Rows> after = rows("識別碼");
    for (auto it = before.begin(); it != before.end(); ++it) {
        // Every value as it was, the identity in place of the rowid, at the end of the row.
        for (QVariantList& r : it.value().rows) r << r[0];
        EXPECT_EQ(after[it.key()].rows, it.value().rows) << it.key().toStdString();
        EXPECT_EQ(c->scalar("SELECT seq FROM sqlite_sequence WHERE name = ?1", {it.key()}),
                  c->scalar(QString("SELECT max(rowid) FROM %1").arg(it.key())))
            << it.key().toStdString();
    }
    EXPECT_EQ(c->scalar("PRAGMA integrity_check"), "ok");
    // The invoices' copy told its batches: more than two before the whole was done.
    int batches = 0;
    for (const auto& [done, all] : progress) batches += done < all ? 1 : 0;
    EXPECT_GE(batches, invoices / 20000);
    for (int i = 1; i < progress.size(); ++i) EXPECT_LE(progress[i - 1].first, progress[i].first);
    EXPECT_EQ(progress.last().first, progress.last().second);
    // A new row takes an identity above every one the file gave.
    c->exec("INSERT INTO 發票列印作業 (發票號碼) VALUES ('NEW')");
    EXPECT_GT(c->scalar("SELECT 識別碼 FROM 發票列印作業 WHERE 發票號碼 = 'NEW'").toLongLong(),
              before["發票列印作業"].rows.last()[0].toLongLong());
}
