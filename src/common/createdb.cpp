#include "common/createdb.h"

#include "platform/ownfiles.h"
#include "platform/sqldb.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QThread>
#include <QHash>
#include <algorithm>
#include <limits>
#include <optional>
#include <tuple>

static void initSchemaResource() { Q_INIT_RESOURCE(resources); }

QString 資料庫結構() {
    initSchemaResource();
    QFile f(":/db/schema.sql");
    if (!f.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(f.readAll());
}

namespace {

// A statement without the comment lines before it and without its closing semicolon.
QString 去除註解(const QString& 語句) {
    QStringList 行 = 語句.split('\n');
    while (!行.isEmpty() && (行.first().trimmed().startsWith("--") || 行.first().trimmed().isEmpty())) 行.removeFirst();
    QString 本文 = 行.join('\n').trimmed();
    if (本文.endsWith(';')) 本文.chop(1);
    return 本文;
}

// What a definition says, whatever its line breaks and indentation, and without "IF NOT EXISTS",
// as SQLite keeps it.
QString 定義(const QString& 語句) {
    static const QRegularExpression 若不存在(R"re(^(CREATE\s+(?:UNIQUE\s+)?(?:TABLE|INDEX|VIEW|TRIGGER)\s+)IF\s+NOT\s+EXISTS\s+)re",
                                            QRegularExpression::CaseInsensitiveOption);
    return 去除註解(語句).simplified().replace(若不存在, "\\1");
}

struct 遷移 {
    int 版本;
    QStringList 語句;
    QStringList 刪除的資料表;
};

// The migrations of db/migrations in their order: each file NNNN-name.sql takes a file to
// version NNNN.
const QVector<遷移>& 遷移清單() {
    static const QVector<遷移> 清單 = [] {
        initSchemaResource();
        static const QRegularExpression 刪除資料表(R"re(^DROP\s+TABLE\s+(?:IF\s+EXISTS\s+)?"?([^\s";]+)"?$)re",
                                                  QRegularExpression::CaseInsensitiveOption);
        QVector<遷移> 清單;
        const QDir 目錄(":/db/migrations");
        for (const QString& 名稱 : 目錄.entryList(QDir::Files, QDir::Name)) {
            QFile f(目錄.filePath(名稱));
            if (!f.open(QIODevice::ReadOnly)) continue;
            遷移 m{名稱.section('-', 0, 0).toInt(), {}, {}};
            for (const QString& 語句 : sqldb::statements(QString::fromUtf8(f.readAll()))) {
                if (去除註解(語句).isEmpty()) continue;
                m.語句 << 語句;
                const QRegularExpressionMatch 刪除 = 刪除資料表.match(去除註解(語句));
                if (刪除.hasMatch()) m.刪除的資料表 << 刪除.captured(1);
            }
            清單 << m;
        }
        return 清單;
    }();
    return 清單;
}

int 結構版本(sqldb::Connection& c) { return c.scalar("PRAGMA user_version").toInt(); }

// The version of the file's schema, and the program's mark with it.
void 設定結構版本(sqldb::Connection& c, int 版本) {
    c.script(QString("PRAGMA user_version = %1").arg(版本));
    c.script(ownfiles::markStatement());
}

struct 結構 {
    QString 種類;  // table, view, trigger or index, as sqlite_master names it
    QString 名稱;
    QString 語法;
    bool operator==(const 結構& o) const { return 種類 == o.種類 && 名稱 == o.名稱 && 定義(語法) == 定義(o.語法); }
};

// The tables, views, triggers and indexes of a database in the order they were made; SQLite's
// own tables left out.
QVector<結構> 結構於(sqldb::Connection& c) {
    QVector<結構> 結構們;
    for (const QVariantList& r : c.query("SELECT type, name, sql FROM sqlite_master WHERE sql IS NOT NULL AND"
                                         " substr(name, 1, 7) <> 'sqlite_' ORDER BY rowid")
                                     .rows)
        結構們 << 結構{r[0].toString(), r[1].toString(), r[2].toString()};
    return 結構們;
}

// The structure that the statements of the schema build, those that 略過 names left out, each
// as 改寫 has it.
QVector<結構> 建構結構(const std::function<bool(const QString& 語句)>& 略過 = {},
                      const std::function<QString(const QString& 語句)>& 改寫 = {}) {
    sqldb::Connection 結構庫(":memory:", {}, sqldb::Connection::Mode::Create);
    for (const QString& 語句 : sqldb::statements(資料庫結構()))
        if (!去除註解(語句).isEmpty() && !(略過 && 略過(語句))) 結構庫.script(改寫 ? 改寫(語句) : 語句);
    return 結構於(結構庫);
}

// The table a statement renames and its new name ("ALTER TABLE a RENAME TO b"); none otherwise.
std::optional<std::pair<QString, QString>> 改名(const QString& 語句) {
    static const QRegularExpression 改名語法(R"re(^ALTER\s+TABLE\s+"?([^\s"]+)"?\s+RENAME\s+TO\s+"?([^\s"]+)"?$)re",
                                            QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = 改名語法.match(去除註解(語句));
    if (!m.hasMatch()) return std::nullopt;
    return std::pair{m.captured(1), m.captured(2)};
}

// The name of what a CREATE statement builds, and for an index or a trigger, its table.
std::pair<QString, QString> 建構對象(const QString& 語句) {
    static const QRegularExpression 名稱(R"re(^CREATE\s+(?:UNIQUE\s+)?(?:TABLE|INDEX|VIEW|TRIGGER)\s+"?([^\s"(]+)"?)re",
                                        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression 所屬(R"re(^CREATE\s+(?:UNIQUE\s+)?(?:INDEX|TRIGGER)\s[^(]*?\sON\s+"?([^\s"(]+)"?)re",
                                        QRegularExpression::CaseInsensitiveOption);
    const QString 本文 = 定義(語句);
    return {名稱.match(本文).captured(1), 所屬.match(本文).captured(1)};
}

// The table that a copy fills and its column that takes the rowid of the rows it reads ("INSERT
// INTO t (…, c) SELECT …, rowid FROM s"); none otherwise.
std::optional<std::pair<QString, QString>> 承接rowid的欄(const QString& 語句) {
    static const QRegularExpression 語法(R"re(^INSERT\s+INTO\s+"?([^\s"(]+)"?\s*\(([^)]*)\)\s*SELECT\s+(.*)\sFROM\s)re",
                                        QRegularExpression::CaseInsensitiveOption |
                                            QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpressionMatch m = 語法.match(定義(語句));
    if (!m.hasMatch()) return std::nullopt;
    const QStringList 欄 = m.captured(2).split(','), 值 = m.captured(3).split(',');
    for (int i = 0; i < 欄.size() && i < 值.size(); ++i)
        if (值[i].trimmed().compare("rowid", Qt::CaseInsensitive) == 0) return std::pair{m.captured(1), 欄[i].trimmed()};
    return std::nullopt;
}

// The tables, views, triggers and indexes of the schema of version 1, in the schema's order, as
// SQLite reads them: the schema without what later migrations build for the first time. A table
// that a migration builds anew under its name (renaming the old one away to copy its rows) was
// there before, and so were its indexes and triggers, which the migration builds again; a column
// that the migration fills from the rowids of the rows it copies (a record's identity) was not:
// before it, the rowid had no column (the code's key, PRIMARY KEY then, UNIQUE now, is the same
// index).
QVector<結構> 第一版結構() {
    QSet<QString> 後來的;
    QHash<QString, QString> 後來的欄;  // by table
    for (const 遷移& m : 遷移清單()) {
        if (m.版本 <= 1) continue;
        QSet<QString> 重建的資料表;
        for (const QString& 語句 : m.語句) {
            if (const auto 名 = 改名(語句)) 重建的資料表 << 名->first;
            if (const auto 欄 = 承接rowid的欄(語句); 欄 && 重建的資料表.contains(欄->first) && !後來的欄.contains(欄->first))
                後來的欄.insert(欄->first, 欄->second);
            const auto [名稱, 所屬] = 建構對象(語句);
            if (!重建的資料表.contains(名稱) && !重建的資料表.contains(所屬)) 後來的 << 定義(語句);
        }
    }
    return 建構結構([&](const QString& 語句) { return 後來的.contains(定義(語句)); },
                    [&](const QString& 語句) {
                        const auto [名稱, 所屬] = 建構對象(語句);
                        if (!所屬.isEmpty() || !後來的欄.contains(名稱)) return 語句;
                        const QRegularExpression 欄定義(QString(R"re(,\s*"?%1"?\s+INTEGER\s+PRIMARY\s+KEY\b[^,)]*)re")
                                                            .arg(QRegularExpression::escape(後來的欄.value(名稱))),
                                                        QRegularExpression::CaseInsensitiveOption);
                        return QString(語句).remove(欄定義);
                    });
}

// Whether the file carries the structure of the current schema, whatever its version says: a copy
// made by sqlcipher_export, which keeps no version, does.
bool 已是現行結構(sqldb::Connection& c) {
    const auto 排序 = [](QVector<結構> 結構們) {
        std::sort(結構們.begin(), 結構們.end(), [](const 結構& a, const 結構& b) {
            return std::tie(a.種類, a.名稱) < std::tie(b.種類, b.名稱);
        });
        return 結構們;
    };
    static const QVector<結構> 現行 = 排序(建構結構());
    return 排序(結構於(c)) == 現行;
}

// Files made before the schema had a version differ among themselves: each gets what it lacks of
// the schema of version 1, and what holds no rows of its own (an index, a view, a trigger) is
// built anew where its definition differs. A table added here that its triggers keep is filled
// from its view.
void 補建第一版結構(sqldb::Connection& c) {
    QStringList 新的資料表;
    for (const 結構& s : 第一版結構()) {
        const QVariant 現有 = c.scalar("SELECT sql FROM sqlite_master WHERE type = ?1 AND name = ?2", {s.種類, s.名稱});
        if (現有.isValid()) {
            if (s.種類 == "table" || 定義(現有.toString()) == 定義(s.語法)) continue;
            c.exec(QString("DROP %1 \"%2\"").arg(s.種類.toUpper(), s.名稱));
        } else if (s.種類 == "table") {
            新的資料表 << s.名稱;
        }
        c.exec(s.語法);
    }
    for (const QString& 表 : 新的資料表)
        if (由觸發維護(c, 表)) c.exec(QString("INSERT INTO \"%1\" SELECT * FROM \"%1來源\"").arg(表));
}

qint64 列數(sqldb::Connection& c, const QString& 表) {
    if (!c.scalar("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ?1", {表}).isValid()) return 0;
    return c.scalar(QString("SELECT count(*) FROM \"%1\"").arg(表)).toLongLong();
}

// Rows per batch when a table is emptied: a batch holds the database for a fraction of a second.
constexpr int k每批列數 = 20000;

// The columns of a table's key in their order (none: its rowid), as a row value's text.
QString 鍵欄(sqldb::Connection& c, const QString& 表) {
    const sqldb::Rows 欄 = c.query(QString("PRAGMA table_info(\"%1\")").arg(表));
    QStringList 鍵;
    for (int 序 = 1;; ++序) {
        const auto 第 = std::find_if(欄.rows.begin(), 欄.rows.end(), [&](const QVariantList& r) { return r[5].toInt() == 序; });
        if (第 == 欄.rows.end()) break;
        鍵 << "\"" + (*第)[1].toString() + "\"";
    }
    return 鍵.isEmpty() ? "rowid" : 鍵.join(", ");
}

// Deletes every row of the table a batch at a time in the order of its key, each batch in a
// transaction of its own; between two batches the others have the database for as long as the
// batch had it. 已刪 hears the rows each batch deleted. A table that another workstation's
// upgrade has dropped meanwhile is left as it is.
void 分批清空(sqldb::Connection& c, const QString& 表, const std::function<void(qint64)>& 已刪) {
    QString 鍵;
    for (bool 還有 = true; 還有;) {
        const qint64 開始 = QDateTime::currentMSecsSinceEpoch();
        sqldb::Transaction t(c);
        if (!c.scalar("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ?1", {表}).isValid()) return;
        if (鍵.isEmpty()) 鍵 = 鍵欄(c, 表);
        // The key of the batch's last row; none: what is left is the last batch.
        const sqldb::Rows 界 =
            c.query(QString("SELECT %1 FROM \"%2\" ORDER BY %1 LIMIT 1 OFFSET %3").arg(鍵, 表).arg(k每批列數 - 1));
        還有 = !界.empty();
        QStringList 參數;
        for (int i = 1; 還有 && i <= 界.columns.size(); ++i) 參數 << QString("?%1").arg(i);
        const int 刪除 = 還有 ? c.exec(QString("DELETE FROM \"%1\" WHERE (%2) <= (%3)").arg(表, 鍵, 參數.join(", ")), 界.rows[0])
                            : c.exec(QString("DELETE FROM \"%1\" WHERE 1").arg(表));
        t.commit();
        if (已刪) 已刪(刪除);
        if (還有) QThread::msleep(ulong(std::max<qint64>(1, QDateTime::currentMSecsSinceEpoch() - 開始)));
    }
}

// A statement that copies a table's rows in the order of their rowids, "INSERT INTO t (…) SELECT …
// FROM s ORDER BY rowid": what comes before the order, and the table read.
struct 依序複製 {
    QString 前段;
    QString 來源;
};
std::optional<依序複製> 依序複製語句(const QString& 語句) {
    static const QRegularExpression 語法(R"re(^(INSERT\s+INTO\s.*\sSELECT\s.*\sFROM\s+"?([^\s"]+)"?)\s+ORDER\s+BY\s+rowid$)re",
                                        QRegularExpression::CaseInsensitiveOption |
                                            QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpressionMatch m = 語法.match(定義(語句));
    if (!m.hasMatch()) return std::nullopt;
    return 依序複製{m.captured(1), m.captured(2)};
}

// The rows that a migration's copies will read, counted before it starts: a table it copies from
// is one that it renamed from another first.
qint64 複製列數(sqldb::Connection& c, const 遷移& m) {
    QHash<QString, QString> 原名;
    qint64 列 = 0;
    for (const QString& 語句 : m.語句) {
        if (const auto 名 = 改名(語句)) 原名.insert(名->second, 原名.value(名->first, 名->first));
        if (const auto 複製 = 依序複製語句(語句)) 列 += 列數(c, 原名.value(複製->來源, 複製->來源));
    }
    return 列;
}

// Runs a copy a batch of rows at a time in the order of their rowids, inside the migration's
// transaction: 已複製 hears the rows of each batch, so that a large table is never copied in one
// long silent step.
void 分批複製(sqldb::Connection& c, const 依序複製& 複製, const std::function<void(qint64)>& 已複製) {
    QVariant 起 = std::numeric_limits<qlonglong>::min();
    for (;;) {
        // The rowid of the batch's last row; none: what is left is the last batch.
        const QVariant 界 = c.scalar(QString("SELECT rowid FROM \"%1\" WHERE rowid > ?1 ORDER BY rowid LIMIT 1 OFFSET %2")
                                         .arg(複製.來源)
                                         .arg(k每批列數 - 1),
                                     {起});
        const int 列 = 界.isValid() ? c.exec(複製.前段 + " WHERE rowid > ?1 AND rowid <= ?2 ORDER BY rowid", {起, 界})
                                    : c.exec(複製.前段 + " WHERE rowid > ?1 ORDER BY rowid", {起});
        if (已複製) 已複製(列);
        if (!界.isValid()) return;
        起 = 界;
    }
}

}  // namespace

bool 補入預設使用者(sqldb::Connection& c) {
    if (c.scalar("SELECT 1 FROM 使用者資料 WHERE 使用者 IS NOT NULL").isValid()) return false;
    c.exec("INSERT INTO 使用者資料 (使用者, 密碼) VALUES (?1, NULL)", {k預設使用者});
    return true;
}

QString 資料庫結構於版本(int 版本) {
    sqldb::Connection 結構庫(":memory:", {}, sqldb::Connection::Mode::Create);
    for (const 結構& s : 第一版結構()) 結構庫.script(s.語法);
    for (const 遷移& m : 遷移清單())
        if (m.版本 > 1 && m.版本 <= 版本)
            for (const QString& 語句 : m.語句) 結構庫.exec(語句);
    QStringList 語句們;
    for (const 結構& s : 結構於(結構庫)) 語句們 << s.語法;
    return 語句們.join(";\n") + ";\n";
}

int 資料庫結構版本() { return 遷移清單().isEmpty() ? 0 : 遷移清單().last().版本; }

bool 缺少資料表(sqldb::Connection& c) {
    if (結構版本(c) != 資料庫結構版本()) return false;
    static const QVector<結構> 現行 = 建構結構();
    QSet<QString> 有的;
    for (const QVariantList& r : c.query("SELECT name FROM sqlite_master WHERE type = 'table'").rows) 有的 << r[0].toString();
    return std::any_of(現行.begin(), 現行.end(), [&](const 結構& s) { return s.種類 == "table" && !有的.contains(s.名稱); });
}

QString 建立資料庫(const QString& folder, const QString& password) {
    const QString path = QDir(folder).filePath("Quillane.db");
    if (QFile::exists(path))
        throw sqldb::Error::openFailure(QString("%1 already exists").arg(path));
    try {
        sqldb::Connection c(path, password, sqldb::Connection::Mode::Create);
        sqldb::Transaction t(c);
        c.script(資料庫結構());
        設定結構版本(c, 資料庫結構版本());
        補入預設使用者(c);
        t.commit();
    } catch (...) {
        QFile::remove(path);
        throw;
    }
    return path;
}

結構版本較新::結構版本較新(int 檔案版本)
    : std::runtime_error(QString("這個資料庫已由較新版本的程式升級（資料結構第 %1 版，本程式只認得到第 %2 版），"
                                 "本程式不能使用它，請改用新版的程式。")
                             .arg(檔案版本)
                             .arg(資料庫結構版本())
                             .toStdString()) {}

bool 需要升級(sqldb::Connection& c) {
    const int 版本 = 結構版本(c);
    if (版本 > 資料庫結構版本()) throw 結構版本較新(版本);
    return 版本 < 資料庫結構版本();
}

void 升級資料庫結構(sqldb::Connection& c, const std::function<void(qint64 完成, qint64 全部)>& 進度) {
    if (!需要升級(c)) return;
    // The current structure under a lower version: only the version is set.
    if (已是現行結構(c)) {
        sqldb::Transaction t(c);
        const int 版本 = 結構版本(c);
        if (版本 > 資料庫結構版本()) throw 結構版本較新(版本);
        if (版本 < 資料庫結構版本()) 設定結構版本(c, 資料庫結構版本());
        t.commit();
        if (進度) 進度(1, 1);
        return;
    }
    const int 起始 = 結構版本(c);
    qint64 完成 = 0, 全部 = 0;
    for (const 遷移& m : 遷移清單()) {
        if (m.版本 <= 起始) continue;
        ++全部;
        for (const QString& 表 : m.刪除的資料表) 全部 += 列數(c, 表);
        全部 += 複製列數(c, m);
        // Each statement but the copies is a step of its own.
        全部 += std::count_if(m.語句.begin(), m.語句.end(), [](const QString& 語句) { return !依序複製語句(語句); });
    }
    const auto 做了 = [&](qint64 n) {
        完成 += n;
        if (進度) 進度(std::min(完成, 全部), 全部);
    };
    for (const 遷移& m : 遷移清單()) {
        if (m.版本 <= 起始) continue;
        for (const QString& 表 : m.刪除的資料表) 分批清空(c, 表, 做了);
        {
            sqldb::Transaction t(c);
            // Another workstation may have applied it meanwhile: the version is read again
            // under the write lock.
            const int 版本 = 結構版本(c);
            if (版本 > 資料庫結構版本()) throw 結構版本較新(版本);
            if (版本 < m.版本) {
                for (const QString& 語句 : m.語句) {
                    if (const auto 複製 = 依序複製語句(語句)) {
                        分批複製(c, *複製, 做了);
                    } else {
                        c.exec(語句);
                        做了(1);
                    }
                }
                if (m.版本 == 1) 補建第一版結構(c);
                設定結構版本(c, m.版本);
                t.commit();
            }
        }
        做了(1);
    }
}

bool 由觸發維護(sqldb::Connection& c, const QString& 資料表) {
    return c.scalar("SELECT 1 FROM sqlite_master WHERE type = 'view' AND name = ?1", {資料表 + "來源"}).isValid();
}
