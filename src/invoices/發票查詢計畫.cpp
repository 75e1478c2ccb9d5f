#include "invoices/發票查詢計畫.h"

#include "common/代號規則.h"

#include <QRegularExpression>
#include <algorithm>
#include <cmath>
#include <optional>
#include <stdexcept>

namespace {

constexpr double k讀表倍數 = 8;
// An entry of an index that grows everywhere (by customer, by total) is read a scattered page at
// a time; the number's index grows at its end and lies together in the file.
constexpr double k散佈倍數 = 2;
// An invoice of the table read in the order of its rows, beside an entry of an index.
constexpr double k表列倍數 = 2;

const QString k發票與客戶 = "發票列印作業 INNER JOIN 客戶資料 ON 客戶資料.客戶代號 = 發票列印作業.客戶代號";
// The same join read in a fixed order.
const QString k發票先於客戶 = "發票列印作業 CROSS JOIN 客戶資料 ON 客戶資料.客戶代號 = 發票列印作業.客戶代號";
const QString k客戶先於發票 = "客戶資料 CROSS JOIN 發票列印作業 ON 發票列印作業.客戶代號 = 客戶資料.客戶代號";
// The customers in the order of their codes, each with its invoices in the order of their numbers.
const QString k客戶依序先於發票 = "客戶資料 CROSS JOIN 發票列印作業 INDEXED BY 發票列印作業_客戶順序"
                                  " ON 發票列印作業.客戶代號 = 客戶資料.客戶代號";
// The whole table read in the order of its rows, each invoice before its customer.
const QString k全表先於客戶 = "發票列印作業 NOT INDEXED CROSS JOIN 客戶資料 ON 客戶資料.客戶代號 = 發票列印作業.客戶代號";

const QString k日期範圍 = "發票列印作業.建檔日期 BETWEEN :起始日期 AND :結束日期";
const QString k所列日期範圍 = "發票列印作業.建檔日期 BETWEEN :所列起始日期 AND :所列結束日期";
const QString k作廢 = "發票列印作業.作廢 = 'Y'";

// The order of each sort option. Newest first is the order of the index of the range of dates
// (and of the period's): read in it, the first rows come at once, however many follow. Each
// order ends on the invoice number, so how the rows were found never changes their order.
QString 排序語法(發票查詢排序 排序) {
    switch (排序) {
    case 發票查詢排序::發票號碼: return "發票列印作業.發票號碼 DESC";
    case 發票查詢排序::最新在前:
        return "發票列印作業.建檔日期 DESC, 發票列印作業.建檔時間 DESC, 發票列印作業.發票號碼 DESC";
    case 發票查詢排序::客戶: return "發票列印作業.客戶代號 DESC, 發票列印作業.發票號碼 DESC";
    case 發票查詢排序::總計: return "發票列印作業.總計, 發票列印作業.發票號碼 DESC";
    }
    return {};
}

// The index kept in each order but newest first (whose order is the range's own index). A walk
// names it: where a criterion is not in it (the business number), SQLite would rather read the
// whole table and sort every match.
QString 排序索引(發票查詢排序 排序) {
    switch (排序) {
    case 發票查詢排序::發票號碼: return "發票列印作業_號碼順序";
    case 發票查詢排序::客戶: return "發票列印作業_客戶順序";
    case 發票查詢排序::總計: return "發票列印作業_總計順序";
    case 發票查詢排序::最新在前: break;
    }
    return {};
}

// The invoices read in that index, each before its customer.
QString 依索引先於客戶(發票查詢排序 排序) {
    return "發票列印作業 INDEXED BY " + 排序索引(排序) + " CROSS JOIN 客戶資料 ON 客戶資料.客戶代號 = 發票列印作業.客戶代號";
}

// A contains-pattern of a text that fills the column's whole width and holds no wildcard can
// only match a value equal to it. Where the column compares letters case-sensitively (the
// period), only digits keep LIKE's indifference to case. Such a criterion is an equality that
// the column's index answers without reading every invoice.
bool 等於整欄(const QString& 內容, int 欄寬, bool 區分大小寫) {
    if (內容.size() != 欄寬 || 內容.contains('%') || 內容.contains('_')) return false;
    return !區分大小寫 || std::all_of(內容.begin(), 內容.end(), [](QChar ch) { return ch >= '0' && ch <= '9'; });
}

// The values of an indexed column of the invoice (one that an index leads with, then 建檔日期)
// that match the criterion's text, through which its invoices can be found when they are few.
struct 經由所列 {
    QString 欄;
    QString 所列;  // a subquery of the matching values, as a column 值
    QString from;  // the join when the invoices are found through them
    QString 比對;  // the criterion's term then, "%1" standing for the list of those values
    // The invoices of one value lie together in the order of dates (a period's): within the
    // dates of the values, a walk meets them as densely as they are, however few.
    bool 日期相連 = false;
    // The order that the values give when they are read in the order of their key, each with its
    // invoices in 依序from's index (the customer's): its rows come without sorting, the range
    // tested in that index. 依序順序 is that order then; 未列比對 the criterion's term where the
    // values are too many to be listed.
    std::optional<發票查詢排序> 依序排序;
    QString 依序from, 依序順序, 未列比對;
    // 未列比對 on an invoice alone, its customer looked up: the share of a sample that meets it.
    QString 未列篩選;
};

// What one criterion asks of the search. Its values are ":樣式" (the text as a contains-pattern)
// and ":內容" (the text itself); the range of dates names ":起始日期" and ":結束日期".
struct 條件項 {
    QString 比對;              // the term the invoices must meet besides the range; may be empty
    bool 篩選 = true;          // 比對 tests only the invoice's own columns
    bool 排序索引內 = true;    // ... which every order's index holds
    bool 日期索引內 = false;   // ... which the index of the range of dates holds
    QString 範圍 = k日期範圍;  // a term that an index answers; empty: none
    bool 整期 = false;         // 範圍 is a whole period: its index holds it in the order of numbers
    bool 鍵值 = false;         // 比對 is the whole key: its own index finds the one invoice
    std::optional<經由所列> 所列;
};

// Each criterion, once: a new criterion is a value of 發票查詢條件, a row of 發票查詢條件表 and
// a case here.
條件項 條件項目(const 發票查詢要求& 查詢) {
    const 發票查詢條件規格& 規格 = 發票查詢條件表()[int(查詢.條件)];
    const QString 包含 = 規格.欄名 + " LIKE :樣式";
    switch (查詢.條件) {
    case 發票查詢條件::發票號碼:
        if (等於整欄(查詢.內容, 規格.長度, false)) return {.比對 = 規格.欄名 + " = :內容", .篩選 = false, .鍵值 = true};
        return {.比對 = 包含, .日期索引內 = true};
    case 發票查詢條件::客戶名稱: {
        // The customer's code or short name. LIKE and the join both ignore the case of letters,
        // so the customer's own code stands for the invoice's when the customers come first.
        // Nothing typed matches every customer.
        條件項 c{.比對 = "(" + 包含 + " OR 客戶資料.客戶簡稱 LIKE :樣式)", .篩選 = false};
        if (!查詢.內容.isEmpty()) {
            const QString 客戶比對 = "(客戶資料.客戶代號 LIKE :樣式 OR 客戶資料.客戶簡稱 LIKE :樣式)";
            c.所列 = 經由所列{"客戶代號",
                              "(SELECT 客戶代號 AS 值 FROM 客戶資料 WHERE 客戶代號 LIKE :樣式 OR 客戶簡稱 LIKE :樣式)",
                              k客戶先於發票,
                              "客戶資料.客戶代號 IN %1 AND " + 客戶比對,
                              false,
                              發票查詢排序::客戶,
                              k客戶依序先於發票,
                              "客戶資料.客戶代號 DESC, 發票列印作業.發票號碼 DESC",
                              客戶比對,
                              "EXISTS (SELECT 1 FROM 客戶資料 WHERE 客戶資料.客戶代號 = 發票列印作業.客戶代號 AND " +
                                  客戶比對 + ")"};
        }
        return c;
    }
    case 發票查詢條件::統一編號: return {.比對 = 包含, .排序索引內 = false};
    case 發票查詢條件::課稅別: return {.比對 = 包含};
    case 發票查詢條件::發票月份: {
        // A period takes no dates. A whole one is the range of its own index.
        if (等於整欄(查詢.內容, 規格.長度, true)) return {.範圍 = 規格.欄名 + " = :內容", .整期 = true};
        條件項 c{.比對 = 包含, .範圍 = {}};
        // A part of a period: the periods that contain it, each found on the period's index from
        // the latest down (a few hundred in twenty years).
        if (!查詢.內容.isEmpty()) {
            const QString 相符期別 =
                "(WITH RECURSIVE 期別(月份) AS (SELECT max(發票月份) FROM 發票列印作業 UNION ALL"
                " SELECT (SELECT max(發票月份) FROM 發票列印作業 WHERE 發票月份 < 期別.月份) FROM 期別 WHERE 月份 IS NOT NULL)"
                " SELECT 月份 AS 值 FROM 期別 WHERE 月份 LIKE :樣式)";
            c.所列 = 經由所列{"發票月份", 相符期別, k發票先於客戶, 包含 + " AND 發票列印作業.發票月份 IN %1", true};
        }
        return c;
    }
    }
    return {};
}

int 具名筆數至多(sqldb::Connection& 連線, const QString& 來源, const QHash<QString, QVariant>& 值, int 上限) {
    const 查詢語句 s = 具名繫結(來源, 值);
    return 筆數至多(連線, s.sql, s.參數, 上限);
}

// The counts that choose the way. Each only chooses it: should one fail, the way that reads
// what the failure leaves unknown is taken, and the search itself reports any failure.
class 計數 {
public:
    計數(const std::function<sqldb::Connection&()>& 連線, const 依範圍排序上限& 上限) : 連線_(連線), 上限_(上限) {}

