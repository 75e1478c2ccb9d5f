#include "listings/發票明細資料.h"

#include "invoices/發票規則.h"
#include "platform/vb.h"

#include <algorithm>
#include <stdexcept>

namespace {

constexpr int k號碼長度 = 10;  // the width of an invoice number

// The columns of an invoice that a line takes: texts (trimmed), then amounts.
const QStringList k文字欄 = {"發票號碼", "建檔日期", "發票月份", "統一編號", "作廢", "課稅別"};
const QStringList k金額欄 = {"合計", "稅額", "總計"};
// The columns of a line, in their order.
const QStringList k明細欄 = {"發票號碼", "發票月份", "統一編號", "作廢", "課稅別", "稅額", "合計", "總計", "建檔日期"};
// The most ranges of numbers a read names (two values each): more are read as one.
constexpr int k最多範圍 = 200;

QString 文字(const QVariant& v) { return vb::trim(vb::text(v)); }

// A number as SQLite's NOCASE compares it: ASCII letters folded, then byte by byte.
QByteArray 比較值(const QString& 號碼) {
    QByteArray b = 號碼.toUtf8();
    for (char& ch : b)
        if (ch >= 'A' && ch <= 'Z') ch = char(ch - 'A' + 'a');
    return b;
}

[[noreturn]] void 拒絕(const QString& 訊息) { throw std::runtime_error(訊息.toStdString()); }

// The numbers of each book, checked before anything is written.
QVector<QStringList> 展開發票本(const QString& 發票月份, const QStringList& 首號) {
    QVector<QStringList> 各本;
    for (const QString& n : 首號) {
        if (n.isEmpty()) 拒絕(QString("發票月份 %1 有一本發票沒有起始號碼, 無法列印明細表!").arg(發票月份));
        QStringList 號碼 = 發票本號碼(n);
        if (號碼.last().size() > k號碼長度)
            拒絕(QString("發票月份 %1 起始號碼 %2 的發票本, 號碼將超過 %3 碼 (至 %4), 無法列印明細表!")
                     .arg(發票月份, n)
                     .arg(k號碼長度)
                     .arg(號碼.last()));
        各本 << std::move(號碼);
    }
    return 各本;
}

}  // namespace

發票明細分類 分類發票明細(const QString& 建檔日期, const QString& 作廢, const QString& 課稅別) {
    if (建檔日期 == k空白號碼) return 發票明細分類::空白;
    if (是作廢發票(作廢)) return 發票明細分類::作廢;
    if (課稅別 == "應稅") return 發票明細分類::應稅;
    if (課稅別 == "零稅率") return 發票明細分類::零稅率;
    if (課稅別 == "免稅") return 發票明細分類::免稅;
    return 發票明細分類::不計;
}

發票明細分類 發票張數金額::計入(const std::function<QVariant(const char* 欄)>& 欄值) {
    auto 值 = [&](const char* 欄) { return 文字(欄值(欄)); };
    auto 金額 = [&](const char* 欄) { return vb::round(vb::number(欄值(欄)), 0); };
    const 發票明細分類 分類 = 分類發票明細(值("建檔日期"), 值("作廢"), 值("課稅別"));
    switch (分類) {
    case 發票明細分類::空白: ++空白張數; break;
    case 發票明細分類::作廢: ++作廢張數; break;
    case 發票明細分類::應稅:
        ++應稅張數;
        應稅總計額 += 金額("總計");
        應稅銷售額 += 金額("合計");
        應稅稅額 += 金額("稅額");
        break;
    case 發票明細分類::零稅率:
        ++零稅率張數;
        零稅率銷售額 += 金額("合計");
        break;
    case 發票明細分類::免稅:
        ++免稅張數;
        免稅銷售額 += 金額("合計");
        break;
    case 發票明細分類::不計: break;
    }
    return 分類;
}

QStringList 發票本號碼(const QString& 首號) {
    QStringList 號碼{首號};
    while (號碼.size() < k每本張數) 號碼 << 下一個發票號碼(號碼.last());
    return 號碼;
}

const ListingSource 發票明細資料::來源{.table = "明細列"};

sqldb::Rows 發票明細資料::資料列() const { return 檔->open()->query("SELECT * FROM 明細列 ORDER BY rowid"); }

ListingSource 發票明細來源(const QVector<QStringList>& 各本) {
    // Each book's range, from its least number to its greatest as the column compares them;
    // ranges that overlap are read as one.
    QVector<std::pair<QString, QString>> 範圍;
    for (const QStringList& 本 : 各本) {
        const auto 小於 = [](const QString& a, const QString& b) { return 比較值(a) < 比較值(b); };
        範圍 << std::pair{*std::min_element(本.begin(), 本.end(), 小於), *std::max_element(本.begin(), 本.end(), 小於)};
    }
    std::sort(範圍.begin(), 範圍.end(), [](const auto& a, const auto& b) { return 比較值(a.first) < 比較值(b.first); });
    QVector<std::pair<QString, QString>> 合併;
    for (const auto& r : 範圍) {
        if (!合併.isEmpty() && 比較值(r.first) <= 比較值(合併.last().second)) {
            if (比較值(合併.last().second) < 比較值(r.second)) 合併.last().second = r.second;
        } else {
            合併 << r;
        }
    }
    if (合併.size() > k最多範圍) 合併 = {{合併.first().first, 合併.last().second}};
    ListingSource s{.table = "發票列印作業"};
    s.columns << "發票列印作業.rowid AS 列號";
    for (const QString& 欄 : k文字欄 + k金額欄) s.columns << "發票列印作業." + 欄;
    // "+": the rows are walked by rowid, never found through the numbers' index; the column's
    // collation named again, as "+" leaves the column's behind.
    QStringList 條件;
    for (const auto& [起, 迄] : 合併) {
        條件 << "+發票列印作業.發票號碼 COLLATE NOCASE BETWEEN ? AND ?";
        s.params << 起 << 迄;
    }
    s.where = 條件.join(" OR ");
    s.order = QStringList{"發票號碼", "列號"};
    return s;
}

