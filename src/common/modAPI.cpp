#include "common/modAPI.h"

#include <QSysInfo>

QString 取得電腦名稱() { return QSysInfo::machineHostName(); }

QString 取得使用者名稱() {
    const QString name = qEnvironmentVariable("USERNAME");
    return name.isEmpty() ? qEnvironmentVariable("USER") : name;
}