    // Whether the invoices of 來源 (within 範圍; may be empty) are fewer than 少數筆數; failed:
    // not few.
    bool 少(const QString& 來源, const QString& 範圍, const QHash<QString, QVariant>& 值) {
        try {
            int 上限 = 上限_.少數筆數;
            if (上限 < 0) {
                const 範圍估計 e = 估計範圍(連線_(), 範圍.isEmpty() ? "1" : 範圍, {}, 值, 上限_, 全部(範圍, 值));
                上限 = int(std::ceil(std::sqrt(上限_.頁筆數 * (e.達上限 ? e.總筆數 : e.範圍筆數))));
            }
            return 具名筆數至多(連線_(), 來源, 值, 上限) < 上限;
        } catch (const std::exception&) {
            return false;
        }
    }
    // The values of 所列 (a subquery of a column 值), read once; more than 所列筆數, or failed:
    // none.
    std::optional<QVariantList> 列出(const QString& 所列, const QHash<QString, QVariant>& 值) {
        try {
            const 查詢語句 s = 具名繫結(QString("SELECT 值 FROM %1 LIMIT %2").arg(所列).arg(上限_.所列筆數 + 1), 值);
            QVariantList 值們;
            for (const QVariantList& r : 連線_().query(s.sql, s.參數).rows) 值們 << r[0];
            if (值們.size() > 上限_.所列筆數) return std::nullopt;
            return 值們;
        } catch (const std::exception&) {
            return std::nullopt;
        }
    }
    // 所列建檔日期範圍 within 起 to 迄; failed: none.
    QVariantList 日期範圍(const QString& 欄, const QString& 所列, const QHash<QString, QVariant>& 值, const QVariant& 起,
                          const QVariant& 迄) {
        try {
            const 查詢語句 s = 具名繫結(所列, 值);
            return 所列建檔日期範圍(連線_(), 欄, s.sql, s.參數, 起, 迄);
        } catch (const std::exception&) {
            return {};
        }
    }
    // 估計範圍; failed: none.
    std::optional<範圍估計> 估計(const QString& 範圍, const QString& 篩選, const QHash<QString, QVariant>& 值,
                                 bool 經由客戶 = false) {
        try {
            依範圍排序上限 上限 = 上限_;
            if (經由客戶) 上限.樣本筆數 = 上限.客戶樣本筆數;
            return 估計範圍(連線_(), 範圍, 篩選, 值, 上限, 全部(範圍, 值));
        } catch (const std::exception&) {
            return std::nullopt;
        }
    }
    int 頁筆數() const { return 上限_.頁筆數; }
    // The customers (the highest rowid stands for them); failed: none.
    std::optional<double> 客戶筆數() {
        try {
            return 連線_().scalar("SELECT max(rowid) FROM 客戶資料").toDouble();
        } catch (const std::exception&) {
            return std::nullopt;
        }
    }
    // Whether a walk from the newest invoice, reading the table in the order of its rows (by
    // number, or newest first), finds a page of those that meet 篩選 within 範圍 before it has
    // read the table's worth of an index and the table: as the newest 近期筆數 invoices show.
    // Failed: no.
    bool 近期夠多(const QString& 範圍, const QString& 篩選, const QHash<QString, QVariant>& 值) {
        try {
            const 查詢語句 s = 具名繫結(QString("SELECT count(*), (SELECT max(rowid) FROM 發票列印作業) FROM 發票列印作業"
                                                " WHERE rowid > (SELECT max(rowid) FROM 發票列印作業) - %1 AND +%2 AND %3")
                                            .arg(上限_.近期筆數)
                                            .arg(範圍, 篩選),
                                        值);
            const QVariantList r = 連線_().query(s.sql, s.參數).rows.at(0);
            const double 近期 = std::min(上限_.近期筆數, r[1].toInt()), 符合 = r[0].toDouble();
            return 符合 > 0 && 上限_.頁筆數 * 近期 / 符合 * k表列倍數 < r[1].toDouble();
        } catch (const std::exception&) {
            return false;
        }
    }

private:
    // Whether the range is none, or the pane's dates and those hold the earliest and the latest
    // date of the invoices (two steps of the index): such a range is not counted.
    bool 全部(const QString& 範圍, const QHash<QString, QVariant>& 值) {
        if (範圍.isEmpty()) return true;
        if (範圍 != k日期範圍) return false;
        const 查詢語句 s = 具名繫結("SELECT :起始日期 <= (SELECT min(建檔日期) FROM 發票列印作業) AND"
                                    " :結束日期 >= (SELECT max(建檔日期) FROM 發票列印作業)",
                                    值);
        return 連線_().scalar(s.sql, s.參數).toInt() == 1;
    }

