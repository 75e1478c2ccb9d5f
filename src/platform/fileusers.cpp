#include "platform/fileusers.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fileusers {

namespace {

// One descriptor per side file, whatever the holders: the lock belongs to the open file, so the
// shared and the exclusive lock of this program are one lock that changes its kind.
struct Side {
    int fd = -1;
    bool shared = false;
    int exclusive = 0;
};

QMutex mutex;
QHash<QString, Side>& sides() {
    static QHash<QString, Side> all;
    return all;
}

// Opens the side file, made with the database's own permissions so that every account that
// may write the database may lock it. Read-only where this account may only read it: a shared
// lock needs no more.
int openSide(const QString& path, const QString& database, QString& error) {
    const QByteArray name = QFile::encodeName(path);
    int fd = ::open(name.constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd >= 0) {
        struct stat st;
        if (::stat(QFile::encodeName(database).constData(), &st) == 0) ::fchmod(fd, st.st_mode & 0666);
        return fd;
    }
    fd = ::open(name.constData(), O_RDWR | O_CLOEXEC);
    if (fd < 0) fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) error = QString::fromLocal8Bit(std::strerror(errno));
    return fd;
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
    ::close(s.fd);
    sides().remove(key);
}

// Takes the lock of a kind on the side file of database; key names the side file.
Hold take(const QString& database, short type, QString& key, QString& error) {
    key = lockFile(database);
    QMutexLocker lock(&mutex);
    Side& s = sides()[key];
    if (s.fd < 0) s.fd = openSide(key, database, error);
    if (s.fd < 0) {
        sides().remove(key);
        return Hold::Unavailable;
    }
    // While this program has the file to itself, its lock already serves every holder.
    if (s.exclusive == 0 && !setLock(s.fd, type)) {
        const int err = errno;
        settle(key);
        if (err == EAGAIN || err == EACCES) return Hold::InUse;
        error = QString::fromLocal8Bit(std::strerror(err));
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

Hold holdWhileRunning(const QString& database) {
    QString key, error;
    return take(database, F_RDLCK, key, error);
}

Exclusive::Exclusive(const QString& database) : state_(take(database, F_WRLCK, key_, error_)) {}

Exclusive::~Exclusive() {
    if (state_ != Hold::Held) return;
    QMutexLocker lock(&mutex);
    --sides()[key_].exclusive;
    settle(key_);
}

}  // namespace fileusers