處理結果 產生發票明細資料(sqldb::Connection& 連線, const QString& 發票月份, const QString& 發票號碼,
                       發票明細資料& 結果) {
    const QString 月份 = vb::trim(發票月份);
    const QString 號碼 = vb::trim(發票號碼);
    QString sql = "SELECT 發票號碼 FROM 發票月份資料 WHERE 發票月份 = ?1";
    QVariantList params{月份};
    if (!號碼.isEmpty()) {
        sql += " AND 發票號碼 = ?2";
        params << 號碼;
    }
    const sqldb::Rows 發票本 = 連線.query(sql + " ORDER BY 發票號碼, rowid", params);
    if (發票本.empty()) return 處理結果::查無資料;
    QStringList 首號;
    for (const QVariantList& 本 : 發票本.rows) 首號 << 文字(本[0]);
    const QVector<QStringList> 各本 = 展開發票本(月份, 首號);

    auto 檔 = std::make_shared<ScratchFile>();
    {
        ListingCopy 副本(連線, 發票明細來源(各本));
        sqldb::Connection& c = 檔->connection();
        sqldb::Transaction t(c);
        // The invoices read, and the numbers of the books in their order.
        c.script("CREATE TABLE 發票 (列號, 發票號碼 COLLATE NOCASE, " + (k文字欄.mid(1) + k金額欄).join(", ") +
                 "); CREATE TABLE 號碼 (序 INTEGER PRIMARY KEY, 發票號碼 COLLATE NOCASE);"
                 " CREATE TABLE 明細列 (" + k明細欄.join(", ") + ")");
        {
            const QStringList 欄 = QStringList{"列號"} + k文字欄 + k金額欄;
            sqldb::Statement 讀取 = 副本.sorted();
            sqldb::Statement 寫入(c, "INSERT INTO 發票 (" + 欄.join(", ") + ") VALUES (" +
                                         QStringList(欄.size(), "?").join(", ") + ")");
            const QStringList 副本欄 = 副本.columns();
            for (QVariantList r; 讀取.next(r);) {
                QVariantList 值;
                for (const QString& e : 欄) 值 << r[副本欄.indexOf(e)];
                寫入.bindAll(值);
                寫入.step();
                寫入.reset();
            }
            sqldb::Statement 新號碼(c, "INSERT INTO 號碼 (發票號碼) VALUES (?1)");
            for (const QStringList& 本 : 各本) {
                for (const QString& n : 本) {
                    新號碼.bind(1, n);
                    新號碼.step();
                    新號碼.reset();
                }
            }
        }
        c.script("CREATE INDEX 發票_號碼 ON 發票 (發票號碼, 列號)");
        // Each number with its invoice (the first read, should two that a renumbering elsewhere
        // gave one number both have been read), else as a blank number of the period.
        QStringList 讀 = {"號碼.發票號碼"};
        for (const QString& e : k文字欄 + k金額欄) 讀 << "發票." + e;
        sqldb::Statement 讀取(c, "SELECT " + 讀.join(", ") + " FROM 號碼 LEFT JOIN 發票 ON 發票.rowid = (SELECT rowid"
                                 " FROM 發票 AS f WHERE f.發票號碼 = 號碼.發票號碼 ORDER BY f.列號 LIMIT 1) ORDER BY 號碼.序");
        sqldb::Statement 寫入(c, "INSERT INTO 明細列 (" + (k文字欄 + k金額欄).join(", ") + ") VALUES (" +
                                     QStringList(k文字欄.size() + k金額欄.size(), "?").join(", ") + ")");
        for (QVariantList r; 讀取.next(r);) {
            QVariantList 值;
            if (r[1].isNull()) {
                值 = {r[0], k空白號碼, 月份, {}, {}, {}, {}, {}, {}};
            } else {
                for (int i = 0; i < k文字欄.size(); ++i) 值 << 文字(r[1 + i]);
                for (int i = 0; i < k金額欄.size(); ++i) 值 << vb::number(r[1 + k文字欄.size() + i]);
            }
            寫入.bindAll(值);
            寫入.step();
            寫入.reset();
        }
        t.commit();
    }

    結果.發票月份 = 月份;
    結果.檔 = 檔;
    結果.發票本統計 = QVector<發票張數金額>(各本.size());
    sqldb::Statement 明細(檔->connection(), "SELECT " + k明細欄.join(", ") + " FROM 明細列 ORDER BY rowid");
    int r = 0;
    for (QVariantList 列; 明細.next(列); ++r)
        結果.發票本統計[r / k每本張數].計入([&](const char* 欄) { return 列.value(int(k明細欄.indexOf(欄))); });
    return 處理結果::完成;
}

發票明細表公司列 取得發票明細表公司列(sqldb::Connection& 連線) {
    const sqldb::Rows r = 連線.query("SELECT 公司名稱, 統一編號, 稅藉編號 FROM 公司基本資料 ORDER BY rowid LIMIT 1");
    if (r.empty()) return {};
    return {文字(r.rows[0][0]), 文字(r.rows[0][1]), 文字(r.rows[0][2])};
}
