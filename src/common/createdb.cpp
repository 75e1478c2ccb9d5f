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

// What older versions built and this one has no more, in the order they are dropped: the
// endings of invoice numbers, business numbers, customer codes and short names that served the
// contains-searches, with the triggers that kept them and the views they were written from.
const struct {
    const char* 種類;
    const char* 名稱;
} k廢除結構[] = {
    {"trigger", "客戶比對後綴_新增"}, {"trigger", "客戶比對後綴_刪除"}, {"trigger", "客戶比對後綴_修改前"},
    {"trigger", "客戶比對後綴_修改後"}, {"trigger", "發票比對後綴_新增"}, {"trigger", "發票比對後綴_刪除"},
    {"trigger", "發票比對後綴_修改前"}, {"trigger", "發票比對後綴_修改後"}, {"view", "客戶比對後綴來源"},
    {"view", "發票比對後綴來源"}, {"table", "客戶比對後綴"}, {"table", "發票比對後綴"},
};

// The structures of k廢除結構 that the database still has.
QVector<結構> 廢除的結構(sqldb::Connection& c) {
    QVector<結構> 廢除;
    for (const auto& s : k廢除結構)
        if (c.scalar("SELECT 1 FROM sqlite_master WHERE type = ?1 AND name = ?2", {QString(s.種類), QString(s.名稱)})
                .isValid())
            廢除 << 結構{s.種類, s.名稱, QString("DROP %1 \"%2\"").arg(QString(s.種類).toUpper(), s.名稱)};
    return 廢除;
}

}  // namespace

void 補建結構(sqldb::Connection& c, const std::function<void()>& 開始) {
    if (缺少的結構(c).isEmpty() && 廢除的結構(c).isEmpty()) return;
    if (開始) 開始();
    // Another workstation may have changed them meanwhile: what is missing or left over is read
    // again under the write lock.
    sqldb::Transaction t(c);
    for (const 結構& s : 廢除的結構(c)) c.exec(s.語法);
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
