/*
 * Reads numbers out of text and writes numbers as text by fixed decimal rules. Rounding and
 * formatting share one path: toDecimal prints the double with 15 significant digits and splits it
 * into digit strings, roundDecimal rounds those strings, and the caller joins them again. Working
 * on digits keeps the binary tail of a double from deciding a half. Database values take a shorter
 * way, where number hands whatever is not held as a number to val.
 */
#include "platform/vb.h"

#include <QRegularExpression>
#include <cmath>
#include <cstdio>

namespace vb {

QString ltrim(const QString& s) {
    int i = 0;
    while (i < s.size() && s[i] == QChar(' ')) ++i;
    return s.mid(i);
}

QString rtrim(const QString& s) {
    int n = int(s.size());
    while (n > 0 && s[n - 1] == QChar(' ')) --n;
    return s.left(n);
}

QString trim(const QString& s) { return ltrim(rtrim(s)); }

double val(const QString& s) {
    int i = 0;
    const int n = int(s.size());
    auto skipBlanks = [&] {
        while (i < n && (s[i] == ' ' || s[i] == '\t' || s[i] == '\n' || s[i] == '\r')) ++i;
    };
    skipBlanks();
    QString digits;
    if (i < n && (s[i] == '-' || s[i] == '+')) {
        if (s[i] == '-') digits += '-';
        ++i;
    }
    // One point is accepted, so a second ends the number: "1.2.3" reads as 1.2.
    bool seenDigit = false, seenPoint = false;
    // VB's Val also skips blanks inside the number ("1 2" is 12).
    for (; i < n; ++i) {
        const QChar c = s[i];
        if (c >= '0' && c <= '9') {
            digits += c;
            seenDigit = true;
        } else if (c == '.' && !seenPoint) {
            digits += c;
            seenPoint = true;
        } else if (c == ' ' || c == '\t') {
            continue;
        } else if ((c == 'e' || c == 'E') && seenDigit) {
            // The exponent counts only when a digit follows, and blanks are not skipped in it:
            // "1e-2" is 0.01, but "1e+" and "1e 5" are both 1.
            int j = i + 1;
            QString exp = "e";
            if (j < n && (s[j] == '-' || s[j] == '+')) exp += s[j++];
            const int start = j;
            while (j < n && s[j].isDigit() && s[j].unicode() < 128) exp += s[j++];
            if (j > start) digits += exp;
            break;
        } else {
            break;
        }
    }
    // A lone sign or point leaves no digit to convert.
    if (!seenDigit) return 0.0;
    return digits.toDouble();
}

QString text(const QVariant& v) {
    if (!v.isValid() || v.isNull()) return QString();
    if (v.typeId() == QMetaType::Double) {
        const double d = v.toDouble();
        char buf[64];
        // 15 digits hide binary noise: 0.1 + 0.2 gives "0.3", not "0.30000000000000004".
        std::snprintf(buf, sizeof buf, "%.15g", d);
        return QString::fromLatin1(buf);
    }
    return v.toString();
}

double number(const QVariant& v) {
    if (!v.isValid() || v.isNull()) return 0.0;
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Double:
    case QMetaType::Bool:
        return v.toDouble();
    default:
        // Text goes through val, so "12abc" counts as 12, where QVariant's own conversion would
        // give 0.
        return val(v.toString());
    }
}

