#include "common/字面比對.h"

QString 字面比對樣式(const QString& 內容, 比對方式 方式) {
    QString 字面;
    for (const QChar c : 內容) {
        if (c == '%' || c == '_' || c == '\\') 字面 += '\\';
        字面 += c;
    }
    return 比對樣式(字面, 方式);
}
