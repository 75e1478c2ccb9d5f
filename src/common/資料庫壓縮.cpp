#include "common/資料庫壓縮.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <sys/stat.h>

namespace {

QString 顯示名稱(const QString& path) { return QDir::toNativeSeparators(path); }

sqldb::Error inUse(const QString& path) {
    return sqldb::Error::inUse(
        QString("資料庫檔案 %1 正由其他程式使用中，請先關閉使用它的程式再試一次。").arg(顯示名稱(path)));
}

bool sameFile(const QString& a, const QString& b) {
    struct stat sa, sb;
    return ::stat(QFile::encodeName(a).constData(), &sa) == 0 && ::stat(QFile::encodeName(b).constData(), &sb) == 0 &&
           sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

// A scratch file is removed with its journal: a journal left by a killed run would otherwise be
// rolled back into the next file of that name.
void 移除暫存檔(const QString& 檔案) {
    QFile::remove(檔案);
    QFile::remove(檔案 + "-journal");
}

// Takes SQLite's exclusive lock on the connection's file and keeps it until the connection
// closes: nobody reads or writes the file in between.
void 獨佔鎖定(sqldb::Connection& c) {
    try {
        c.script("PRAGMA main.locking_mode = EXCLUSIVE; BEGIN EXCLUSIVE; COMMIT;");
    } catch (const sqldb::Error& e) {
        if (e.busy()) throw inUse(c.path());
        throw;
    }
}

// An encrypted file whose damaged pages SQLite cannot decrypt cannot take the copy in place:
// the old content of every page is read for the journal first. The rebuilt copy then takes the
// file's place under its name, with its mode, and the old file's journal goes with it.
void 取代(const QString& 資料庫, const QString& 暫存檔) {
    const QString 實際 = QFileInfo(資料庫).canonicalFilePath();
    QFile::setPermissions(暫存檔, QFile::permissions(實際));
    if (std::rename(QFile::encodeName(暫存檔).constData(), QFile::encodeName(實際).constData()) != 0) {
        const int err = errno;
        throw sqldb::Error::ioFailure(QString("無法以 %1 取代 %2: %3")
                                          .arg(顯示名稱(暫存檔), 顯示名稱(實際), QString::fromLocal8Bit(std::strerror(err))));
    }
    QFile::remove(實際 + "-journal");
    QFile::remove(資料庫 + "-journal");
}

// The repair on the open file: with the file locked, a copy rebuilt from the rows into the
// scratch file, then copied back page by page in one step under the live file's journal.
// count_changes turns off SQLite's shortcut that copies a table's index pages as they are, so
// that every index is built anew from its rows and a damaged index is mended.
void 重建(sqldb::Connection& c, const QString& 暫存檔, const QString& 密碼) {
    獨佔鎖定(c);
    try {
        c.script("PRAGMA count_changes = ON;");
        sqldb::exportCopy(c, 暫存檔, 密碼);
        bool 已寫回 = true;
        {
            sqldb::Connection 副本(暫存檔, 密碼);
            try {
                sqldb::copyPages(副本, c);
            } catch (const sqldb::Error&) {
                if (密碼.isEmpty()) throw;
                已寫回 = false;
            }
        }
        if (!已寫回) 取代(c.path(), 暫存檔);
    } catch (...) {
        移除暫存檔(暫存檔);
        throw;
    }
    移除暫存檔(暫存檔);
}

// Compaction and repair work on the open file, held alone: the scratch file must not be the
// database, and a leftover one goes once no other program can be using it. A missing database
// fails to open before anything is made beside it.
struct 待整理資料庫 {
    待整理資料庫(const QString& 資料庫, const QString& 暫存檔, const QString& 密碼)
        : 連線((確認暫存檔(資料庫, 暫存檔), 資料庫), 密碼), 獨佔(資料庫) {
        移除暫存檔(暫存檔);
    }
    static void 確認暫存檔(const QString& 資料庫, const QString& 暫存檔) {
        if (sameFile(資料庫, 暫存檔))
            throw sqldb::Error::openFailure(QString("暫存檔不可為資料庫本身: %1").arg(顯示名稱(暫存檔)));
    }
    sqldb::Connection 連線;
    獨佔使用 獨佔;
};

}  // namespace

獨佔使用::獨佔使用(const QString& 檔案) : 鎖(檔案) {
    switch (鎖.state()) {
    case fileusers::Hold::Held: return;
    case fileusers::Hold::InUse: throw inUse(檔案);
    case fileusers::Hold::Unavailable: break;
    }
    throw sqldb::Error::openFailure(
        QString("無法開啟資料庫的鎖定檔 %1: %2").arg(顯示名稱(fileusers::lockFile(檔案)), 鎖.error()));
}

void 確認本系統資料庫(sqldb::Connection& 連線) {
    if (!連線.scalar("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = '使用者資料'").isValid())
        throw sqldb::Error::notADatabase(QString("%1 不是本系統的資料庫").arg(顯示名稱(連線.path())));
}

void 重整資料庫(const QString& 資料庫, const QString& 暫存檔, const QString& 密碼) {
    待整理資料庫 d(資料庫, 暫存檔, 密碼);
    try {
        d.連線.script("VACUUM");
    } catch (const sqldb::Error& e) {
        if (e.kind() != sqldb::Error::Kind::Damaged) throw;
        重建(d.連線, 暫存檔, 密碼);
    }
}

void 修復資料庫檔案(const QString& 資料庫, const QString& 暫存檔, const QString& 密碼) {
    待整理資料庫 d(資料庫, 暫存檔, 密碼);
    確認本系統資料庫(d.連線);
    重建(d.連線, 暫存檔, 密碼);
}

void 備份資料庫(const QString& 資料庫, const QString& 目標, const QString& 密碼) {
    const QString 暫存 = 目標 + ".part";
    sqldb::Connection 來源(資料庫, 密碼);
    獨佔使用 獨佔(資料庫);
    移除暫存檔(暫存);
    try {
        {
            sqldb::Connection 副本(暫存, 密碼, sqldb::Connection::Mode::Create);
            sqldb::copyPages(來源, 副本);
            // Compacted after the live file is free again.
            副本.script("VACUUM");
        }
        if (std::rename(QFile::encodeName(暫存).constData(), QFile::encodeName(目標).constData()) != 0) {
            const int err = errno;
            throw sqldb::Error::openFailure(
                QString("無法寫入備份檔 %1: %2").arg(顯示名稱(目標), QString::fromLocal8Bit(std::strerror(err))));
        }
    } catch (...) {
        移除暫存檔(暫存);
        throw;
    }
}
