/*
 * Rolls a database of the current schema back to an older version, undoing the newest change
 * first. asVersion rebuilds the record tables without their identity column, then changes the
 * indexes, then for version 0 adds the endings tables, and sets the version number last. The
 * rebuild keeps each row's rowid, so rowsWithRowids gives the same rows on either side of it.
 * exportWithoutVersion writes a copy instead.
 */
#include "support/olderschema.h"

#include "platform/sqldb.h"

#include <QFile>

namespace {

// A text contains a piece exactly when one of its endings begins with that piece, so a
// contains-search can run as a prefix search on the primary key. Code C12 gives C12, 12 and 2
// under 欄 0; the short name's endings go under 欄 1. Positions past the text's length are skipped,
// so no empty ending is stored. The views read the live row, so the triggers delete old endings
// before it changes and insert new ones after.
const char* const kEndings = R"SQL(
CREATE TABLE 客戶比對後綴 (
    欄 INTEGER NOT NULL,
    後綴 TEXT COLLATE NOCASE NOT NULL,
    客戶代號 TEXT COLLATE NOCASE NOT NULL,
    PRIMARY KEY (欄, 後綴, 客戶代號)
) WITHOUT ROWID;
-- The endings of every customer, as the table holds them.
CREATE VIEW 客戶比對後綴來源 AS
SELECT 位置.欄 AS 欄, substr(CASE 位置.欄 WHEN 0 THEN 客戶代號 ELSE 客戶簡稱 END, 位置.起) AS 後綴, 客戶代號
FROM 客戶資料 CROSS JOIN (
    SELECT 0 AS 欄, 1 AS 起
        UNION ALL VALUES (0, 2), (0, 3), (0, 4), (0, 5), (0, 6), (0, 7), (0, 8), (0, 9), (0, 10),
            (1, 1), (1, 2), (1, 3), (1, 4), (1, 5), (1, 6), (1, 7), (1, 8), (1, 9), (1, 10), (1, 11),
            (1, 12), (1, 13), (1, 14), (1, 15), (1, 16), (1, 17), (1, 18), (1, 19), (1, 20)) AS 位置
WHERE 位置.起 <= length(CASE 位置.欄 WHEN 0 THEN 客戶代號 ELSE 客戶簡稱 END);
CREATE TRIGGER 客戶比對後綴_新增 AFTER INSERT ON 客戶資料 BEGIN
    INSERT INTO 客戶比對後綴 SELECT * FROM 客戶比對後綴來源 WHERE 客戶代號 = NEW.客戶代號;
END;
CREATE TRIGGER 客戶比對後綴_刪除 BEFORE DELETE ON 客戶資料 BEGIN
    DELETE FROM 客戶比對後綴
    WHERE 欄 IN (0, 1) AND 後綴 IN (SELECT 後綴 FROM 客戶比對後綴來源 WHERE 客戶代號 = OLD.客戶代號) AND 客戶代號 = OLD.客戶代號;
END;
CREATE TRIGGER 客戶比對後綴_修改前 BEFORE UPDATE OF 客戶代號, 客戶簡稱 ON 客戶資料 BEGIN
    DELETE FROM 客戶比對後綴
    WHERE 欄 IN (0, 1) AND 後綴 IN (SELECT 後綴 FROM 客戶比對後綴來源 WHERE 客戶代號 = OLD.客戶代號) AND 客戶代號 = OLD.客戶代號;
END;
CREATE TRIGGER 客戶比對後綴_修改後 AFTER UPDATE OF 客戶代號, 客戶簡稱 ON 客戶資料 BEGIN
    INSERT INTO 客戶比對後綴 SELECT * FROM 客戶比對後綴來源 WHERE 客戶代號 = NEW.客戶代號;
END;

CREATE TABLE 發票比對後綴 (
    欄 INTEGER NOT NULL,
    後綴 TEXT COLLATE NOCASE NOT NULL,
    發票號碼 TEXT COLLATE NOCASE NOT NULL,
    PRIMARY KEY (欄, 後綴, 發票號碼)
) WITHOUT ROWID;
CREATE VIEW 發票比對後綴來源 AS
SELECT 位置.欄 AS 欄, substr(CASE 位置.欄 WHEN 0 THEN 發票號碼 ELSE 統一編號 END, 位置.起) AS 後綴, 發票號碼
FROM 發票列印作業 CROSS JOIN (
    SELECT 0 AS 欄, 1 AS 起
        UNION ALL VALUES (0, 2), (0, 3), (0, 4), (0, 5), (0, 6), (0, 7), (0, 8), (0, 9), (0, 10),
            (1, 1), (1, 2), (1, 3), (1, 4), (1, 5), (1, 6), (1, 7), (1, 8), (1, 9), (1, 10), (1, 11),
            (1, 12), (1, 13), (1, 14), (1, 15)) AS 位置
WHERE 位置.起 <= length(CASE 位置.欄 WHEN 0 THEN 發票號碼 ELSE 統一編號 END);
CREATE TRIGGER 發票比對後綴_新增 AFTER INSERT ON 發票列印作業 BEGIN
    INSERT INTO 發票比對後綴 SELECT * FROM 發票比對後綴來源 WHERE 發票號碼 = NEW.發票號碼;
END;
CREATE TRIGGER 發票比對後綴_刪除 BEFORE DELETE ON 發票列印作業 BEGIN
    DELETE FROM 發票比對後綴
    WHERE 欄 IN (0, 1) AND 後綴 IN (SELECT 後綴 FROM 發票比對後綴來源 WHERE 發票號碼 = OLD.發票號碼) AND 發票號碼 = OLD.發票號碼;
END;
CREATE TRIGGER 發票比對後綴_修改前 BEFORE UPDATE OF 發票號碼, 統一編號 ON 發票列印作業 BEGIN
    DELETE FROM 發票比對後綴
    WHERE 欄 IN (0, 1) AND 後綴 IN (SELECT 後綴 FROM 發票比對後綴來源 WHERE 發票號碼 = OLD.發票號碼) AND 發票號碼 = OLD.發票號碼;
END;
CREATE TRIGGER 發票比對後綴_修改後 AFTER UPDATE OF 發票號碼, 統一編號 ON 發票列印作業 BEGIN
    INSERT INTO 發票比對後綴 SELECT * FROM 發票比對後綴來源 WHERE 發票號碼 = NEW.發票號碼;
END;
)SQL";

}  // namespace

