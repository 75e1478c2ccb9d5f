#include "common/資料庫壓縮.h"

#include "common/createdb.h"
#include "common/database.h"
#include "common/mod一般.h"
#include "common/寫入目標.h"
#include "common/資料庫救援.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/durablefile.h"
#include "platform/fileusers.h"
#include "platform/ownfiles.h"
#include "platform/wholefile.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QRegularExpression>
#include <QThread>
#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <grp.h>
#include <limits>
#include <memory>
#include <vector>
#include <pwd.h>
#include <sqlcipher/sqlite3.h>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString 顯示名稱(const QString& path) { return QDir::toNativeSeparators(path); }

sqldb::Error inUse(const QString& path) {
    return sqldb::Error::inUse(
        QString("資料庫檔案 %1 正由其他程式使用中，請先關閉使用它的程式再試一次。").arg(顯示名稱(path)));
}

QString 實際路徑(const QString& 檔名) { return ownfiles::realFile(檔名); }

// The time a file is kept or set aside under: "1151217-093005".
QString 戳記() { return 取得民國日期() + "-" + clock_::now().toString("HHmmss"); }

QString 帳號名稱(uid_t uid) {
    const passwd* p = ::getpwuid(uid);
    return p ? QString::fromLocal8Bit(p->pw_name) : QString::number(uid);
}

QString 群組名稱(gid_t gid) {
    const group* g = ::getgrgid(gid);
    return g ? QString::fromLocal8Bit(g->gr_name) : QString::number(gid);
}

// The read and write bits as a listing shows them: "rw-rw----".
QString 權限(mode_t mode) {
    QString out;
    for (int shift = 6; shift >= 0; shift -= 3)
        out += QString(mode >> shift & 4 ? "r" : "-") + (mode >> shift & 2 ? "w" : "-") + (mode >> shift & 1 ? "x" : "-");
    return out;
}

// Whether this account could read (需要 4) or write (2) a file of that owner, group and mode.
bool 可以存取(uid_t 擁有者, gid_t 群組, mode_t 權限, int 需要) {
    const uid_t 帳號 = ::geteuid();
    if (帳號 == 0) return true;
    if (帳號 == 擁有者) return (權限 >> 6 & 需要) != 0;
    gid_t 群組們[NGROUPS_MAX];
    const int 數 = ::getgroups(NGROUPS_MAX, 群組們);
    if (::getegid() == 群組 || std::find(群組們, 群組們 + std::max(數, 0), 群組) != 群組們 + std::max(數, 0))
        return (權限 >> 3 & 需要) != 0;
    return (權限 & 需要) != 0;
}

// Whether an account may belong to a group, as its primary group or a further one: an account that
// the system does not list may.
bool 可能屬於群組(uid_t 帳號, gid_t 群組) {
    const passwd* p = ::getpwuid(帳號);
    if (!p) return true;
    if (p->pw_gid == 群組) return true;
    int 數 = 64;
    std::vector<gid_t> 群組們(數);
    const QByteArray 名稱 = p->pw_name;
    const gid_t 主要 = p->pw_gid;
    if (::getgrouplist(名稱.constData(), 主要, 群組們.data(), &數) < 0) {
        群組們.resize(數);
        if (::getgrouplist(名稱.constData(), 主要, 群組們.data(), &數) < 0) return false;
    }
    return std::find(群組們.begin(), 群組們.begin() + 數, 群組) != 群組們.begin() + 數;
}

