/*
 * Keeps the invoice rules in functions without state of their own. Only the next number needs the
 * database: it is counted on from the period's latest invoice, or taken from the period's book
 * when there is none. The date boxes go through the same check as a single date.
 */
#include "invoices/發票規則.h"

#include "common/mod一般.h"
#include "platform/vb.h"
#include "invoices/發票月份資料.h"
#include "platform/sqldb.h"
#include "platform/dialogs.h"

#include <QLineEdit>

QString 下一個發票號碼(const QString& 最新發票號碼) {
    return 最新發票號碼.left(2) + vb::format(vb::val(最新發票號碼.mid(2)) + 1, "00000000");
}

QString 取得下一發票號碼(sqldb::Connection& 連線, const QString& 發票月份) {
    const QVariant 最新 = 連線.scalar(
        "SELECT 發票號碼 FROM 發票列印作業 WHERE 發票月份 = ?1"
        " ORDER BY 建檔日期 DESC, 建檔時間 DESC, 發票號碼 DESC LIMIT 1",
        {發票月份});
    if (最新.isValid()) return 下一個發票號碼(vb::text(最新));
    return 取得首本發票號碼(連線, 發票月份);
}

日期檢查 檢查建檔日期(const QString& 建檔日期) {
    // The length comes first, as it makes the positions read below exist.
    if (建檔日期.size() != 9) return 日期檢查::長度不符;
    if (建檔日期[3] != '-' || 建檔日期[6] != '-') return 日期檢查::錯誤;
    // Passed on without separators: "113-02-09" becomes "1130209".
    return 檢查民國日期(建檔日期.left(3) + 建檔日期.mid(4, 2) + 建檔日期.mid(7, 2));
}

bool 是作廢發票(const QVariant& 作廢) { return vb::trim(vb::text(作廢)).toUpper() == "Y"; }

// Without COALESCE a NULL would make the comparison NULL, and a WHERE would drop that invoice.
QString 未作廢條件(const QString& 欄) { return QString("UPPER(TRIM(COALESCE(%1, ''))) <> 'Y'").arg(欄); }

QString 正規化明細數字(const QString& 輸入, int 小數位數) {
    double 值 = vb::val(輸入);
    if (vb::isNumeric(輸入)) 值 = vb::round(值, 小數位數);
    return vb::text(QVariant(值));
}

發票合計值 計算發票合計(double 金額總和, bool 應稅, bool 內稅) {
    if (!應稅) return {金額總和, 0, 金額總和};
    if (內稅) {
        const double 合計 = vb::round(金額總和 / 1.05, 0);
        // The tax is the remainder, not rounded by itself, so both parts add up to the sum: 1000
        // gives 952 and 48.
        return {合計, 金額總和 - 合計, 金額總和};
    }
    const double 稅額 = vb::round(金額總和 * 0.05, 0);
    return {金額總和, 稅額, 金額總和 + 稅額};
}

bool 檢查明細空白欄位(const 表格陣列& 明細陣列, short 明細列數) {
    if (明細陣列.size() < 明細列數) return false;
    for (int r = 0; r < 明細列數; ++r) {
        const QStringList& 列 = 明細陣列[r];
        // Of five cells, 1 to 3 are tested; a row of two or fewer passes.
        for (int c = 1; c < 列.size() - 1; ++c)
            if (vb::trim(列[c]).isEmpty()) return false;
    }
    return true;
}

bool 檢查建檔日期欄位(std::initializer_list<QLineEdit*> 欄位) {
    for (QLineEdit* box : 欄位) {
        const QString text = vb::trim(box->text());
        if (text.isEmpty() || 檢查建檔日期(text) == 日期檢查::正確) continue;
        dialogs::message("「建檔日期」輸入錯誤!", dialogs::Buttons::Ok, dialogs::Icon::Warning, "錯誤");
        box->setFocus();
        全選欄位文字(box);
        return false;
    }
    return true;
}
