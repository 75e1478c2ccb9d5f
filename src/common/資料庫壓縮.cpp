#include "common/資料庫壓縮.h"

#include "platform/fileusers.h"
#include "platform/sqldb.h"

#include <QDir>
#include <QFile>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace {

sqldb::Error inUse(const QString& path) {
    return sqldb::Error::inUse(
        QString("資料庫檔案 %1 正由其他程式使用中，請先關閉使用它的程式再試一次。").arg(QDir::toNativeSeparators(path)));
}

bool statOf(const QString& path, struct stat& st) {
    return ::stat(QFile::encodeName(path).constData(), &st) == 0;
}

bool sameFile(const QString& a, const QString& b) {
    struct stat sa, sb;
    return statOf(a, sa) && statOf(b, sb) && sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

// Opens the database and takes its exclusive lock for the life of the connection: other
// connections can then neither read nor write it. count_changes turns off SQLite's shortcut that
// copies a table's index pages as they are, so that the copy builds every index anew from its
// rows and a damaged index is mended.
std::unique_ptr<sqldb::Connection> openExclusive(const QString& path, const QString& key) {
    確認獨佔使用(path);
    auto c = std::make_unique<sqldb::Connection>(path, key);
    try {
        c->script("PRAGMA count_changes = ON; PRAGMA main.locking_mode = EXCLUSIVE; BEGIN EXCLUSIVE; COMMIT;");
    } catch (const sqldb::Error& e) {
        if (e.busy()) throw inUse(path);
        throw;
    }
    // Whoever opened the file before the lock was taken would go on with it afterwards.
    確認獨佔使用(path);
    return c;
}

}  // namespace

void 確認獨佔使用(const QString& 檔案) {
    if (openedByAnotherProcess(檔案)) throw inUse(檔案);
}

void 壓縮資料庫(const QString& 來源, const QString& 目標, const QString& 密碼) {
    auto c = openExclusive(來源, 密碼);
    sqldb::exportCopy(*c, 目標, 密碼);
}

void 重整資料庫(const QString& 資料庫, const QString& 暫存檔, const QString& 密碼) {
    if (sameFile(資料庫, 暫存檔))
        throw sqldb::Error::openFailure(QString("暫存檔不可為資料庫本身: %1").arg(QDir::toNativeSeparators(暫存檔)));
    QFile::remove(暫存檔);
    auto c = openExclusive(資料庫, 密碼);
    sqldb::exportCopy(*c, 暫存檔, 密碼);
    try {
        QFile::setPermissions(暫存檔, QFile::permissions(資料庫));
        // Last look: a program that opened the file meanwhile would keep writing into the old one.
        確認獨佔使用(資料庫);
        if (::rename(QFile::encodeName(暫存檔).constData(), QFile::encodeName(資料庫).constData()) != 0) {
            const int err = errno;
            throw sqldb::Error::ioFailure(QString("無法以 %1 取代 %2: %3")
                                              .arg(QDir::toNativeSeparators(暫存檔), QDir::toNativeSeparators(資料庫),
                                                   QString::fromLocal8Bit(std::strerror(err))));
        }
    } catch (...) {
        QFile::remove(暫存檔);
        throw;
    }
}