namespace {

// Before version 4 a record table had no identity of its own: its code was its key, and its
// rows were known by their rowids. Each table is built again that way, rowids kept.
void withoutIdentities(sqldb::Connection& c) {
    // Serves both as the search text and as the text to cut, so it must match the stored CREATE
    // TABLE to the last space and line break; a table whose text differs is passed over.
    const QString identity = ",\n    識別碼 INTEGER PRIMARY KEY AUTOINCREMENT";
    const sqldb::Rows tables =
        c.query("SELECT name, sql FROM sqlite_master WHERE type = 'table' AND instr(sql, ?1) > 0", {identity});
    for (const QVariantList& r : tables.rows) {
        const QString name = r[0].toString();
        QString sql = r[1].toString();
        // The identity goes first because a table can have just one primary key; the UNIQUE column
        // then takes that place.
        sql.remove(identity).replace("NOT NULL UNIQUE", "NOT NULL PRIMARY KEY");
        QStringList columns;
        for (const QVariantList& col : c.query(QString("PRAGMA table_info(%1)").arg(name)).rows)
            if (col[1].toString() != "識別碼") columns << col[1].toString();
        // Read before the rename and the drop, as the drop takes indexes and triggers with it.
        // Automatic indexes have no SQL and come back with the CREATE TABLE.
        const sqldb::Rows dependants =
            c.query("SELECT sql FROM sqlite_master WHERE type IN ('index', 'trigger') AND tbl_name = ?1 AND sql IS NOT NULL"
                    " ORDER BY rowid",
                    {name});
        c.exec(QString("ALTER TABLE %1 RENAME TO 舊表").arg(name));
        c.exec(sql);
        // Naming rowid carries the identities over: 識別碼 7 becomes rowid 7, gaps included. The
        // triggers are not back yet, so the copying fires none.
        c.exec(QString("INSERT INTO %1 (rowid, %2) SELECT 識別碼, %2 FROM 舊表 ORDER BY 識別碼").arg(name, columns.join(", ")));
        c.exec("DROP TABLE 舊表");
        for (const QVariantList& d : dependants.rows) c.exec(d[0].toString());
    }
    c.exec("DELETE FROM sqlite_sequence");
}

}  // namespace

void asVersion(sqldb::Connection& c, int version) {
    sqldb::Transaction t(c);
    // The conditions add up: version 3 loses the identities alone, version 2 also the newer
    // short-name index, version 1 also the date index.
    if (version < 4) withoutIdentities(c);
    // Before version 3 the short names' index held the names alone.
    if (version < 3) c.script("DROP INDEX 客戶資料_客戶簡稱; CREATE INDEX 客戶資料_客戶簡稱 ON 客戶資料 (客戶簡稱);");
    if (version < 2) c.script("DROP INDEX 報價作業_報價日期;");
    if (version == 0) {
        c.script(kEndings);
        c.exec("INSERT INTO 客戶比對後綴 SELECT * FROM 客戶比對後綴來源");
        c.exec("INSERT INTO 發票比對後綴 SELECT * FROM 發票比對後綴來源");
    }
    c.script(QString("PRAGMA user_version = %1").arg(version));
    t.commit();
}

void exportWithoutVersion(sqldb::Connection& c, const QString& path, const QString& key) {
    // The connection may not create files: an empty one is an empty database to attach.
    QFile(path).open(QIODevice::WriteOnly);
    c.exec("ATTACH DATABASE ?1 AS copy KEY ?2", {path, key});
    c.scalar("SELECT sqlcipher_export('copy')");
    c.script("DETACH DATABASE copy");
}

sqldb::Rows rowsWithRowids(sqldb::Connection& c, const QString& table) {
    QStringList columns;
    // Leaving 識別碼 out by name gives the same columns with or without it; where it exists, rowid is
    // an alias of it.
    for (const QVariantList& col : c.query(QString("PRAGMA table_info(%1)").arg(table)).rows)
        if (col[1].toString() != "識別碼") columns << col[1].toString();
    return c.query(QString("SELECT rowid, %1 FROM %2 ORDER BY rowid").arg(columns.join(", "), table));
}
