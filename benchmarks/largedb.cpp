/*
 * Provides the large benchmark database, building it on first use and reusing it in later runs.
 * use() derives a folder name from the schema and the row script, calls build() when that folder
 * holds no database file, and then points the program's settings, connection globals and clock at
 * the result. The build fills a folder under a temporary name and renames it as its last step, so
 * the final name appears only after the rows are committed. Benchmarks that want other settings,
 * such as a PDF folder of their own, have to set them after use(), which overwrites them.
 */
#include "largedb.h"

#include "common/createdb.h"
#include "common/mod一般.h"
#include "common/mod顏色.h"
#include "platform/clock.h"
#include "platform/settings.h"
#include "platform/sqldb.h"

#include <QCryptographicHash>
#include <QDir>
#include <cstdio>

namespace largedb {

namespace {

// The rows, made by SQLite itself: the company's row; a customer of every invoice exists, each
// with an address; invoice i is made on day i * 7300 / 1,000,000 after 2004-01-01 (ROC
// 93-01-01), in the period of its month; every twentieth is zero-rated, every fiftieth voided;
// invoices alternate two and three lines. One more customer, 老客戶, has the 3,000 invoices from
// AB00050000 (made in 2005) and no other. Every 250 numbers from AB00000000 are a book of the
// period of its first invoice. Over the same twenty years, 120,000 quotations of three lines
// (every sixth a deal, so 100,000 open) and 100,000 other income entries, in date order; a
// catalogue of 1,000 quotation items and 2,000 memos.
const char* const kRows = R"SQL(
INSERT INTO 公司基本資料 (公司名稱, 公司地址, 電話, 傳真, 統一編號, 稅藉編號)
VALUES ('大同文具有限公司', '台北市中山區民生東路一段1號', '02-1111', '02-2222', '12345678', '123456789');

WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 99999)
INSERT INTO 客戶資料 (客戶代號, 客戶簡稱, 客戶全銜, 統一編號, 電話1, 通訊地址, 發票稅率, 內稅)
SELECT printf('C%06d', i), '客戶' || i, '客戶全銜' || i, printf('%08d', 10000000 + i * 7), '02-1',
       '台北市中山區民生東路' || (i % 900 + 1) || '號', 5, 0 FROM n;

WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 999999)
INSERT INTO 品名資料 (品名代號, 發票品名, 單價, 建檔日期)
SELECT printf('P%07d', i), '品名' || i, 10 + i % 1000, '1120101' FROM n;

WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 999999),
d(i, day) AS (SELECT i, date('2004-01-01', '+' || (i * 7300 / 1000000) || ' days') FROM n),
r(i, y, m, dd) AS (SELECT i, CAST(substr(day, 1, 4) AS INTEGER) - 1911, CAST(substr(day, 6, 2) AS INTEGER),
                   substr(day, 9, 2) FROM d)
INSERT INTO 發票列印作業 (發票號碼, 建檔日期, 建檔時間, 發票月份, 客戶代號, 統一編號, 課稅別, 作廢, 內稅,
                          合計, 稅額, 總計, 列印)
SELECT printf('AB%08d', i), printf('%03d-%02d-%s', y, m, dd), printf('%02d:%02d', 8 + i % 137 * 10 / 137, i % 60),
       printf('%03d%02d%02d', y, (m + 1) / 2 * 2 - 1, (m + 1) / 2 * 2),
       printf('C%06d', i * 7919 % 100000), printf('%08d', 10000000 + i * 7919 % 100000 * 7),
       CASE WHEN i % 20 = 0 THEN '零稅率' ELSE '應稅' END, CASE WHEN i % 50 = 0 THEN 'Y' ELSE 'N' END, 0,
       300 + i % 997, round((300 + i % 997) * 0.05), 300 + i % 997 + round((300 + i % 997) * 0.05), 'Y'
FROM r;

INSERT INTO 客戶資料 (客戶代號, 客戶簡稱, 客戶全銜, 統一編號, 電話1, 通訊地址, 發票稅率, 內稅)
VALUES ('C-OLD', '老客戶', '老客戶全銜', '87654321', '02-1', '台北市大同區迪化街一段1號', 5, 0);
UPDATE 發票列印作業 SET 客戶代號 = 'C-OLD' WHERE 發票號碼 BETWEEN 'AB00050000' AND 'AB00052999';

WITH RECURSIVE k(s) AS (SELECT 1 UNION ALL SELECT s + 1 FROM k WHERE s < 3)
INSERT INTO 發票明細 (品名代號, 發票品名, 數量, 單價, 金額, 發票號碼, 序)
SELECT printf('P%07d', (h.rowid * 3 + k.s) * 104729 % 1000000), '品名', k.s, 100, 100 * k.s, h.發票號碼, k.s
FROM 發票列印作業 AS h CROSS JOIN k WHERE k.s <= 2 + h.rowid % 2;

INSERT INTO 發票月份資料 (發票月份, 發票號碼) SELECT 發票月份, 發票號碼 FROM 發票列印作業 WHERE rowid % 250 = 1;

WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 119999),
d(i, day) AS (SELECT i, date('2004-01-01', '+' || (i * 7300 / 120000) || ' days') FROM n)
INSERT INTO 報價作業 (報價單號, 報價日期, 成交, 客戶代號, 聯絡電話, 印件名稱, 成品規格, 數量, 成交單價, 成交總價,
                      合計, 稅額, 總計)
