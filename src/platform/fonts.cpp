#include "platform/fonts.h"

#include <QApplication>

namespace fonts {

const QString ming = QStringLiteral("Noto Serif CJK TC");
const QString kai = QStringLiteral("AR PL UKai TW");

QString family(const QString& oldName) {
    if (oldName == QStringLiteral("新細明體") || oldName == QStringLiteral("細明體")) return ming;
    if (oldName == QStringLiteral("標楷體")) return kai;
    return oldName;
}

QFont printed(const QString& oldName, double points, bool bold) {
    QFont f(family(oldName));
    f.setPointSizeF(points);
    f.setBold(bold);
    f.setStyleStrategy(QFont::PreferNoShaping);
    return f;
}

QFont application() { return QFont(ming, 12); }

void useApplicationFont() { QApplication::setFont(application()); }

}  // namespace fonts