bool sameFile(const QString& a, const QString& b) {
    struct stat sa, sb;
    return ::stat(QFile::encodeName(a).constData(), &sa) == 0 && ::stat(QFile::encodeName(b).constData(), &sb) == 0 &&
           sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

void 確認暫存檔(const QString& 資料庫, const QString& 暫存檔) {
    if (sameFile(資料庫, 暫存檔))
        throw sqldb::Error::openFailure(QString("暫存檔不可為資料庫本身: %1").arg(顯示名稱(暫存檔)));
}

// The database's journal, named after the real file or after the link SQLite opened.
void 移除日誌(const QString& 資料庫) {
    QFile::remove(ownfiles::journal(實際路徑(資料庫)));
    QFile::remove(ownfiles::journal(資料庫));
}

QStringList 保留的原檔(const QString& 資料庫) {
    const QFileInfo 樣式(ownfiles::keptOriginal(資料庫, "*"));
    QStringList out;
    for (const QString& 名稱 : 樣式.dir().entryList({樣式.fileName()}, QDir::Files, QDir::Name))
        out << 顯示名稱(樣式.dir().filePath(名稱));
    return out;
}

// What a killed run left of the program's files beside the database (and, given 暫存檔, of the
// scratch files beside it): the program's own are removed, a file of such a name that is not is
// set aside with the time, and the clerk told.
void 清除殘留(const QString& 資料庫, const QString& 暫存檔 = {}) {
    QStringList 擱置;
    try {
        擱置 = ownfiles::clearLeftovers(ownfiles::all(資料庫, 暫存檔), 資料庫, 戳記());
    } catch (const std::runtime_error& e) {
        throw sqldb::Error::ioFailure(QString::fromStdString(e.what()));
    }
    if (擱置.isEmpty()) return;
    wholefile::syncFolder(擱置.first());
    QStringList 列;
    for (const QString& f : 擱置) 列 << 顯示名稱(f);
    if (QThread::currentThread() == QCoreApplication::instance()->thread())
        dialogs::warning("下列檔案的名稱是本系統的暫存檔，內容卻不是本系統寫的，已改名保留：\n" + 列.join("\n"), "訊息");
}

int 開啟一般檔(const QString& 路徑, qint64 上限);

// A copy of the damaged file as it is now that an earlier repair kept (one that failed, pressed
// again): a regular file other than the database, of its length and, compared in full, its bytes;
// its name only says where to look. Empty where there is none.
QString 已保留的原檔(sqldb::RawFile& 檔, const QString& 實際) {
    const QFileInfo 樣式(ownfiles::keptOriginal(實際, "*"));
    const qint64 長度 = 檔.size();
    struct stat 本檔;
    if (::stat(QFile::encodeName(實際).constData(), &本檔) != 0) return {};
    for (const QString& 名稱 : 樣式.dir().entryList({樣式.fileName()}, QDir::Files, QDir::Name)) {
        const QString 副本 = 樣式.dir().filePath(名稱);
        QFile f;
        const int fd = 開啟一般檔(副本, 長度);
        struct stat st;
        if (fd < 0 || ::fstat(fd, &st) != 0 || st.st_size != 長度 || (st.st_dev == 本檔.st_dev && st.st_ino == 本檔.st_ino) ||
            !f.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
            if (fd >= 0) ::close(fd);
            continue;
        }
        bool 相同 = true;
        for (qint64 已讀 = 0; 相同 && 已讀 < 長度;) {
            const QByteArray 片段 = 檔.read(已讀, 1 << 20);
            相同 = !片段.isEmpty() && f.read(片段.size()) == 片段;
            已讀 += 片段.size();
        }
        if (相同) return 副本;
    }
    return {};
}

// The damaged file as it is, keyed as it is, beside the real file with its group and mode; once:
// a repair pressed again over the same damage finds the copy that the one before kept.
QString 保留原檔(sqldb::RawFile& 檔, const QString& 實際) {
    if (const QString 已有 = 已保留的原檔(檔, 實際); !已有.isEmpty()) return 已有;
    QString 副本;
    for (int n = 1; 副本.isEmpty() || QFile::exists(副本); ++n)
        副本 = ownfiles::keptOriginal(實際, 戳記() + (n == 1 ? QString() : QString("-%1").arg(n)));
    qint64 已讀 = 0;
    durable::write(副本, [&] {
        const QByteArray 片段 = 檔.read(已讀, 1 << 20);
        已讀 += 片段.size();
        return 片段;
    }, 實際);
    return 副本;
}

// The tables that triggers keep are left empty by the rebuild and filled from their views.
void 補入由觸發維護的資料(sqldb::Connection& 副本) {
    for (const auto& r : 副本.query("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY rowid").rows)
        if (由觸發維護(副本, r[0].toString()))
            副本.exec(QString("INSERT INTO \"%1\" SELECT * FROM \"%1來源\"").arg(r[0].toString()));
}

// Opens a regular file for reading, never a link, a FIFO or a device (nothing waits for a
// writer, nothing reads without end), no larger than 上限 bytes. -1 where it is anything else.
int 開啟一般檔(const QString& 路徑, qint64 上限) {
    const int fd = ::open(QFile::encodeName(路徑).constData(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
    struct stat st;
    if (fd >= 0 && ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size <= 上限) return fd;
    if (fd >= 0) ::close(fd);
    return -1;
}

// The marker of a rebuilt file: its length and SHA-256, "<length> <64 hex digits>\n". Empty
// where it is not a regular file or cannot be read.
QByteArray 標記內容(const QString& 重建檔, qint64 上限 = std::numeric_limits<qint64>::max()) {
    QFile f;
    const int fd = 開啟一般檔(重建檔, 上限);
    if (fd < 0 || !f.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        if (fd >= 0) ::close(fd);
        return {};
    }
    QCryptographicHash 雜湊(QCryptographicHash::Sha256);
    if (!雜湊.addData(&f)) return {};
    return QByteArray::number(f.size()) + ' ' + 雜湊.result().toHex() + '\n';
}

// The longest marker: a length of 19 digits, the checksum and the line's end.
constexpr qint64 k標記上限 = 19 + 1 + 64 + 1;

// Whether the marker checks out: a regular file of a marker's size in its format, naming a
// regular rebuilt file beside it of the length (never none) and checksum that it gives.
bool 標記相符(const QString& 標記, const QString& 重建檔) {
    QFile f;
    const int fd = 開啟一般檔(標記, k標記上限);
    if (fd < 0 || !f.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        if (fd >= 0) ::close(fd);
        return false;
    }
    const QByteArray 內容 = f.read(k標記上限 + 1);
    static const QRegularExpression 格式("^([0-9]{1,19}) [0-9a-f]{64}\n$");
    const QRegularExpressionMatch m = 格式.match(QString::fromLatin1(內容));
    bool 數字 = false;
    const qint64 長度 = m.hasMatch() ? m.captured(1).toLongLong(&數字) : -1;
    return 數字 && 長度 > 0 && 標記內容(重建檔, 長度) == 內容;
}

// Whether a name is there, as anything (a dangling link too).
bool 存在(const QString& 路徑) {
    struct stat st;
    return ::lstat(QFile::encodeName(路徑).constData(), &st) == 0;
}

// Writes the rebuilt file, which its marker names, into the database (or, where the file cannot
// be written, puts it in the database's place), then removes the marker and the rebuilt file.
// Returns whether the file was replaced.
bool 寫入重建檔(sqldb::RawFile& 檔, const QString& 資料庫) {
    const QString 實際 = 實際路徑(資料庫), 重建檔 = 重建檔路徑(資料庫), 標記 = 重建標記路徑(資料庫);
    if (!標記相符(標記, 重建檔))
        throw sqldb::Error::damaged(QString("重建的檔案 %1 與它的標記 %2 不符").arg(顯示名稱(重建檔), 顯示名稱(標記)));
    bool 已取代 = false;
    if (!檔.readOnly()) {
        檔.lockExclusive();
        檔.overwriteWith(重建檔);
    } else {
        try {
            wholefile::putInPlace(重建檔, 實際);
        } catch (const wholefile::Failure& e) {
            throw sqldb::Error::ioFailure(QString::fromStdString(e.what()));
        }
        已取代 = true;
    }
    // A journal of the old content must never be rolled back into the new.
    移除日誌(資料庫);
    durable::remove(標記);
    durable::remove(重建檔);
    return 已取代;
}

// A rebuild that failed on what it read (a schema or a row it could not make whole, a copy that
// does not read) failed on the damage, and is told as such; one that met the disk, the file's
// permissions or another program is told as what it met.
sqldb::Error 重建失敗(const sqldb::Error& e) {
    using K = sqldb::Error::Kind;
    const K k = e.kind();
    if (k == K::Other || k == K::NotADatabase) return sqldb::Error::damaged(e.text());
    return e;
}

// The rebuild, with the file to itself and no connection of this program open on it.
重建結果 重建(const QString& 資料庫, const QString& 暫存檔, const QString& 密碼) {
    const QString 實際 = 實際路徑(資料庫), 重建檔 = 重建檔路徑(資料庫), 標記 = 重建標記路徑(資料庫);
    // What a run killed before its marker left.
    清除殘留(資料庫, 暫存檔);
    sqldb::RawFile 檔(實際);
    檔.lockShared();
    重建結果 結果;
    結果.原檔副本 = 保留原檔(檔, 實際);
    // The scratch files are this run's: none of their names was there before it.
    ownfiles::Identity 暫存, 重建;
    try {
        const sqldb::Salvage 救回 = 救回資料(結果.原檔副本, 密碼, 暫存檔, ownfiles::pageScratch(暫存檔));
        暫存 = ownfiles::identityOf(暫存檔);
        結果.資料表 = 救回.tables;
        結果.結構重建 = 救回.schemaRebuilt;
        結果.無法讀取頁數 = 救回.unreadablePages;
        結果.全部讀回 = 救回.complete;
        結果.遺失資料筆數 = 救回.lostAndFound;
        if (QFileInfo::exists(遺失資料檔(結果.原檔副本))) 結果.遺失資料檔 = 遺失資料檔(結果.原檔副本);
        {
            sqldb::Connection 副本(暫存檔, 密碼);
            sqldb::Transaction t(副本);
            補入由觸發維護的資料(副本);
            結果.使用者重設 = 補入預設使用者(副本);
            t.commit();
        }
        durable::step("rebuilt");
        // Only a copy whose every record reads takes the database's place.
        if (檢查資料庫檔案(暫存檔, 密碼, true) != 檔案狀態::完好)
            throw sqldb::Error::damaged(QString("重建的資料庫 %1 未通過完整檢查").arg(顯示名稱(暫存檔)));
        durable::copy(暫存檔, 重建檔, 實際);
        重建 = ownfiles::identityOf(重建檔);
        ownfiles::removeOwn(暫存檔, 暫存);
        durable::write(標記, 標記內容(重建檔));
    } catch (const sqldb::Error& e) {
        ownfiles::removeOwn(暫存檔, 暫存);
        ownfiles::removeOwn(重建檔, 重建);
        throw 重建失敗(e);
    } catch (...) {
        ownfiles::removeOwn(暫存檔, 暫存);
        ownfiles::removeOwn(重建檔, 重建);
        throw;
    }
    // From here on, should this program stop, whoever opens the database next finishes the copy.
    結果.已取代 = 寫入重建檔(檔, 資料庫);
    return 結果;
}

}  // namespace

獨佔使用::獨佔使用(const QString& 檔案) : 鎖(檔案) {
    switch (鎖.state()) {
    case fileusers::Hold::Held: return;
    case fileusers::Hold::InUse: throw inUse(檔案);
    case fileusers::Hold::Unavailable: break;
    }
    throw std::runtime_error(鎖定檔說明(檔案, 鎖.error(), true).toStdString());
}

QString 鎖定檔說明(const QString& 資料庫, int 錯誤碼, bool 獨佔) {
    const QString 鎖定檔 = fileusers::lockFile(資料庫);
    QString 說明 = QString(獨佔 ? "無法開啟資料庫的鎖定檔 %1，無法確認沒有其他程式正在使用資料庫，所以不能執行這項作業。"
                                : "無法開啟資料庫的鎖定檔 %1，其他程式將無法得知本程式正在使用資料庫，所以程式不能執行。")
                       .arg(顯示名稱(鎖定檔));
    struct stat 鎖, 庫;
    if (!QFileInfo(QFileInfo(鎖定檔).path()).isDir()) {
        說明 += QString("\n資料夾 %1 不存在，請確認資料庫檔案的位置。").arg(顯示名稱(QFileInfo(鎖定檔).path()));
    } else if (::stat(QFile::encodeName(鎖定檔).constData(), &鎖) != 0) {
        說明 += QString("\n這個帳號 (%1) 不能在資料夾 %2 建立鎖定檔，請系統管理員讓使用資料庫的帳號都可以寫入這個資料夾。")
                    .arg(帳號名稱(::geteuid()), 顯示名稱(QFileInfo(鎖定檔).path()));
    } else {
        說明 += QString("\n鎖定檔的擁有者是 %1，群組 %2，權限 %3")
                    .arg(帳號名稱(鎖.st_uid), 群組名稱(鎖.st_gid), 權限(鎖.st_mode & 0777));
        const bool 有庫 = ::stat(QFile::encodeName(資料庫).constData(), &庫) == 0;
        const int 需要 = 獨佔 ? 2 : 4;
        if (有庫 && 鎖.st_uid != 庫.st_uid && !可以存取(鎖.st_uid, 庫.st_gid, 庫.st_mode, 需要) &&
            可以存取(庫.st_uid, 庫.st_gid, 庫.st_mode, 需要))
            說明 += QString("，這個帳號 (%1) 不能%2它；只有 %3 或系統管理員能修正：請刪除鎖定檔，或把它的擁有者改成資料庫檔案的擁有者 %4。")
                        .arg(帳號名稱(::geteuid()), 獨佔 ? "寫入" : "開啟", 帳號名稱(鎖.st_uid), 帳號名稱(庫.st_uid));
        else if (有庫 && 鎖.st_gid != 庫.st_gid && !可能屬於群組(鎖.st_uid, 庫.st_gid))
            // Only the administrator may give a file to a group that its owner is not in.
            說明 += QString("，與資料庫檔案 (群組 %1，權限 %2) 不同；%3 不屬於群組 %1，只有系統管理員能把鎖定檔的群組與權限改成和資料庫檔案相同，請系統管理員修正。")
                        .arg(群組名稱(庫.st_gid), 權限(庫.st_mode & 0666), 帳號名稱(鎖.st_uid));
        else if (有庫 && (鎖.st_gid != 庫.st_gid || (鎖.st_mode & 0777) != (庫.st_mode & 0666)))
            說明 += QString("，與資料庫檔案 (群組 %1，權限 %2) 不同，請 %3 或系統管理員把鎖定檔的群組與權限改成和資料庫檔案相同。")
                        .arg(群組名稱(庫.st_gid), 權限(庫.st_mode & 0666), 帳號名稱(鎖.st_uid));
        else
            說明 += QString("，這個帳號 (%1) 不能%2它，請 %3 或系統管理員讓這個帳號可以%2鎖定檔。")
                        .arg(帳號名稱(::geteuid()), 獨佔 ? "寫入" : "開啟", 帳號名稱(鎖.st_uid));
    }
    return 說明 + "\n(" + QString::fromLocal8Bit(std::strerror(錯誤碼)) + ")";
}

void 確認本系統資料庫(sqldb::Connection& 連線) {
    if (!連線.scalar("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = '使用者資料'").isValid())
        throw sqldb::Error::notADatabase(QString("%1 不是本系統的資料庫").arg(顯示名稱(連線.path())));
}

QString 重建檔路徑(const QString& 資料庫) { return ownfiles::rebuilt(資料庫); }

QString 重建標記路徑(const QString& 資料庫) { return ownfiles::rebuildMarker(資料庫); }

namespace {

// Sets aside a marker that does not check out (renamed with the time, never removed) and tells
// the clerk, while no other program has the file alone (a repair that is writing its marker).
void 擱置標記(const QString& 資料庫) {
    const QString 標記 = 重建標記路徑(資料庫);
    fileusers::Shared 共用(資料庫);
    if (共用.state() == fileusers::Hold::InUse) throw inUse(資料庫);
    if (!存在(標記) || 標記相符(標記, 重建檔路徑(資料庫))) return;
    QString 改名;
    for (int n = 1; 改名.isEmpty() || 存在(改名); ++n)
        改名 = ownfiles::setAsideMarker(資料庫, 戳記() + (n == 1 ? QString() : QString("-%1").arg(n)));
    QString 句;
    durable::step("set aside " + QFileInfo(標記).fileName());
    const bool 已改名 = std::rename(QFile::encodeName(標記).constData(), QFile::encodeName(改名).constData()) == 0;
    // Another opener that found it at the same moment has set it aside already.
    if (!已改名 && errno == ENOENT) return;
    if (已改名) {
        wholefile::syncFolder(標記);
        句 = QString("資料重整的標記檔 %1 不是本系統寫的或與重建的檔案不符，已改名為 %2，資料庫照原樣使用。")
                 .arg(顯示名稱(標記), 顯示名稱(改名));
    } else {
        句 = QString("資料重整的標記檔 %1 不是本系統寫的或與重建的檔案不符，資料庫照原樣使用；請系統管理員移除或改名這個檔案。\n(%2)")
                 .arg(顯示名稱(標記), QString::fromLocal8Bit(std::strerror(errno)));
    }
    if (QThread::currentThread() == QCoreApplication::instance()->thread()) dialogs::warning(句, "訊息");
}

// Clears what a repair killed before its marker left (the rebuilt file and the scratch files of
// its writes), where this program may have the file alone: a repair at work holds it so.
void 移除無標記的重建檔(const QString& 資料庫) {
    const fileusers::Exclusive 獨佔(資料庫);
    if (獨佔.state() != fileusers::Hold::Held || 存在(重建標記路徑(資料庫))) return;
    清除殘留(資料庫);
}

}  // namespace

void 完成中斷的重建(const QString& 資料庫) {
    const QString 標記 = 重建標記路徑(資料庫);
    if (!存在(標記)) {
        if (存在(重建檔路徑(資料庫))) 移除無標記的重建檔(資料庫);
        return;
    }
    if (!標記相符(標記, 重建檔路徑(資料庫))) {
        擱置標記(資料庫);
        return;
    }
    獨佔使用 獨佔(資料庫);
    // Another program may have finished it meanwhile.
    if (!存在(標記)) return;
    sqldb::RawFile 檔(實際路徑(資料庫));
    寫入重建檔(檔, 資料庫);
}

namespace {

// Whether the file is the program's, told aside (資料庫救援.h): a wrong key, or another kind of
// file, is never taken for damage, and nothing is copied of it.
void 確認可以重建(const QString& 資料庫, 檔案狀態 狀態) {
    if (狀態 == 檔案狀態::非本系統)
        throw sqldb::Error::notADatabase(QString("%1 不是本系統的資料庫，或資料庫密碼不正確").arg(顯示名稱(資料庫)));
}

}  // namespace

std::optional<重建結果> 重整資料庫(const QString& 資料庫, const QString& 暫存檔, const QString& 密碼,
                                  std::optional<檔案狀態> 已查狀態) {
    確認暫存檔(資料庫, 暫存檔);
    if (存在(重建標記路徑(資料庫))) 已查狀態.reset();
    完成中斷的重建(資料庫);
    // Only a file that passes the full check is compacted: VACUUM copies a damaged index as it is.
    const 檔案狀態 狀態 = 已查狀態 ? *已查狀態 : 檢查資料庫檔案(資料庫, 密碼, true);
    確認可以重建(資料庫, 狀態);
    std::optional<獨佔使用> 獨佔;
    if (狀態 == 檔案狀態::完好) {
        try {
            sqldb::Connection 連線(資料庫, 密碼);
            獨佔.emplace(資料庫);
            清除殘留(資料庫, 暫存檔);
            連線.script("VACUUM");
            return std::nullopt;
        } catch (const sqldb::Error& e) {
            // A record too big for SQLite to copy is damage too.
            if (e.kind() != sqldb::Error::Kind::Damaged && e.code() != SQLITE_TOOBIG) throw;
        }
    }
    if (!獨佔) 獨佔.emplace(資料庫);
    return 重建(資料庫, 暫存檔, 密碼);
}

重建結果 修復資料庫檔案(const QString& 資料庫, const QString& 暫存檔, const QString& 密碼) {
    確認暫存檔(資料庫, 暫存檔);
    完成中斷的重建(資料庫);
    確認可以重建(資料庫, 檢查資料庫檔案(資料庫, 密碼, false));
    獨佔使用 獨佔(資料庫);
    return 重建(資料庫, 暫存檔, 密碼);
}

bool 重建有損失(const 重建結果& 結果) {
    return !結果.全部讀回 || 結果.已取代 || 結果.結構重建 || 結果.使用者重設 || 結果.遺失資料筆數 > 0;
}

QString 重建說明(const 重建結果& 結果) {
    qint64 筆數 = 0;
    QStringList 遺失;
    for (const auto& t : 結果.資料表) {
        筆數 += t.copied;
        // The login users are told as users.
        const QString 單位 = t.name == "使用者資料" ? "位使用者" : "筆";
        QString 句;
        if (t.known == sqldb::Known::Exact && t.unreadable > 0) 句 = QString("%1：%2 %3").arg(t.name).arg(t.unreadable).arg(單位);
        else if (t.known == sqldb::Known::AtLeast) 句 = QString("%1：至少 %2 %3").arg(t.name).arg(t.unreadable).arg(單位);
        else if (t.known == sqldb::Known::Unknown) 句 = QString("%1：%2數不明").arg(t.name, t.name == "使用者資料" ? "人" : "筆");
        if (句.isEmpty()) continue;
        if (t.changed > 0) 句 += QString("（其中 %1 筆的內容與索引不符，已被損壞改變）").arg(t.changed);
        遺失 << 句;
    }
    if (!結果.全部讀回 && 結果.無法讀取頁數 > 0)
        遺失 << QString("另有 %1 頁無法讀取，或無法確定屬於哪個資料表").arg(結果.無法讀取頁數);
    QString 說明 = QString("資料庫檔案有損壞，已由讀得到的 %1 筆資料重建 %2 個資料表及所有索引")
                       .arg(QLocale(QLocale::C).toString(筆數))
                       .arg(結果.資料表.size());
    說明 += 結果.全部讀回     ? "，所有資料都已讀回。"
            : 遺失.isEmpty() ? "，但無法確定所有資料都已讀回。"
                             : "。以下資料無法讀取，已遺失：\n" + 遺失.join("\n");
    if (結果.遺失資料筆數 > 0)
        說明 += 結果.遺失資料檔.isEmpty()
                    ? QString("\n另有 %1 筆資料無法確定屬於哪個資料表，沒有放入資料庫。").arg(結果.遺失資料筆數)
                    : QString("\n另有 %1 筆資料無法確定屬於哪個資料表，沒有放入資料庫，連同所在的頁號保留在 %2。")
                          .arg(結果.遺失資料筆數)
                          .arg(顯示名稱(結果.遺失資料檔));
    if (結果.結構重建) 說明 += "\n資料庫的結構有部分無法讀取，已依本系統的結構補回。";
    if (結果.使用者重設)
        說明 += QString("\n登入使用者的資料已遺失，現在請以 %1 登入，不需密碼，再到系統維護作業設定密碼。").arg(k預設使用者);
    說明 += QString("\n損壞的原檔保留為 %1。").arg(顯示名稱(結果.原檔副本));
    if (結果.已取代)
        說明 += "\n資料庫檔案無法寫入，已由重建的新檔取代；其他帳號若無法開啟，請重新設定檔案的擁有者與權限。";
    return 說明;
}

QString 重建錯誤說明(const std::exception& e, const QString& 資料庫) {
    const auto* d = dynamic_cast<const sqldb::Error*>(&e);
    if (!d || d->kind() != sqldb::Error::Kind::Damaged) return 錯誤說明(e);
    QString 說明 = "資料庫檔案損壞過於嚴重，無法重建，請以備份檔還原資料庫。";
    const QStringList 原檔 = 保留的原檔(資料庫);
    if (!原檔.isEmpty()) 說明 += "\n損壞的原檔保留為 " + 原檔.join("、") + "。";
    return 說明 + "\n(" + d->summary() + ")";
}

void 備份資料庫(const QString& 資料庫, const QString& 目標, const QString& 密碼) {
    確認寫入目標(資料庫, 目標, "備份檔");
    // A link to an older backup leads to the place of the new one.
    const QString 實際目標 = 實際路徑(目標);
    sqldb::Connection 來源(資料庫, 密碼);
    獨佔使用 獨佔(資料庫);
    const wholefile::Scratch 暫存 = wholefile::newScratch(實際目標);
    try {
        {
            sqldb::Connection 副本(暫存.path, 密碼, sqldb::Connection::Mode::Create);
            sqldb::copyPages(來源, 副本);
            // Compacted after the live file is free again.
            副本.script("VACUUM");
        }
        wholefile::putInPlace(暫存.path, 實際目標);
        durable::step("renamed " + QFileInfo(實際目標).fileName());
    } catch (const sqldb::Error& e) {
        ownfiles::removeOwn(暫存.path, 暫存.made);
        if (e.busy()) throw;
        // The clerk reads which file failed, and why.
        if (e.kind() == sqldb::Error::Kind::DiskFull) throw wholefile::Failure(目標, ENOSPC);
        throw std::runtime_error(QString("無法備份到 %1：%2").arg(顯示名稱(目標), 錯誤說明(e)).toStdString());
    } catch (...) {
        ownfiles::removeOwn(暫存.path, 暫存.made);
        throw;
    }
}