    const std::function<sqldb::Connection&()>& 連線_;
    const 依範圍排序上限& 上限_;
};

// How the count reads the rows of a search, a slice at a time where the rows come in the order
// of a walk: as the page reads them (同頁); every invoice in the order of the table's rows (全表)
// or of the number's index (號碼索引), the range tested on each; the range through its own index
// (範圍); or through what the page finds them by, all at once, where those are few (一次). A
// typed customer text is counted through the customers, each with its invoices in the customers'
// index (依客戶), unless the page finds its invoices through few of them.
enum class 計數方式 { 同頁, 全表, 號碼索引, 範圍, 一次 };

// The order of the index of a range: the period's where the range is a whole period, else that of
// the dates.
const QString k日期順序 = "發票列印作業.建檔日期, 發票列印作業.建檔時間, 發票列印作業.發票號碼";

// How one search finds its rows.
struct 計畫 {
    QString from = k發票與客戶;
    QString 比對, 範圍;
    QStringList 篩選;  // the terms on the invoice's own columns besides the range
    QString 順序;
    QHash<QString, QVariant> 值;
    計數方式 計數 = 計數方式::同頁;
    QString 範圍順序 = k日期順序;
    // A customer text: the customers in the order of their codes with their invoices, the term
    // on them, that order. Empty: no customer text.
    QString 依客戶from, 依客戶比對, 依客戶順序;

