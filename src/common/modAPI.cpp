#include "common/modAPI.h"

#include <QSysInfo>
#include <pwd.h>
#include <unistd.h>

QString 取得電腦名稱() { return QSysInfo::machineHostName(); }

QString 取得使用者名稱() {
    for (const char* variable : {"USERNAME", "USER"}) {
        const QString name = qEnvironmentVariable(variable);
        if (!name.isEmpty()) return name;
    }
    // Without the variables (a service, a bare environment) the system still knows the account.
    if (const passwd* account = ::getpwuid(::getuid()); account && account->pw_name && *account->pw_name)
        return QString::fromLocal8Bit(account->pw_name);
    return QString::number(::getuid());
}
