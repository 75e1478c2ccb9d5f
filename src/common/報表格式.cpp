/*
 * Formats a numeric ROC date for print by filling a slash pattern from the right.
 */
#include "common/報表格式.h"

#include "platform/vb.h"

QString 報表日期格式(const QString& 日期) {
    if (!vb::isNumeric(日期)) return 日期;
    const QString pattern = "###/##/##";
    QString digits = vb::format(vb::val(日期), "0");
    QString out;
    for (int i = int(pattern.size()) - 1; i >= 0; --i) {
        if (pattern[i] != '#') {
            out.prepend(pattern[i]);
        } else if (!digits.isEmpty()) {
            // The leftmost place takes all the digits that remain: "12345678" prints as
            // 1234/56/78, while "990507" leaves it empty and prints as 99/05/07.
            out.prepend(i == 0 ? digits : digits.right(1));
            digits.chop(i == 0 ? digits.size() : 1);
        }
    }
    return out;
}