    // "+" on the range: it leads no plan; on the order: the rows are sorted after they are found.
    void 範圍不引導() {
        if (!範圍.isEmpty()) 範圍 = "+" + 範圍;
    }
    void 找出後排序() { 順序 = "+" + 順序; }
    // Every invoice read, in the number's index where it holds the criteria's columns, else in
    // the table, the range tested on each, and what meets the criteria sorted.
    void 全部讀取後排序(bool 號碼索引內) {
        from = 號碼索引內 ? 依索引先於客戶(發票查詢排序::發票號碼) : k全表先於客戶;
        範圍不引導();
        找出後排序();
        計數 = 號碼索引內 ? 計數方式::號碼索引 : 計數方式::全表;
    }
};

// The count of a walk in an order's index (範圍 led by nothing): the walk tests every invoice,
// each read from the table where a criterion's column is not in that index (逐筆讀表). Reading
// every invoice in the table's order costs two entries each; the range through its own index, a
// table read for each of its invoices (a range at its limit may hold every invoice).
計數方式 走訪計數方式(const 範圍估計& e, bool 逐筆讀表) {
    const double 同頁 = e.總筆數 * (逐筆讀表 ? k讀表倍數 : 1);
    const double 全表 = e.總筆數 * k表列倍數;
    const double 範圍 = (e.達上限 ? e.總筆數 : e.範圍筆數) * k讀表倍數;
    if (同頁 <= std::min(全表, 範圍)) return 計數方式::同頁;
    return 範圍 < 全表 ? 計數方式::範圍 : 計數方式::全表;
}

// The one place where the way is chosen.
//  - The whole key: its own index, then sorted.
//  - A text that customers (or periods) match: those are listed once (every customer tested
//    once, or each period one step of its index) and bound as values, so that no later step
//    tests them again. Where their invoices are few, those are found through them by key, then
//    sorted. By customer, the customers (listed, or tested each where too many) are read in the
//    order of their codes, each with its invoices in the order's index: the rows come in the
//    order without sorting. Otherwise many, or periods (whose invoices lie together in the order
//    of dates): each invoice tested, read before its customer; where the rows come newest first,
//    or the criterion has no range of its own, within the dates of those invoices, so that the
//    walk starts at the newest of them however old (and ends at the oldest). More customers
//    than 所列筆數 hold many invoices: those are walked without the dates, which would cost
//    steps of the index for each of them.
//    By total, too many customers to list are each tested, with their invoices of the range by
//    key, then sorted, where that costs less than the walk (經由客戶較快).
//  - Newest first is the order of the range's own index, and by number within a whole period
//    that of the period's; but where each invoice would be read from the table to test the
//    criteria, and few of a large range meet them, every invoice is read instead (an order's
//    index where it holds the criteria's columns, else the table) and what meets them sorted
//    (掃描後排序較快).
//  - Any other order: the invoices of the range found through it and sorted ("+" on the order:
//    no index walks every invoice for it), or read in the order's index instead, each tested
//    against the range ("+" on the range: it leads no plan), the invoice before its customer,
//    whichever costs less (依排序索引較快); but a range at its limit whose criteria few of all
//    invoices meet, so that the walk would read much of the order's index for them, is read
//    whole and sorted (全部讀取較快).
//  The count takes its own way beside (計數方式): the walk reads every invoice for it.
計畫 選擇讀取方式(const 發票查詢要求& 查詢, const 條件項& 條件, 計數& 計數器) {
    計畫 p;
    p.比對 = 條件.比對;
    p.範圍 = 條件.範圍;
    p.順序 = 排序語法(查詢.排序);
    if (條件.整期) p.範圍順序 = "發票列印作業.發票號碼";
    p.值 = {{"樣式", 比對樣式(查詢.內容, 比對方式::包含)},
            {"內容", 查詢.內容},
            {"起始日期", 查詢.起始日期},
            {"結束日期", 查詢.結束日期}};
    if (條件.篩選 && !條件.比對.isEmpty()) p.篩選 << 條件.比對;
    if (查詢.只列作廢) p.篩選 << k作廢;
    const bool 最新在前 = 查詢.排序 == 發票查詢排序::最新在前;

    bool 找出後排序 = 條件.鍵值;
    if (條件.所列) {
        const 經由所列& 所列 = *條件.所列;
        p.from = k發票先於客戶;
        const std::optional<QVariantList> 值們 = 計數器.列出(所列.所列, p.值);
        QStringList 名稱;
        QString 清單;
        if (值們) {
            for (int i = 0; i < 值們->size(); ++i) {
                名稱 << QString(":所列%1").arg(i);
                p.值["所列" + QString::number(i)] = (*值們)[i];
            }
            清單 = "(" + 名稱.join(", ") + ")";
            const QString 所列發票 = "發票列印作業 WHERE 發票列印作業." + 所列.欄 + " IN " + 清單 +
                                     (p.範圍.isEmpty() ? "" : " AND " + p.範圍);
            if (所列.依序排序) {
                p.依客戶from = 所列.依序from;
                p.依客戶比對 = 所列.比對.arg(清單);
                p.依客戶順序 = 所列.依序順序;
            }
            if ((值們->isEmpty() || !所列.日期相連) && 計數器.少(所列發票, p.範圍, p.值)) {
                p.from = 所列.from;
                p.比對 = 所列.比對.arg(清單);
                p.找出後排序();
                p.計數 = 計數方式::一次;
                return p;
            }
        }
        if (!值們 && 所列.依序排序) {
            p.依客戶from = 所列.依序from;
            p.依客戶比對 = 所列.未列比對;
            p.依客戶順序 = 所列.依序順序;
        }
        if (所列.依序排序 == 查詢.排序) {
            p.from = 所列.依序from;
            p.比對 = 值們 ? 所列.比對.arg(清單) : 所列.未列比對;
            p.範圍不引導();
            p.順序 = 所列.依序順序;
            return p;
        }
        // Too many to list, in an order whose index grows everywhere (by total): the customers,
        // each tested once, with their invoices of the range by key, then sorted, where that costs
        // less than the walk or the range, each invoice of which has its customer looked up.
        if (!值們 && 所列.依序排序 && 查詢.排序 == 發票查詢排序::總計 && !p.範圍.isEmpty()) {
            const auto 估計 = 計數器.估計(p.範圍, (p.篩選 + QStringList{所列.未列篩選}).join(" AND "), p.值, true);
            const auto 客戶 = 計數器.客戶筆數();
            if (估計 && 客戶 && 經由客戶較快(*估計, *客戶, 計數器.頁筆數())) {
                p.from = 所列.from;
                p.比對 = 所列.未列比對;
                p.找出後排序();
                return p;
            }
        }
        // None listed: no invoice to narrow the dates to.
        if (值們 && (最新在前 || p.範圍.isEmpty()) && !值們->isEmpty()) {
            const bool 有範圍 = !p.範圍.isEmpty();
            const QVariantList 日期 =
                計數器.日期範圍(所列.欄, "(WITH 清單(值) AS (VALUES (" + 名稱.join("), (") + ")) SELECT 值 FROM 清單)", p.值,
                                有範圍 ? p.值["起始日期"] : QVariant(), 有範圍 ? p.值["結束日期"] : QVariant());
            if (!日期.isEmpty()) {
                p.範圍 = k所列日期範圍;
                p.值["所列起始日期"] = 日期[0];
                p.值["所列結束日期"] = 日期[1];
            }
        }
    }
    // Whether the criteria besides the range are all tested on the invoice's own columns; in an
    // order's index; in the range's.
    const bool 另有比對 = !p.比對.isEmpty();
    const bool 只比對發票 = !另有比對 || 條件.篩選;
    const bool 排序索引內 = !另有比對 || (條件.篩選 && 條件.排序索引內);
    const bool 日期索引內 = p.篩選.isEmpty() || (條件.日期索引內 && !查詢.只列作廢);
    const QString 篩選 = p.篩選.join(" AND ");
    if (最新在前) {
        if (只比對發票 && !日期索引內 && !p.範圍.isEmpty()) {
            const auto 估計 = 計數器.估計(p.範圍, 篩選, p.值);
            // The table follows the order of dates: walking from the newest reads it in the order
            // of its rows, which costs no more than reading it whole where matches are not rarer
            // than the newest invoices show.
            if (估計 && 掃描後排序較快(*估計, 計數器.頁筆數()) && (排序索引內 || !計數器.近期夠多(p.範圍, 篩選, p.值)))
                p.全部讀取後排序(排序索引內);
        }
        return p;
    }
    if (查詢.排序 == 發票查詢排序::發票號碼 && 條件.整期) return p;
    if (!找出後排序 && !p.範圍.isEmpty()) {
        const auto 估計 = 計數器.估計(p.範圍, 篩選, p.值);
        // A term on the customer is tested on the invoices of the range alone, each with its
        // customer: the walk reads the table for each entry only for an invoice's column that
        // the order's index lacks.
        const bool 逐筆讀表 = 另有比對 && 條件.篩選 && !條件.排序索引內;
        // By number, the walk reads that same index with the criteria in it, else the table in the
        // order of its rows, as the newest invoices show.
        const bool 依號碼 = 查詢.排序 == 發票查詢排序::發票號碼;
        if (估計 && 只比對發票 && !(排序索引內 && 依號碼) && 全部讀取較快(*估計, 計數器.頁筆數(), 逐筆讀表, !依號碼) &&
            !(依號碼 && 計數器.近期夠多(p.範圍, 篩選, p.值))) {
            p.全部讀取後排序(排序索引內);
            return p;
        }
        找出後排序 = !估計 || !依排序索引較快(*估計, 計數器.頁筆數(), 逐筆讀表);
        if (估計 && !找出後排序) p.計數 = 走訪計數方式(*估計, 逐筆讀表);
    }
    if (找出後排序) {
        p.找出後排序();
        p.計數 = 條件.鍵值 ? 計數方式::一次 : 計數方式::範圍;
    } else {
        p.from = 依索引先於客戶(查詢.排序);
        p.範圍不引導();
    }
    return p;
}

}  // namespace