SELECT printf('Q%08d', i), printf('%03d%s%s', CAST(substr(day, 1, 4) AS INTEGER) - 1911, substr(day, 6, 2), substr(day, 9, 2)),
       CASE WHEN i % 6 = 5 THEN 'Y' ELSE 'N' END, printf('C%06d', i * 7919 % 100000), '02-2222-3333',
       '型錄' || (i % 1000), 'A4', 1000, 1.5, 1500, 300 + i % 997, round((300 + i % 997) * 0.05),
       300 + i % 997 + round((300 + i % 997) * 0.05)
FROM d;

WITH RECURSIVE k(s) AS (SELECT 1 UNION ALL SELECT s + 1 FROM k WHERE s < 3)
INSERT INTO 報價明細 (代號, 內容, 規格, 數量, 單位, 單價, 金額, 報價單號, 序)
SELECT printf('%04d', (q.rowid * 3 + k.s) % 1000 + 1), '銅版紙', '厚', 10, '令', 10, 100, q.報價單號, k.s
FROM 報價作業 AS q CROSS JOIN k;

WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 99999),
d(i, day) AS (SELECT i, date('2004-01-01', '+' || (i * 7300 / 100000) || ' days') FROM n),
r(i, roc) AS (SELECT i, printf('%03d%s%s', CAST(substr(day, 1, 4) AS INTEGER) - 1911, substr(day, 6, 2), substr(day, 9, 2))
              FROM d)
INSERT INTO 其他收支資料 (單號, 日期, 內容, 現金金額, 支票金額, 支票號碼, 到期日, 付款人, 付款銀行)
SELECT printf('E%09d', i), roc, '雜支 文具', 100 + i % 997, CASE WHEN i % 4 = 0 THEN 1000 ELSE 0 END, 'AB123456', roc,
       '王大明', '台灣銀行'
FROM r;

WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 1000)
INSERT INTO 報價資料 (代號, 報價內容, 單價, 單位, 備註) SELECT printf('%04d', i), '品項' || i, 10 + i % 90, '張', '' FROM n;

WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 1999)
INSERT INTO 備忘錄 (代號, 日期, 對象, 摘要, 摘要2)
SELECT printf('M%08d', i), printf('%03d%02d%02d', 93 + i / 100, i % 12 + 1, i % 28 + 1), '全體同仁',
       '繳費通知第' || i || '號', '請於月底前辦理' FROM n;
)SQL";

// The name carries the first 12 hex digits of a SHA-1 over the schema and the text of kRows. Any
// edit to either, even to spacing, leads to a new folder and a new build, and leaves the old
// folder on the disk.
QString folder() {
    QString base = qEnvironmentVariable("QUILLANE_BENCH_CACHE");
    // A variable that is set but empty counts as unset.
    if (base.isEmpty()) base = QDir::tempPath();
    const QByteArray id = QCryptographicHash::hash((資料庫結構() + kRows).toUtf8(), QCryptographicHash::Sha1);
    return QDir(base).filePath("quillane-bench-" + id.toHex().left(12));
}

void build(const QString& target) {
    // A sibling of the target, so the rename at the end stays within one parent folder. What an
    // interrupted build left here is cleared first.
    const QString building = target + ".building";
    QDir(building).removeRecursively();
    QDir().mkpath(building);
    // Written to stderr, which keeps it out of the benchmark results on stdout.
    std::fprintf(stderr, "Building the large benchmark database in %s (minutes, once)...\n", qPrintable(target));
    // The file made here has to be named Quillane.db, the name use() looks for; under another name
    // the database would be built again in each process.
    const QString path = 建立資料庫(building, kPassword);
    {
        // The block closes the connection before the folder is renamed; Windows refuses to rename
        // a folder with an open file in it.
        sqldb::Connection c(path, kPassword);
        c.script("PRAGMA journal_mode = OFF; PRAGMA synchronous = OFF; PRAGMA cache_size = -200000;");
        // The order of the statements in kRows matters: the invoice lines and books are selected
        // from the invoices already inserted, by rowid. Rowid 1 gets 2 + 1 % 2 = 3 lines, rowid 2
        // gets 2; rowids 1, 251, 501 and so on each start a book.
        c.script(QString("BEGIN; ") + kRows + " COMMIT;");
    }
    // QDir::rename fails when the target exists, and a folder without the database file may be
    // there.
    QDir(target).removeRecursively();
    QDir().rename(building, target);
}

}  // namespace

QString use() {
    // The check and the build run once per process. If the build throws, the static stays
    // uninitialised and the next call tries again.
    static const QString dir = [] {
        const QString d = folder();
        // Tests for the file, not the folder, so an empty folder does not pass for a finished
        // database.
        if (!QFile::exists(QDir(d).filePath("Quillane.db"))) build(d);
        return d;
    }();
    // From here on everything is set anew at each call, since other benchmarks in the same process
    // point these at databases of their own.
    settings::override(kPassword, dir, "pdf:" + QDir::tempPath());
    資料庫密碼 = kPassword;
    資料庫連線字串 = QDir(dir).filePath("Quillane.db");
    設定表格顏色();
    // Makes 1121112 the current period, the one that holds the newest invoices.
    clock_::fix(QDateTime(kLastDay, QTime(17, 0)));
    return 資料庫連線字串;
}

}  // namespace largedb
