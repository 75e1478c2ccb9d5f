#include "common/createdb.h"

#include "platform/sqldb.h"

#include <QDir>
#include <QFile>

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