const QVector<發票查詢條件規格>& 發票查詢條件表() {
    static const QVector<發票查詢條件規格> 表 = {
        {發票查詢條件::發票號碼, "發票號碼", "發  票  號  碼:", 10, "發票列印作業.發票號碼"},
        {發票查詢條件::客戶名稱, "客戶名稱", "客  戶  名  稱:", 20, "發票列印作業.客戶代號"},
        {發票查詢條件::統一編號, "統一編號", "統  一  編  號:", 15, "發票列印作業.統一編號"},
        {發票查詢條件::發票月份, "發票月份", "發  票  月  份:", 7, "發票列印作業.發票月份"},
        {發票查詢條件::課稅別, "課  稅  別", "課    稅    別:", 0, "發票列印作業.課稅別"},
    };
    return 表;
}

查詢語句 具名繫結(const QString& sql, const QHash<QString, QVariant>& 值) {
    static const QRegularExpression 名稱(":(\\w+)", QRegularExpression::UseUnicodePropertiesOption);
    查詢語句 out;
    QStringList 已用;
    qsizetype 前 = 0;
    for (auto it = 名稱.globalMatch(sql); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        const QString 名 = m.captured(1);
        qsizetype i = 已用.indexOf(名);
        if (i < 0) {
            if (!值.contains(名)) throw std::invalid_argument("no value for :" + 名.toStdString());
            已用 << 名;
            out.參數 << 值.value(名);
            i = 已用.size() - 1;
        }
        out.sql += sql.mid(前, m.capturedStart() - 前) + "?" + QString::number(i + 1);
        前 = m.capturedEnd();
    }
    out.sql += sql.mid(前);
    return out;
}

