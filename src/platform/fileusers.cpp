#include "platform/fileusers.h"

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

// One descriptor per side file, whatever the holders: the lock belongs to the open file, so the
// shared and the exclusive lock of this program are one lock that changes its kind. A side file
// that this account may only read serves the shared lock; openError tells why it could not be
// opened for writing.
struct Side {
    int fd = -1;
    bool writable = false;
    int openError = 0;
    bool shared = false;
    int exclusive = 0;
};

QMutex mutex;
QHash<QString, Side>& sides() {
    static QHash<QString, Side> all;
    return all;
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

// Sets the lock of the open file to a kind (F_RDLCK, F_WRLCK, F_UNLCK) without waiting.
bool setLock(int fd, short type) {
    struct flock fl {};
    fl.l_type = type;
    fl.l_whence = SEEK_SET;
    return ::fcntl(fd, F_OFD_SETLK, &fl) == 0;
}

// The lock that the holders of a side file need now; the descriptor goes when none is left.
void settle(const QString& key) {
    Side& s = sides()[key];
    if (s.exclusive > 0) return;
    if (s.shared) {
        setLock(s.fd, F_RDLCK);
        return;
    }
    if (s.fd >= 0) ::close(s.fd);
    sides().remove(key);
}

// Takes the lock of a kind on the side file of database; key names the side file, error
// receives the system's error number where it is unavailable.
Hold take(const QString& database, short type, QString& key, int& error) {
    key = lockFile(database);
    QMutexLocker lock(&mutex);
    Side& s = sides()[key];
    if (s.fd < 0) openSide(key, database, s);
    if (s.fd < 0 || (type == F_WRLCK && !s.writable)) {
        error = s.openError;
        settle(key);
        return Hold::Unavailable;
    }
    // While this program has the file to itself, its lock already serves every holder.
    if (s.exclusive == 0 && !setLock(s.fd, type)) {
        const int err = errno;
        settle(key);
        if (err == EAGAIN || err == EACCES) return Hold::InUse;
        error = err;
        return Hold::Unavailable;
    }
    if (type == F_RDLCK) s.shared = true;
    else ++s.exclusive;
    return Hold::Held;
}

}  // namespace

QString lockFile(const QString& database) {
    const QFileInfo file(database);
    const QString real = file.canonicalFilePath();
    return (real.isEmpty() ? file.absoluteFilePath() : real) + ".lock";
}

Hold holdWhileRunning(const QString& database, int* error) {
    QString key;
    int err = 0;
    const Hold hold = take(database, F_RDLCK, key, err);
    if (error) *error = err;
    return hold;
}

Exclusive::Exclusive(const QString& database) : state_(take(database, F_WRLCK, key_, error_)) {}

Exclusive::~Exclusive() {
    if (state_ != Hold::Held) return;
    QMutexLocker lock(&mutex);
    --sides()[key_].exclusive;
    settle(key_);
}

}  // namespace fileusers
