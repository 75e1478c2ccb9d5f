// ROC dates (year = Western year - 1911) and two-month invoice periods, all as text.
#include "common/mod一般.h"

#include "platform/vb.h"
#include "platform/clock.h"

#include <QLineEdit>
#include <stdexcept>

namespace {

// Padding to three digits gives dates of three-digit years one width, so that their text sorts by
// date: 2010 gives "099", 2024 gives "113".
QString rocYear(const QDate& d) { return QString::number(d.year() - 1911).rightJustified(3, '0'); }
QString twoDigits(int n) { return QString::number(n).rightJustified(2, '0'); }

QString sevenDigits(const QDate& d) { return rocYear(d) + twoDigits(d.month()) + twoDigits(d.day()); }

// The two months of the period holding month m: odd month first.
QString periodMonths(int m) {
    // August (8) gives first = 7 and "0708"; December gives "1112", so the second month never
    // passes 12.
    const int first = m % 2 == 1 ? m : m - 1;
    return twoDigits(first) + twoDigits(first + 1);
}

bool allDigits(const QString& s) {
    // Without this an empty text would pass, as the loop finds nothing to reject.
    if (s.isEmpty()) return false;
    for (QChar c : s)
        if (c < '0' || c > '9') return false;
    return true;
}

}  // namespace

QString 取得民國日期() { return sevenDigits(clock_::today()); }

QString 取得民國日期文字() {
    const QDate d = clock_::today();
    return QString("%1/%2/%3").arg(d.year() - 1911).arg(d.month()).arg(d.day());
}

void 補足日期位數(QLineEdit* 欄位, short 寬度) {
    if (寬度 <= 0) 寬度 = 7;
    const QString text = 欄位->text();
    // Only a text exactly one character short is padded: at width 7, "990507" becomes "0990507",
    // while "90507" stays as typed.
    if (text.size() != 寬度 - 1 || !vb::isNumeric(text)) return;
    欄位->setText(vb::format(vb::val(text), QString(寬度, '0')));
}

日期檢查 檢查民國日期(const QString& 日期) {
    // An empty date counts as correct, so a caller that requires one has to test for it
    // separately.
    if (日期.isEmpty()) return 日期檢查::正確;
    int yearDigits;
    if (日期.size() == 6) yearDigits = 2;
    else if (日期.size() == 7) yearDigits = 3;
    else return 日期檢查::錯誤;
    const QString y = 日期.left(yearDigits), m = 日期.mid(yearDigits, 2), d = 日期.mid(yearDigits + 2, 2);
    // toInt alone would also take a sign or blanks, such as "+5" for a month.
    if (!allDigits(y) || !allDigits(m) || !allDigits(d)) return 日期檢查::錯誤;
    return QDate(y.toInt() + 1911, m.toInt(), d.toInt()).isValid() ? 日期檢查::正確 : 日期檢查::錯誤;
}

QString 取得本月底日期() {
    const QDate d = clock_::today();
    return sevenDigits(QDate(d.year(), d.month(), d.daysInMonth()));
}

QString 取得六十天前日期() { return sevenDigits(clock_::today().addDays(-60)); }

QString 取得本期發票月份() {
    const QDate d = clock_::today();
    // The first three characters are the padded year: a day in August 2024 gives "1130708".
    return 取得民國日期().left(3) + periodMonths(d.month());
}

QString 換算發票月份(const QString& 發票日期) {
    // The separators (characters 4 and 7) are not looked at.
    const QString y = 發票日期.left(3), m = 發票日期.mid(4, 2), d = 發票日期.mid(7, 2);
    // The length is tested first because left and mid shorten silently; "113/05/07" passes and
    // ends as "1130506".
    const bool digits = 發票日期.size() == 9 && allDigits(y) && allDigits(m) && allDigits(d);
    if (!digits || !QDate(y.toInt() + 1911, m.toInt(), d.toInt()).isValid())
        throw std::runtime_error(("「" + 發票日期 + "」不是正確的日期").toStdString());
    return y + periodMonths(m.toInt());
}
