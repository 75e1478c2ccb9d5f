// Reads a database file that may be damaged, for the program, in a process of its own
// (common/資料庫救援.h):
//   quillane-salvage check FILE full|open
//   quillane-salvage salvage SOURCE TARGET SCRATCH PROGRESS
// The key (and, for a salvage, the pages to step over) come on the standard input; the outcome
// or the failure goes to the standard output, the exit code tells which.
#include "common/createdb.h"
#include "common/資料庫壓縮.h"
#include "common/資料庫救援.h"
#include "platform/helperprogram.h"
#include "platform/ownfiles.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QtEndian>
#include <csignal>
#include <new>
#include <sqlcipher/sqlite3.h>

namespace {

using namespace 救援程式;

// Reads every field of every row of every table that the schema lists, the schema too, through
// each table's tree: integrity_check compares the indexes with the tables but reads no record
// past its header, and VACUUM copies a record as it is. A field that its record's header places
// beyond the record's end fails here as a damaged database.
void readEveryRecord(sqldb::Connection& c) {
    QStringList tables{"sqlite_master"};
    for (const auto& r : c.query("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY rowid").rows)
        tables << r[0].toString();
    for (const QString& table : tables) {
        sqldb::Statement rows(c, QString("SELECT * FROM \"%1\"").arg(QString(table).replace('"', "\"\"")));
        const int fields = rows.columnCount();
        while (rows.step())
            for (int i = 0; i < fields; ++i) rows.column(i);
    }
}

int check(const QString& path, const QString& key, bool full) {
    if (!QFileInfo::exists(path)) throw sqldb::Error::openFailure(QString("unable to open database file %1").arg(path));
    // A file cut shorter than one page holds nothing of a database but its beginning.
    if (const qint64 size = QFileInfo(path).size(); size > 0 && size < 512) return 損壞;
    if (!sqldb::keyOpens(path, key)) return 非本系統;
    try {
        sqldb::Connection c(path, key, sqldb::Connection::Mode::ReadOnly);
        try {
            確認本系統資料庫(c);
        } catch (const sqldb::Error& e) {
            if (e.kind() != sqldb::Error::Kind::NotADatabase) throw;
            // A schema without the program's tables is another program's only where it is whole.
            return c.scalar("PRAGMA quick_check").toString() == "ok" ? 非本系統 : 損壞;
        }
        if (full) {
            if (c.scalar("PRAGMA integrity_check").toString() != "ok") return 損壞;
            readEveryRecord(c);
        }
        return 完成;
    } catch (const sqldb::Error& e) {
        if (e.busy() || e.kind() == sqldb::Error::Kind::CannotOpen) throw;
        return e.extendedCode() == SQLITE_NOMEM ? 記憶體不足 : 損壞;
    }
}

int salvage(const QStringList& a, const QString& key, const QList<qint64>& avoid, QDataStream& out) {
    QFile progress(a[3]);
    if (!progress.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        throw sqldb::Error::ioFailure("unable to write " + a[3]);
    // Tests stand in for a record that takes SQLite down: the run is killed as it comes to this page.
    const qint64 killedAt = qEnvironmentVariableIntValue(kKilledAtVariable);
    const auto reading = [&](qint64 page) {
        progress.seek(0);
        progress.write(ownfiles::progressRecord(page));
        progress.flush();
        if (page == killedAt) std::raise(SIGKILL);
    };
    const QSet<qint64> avoided(avoid.begin(), avoid.end());
    out << sqldb::salvageFile(a[0], key, a[1], a[2], 遺失資料檔(a[0]), {資料庫結構版本(), 資料庫結構於版本},
                              [](sqldb::Connection& c, const QString& table) { return 由觸發維護(c, table); }, avoided,
                              reading);
    return 完成;
}

}  // namespace

int main(int argc, char** argv) {
    limitHelperResources(k記憶體上限MB, k時間上限秒);
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    const QString mode = args.value(0);
    if (!((mode == "check" && args.size() == 3) || (mode == "salvage" && args.size() == 5))) return 用法;
    if (const QString runs = qEnvironmentVariable(kRunsVariable); !runs.isEmpty()) {
        QFile log(runs);
        if (log.open(QIODevice::Append)) log.write(args.join(' ').toUtf8() + '\n');
    }
    QFile in, outFile;
    if (!in.open(stdin, QIODevice::ReadOnly) || !outFile.open(stdout, QIODevice::WriteOnly)) return 用法;
    QByteArray input = in.readAll();
    QDataStream from(&input, QIODevice::ReadOnly), out(&outFile);
    from.setVersion(k版本);
    out.setVersion(k版本);
    QString key;
    QList<qint64> avoid;
    from >> key >> avoid;
    if (from.status() != QDataStream::Ok) return 用法;
    try {
        return mode == "check" ? check(args[1], key, args[2] == "full") : salvage(args.mid(1), key, avoid, out);
    } catch (const std::bad_alloc&) {
        return 記憶體不足;
    } catch (const sqldb::Error& e) {
        if (e.extendedCode() == SQLITE_NOMEM) return 記憶體不足;
        out << e;
        return 失敗;
    } catch (const std::exception& e) {
        out << QString::fromStdString(e.what()) << qint32(0) << qint32(0);
        return 失敗;
    }
}
