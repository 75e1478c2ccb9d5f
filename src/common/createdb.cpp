#include "common/createdb.h"

#include "platform/sqldb.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

static void initSchemaResource() { Q_INIT_RESOURCE(resources); }

QString 資料庫結構() {
    initSchemaResource();
    QFile f(":/db/schema.sql");
    if (!f.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(f.readAll());
}

QString 建立資料庫(const QString& folder, const QString& password) {
    const QString path = QDir(folder).filePath("Quillane.db");
    if (QFile::exists(path))
        throw sqldb::Error::openFailure(QString("%1 already exists").arg(path));
    try {
        sqldb::Connection c(path, password, sqldb::Connection::Mode::Create);
        sqldb::Transaction t(c);
        c.script(資料庫結構());
        // The one user of a fresh installation: "demo", no password.
        c.exec("INSERT INTO 使用者資料 (使用者, 密碼) VALUES (?1, NULL)", {QString("demo")});
        t.commit();
    } catch (...) {
        QFile::remove(path);
        throw;
    }
    return path;
}

void 補建索引(sqldb::Connection& c) {
    static const QRegularExpression 索引(R"(CREATE INDEX (\S+) ON [^;]+;)");
    QStringList 缺少;
    for (auto it = 索引.globalMatch(資料庫結構()); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        if (!c.scalar("SELECT 1 FROM sqlite_master WHERE type = 'index' AND name = ?1", {m.captured(1)}).isValid())
            缺少 << m.captured(0);
    }
    if (缺少.isEmpty()) return;
    // Another workstation may have built them meanwhile.
    sqldb::Transaction t(c);
    for (QString sql : 缺少) c.script(sql.replace("CREATE INDEX ", "CREATE INDEX IF NOT EXISTS "));
    t.commit();
}
