/*
 * Turns customer rows from three kinds of source into rows of 客戶資料. 讀取客戶來源 fetches the rows;
 * 匯入客戶資料 then locates the columns, fixes the order and gives 逐筆匯入 a function that makes one row at
 * a time. That function has 客戶值 clean the values and, for a dBase row without a code, asks
 * 取得客戶代號流水號 for one. Values are matched to columns by position alone, so k客戶欄, the k constants and
 * 客戶文字檔欄位 must keep the same order.
 */
#include "conversion/客戶轉檔.h"

#include "common/database.h"
#include "common/代號規則.h"
#include "conversion/客戶文字檔.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/vb.h"

#include <QFileInfo>
#include <QRegularExpression>

namespace {

// The columns of 客戶資料 in the order of the customer text file, with their widths and the
// dBase fields they come from (none: the value is empty).
struct 客戶欄 {
    const char* 欄名;
    int 寬度;
    const char* dBase欄;
};
// Holds positions 0 to 19 only; 內稅, position 20, is a number without a width and is handled apart.
const 客戶欄 k客戶欄[] = {
    {"客戶代號", 10, "CUST"}, {"客戶簡稱", 20, "NAME"},   {"客戶全銜", 50, "COMPANY"}, {"建檔日期", 7, "DATE"},
    {"收款方式", 15, "PAY"},  {"負責人", 20, "NAM1"},     {"聯絡人", 20, "NAM2"},      {"發票稅率", 4, "RATE"},
    {"電話1", 20, "TEL1"},    {"電話2", 20, "TEL2"},      {"結帳日", 2, "DDAY"},       {"行動電話", 20, "TEL3"},
    {"傳真號碼", 20, "FAX"},  {"統一編號", 15, "TNO"},    {"通訊地址", 80, "ADD1"},    {"送貨地址1", 80, "ADD2"},
    {"送貨地址2", 80, "ADD3"}, {"送貨地址3", 80, nullptr}, {"EMAIL", 80, nullptr},      {"備註", 80, "REM"},
};
constexpr int k代號 = 0, k全銜 = 2, k建檔日期 = 3, k稅率 = 7, k電話1 = 8, k傳真 = 12, k內稅 = 20;

// Where each column of 客戶資料 lies in the source rows (-1: not read), in the order of
// 客戶文字檔欄位; 內稅 only where the source holds it.
QVector<int> 來源位置(const sqldb::Rows& 來源, 客戶來源 種類) {
    QStringList 欄名;
    for (const 客戶欄& c : k客戶欄) 欄名 << (種類 == 客戶來源::dBase ? c.dBase欄 : c.欄名);
    // Looked up apart, because 來源欄位置 throws for a missing column and a source without 內稅 is still
    // imported.
    return 來源欄位置(來源, 欄名) << (種類 == 客戶來源::dBase ? -1 : columnIndex(來源, "內稅"));
}

QVariantList 客戶值(const QVariantList& 列, const QVector<int>& 位置, 客戶來源 種類) {
    QVariantList 值;
    for (int i = 0; i < 位置.size(); ++i) {
        QString 文字 = 位置[i] < 0 ? QString() : vb::trim(vb::text(列.value(位置[i])));
        if (種類 == 客戶來源::文字檔 && 文字 == 空值欄位) 文字.clear();
        // Has to leave the loop here: k客戶欄 has no entry 20 for the width read below.
        if (i == k內稅) {
            值 << int(vb::val(文字));
            break;
        }
        if (i == k建檔日期 && 種類 == 客戶來源::dBase) 文字 = dBase建檔日期(文字, clock_::today());
        if (i == k建檔日期 && 種類 == 客戶來源::舊資料庫) 文字 = 舊建檔日期(文字);
        // Made a number before the cut to 4 characters: "000010" would otherwise be cut to "0000"
        // and stored as 0 instead of 10.
        if (i == k稅率 && 種類 != 客戶來源::文字檔) 文字 = vb::text(vb::val(文字));
        文字 = 欄內文字(文字, k客戶欄[i].寬度);
        值 << (i == k稅率 ? QVariant(vb::val(文字)) : QVariant(文字));
    }
    return 值;
}

// The dBase numbering, its failure told and the row then refused.
QString 新客戶代號(sqldb::Connection& 目標, const QString& 電話1, const QString& 傳真號碼) {
    try {
        return 取得客戶代號流水號(目標, 電話1, 傳真號碼);
    } catch (const std::exception& e) {
        顯示錯誤("取得客戶代號流水號錯誤", e);
        return {};
    }
}

}  // namespace