發票查詢語句 發票查詢語法(const 發票查詢要求& 查詢, const QString& 欄位, const std::function<sqldb::Connection&()>& 連線,
                            const 依範圍排序上限& 上限) {
    計數 計數器(連線, 上限);
    const 計畫 p = 選擇讀取方式(查詢, 條件項目(查詢), 計數器);
    // The count reads the same rows; through the range, that leads.
    QStringList where, 計數where;
    for (const QString& term : {p.比對, p.範圍, 查詢.只列作廢 ? k作廢 : QString()}) {
        if (term.isEmpty()) continue;
        where << term;
        計數where << (p.計數 == 計數方式::範圍 && term == p.範圍 && term.startsWith('+') ? term.mid(1) : term);
    }
    const QString 列 = "SELECT " + 欄位 + " FROM " + p.from + " WHERE " + where.join(" AND ");
    const auto 計數 = [&](const QString& from, const QString& 順序) {
        return "SELECT 發票列印作業.發票號碼 FROM " + from + " WHERE " + 計數where.join(" AND ") +
               (順序.isEmpty() ? "" : " ORDER BY " + 順序);
    };
    QString 計數sql;
    if (!p.依客戶from.isEmpty() && p.計數 != 計數方式::一次) {
        計數where.clear();
        for (const QString& term : {p.依客戶比對, p.範圍.isEmpty() || p.範圍.startsWith('+') ? p.範圍 : "+" + p.範圍,
                                    查詢.只列作廢 ? k作廢 : QString()})
            if (!term.isEmpty()) 計數where << term;
        計數sql = 計數(p.依客戶from, p.依客戶順序);
    } else {
        switch (p.計數) {
        case 計數方式::同頁: break;
        case 計數方式::全表: 計數sql = 計數(k全表先於客戶, "發票列印作業.rowid"); break;
        case 計數方式::號碼索引: 計數sql = 計數(依索引先於客戶(發票查詢排序::發票號碼), "發票列印作業.發票號碼"); break;
        case 計數方式::範圍: 計數sql = 計數(k發票先於客戶, p.範圍順序); break;
        case 計數方式::一次: 計數sql = 計數(p.from, {}); break;
        }
    }
    const 查詢語句 rows = 具名繫結(列 + " ORDER BY " + p.順序, p.值);
    return {rows, 計數sql.isEmpty() ? rows : 具名繫結(計數sql, p.值)};
}

