#pragma once
// The few VB text and number rules the system depends on, kept exactly.
#include <QString>
#include <QVariant>

namespace vb {

// VB's Trim: removes the blank U+0020 only (not tabs, line breaks or U+3000).
QString trim(const QString& s);
QString ltrim(const QString& s);
QString rtrim(const QString& s);

// VB's Val: the number at the start of the text (leading blanks, tabs and line feeds skipped,
// reading stops at the first character that cannot continue the number); 0 when there is none.
double val(const QString& s);

// A database value read "as empty text" / "as 0": Null gives "" / 0.
QString text(const QVariant& v);
double number(const QVariant& v);

// Rounds halves away from zero on the decimal value as written with 15 significant digits,
// so that 2.675 to 2 decimals is 2.68 and 52.5 to 0 decimals is 53.
double round(double x, int decimals);

// VB's Format with a numeric pattern such as "0", "0.00", "0000000" or "###,###,##0.00":
// the count of '0' before the point gives the least integer digits, a ',' groups in threes,
// the characters after the point give the decimals; halves round away from zero.
QString format(double x, const QString& pattern);

// VB's IsNumeric for plain decimal text (optional sign, digits, one point, blanks around).
bool isNumeric(const QString& s);

}  // namespace vb
