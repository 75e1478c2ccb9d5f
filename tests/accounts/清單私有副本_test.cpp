// Every listing the program prints reads the shared file one way: a slice of rowids at a time
// into a private copy. Its rows and totals are those of one plain statement over the same
// criteria; while another connection changes the rows' order keys, adds rows and deletes rows
// between slices, no row lists twice and every row that stays lists once; no statement on the
// shared file walks more than its slice.
#include "accounts/rpt其他收支明細表.h"
#include "accounts/rpt備忘錄資料表.h"
#include "accounts/rpt公告.h"
#include "common/mod一般.h"
#include "listings/rpt依單號排發票明細.h"
#include "listings/rpt依客戶排發票明細.h"
#include "listings/rpt營業額總表.h"
#include "listings/發票明細資料.h"
#include "listings/發票清單查詢.h"
#include "masterdata/rpt品名名冊資料表.h"
#include "masterdata/rpt客戶名冊資料表.h"
#include "masterdata/rpt客戶名冊資料表_簡表.h"
#include "masterdata/客戶規則.h"
#include "quotations/rpt報價名冊資料表.h"
#include "quotations/rpt已成交明細表.h"
#include "quotations/rpt未成交明細表.h"
#include "quotations/成交明細查詢.h"
#include "quotations/報價列印.h"
#include "support/listingtest.h"
#include "support/statementlog.h"

#include <QSet>
#include <functional>
#include <gtest/gtest.h>
#include <sqlcipher/sqlite3.h>

namespace {

// A listing: its report, which reads the shared file through its source; or, for a print that
// builds its rows in private from what it reads (documents padded to whole pages, every number
// of a book), the source of that read alone.
struct Listing {
    const char* what;
    std::function<std::unique_ptr<Report>()> make;
    std::function<ListingSource()> read = {};