sqldb::Rows 讀取客戶來源(客戶來源 種類, const QString& 路徑) {
    switch (種類) {
    case 客戶來源::dBase: return openDbaseFile(路徑)->read(QFileInfo(路徑).fileName());
    case 客戶來源::舊資料庫: return openAccessFile(路徑)->read("客戶資料");
    case 客戶來源::文字檔: break;
    }
    return 讀取客戶文字檔(路徑);
}

void 匯入客戶資料(const sqldb::Rows& 來源, 客戶來源 種類, sqldb::Connection& 目標, 匯入計數& 計數,
                  const std::function<void()>& 每筆之後) {
    const QVector<int> 位置 = 來源位置(來源, 種類);
    // Among rows with the same code, the first one read is tried first and the later ones are
    // refused once it is stored.
    const QVector<int> 順序 = 依欄排序(來源, 種類 == 客戶來源::文字檔 ? -1 : 位置[k代號]);
    const int 欄位數 = columnIndex(來源, 客戶文字檔欄位數欄), 行號 = columnIndex(來源, 客戶文字檔行號欄);
    計數.總筆數 = 來源.count();
    逐筆匯入(目標, "客戶資料", 客戶文字檔欄位, 來源.count(),
             [&](int r) {
                 const QVariantList& 列 = 來源.rows[順序[r]];
                 // Taken before 客戶值 runs, since a bad date makes that throw and the refused row
                 // still needs its name.
                 const QString 全銜 = 欄內文字(vb::text(列.value(位置[k全銜])), k客戶欄[k全銜].寬度);
                 // A line of the text file that lacks fields has no customer to store.
                 if (欄位數 >= 0 && 列.value(欄位數).toInt() < 客戶文字檔欄位.size() - 1) {
                     // 20 of the 21 fields are enough, as only 內稅 may be missing. A line of 19 is
                     // listed with its field count; -1 is listed as too long.
                     const int n = 列.value(欄位數).toInt();
                     return 匯入列{{},
                                   n < 0 ? QString("第 %1 行太長").arg(列.value(行號).toInt())
                                         : QString("第 %1 行只有 %2 個欄位").arg(列.value(行號).toInt()).arg(n),
                                   true};
                 }
                 QVariantList 值;
                 // Caught here, a bad date costs one row; passed on to 逐筆匯入, it would end the
                 // import.
                 try {
                     值 = 客戶值(列, 位置, 種類);
                 } catch (const std::runtime_error&) {
                     return 匯入列{{}, 全銜, true};  // a date that is none, or before 1912
                 }
                 // Numbered after 客戶值, so the phone numbers compared with the table are already
                 // trimmed and cut as stored ones are. An empty result leaves the code empty and
                 // the table refuses the row.
                 if (種類 == 客戶來源::dBase && 值[k代號].toString().isEmpty())
                     值[k代號] = 欄內文字(新客戶代號(目標, 值[k電話1].toString(), 值[k傳真].toString()),
                                         k客戶欄[k代號].寬度);
                 return 匯入列{值, 值[k全銜].toString()};
             },
             計數, 每筆之後);
}

QString dBase建檔日期(const QString& 值, const QDate& 今天) {
    const QString t = vb::trim(值);
    QDate 日期 = 今天;
    if (!t.isEmpty()) {
        日期 = QDate::fromString(t, "yyyyMMdd");
        static const QRegularExpression 日期文字(R"(^(\d{4})[/.-](\d{1,2})[/.-](\d{1,2})$)");
        // Tried only when the 8-digit form failed: "2004/3/5" gives 2004, 3 and 5, and in the end
        // "0930305". "2004/2/30" matches too, but stays an invalid date and throws below.
        if (const auto m = 日期文字.match(t); !日期.isValid() && m.hasMatch())
            日期 = QDate(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
        if (!日期.isValid()) throw std::runtime_error(QString("型態不符合: DATE「%1」不是日期").arg(t).toStdString());
    }
    return 民國日期文字(日期);
}

QString 取得客戶代號流水號(sqldb::Connection& 目標, const QString& 電話1, const QString& 傳真號碼) {
    for (const auto& [欄名, 值] : {std::pair{"電話1", 電話1}, std::pair{"傳真號碼", 傳真號碼}})
        if (!vb::trim(值).isEmpty() &&
            目標.scalar(QString("SELECT 1 FROM 客戶資料 WHERE %1 = ?1 LIMIT 1").arg(欄名), {vb::trim(值)}).isValid())
            return {};
    // Read again for each row, so codes stored earlier in the same import count.
    return 下一個代號(vb::text(目標.scalar("SELECT 客戶代號 FROM 客戶資料 ORDER BY 客戶代號 DESC LIMIT 1")), "00001");
}
