#include "listings/發票明細資料.h"

#include "invoices/發票規則.h"
#include "platform/vb.h"

#include <stdexcept>

namespace {

constexpr int k號碼長度 = 10;  // the width of 發票號碼 in the scratch table

// The columns of an invoice as a scratch row takes them, in the scratch table's order.
const QString k發票欄位 = "發票號碼, 建檔日期, 建檔時間, 發票月份, 客戶代號, 統一編號, 作廢, 課稅別, 合計, 稅額, 總計";
constexpr int k文字欄數 = 8;  // the first eight are texts, the last three amounts

QString 文字(const QVariant& v) { return vb::trim(vb::text(v)); }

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

發票明細分類 發票張數金額::計入(const sqldb::Rows& 列, int r) {
    auto 值 = [&](const char* 欄) { return 文字(列.value(r, 欄)); };
    auto 金額 = [&](const char* 欄) { return vb::round(vb::number(列.value(r, 欄)), 0); };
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

處理結果 產生發票明細資料(sqldb::Connection& 連線, const QString& 發票月份, const QString& 發票號碼,
                       發票明細資料& 結果) {
    const QString 月份 = vb::trim(發票月份);
    const QString 號碼 = vb::trim(發票號碼);
    sqldb::Transaction t(連線);
    連線.exec("DELETE FROM 發票明細表");
    連線.exec("INSERT INTO 發票明細表 (年, 月份) VALUES (?1, ?2)",
              {發票月份.left(3), 發票月份.mid(3, 2) + "-" + 發票月份.right(2)});
    連線.exec("DELETE FROM 發票列印作業報表");

    QString sql = "SELECT 發票號碼 FROM 發票月份資料 WHERE 發票月份 = ?1";
    QVariantList params{月份};
    if (!號碼.isEmpty()) {
        sql += " AND 發票號碼 = ?2";
        params << 號碼;
    }
    const sqldb::Rows 發票本 = 連線.query(sql + " ORDER BY 發票號碼, rowid", params);
    if (發票本.empty()) {
        t.commit();
        return 處理結果::查無資料;
    }
    QStringList 首號;
    for (const QVariantList& 本 : 發票本.rows) 首號 << 文字(本[0]);
    const QVector<QStringList> 各本 = 展開發票本(月份, 首號);

    sqldb::Statement 查詢(連線, "SELECT " + k發票欄位 + " FROM 發票列印作業 WHERE 發票號碼 = ?1");
    sqldb::Statement 寫入(連線, "INSERT INTO 發票列印作業報表 (" + k發票欄位 +
                                    ") VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11)");
    for (const QStringList& 本 : 各本) {
        for (const QString& n : 本) {
            查詢.reset();
            查詢.bind(1, n);
            寫入.reset();
            if (查詢.step()) {
                for (int i = 0; i < k文字欄數; ++i) 寫入.bind(i + 1, 文字(查詢.column(i)));
                for (int i = k文字欄數; i < 查詢.columnCount(); ++i)
                    寫入.bind(i + 1, vb::number(查詢.column(i)));
            } else {
                寫入.bindAll({n, k空白號碼, {}, 月份, {}, {}, {}, {}, {}, {}, {}});
            }
            寫入.step();
        }
    }

    結果.發票月份 = 月份;
    結果.資料列 = 連線.query(
        "SELECT 發票號碼, 發票月份, 統一編號, 作廢, 課稅別, 稅額, 合計, 總計, 建檔日期"
        " FROM 發票列印作業報表 ORDER BY rowid");
    結果.發票本統計 = QVector<發票張數金額>(各本.size());
    for (int r = 0; r < 結果.資料列.count(); ++r) 結果.發票本統計[r / k每本張數].計入(結果.資料列, r);
    t.commit();
    return 處理結果::完成;
}

發票明細表公司列 取得發票明細表公司列(sqldb::Connection& 連線) {
    const sqldb::Rows r = 連線.query("SELECT 公司名稱, 統一編號, 稅藉編號 FROM 公司基本資料 ORDER BY rowid LIMIT 1");
    if (r.empty()) return {};
    return {文字(r.rows[0][0]), 文字(r.rows[0][1]), 文字(r.rows[0][2])};
}
