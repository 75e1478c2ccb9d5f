#include "common/字面比對.h"

QString 字面比對樣式(const QString& 內容, 比對方式 方式) {
    QString 字面;
    for (const QChar c : 內容) {
        if (c == '%' || c == '_' || c == '\\') 字面 += '\\';
        字面 += c;
    }
    return 比對樣式(字面, 方式);
}

namespace {

// The least text that sorts, under NOCASE, after every text that starts with 內容: its letters
// folded to lower case as NOCASE compares them, the last character followed by the next one
// (none after the highest: the character before it is raised instead). Empty where no text
// sorts after them all.
QString 之後的最小值(const QString& 內容) {
    QList<uint> 字 = 內容.toUcs4();
    for (uint& c : 字)
        if (c >= 'A' && c <= 'Z') c += 'a' - 'A';
    while (!字.isEmpty()) {
        uint& c = 字.last();
        if (c < 0x10FFFF) {
            ++c;
            // No folded text holds a capital: the next character that one can hold.
            if (c >= 'A' && c <= 'Z') c = 'Z' + 1;
            // Surrogates are no characters.
            if (c >= 0xD800 && c <= 0xDFFF) c = 0xE000;
            return QString::fromUcs4(reinterpret_cast<const char32_t*>(字.constData()), 字.size());
        }
        字.removeLast();
    }
    return {};
}

}  // namespace

開頭範圍 字面開頭範圍(const QString& 欄名, const QString& 內容, int 第一參數) {
    開頭範圍 r{QString("%1 >= ?%2").arg(欄名).arg(第一參數), {內容}};
    const QString 上限 = 之後的最小值(內容);
    if (!上限.isEmpty()) {
        r.條件 += QString(" AND %1 < ?%2").arg(欄名).arg(第一參數 + 1);
        r.參數 << 上限;
    }
    return r;
}
