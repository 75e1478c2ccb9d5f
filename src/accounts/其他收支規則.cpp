/*
 * Proposes the next entry number of a day and finds the first box that blocks a save.
 */
#include "accounts/其他收支規則.h"

#include "common/mod一般.h"
#include "platform/vb.h"

namespace {

constexpr int k單號長度 = 10;

bool 金額可接受(const QString& 文字) { return vb::trim(文字).isEmpty() || vb::isNumeric(文字); }

}  // namespace

QString 下一個單號(const QString& 日期, const QString& 當日最大單號) {
    if (當日最大單號.isEmpty()) return 日期 + "001";
    const QString 單號 = 日期 + vb::format(vb::val(當日最大單號.right(3)) + 1, "000");
    // After 1130507999 the serial becomes 1000, making eleven characters, so the empty text is
    // returned.
    return 單號.size() > k單號長度 ? QString() : 單號;
}

QString 第一個錯誤欄位(const 其他收支輸入& 輸入) {
    if (檢查民國日期(輸入.日期) != 日期檢查::正確) return "日期";
    if (檢查民國日期(輸入.到期日) != 日期檢查::正確) return "到期日";
    if (!金額可接受(輸入.現金金額)) return "現金金額";
    if (!金額可接受(輸入.支票金額)) return "支票金額";
    return {};
}