namespace {

// The number as decimal digits with 15 significant digits: sign, integer digits, fraction digits.
struct Decimal {
    bool negative = false;
    QString intPart;   // no leading zeros except a single "0"
    QString fracPart;  // no trailing zeros
};

Decimal toDecimal(double x) {
    Decimal d;
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.14e", x);  // 15 significant digits
    QString s = QString::fromLatin1(buf);
    if (s.startsWith('-')) {
        d.negative = true;
        s = s.mid(1);
    }
    const int e = int(s.indexOf('e'));
    const int exp = s.mid(e + 1).toInt();
    QString mant = s.left(e);
    mant.remove('.');  // 15 digits, point after the first
    // 1234.5 prints as 1.23450000000000e+03, so 4 digits stand before the point; 0.05 has exponent
    // -2, giving -1, so one zero goes ahead of the mantissa in fracPart: "05".
    const int pointAt = 1 + exp;  // digits before the point
    if (pointAt <= 0) {
        d.intPart = "0";
        d.fracPart = QString(-pointAt, '0') + mant;
    } else if (pointAt >= mant.size()) {
        d.intPart = mant + QString(pointAt - mant.size(), '0');
    } else {
        d.intPart = mant.left(pointAt);
        d.fracPart = mant.mid(pointAt);
    }
    while (d.intPart.size() > 1 && d.intPart[0] == '0') d.intPart.remove(0, 1);
    while (!d.fracPart.isEmpty() && d.fracPart.endsWith('0')) d.fracPart.chop(1);
    return d;
}

// Rounds to n decimals, halves away from zero; returns integer digits and exactly n decimals.
void roundDecimal(Decimal& d, int n) {
    // Always the integer digits plus exactly n decimals, so the point can be found again by
    // counting n from the right.
    QString digits = d.intPart + d.fracPart.leftJustified(n, '0').left(n);
    const bool up = d.fracPart.size() > n && d.fracPart[n] >= '5';
    if (up) {
        int i = int(digits.size()) - 1;
        while (i >= 0) {
            if (digits[i] == '9') {
                digits[i] = '0';
                --i;
            } else {
                digits[i] = QChar(digits[i].unicode() + 1);
                break;
            }
        }
        // The carry ran through every digit: 9.995 to 2 decimals goes from "999" to "000" to
        // "1000", split below into "10" and "00".
        if (i < 0) digits.prepend('1');
    }
    d.intPart = digits.left(digits.size() - n);
    d.fracPart = digits.right(n);
    while (d.intPart.size() > 1 && d.intPart[0] == '0') d.intPart.remove(0, 1);
    if (d.intPart.isEmpty()) d.intPart = "0";
}

}  // namespace

double round(double x, int decimals) {
    // Infinity and NaN have no digits or exponent for toDecimal to split.
    if (!std::isfinite(x)) return x;
    Decimal d = toDecimal(x);
    roundDecimal(d, decimals);
    const QString s = (d.negative ? "-" : "") + d.intPart + (decimals > 0 ? "." + d.fracPart : "");
    return s.toDouble();
}

QString format(double x, const QString& pattern) {
    const int point = int(pattern.indexOf('.'));
    const QString intPattern = point < 0 ? pattern : pattern.left(point);
    const QString fracPattern = point < 0 ? QString() : pattern.mid(point + 1);
    const int decimals = int(fracPattern.size());
    const int minInt = int(intPattern.count('0'));
    const bool group = intPattern.contains(',');

    Decimal d = toDecimal(x);
    roundDecimal(d, decimals);
    // Without a '0' before the point a zero integer part vanishes: 0.5 with "#.00" is ".50".
    QString intDigits = d.intPart == "0" && minInt == 0 ? QString() : d.intPart;
    if (intDigits.size() < minInt) intDigits = QString(minInt - intDigits.size(), '0') + intDigits;
    if (group) {
        // Going from the right keeps the positions still to come valid: 1234567 becomes 1234,567,
        // then 1,234,567.
        for (int i = int(intDigits.size()) - 3; i > 0; i -= 3) intDigits.insert(i, ',');
    }
    // Tested after rounding, so -0.001 with "0.00" gives "0.00" without a minus.
    const bool zero = !(d.intPart != "0" || d.fracPart.contains(QRegularExpression("[1-9]")));
    QString out = (d.negative && !zero ? "-" : "") + intDigits;
    if (decimals > 0) out += "." + d.fracPart;
    return out;
}

bool isNumeric(const QString& s) {
    // Takes "5." and ".5" but not a lone "."; exponents and grouping commas are refused, though
    // val reads "1e5".
    static const QRegularExpression re(R"(^\s*[-+]?(\d+\.?\d*|\.\d+)\s*$)");
    return re.match(s).hasMatch();
}

}  // namespace vb