範圍估計 估計範圍(sqldb::Connection& 連線, const QString& 範圍, const QString& 篩選, const QHash<QString, QVariant>& 值,
                  const 依範圍排序上限& 上限, bool 全部) {
    範圍估計 e;
    // The highest rowid stands for the number of invoices: read at once, never below the range.
    const double 最高 = 連線.scalar("SELECT max(rowid) FROM 發票列印作業").toDouble();
    e.範圍筆數 = 全部 && 最高 >= 上限.範圍筆數 ? 上限.範圍筆數
                                              : 具名筆數至多(連線, "發票列印作業 WHERE " + 範圍, 值, 上限.範圍筆數);
    e.達上限 = e.範圍筆數 >= 上限.範圍筆數;
    e.符合比例 = e.範圍筆數 > 0 ? 1 : 0;
    const int 樣本 = std::min(int(e.範圍筆數), 上限.樣本筆數);
    if (!篩選.isEmpty() && 樣本 > 0) {
        const 查詢語句 s = 具名繫結(QString("SELECT count(*) FROM 發票列印作業 WHERE rowid IN (SELECT rowid FROM"
                                            " 發票列印作業 WHERE %1 LIMIT %2) AND %3")
                                        .arg(範圍)
                                        .arg(樣本)
                                        .arg(篩選),
                                    值);
        e.符合比例 = 連線.scalar(s.sql, s.參數).toDouble() / 樣本;
    }
    e.總筆數 = std::max(e.範圍筆數, 最高);
    return e;
}

