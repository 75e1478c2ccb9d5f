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

namespace {

struct 結構 {
    QString 種類;  // table, view, trigger or index, as sqlite_master names it
    QString 名稱;
    QString 語法;
};

// The tables, views, triggers and indexes of the schema that the database lacks, in the
// schema's order.
QVector<結構> 缺少的結構(sqldb::Connection& c) {
    static const QRegularExpression 建立(R"(^(?:--[^\n]*\n\s*)*CREATE (TABLE|VIEW|TRIGGER|INDEX) (\S+))");
    QVector<結構> 缺少;
    for (const QString& 語法 : sqldb::statements(資料庫結構())) {
        const QRegularExpressionMatch m = 建立.match(語法);
        if (!m.hasMatch()) continue;
        const 結構 s{m.captured(1).toLower(), m.captured(2), 語法};
        if (!c.scalar("SELECT 1 FROM sqlite_master WHERE type = ?1 AND name = ?2", {s.種類, s.名稱}).isValid())
            缺少 << s;
    }
    return 缺少;
}

}  // namespace

void 補建結構(sqldb::Connection& c, const std::function<void()>& 開始) {
    if (缺少的結構(c).isEmpty()) return;
    if (開始) 開始();
    // Another workstation may have built them meanwhile: what is missing is read again under
    // the write lock.
    sqldb::Transaction t(c);
    const QVector<結構> 缺少 = 缺少的結構(c);
    for (const 結構& s : 缺少) c.script(s.語法);
    for (const 結構& s : 缺少)
        if (s.種類 == "table" && 由觸發維護(c, s.名稱))
            c.exec(QString("INSERT INTO \"%1\" SELECT * FROM \"%1來源\"").arg(s.名稱));
    t.commit();
}

bool 由觸發維護(sqldb::Connection& c, const QString& 資料表) {
    return c.scalar("SELECT 1 FROM sqlite_master WHERE type = 'view' AND name = ?1", {資料表 + "來源"}).isValid();
}
