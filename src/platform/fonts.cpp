#include "platform/fonts.h"

#include <QApplication>

namespace fonts {

const QString ming = QStringLiteral("AR PL UMing TW");
const QString kai = QStringLiteral("AR PL UKai TW");

QString family(const QString& oldName) {
    if (oldName == QStringLiteral("新細明體") || oldName == QStringLiteral("細明體")) return ming;
    if (oldName == QStringLiteral("標楷體")) return kai;
    return oldName;
}

QFont application() { return QFont(ming, 12); }

void useApplicationFont() { QApplication::setFont(application()); }

}  // namespace fonts