bool 依排序索引較快(const 範圍估計& e, int 頁筆數, bool 逐筆讀表) {
    if (e.達上限) return true;
    const double 符合 = e.範圍筆數 * e.符合比例;
    // The walk reads 頁筆數 / (符合 / 總筆數) entries, every one where none match.
    return 符合 > 0 && 頁筆數 * e.總筆數 * (逐筆讀表 ? k讀表倍數 : 1) < k讀表倍數 * e.範圍筆數 * 符合;
}

bool 全部讀取較快(const 範圍估計& e, int 頁筆數, bool 逐筆讀表, bool 散佈) {
    if (!e.達上限 || e.總筆數 <= 頁筆數) return false;
    // None of the sample: few of all invoices, however few.
    if (e.符合比例 <= 0) return true;
    // The range may hold every invoice: the share of the range stands for the share of all.
    const double 符合 = e.符合比例 * e.總筆數;
    const double 走訪 = std::min(e.總筆數, 頁筆數 / e.符合比例) * (逐筆讀表 ? k讀表倍數 : 1) * (散佈 ? k散佈倍數 : 1);
    const double 全部 = e.總筆數 * (逐筆讀表 ? k表列倍數 : 1) + 符合 * k讀表倍數;
    return 全部 < 走訪;
}

bool 經由客戶較快(const 範圍估計& e, double 客戶筆數, int 頁筆數) {
    // The range may hold every invoice: the share of the range stands for the share of all.
    const double 符合 = e.符合比例 * (e.達上限 ? e.總筆數 : e.範圍筆數);
    const double 範圍比例 = e.達上限 ? 1 : e.範圍筆數 / std::max(1.0, e.總筆數);
    const double 走訪筆數 = 符合 > 0 ? std::min(e.總筆數, 頁筆數 * e.總筆數 / 符合) : e.總筆數;
    // Each entry of the walk a scattered one; each of the range read from the table for its
    // customer's code, and that customer looked up.
    const double 走訪 = 走訪筆數 * (k散佈倍數 + 範圍比例 * k讀表倍數);
    const double 讀範圍 = e.範圍筆數 * 2 * k讀表倍數;
    // Every customer read and tested, one step of the index for each that meets the criterion
    // (as many of the customers as of the invoices), and their invoices of the range read.
    const double 經由客戶 = 客戶筆數 * (1 + e.符合比例) + 符合 * k讀表倍數;
    return 經由客戶 < std::min(走訪, 讀範圍);
}

bool 掃描後排序較快(const 範圍估計& e, int 頁筆數) {
    // A range under its limit is walked at a cost of its invoices at most. One at its limit may
    // hold every invoice.
    if (!e.達上限) return false;
    const double 逐筆 = e.符合比例 > 0 ? std::min(e.總筆數, 頁筆數 / e.符合比例) : e.總筆數;
    return e.總筆數 < k讀表倍數 * 逐筆;
}

QVariantList 所列建檔日期範圍(sqldb::Connection& 連線, const QString& 欄, const QString& 所列, const QVariantList& 參數,
                             const QVariant& 起, const QVariant& 迄) {
    const QString 每一 = QString("(SELECT %2 FROM 發票列印作業 WHERE %1 = 所列.值%3)").arg(欄);
    const int n = int(參數.size());
    // Dates compare as SQLite compares them, the typed ones included.
    const QVariantList 列 =
        連線.query(QString("SELECT coalesce(max(?%1, 最早), 最早), coalesce(min(?%2, 最晚), 最晚), 缺 FROM"
                           " (SELECT min(%3) AS 最早, max(%4) AS 最晚, max(%5) AS 缺 FROM %6 AS 所列)")
                       .arg(n + 1)
                       .arg(n + 2)
                       .arg(每一.arg("min(建檔日期)", ""), 每一.arg("max(建檔日期)", ""),
                            每一.arg("count(*)", " AND 建檔日期 IS NULL"), 所列),
                   參數 + QVariantList{起, 迄})
            .rows.at(0);
    if (列[0].isNull() || 列[2].toInt() != 0) return {};
    return {列[0], 列[1]};
}
