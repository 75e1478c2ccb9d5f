#include "platform/fileusers.h"

#include "platform/ownfiles.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fileusers {

namespace {

// One descriptor per lock, whatever the holders: the lock belongs to the open file, so the shared
// and the exclusive lock of this program are one lock that changes its kind. A file that this
// account may only read serves the shared lock; openError tells why it could not be opened for
// writing.
struct Side {
    int fd = -1;
    bool writable = false;
    int openError = 0;
    int shared = 0;
    int exclusive = 0;
};

// The byte of the database file itself that the programs lock, far beyond the bytes that SQLite
// locks (from 1 GiB on), so that neither ever waits for the other.
constexpr off_t kFileLockByte = 0x60000000;

QMutex mutex;
// Keyed by the side file's path, or by the database file's identity (fileKey).
QHash<QString, Side>& sides() {
    static QHash<QString, Side> all;
    return all;
}

// The key of the lock on the database file itself: its device and inode, so that every name of
// the file (a link, another folder's hard link, another mount of its folder) meets one lock.
// Empty where the file is not there to be locked.
QString fileKey(const QString& database) {
    struct stat st;
    if (::stat(QFile::encodeName(database).constData(), &st) != 0 || !S_ISREG(st.st_mode)) return {};
    return QString("#%1:%2").arg(quint64(st.st_dev)).arg(quint64(st.st_ino));
}

// Gives a side file of this account the database's group and read and write bits. Another
// group is given only where this account belongs to it; anything else stays as it is.
void conform(int fd, const struct stat& database) {
    struct stat st;
    if (::fstat(fd, &st) != 0 || st.st_uid != ::geteuid()) return;
    if (st.st_gid != database.st_gid) (void)::fchown(fd, uid_t(-1), database.st_gid);
    const mode_t mode = database.st_mode & 0666;
    if ((st.st_mode & 07777) != mode) ::fchmod(fd, mode);
}

// Opens the side file for writing, made where missing; read-only where this account may only
// read it (a shared lock needs no more), with the reason kept in openError.
void openSide(const QString& path, const QString& database, Side& s) {
    const QByteArray name = QFile::encodeName(path);
    struct stat db;
    const bool known = ::stat(QFile::encodeName(database).constData(), &db) == 0;
    s.fd = ::open(name.constData(), O_RDWR | O_CREAT | O_CLOEXEC, known ? db.st_mode & 0666 : 0600);
    s.writable = s.fd >= 0;
    if (s.fd < 0) {
        s.openError = errno;
        s.fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC);
    }
    if (s.fd >= 0 && known) conform(s.fd, db);
}

// Opens the database file itself, for writing where this account may.
void openFile(const QString& database, Side& s) {
    const QByteArray name = QFile::encodeName(database);
    s.fd = ::open(name.constData(), O_RDWR | O_CLOEXEC | O_NONBLOCK);
    s.writable = s.fd >= 0;
    if (s.fd < 0) {
        s.openError = errno;
        s.fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    }
}

bool isFileKey(const QString& key) { return key.startsWith('#'); }

// Sets the lock of the open file to a kind (F_RDLCK, F_WRLCK, F_UNLCK) without waiting: the side
// file's whole, the database file's one byte.
bool setLock(int fd, short type, bool file) {
    struct flock fl {};
    fl.l_type = type;
    fl.l_whence = SEEK_SET;
    if (file) {
        fl.l_start = kFileLockByte;
        fl.l_len = 1;
    }
    return ::fcntl(fd, F_OFD_SETLK, &fl) == 0;
}

// The lock that the holders of a lock need now. A side file's descriptor goes when none is left;
// the database file's stays open, unlocked, for the program's life, since closing any descriptor
// of the file would end the locks that SQLite holds on it in this program. Only one of a file
// that is gone (no name left) is closed, when the next lock is taken.
void settle(const QString& key) {
    Side& s = sides()[key];
    if (s.exclusive > 0) return;
    if (s.shared > 0) {
        setLock(s.fd, F_RDLCK, isFileKey(key));
        return;
    }
    if (isFileKey(key) && s.fd >= 0) {
        setLock(s.fd, F_UNLCK, true);
        return;
    }
    if (s.fd >= 0) ::close(s.fd);
    sides().remove(key);
}

void closeGoneFiles() {
    for (auto it = sides().begin(); it != sides().end();) {
        struct stat st;
        const Side& s = it.value();
        if (isFileKey(it.key()) && s.shared == 0 && s.exclusive == 0 && (::fstat(s.fd, &st) != 0 || st.st_nlink == 0)) {
            ::close(s.fd);
            it = sides().erase(it);
        } else {
            ++it;
        }
    }
}

// Takes the lock of a kind on one lock: the side file (key its path) or the database file (key
// its fileKey). error receives the system's error number where it is unavailable.
Hold takeOne(const QString& database, const QString& key, short type, int& error) {
    Side& s = sides()[key];
    const bool file = isFileKey(key);
    if (s.fd < 0) file ? openFile(database, s) : openSide(key, database, s);
    if (s.fd < 0 || (type == F_WRLCK && !s.writable)) {
        error = s.openError;
        settle(key);
        return Hold::Unavailable;
    }
    // While this program has the file to itself, its lock already serves every holder.
    if (s.exclusive == 0 && !setLock(s.fd, type, file)) {
        const int err = errno;
        settle(key);
        if (err == EAGAIN || err == EACCES) return Hold::InUse;
        error = err;
        return Hold::Unavailable;
    }
    ++(type == F_RDLCK ? s.shared : s.exclusive);
    return Hold::Held;
}

// Gives back one hold of a kind of a lock.
void release(const QString& key, short type) {
    Side& s = sides()[key];
    --(type == F_RDLCK ? s.shared : s.exclusive);
    settle(key);
}

// Takes the lock of a kind on the side file of database and on the database file itself; keys
// name the two (the second empty where the file is not there or this account may not write it:
// the side file's lock serves alone), error receives the system's error number where the side
// file is unavailable.
Hold take(const QString& database, short type, QString& key, QString& file, int& error) {
    key = lockFile(database);
    QMutexLocker lock(&mutex);
    closeGoneFiles();
    const Hold side = takeOne(database, key, type, error);
    if (side != Hold::Held) return side;
    file = fileKey(database);
    if (file.isEmpty()) return Hold::Held;
    int fileError = 0;
    const Hold held = takeOne(database, file, type, fileError);
    if (held == Hold::Held) return held;
    file.clear();
    if (held == Hold::Unavailable) return Hold::Held;
    release(key, type);
    return held;
}

}  // namespace

QString lockFile(const QString& database) { return ownfiles::lockFile(database); }

Hold holdWhileRunning(const QString& database, int* error) {
    QString key, file;
    int err = 0;
    const Hold hold = take(database, F_RDLCK, key, file, err);
    if (error) *error = err;
    return hold;
}

Lock::Lock(const QString& database, bool exclusive)
    : type_(exclusive ? F_WRLCK : F_RDLCK), state_(take(database, type_, key_, file_, error_)) {}

Lock::~Lock() {
    if (state_ != Hold::Held) return;
    QMutexLocker lock(&mutex);
    release(key_, type_);
    if (!file_.isEmpty()) release(file_, type_);
}

}  // namespace fileusers
