/*
 * Derives the next record code from the highest one by adding on its digit text, and builds LIKE
 * patterns for searches.
 */
#include "common/代號規則.h"

static bool isDigit(QChar c) { return c >= '0' && c <= '9'; }

QString 下一個代號(const QString& 最大代號, const QString& 空表代號) {
    if (最大代號.isEmpty()) return 空表代號;
    int start = 0;
    while (start < 最大代號.size() && !isDigit(最大代號[start])) ++start;
    if (start == 最大代號.size()) return 最大代號;
    const QString rest = 最大代號.mid(start);
    int end = 0;
    while (end < rest.size() && isDigit(rest[end])) ++end;
    // Add one to the digits as text, so that no length of code can overflow.
    QString number = rest.left(end);
    int i = int(number.size()) - 1;
    // Carries from the right: "0199" becomes "0100" here and "0200" below; "999" runs out of
    // digits and gets a "1" in front.
    for (; i >= 0 && number[i] == '9'; --i) number[i] = '0';
    if (i < 0) number.prepend('1');
    else number[i] = QChar(number[i].unicode() + 1);
    // The width is that of everything from the first digit on: "AB12CD" has "12CD", four places,
    // so 13 becomes "0013".
    return 最大代號.left(start) + number.rightJustified(rest.size(), '0');
}

QString 比對樣式(const QString& 內容, 比對方式 方式) {
    return 方式 == 比對方式::包含 ? "%" + 內容 + "%" : 內容 + "%";
}