    ListingSource source() const { return read ? read() : *make()->source(); }
};

void 全部() {
    報表條件一起 = 全部列印碼;
    報表條件一迄.clear();
}

// Every listing the program prints, over all its rows.
const Listing kListings[] = {
    {"客戶名冊 詳細",
     [] {
         報表條件一起 = "";
         報表條件一迄 = "zzzzzzzzzz";
         報表條件三起 = 報表條件三迄 = "";
         return std::make_unique<rpt客戶名冊資料表>();
     }},
    {"客戶名冊 簡易",
     [] {
         報表條件一起 = "";
         報表條件一迄 = "zzzzzzzzzz";
         報表條件三起 = 報表條件三迄 = "";
         return std::make_unique<rpt客戶名冊資料表_簡表>();
     }},
    {"品名名冊", [] { 全部(); return std::make_unique<rpt品名名冊資料表>(); }},
    {"報價名冊", [] { 全部(); return std::make_unique<rpt報價名冊資料表>(); }},
    {"備忘錄", [] { 全部(); return std::make_unique<rpt備忘錄資料表>(); }},
    {"公告", [] { 全部(); return std::make_unique<rpt公告>(); }},
    {"其他收支", [] { 全部(); return std::make_unique<rpt其他收支明細表>(); }},
    {"未成交", [] { return std::make_unique<rpt未成交明細表>(成交明細查詢({{"", ""}, {"", ""}}, 成交別::未成交)); }},
    {"已成交", [] { return std::make_unique<rpt已成交明細表>(成交明細查詢({{"", ""}, {"", ""}}, 成交別::已成交)); }},
    {"依客戶排發票",
     [] {
         報表條件三起 = "";
         報表條件三迄 = "9999999999";
         return std::make_unique<rpt依客戶排發票明細>(發票清單查詢({{"", ""}, {}, {"", ""}, true}, 發票清單排序::依客戶));
     }},
    {"依單號排發票",
     [] {
         return std::make_unique<rpt依單號排發票明細>(
             發票清單查詢({{"", ""}, 範圍{"", ""}, {"", ""}, true}, 發票清單排序::依單號));
     }},
    {"營業額", [] { return std::make_unique<rpt營業額總表>(營業額查詢({"", ""})); }},
    {"報價單", {}, [] { return 報價單來源({true, {}, {}}); }},
    {"報價單 範圍", {}, [] { return 報價單來源({false, "", "z"}); }},
    // Two books whose ranges of numbers hold every invoice of the fixture.
    {"統一發票明細", {}, [] { return 發票明細來源({發票本號碼("AB000000"), 發票本號碼("AB000119")}); }},
};

// What another workstation does to a table between two slices (?1 counts the slices): its rows'
// order keys change (codes, numbers, dates, customers, periods), keeping them in the listing's
// range; a row is added; one is deleted (by `deletes`, whose rowid it names).
struct Changes {
    QStringList updates;
    QString insert;
    QString deletes = "SELECT rowid FROM %1 WHERE rowid % 11 = ?1 % 11 ORDER BY rowid LIMIT 1";
};

const QHash<QString, Changes> kChanges = {
    {"客戶資料",
     {{"UPDATE 客戶資料 SET 客戶代號 = CASE WHEN 客戶代號 LIKE 'x%' THEN substr(客戶代號, 2) ELSE 'x' || 客戶代號 END"
       " WHERE rowid % 3 = ?1 % 3"},
      "INSERT INTO 客戶資料 (客戶代號, 客戶簡稱, 通訊地址) VALUES ('n' || ?1, '新', '台北')"}},
    {"品名資料",
     {{"UPDATE 品名資料 SET 品名代號 = CASE WHEN 品名代號 LIKE 'x%' THEN substr(品名代號, 2) ELSE 'x' || 品名代號 END"
       " WHERE rowid % 3 = ?1 % 3"},
      "INSERT INTO 品名資料 (品名代號, 發票品名) VALUES ('n' || ?1, '新')"}},
    {"報價資料",
     {{"UPDATE 報價資料 SET 代號 = CASE WHEN 代號 LIKE 'x%' THEN substr(代號, 2) ELSE 'x' || 代號 END"
       " WHERE rowid % 3 = ?1 % 3"},
      "INSERT INTO 報價資料 (代號, 報價內容) VALUES ('n' || ?1, '新')"}},
    {"備忘錄",
     {{"UPDATE 備忘錄 SET 代號 = CASE WHEN 代號 LIKE 'x%' THEN substr(代號, 2) ELSE 'x' || 代號 END"
       " WHERE rowid % 3 = ?1 % 3"},
      "INSERT INTO 備忘錄 (代號, 日期, 對象, 摘要) VALUES ('n' || ?1, '1130301', '新', '新')"}},
    {"其他收支資料",
     {{"UPDATE 其他收支資料 SET 單號 = CASE WHEN 單號 LIKE 'x%' THEN substr(單號, 2) ELSE 'x' || 單號 END"
       " WHERE rowid % 3 = ?1 % 3"},
      "INSERT INTO 其他收支資料 (單號, 日期, 內容, 現金金額) VALUES ('n' || ?1, '1130315', '新', 1)"}},
    // A quotation renumbered takes its lines along.
    {"報價作業",
     {{"UPDATE 報價明細 SET 報價單號 = CASE WHEN 報價單號 LIKE 'x%' THEN substr(報價單號, 2) ELSE 'x' || 報價單號 END"
       " WHERE 報價單號 IN (SELECT 報價單號 FROM 報價作業 WHERE rowid % 3 = ?1 % 3)",
       "UPDATE 報價作業 SET 報價單號 = CASE WHEN 報價單號 LIKE 'x%' THEN substr(報價單號, 2) ELSE 'x' || 報價單號 END,"
       " 報價日期 = CASE WHEN 報價日期 < '1130302' THEN '1131230' ELSE '1100104' END,"
       " 客戶代號 = CASE 客戶代號 WHEN 'a01' THEN '丁01' ELSE 'a01' END WHERE rowid % 3 = ?1 % 3"},
      "INSERT INTO 報價作業 (報價單號, 報價日期, 成交, 客戶代號) VALUES ('n' || ?1, '1130301', 'N', 'a01')"}},
    // A number moves in the order of numbers (a digit more or less after its letters) and stays
    // on the period list's books.
    {"發票列印作業",
     {{"UPDATE 發票列印作業 SET 發票號碼 = substr(發票號碼, 1, 2) || CASE WHEN length(發票號碼) = 9"
       " THEN substr(發票號碼, 4) ELSE '0' || substr(發票號碼, 3) END,"
       " 建檔日期 = CASE WHEN 建檔日期 < '113-02' THEN '113-12-30' ELSE '110-01-04' END,"
       " 發票月份 = CASE WHEN 發票月份 < '1130304' THEN '1131112' ELSE '1100102' END,"
       " 客戶代號 = CASE 客戶代號 WHEN 'a01' THEN '丁01' ELSE 'a01' END WHERE rowid % 3 = ?1 % 3"},
      "INSERT INTO 發票列印作業 (發票號碼, 建檔日期, 發票月份, 客戶代號, 作廢, 合計, 稅額, 總計)"
      " VALUES ('n' || ?1, '113-03-01', '1130304', 'a01', 'N', 1, 1, 2)"}},
};

struct SliceRows {
    explicit SliceRows(int rows) { ListingCopy::setSliceRows(rows); }
    ~SliceRows() {
        ListingCopy::setSliceRows(was);
        ListingCopy::setBetweenSlices({});
    }
    const int was = ListingCopy::sliceRows();
};

sqldb::Rows rowsOf(ListingCopy& copy) {
    sqldb::Rows out;
    out.columns = copy.columns();
    sqldb::Statement s = copy.sorted();
    QVariantList row;
    while (s.next(row)) out.rows << row;
    return out;
}

QStringList linesOf(const sqldb::Rows& r) {
    QStringList out;
    for (const QVariantList& row : r.rows) {
        QStringList values;
        for (const QVariant& v : row) values << (v.isNull() ? "NULL" : v.toString());
        out << values.join("|");
    }
    return out;
}

class 清單私有副本 : public ListingTest {
protected:
    void fill(int n) {
        sqldb::Transaction t(*c);
        const QStringList customers = {"a01", "B02", "c03", "D04", "丁01"};
        for (const QString& code : customers)
            c->exec("INSERT INTO 客戶資料 (客戶代號, 客戶簡稱, 通訊地址) VALUES (?1, ?2, '台北市')", {code, "客戶" + code});
        const QVariant 期別[] = {QVariant(), "1130102", "1130102", "1130304"};
        const char* 日期[] = {"113-01-05", "113-01-05", "113-02-01"};
        for (int i = 0; i < n; ++i) {
            c->exec("INSERT INTO 發票列印作業 (發票號碼, 建檔日期, 發票月份, 客戶代號, 課稅別, 作廢, 合計, 稅額, 總計)"
                    " VALUES (?1, ?2, ?3, ?4, '應稅', ?5, ?6, 5, ?7)",
                    {QString("%1%2").arg(i % 7 == 3 ? "ab" : "AB").arg(i, 6, 10, QChar('0')), 日期[i % 3], 期別[i % 4],
                     customers[i % 5], i % 9 == 0 ? "Y" : "N", 100 + i, 105 + i});
            c->exec("INSERT INTO 報價作業 (報價單號, 報價日期, 成交, 客戶代號, 印件名稱, 數量, 成交單價, 成交總價)"
                    " VALUES (?1, ?2, ?3, ?4, '型錄', 10, 1.5, 15)",
                    {QString("%1%2").arg(i % 5 == 1 ? "q" : "Q").arg(i, 6, 10, QChar('0')),
                     QString("11303%1").arg(1 + i % 3, 2, 10, QChar('0')), i % 2 ? "Y" : "N", customers[i % 5]});
            for (int line = 0; line < i % 3; ++line)
                c->exec("INSERT INTO 報價明細 (報價單號, 序, 內容, 數量, 金額) VALUES (?1, ?2, '紙', 1, ?3)",
                        {QString("%1%2").arg(i % 5 == 1 ? "q" : "Q").arg(i, 6, 10, QChar('0')), 2 - line, line});
            c->exec("INSERT INTO 其他收支資料 (單號, 日期, 內容, 現金金額) VALUES (?1, '1130315', '雜支', ?2)",
                    {QString("%1%2").arg(i % 4 == 2 ? "e" : "E").arg(i, 4, 10, QChar('0')), i});
            c->exec("INSERT INTO 客戶資料 (客戶代號, 客戶簡稱, 通訊地址) VALUES (?1, '客', '高雄市')",
                    {QString("k%1").arg(i, 4, 10, QChar('0'))});
            c->exec("INSERT INTO 品名資料 (品名代號, 發票品名) VALUES (?1, '紙')", {QString("P%1").arg(i, 4, 10, QChar('0'))});
            if (i < 900) c->exec("INSERT INTO 報價資料 (代號, 報價內容) VALUES (?1, '裁切')", {QString("%1").arg(i, 3, 10, QChar('0'))});
            c->exec("INSERT INTO 備忘錄 (代號, 日期, 對象, 摘要) VALUES (?1, '1130301', '王', '繳費')",
                    {QString("M%1").arg(i, 6, 10, QChar('0'))});
        }
        t.commit();
    }
};

// Read in slices of a few rowids, each listing's private copy holds the rows, in order, that one
// plain statement over the same criteria gives; no statement on the shared file walks more than
// its slice; the report prints them all and its count is the rows printed.
TEST_F(清單私有副本, EveryListingCopiesWhatOneStatementGivesInBoundedSlices) {
    fill(120);
    for (const Listing& l : kListings) {
        SCOPED_TRACE(l.what);
        const ListingSource source = l.source();
        const sqldb::Rows plain = c->query(source.plainSql(), source.params);
        ASSERT_GT(plain.count(), 1);

        // The walk of the whole table at once, and of a slice of 4 rowids.
        auto stepsOf = [&](int slice) {
            SliceRows rows(slice);
            auto shared = db.open();
            VmSteps steps(*shared);
            ListingCopy copy(*shared, source);
            EXPECT_EQ(linesOf(rowsOf(copy)), linesOf(plain));
            EXPECT_EQ(copy.count(), plain.count());
            return *std::max_element(steps.perStatement.begin(), steps.perStatement.end());
        };
        const int whole = stepsOf(1'000'000), sliced = stepsOf(4);
        EXPECT_LT(sliced * 10, whole) << sliced << " " << whole;
        if (!l.make) continue;  // its print is its own tests'

        // Printed in slices, every row prints once and the closing count is the rows printed.
        SliceRows rows(4);
        std::unique_ptr<Report> report = l.make();
        int details = 0;
        report->detail().onFormat = [&details, format = report->detail().onFormat] {
            if (format) format();
            ++details;
        };
        const QVector<DrawnText> drawn = report->record();
        EXPECT_EQ(details, plain.count());
        const QStringList count = texts(drawn, "txt筆數");
        if (!count.isEmpty()) EXPECT_EQ(count.last().toInt(), plain.count());
    }
}

// While another connection changes the order keys of the rows (codes, dates, customers,
// periods), adds a row and deletes one between every two slices, no row lists twice, every row
// that stays lists once with its values as one statement read them, and the copy's count is the
// rows it lists.
TEST_F(清單私有副本, RowsChangedBetweenSlicesListOnce) {
    fill(120);
    int slices = 0;  // counts on across the listings: the rows added are new to each
    for (const Listing& l : kListings) {
        SCOPED_TRACE(l.what);
        ListingSource source = l.source();
        if (!source.groupBy.isEmpty()) continue;  // sums per group: no rows of their own to tell apart
        if (source.columns.isEmpty()) source.columns << source.table + ".*";
        if (!source.names().contains("列號")) source.columns << source.table + ".rowid AS 列號";
        // A record with each of its lines: a row is one of its lines (or the record alone).
        const bool lines = source.keepUnmatched;
        if (lines) source.columns << source.join.section(' ', 0, 0) + ".rowid AS 行號";
        const auto identity = [&](const sqldb::Rows& r, const QVariantList& row) {
            return std::pair(row[r.columns.indexOf("列號")].toLongLong(),
                             lines ? row[r.columns.indexOf("行號")].toLongLong() : 0);
        };
        const Changes& changes = kChanges.value(source.table);
        ASSERT_FALSE(changes.insert.isEmpty());

        auto other = db.open();
        QSet<std::pair<qlonglong, qlonglong>> before;
        QSet<qlonglong> deleted;
        const sqldb::Rows atStart = other->query(source.plainSql(), source.params);
        for (const QVariantList& r : atStart.rows) before << identity(atStart, r);
        const int first = slices;
        SliceRows rows(5);
        ListingCopy::setBetweenSlices([&] {
            ++slices;
            sqldb::Transaction t(*other);
            for (const QString& u : changes.updates) other->exec(u, {slices});
            other->exec(changes.insert, {slices});
            const QVariant gone = other->scalar(changes.deletes.arg(source.table), {slices});
            if (gone.isValid()) {
                deleted << gone.toLongLong();
                other->exec("DELETE FROM " + source.table + " WHERE rowid = ?1", {gone});
            }
            t.commit();
        });
        auto shared = db.open();
        ListingCopy copy(*shared, source);
        const sqldb::Rows listed = rowsOf(copy);
        EXPECT_GT(slices - first, 20);
        EXPECT_EQ(copy.count(), listed.count());
        QHash<std::pair<qlonglong, qlonglong>, int> times;
        for (const QVariantList& r : listed.rows) ++times[identity(listed, r)];
        for (auto it = times.begin(); it != times.end(); ++it) {
            EXPECT_EQ(it.value(), 1) << it.key().first << " " << it.key().second;
            EXPECT_TRUE(before.contains(it.key())) << it.key().first << " " << it.key().second;
        }
        // A deleted row lists if it was read before it went; every other row that was there
        // lists. (The joined listings' rows all keep a customer, a quotation its lines.)
        for (const auto& r : before)
            if (!deleted.contains(r.first)) EXPECT_EQ(times.value(r), 1) << r.first << " " << r.second;
    }
}

}  // namespace
