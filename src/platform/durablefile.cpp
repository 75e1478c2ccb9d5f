#include "platform/durablefile.h"

#include "platform/sqldb.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace durable {

namespace {

std::function<void(const QString&)>& observer() {
    static std::function<void(const QString&)> o;
    return o;
}

[[noreturn]] void fail(const QString& what, const QString& path, int err) {
    throw sqldb::Error::ioFailure(QString("%1 %2: %3")
                                      .arg(what, QDir::toNativeSeparators(path), QString::fromLocal8Bit(std::strerror(err))));
}

// An open descriptor that is closed however the write ends.
struct Descriptor {
    int fd = -1;
    ~Descriptor() {
        if (fd >= 0) ::close(fd);
    }
};

}  // namespace

void setStepObserver(std::function<void(const QString& step)> o) { observer() = std::move(o); }

void step(const QString& name) {
    if (observer()) observer()(name);
}

void syncFolder(const QString& path) {
    const QString folder = QFileInfo(path).absolutePath();
    Descriptor d;
    d.fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (d.fd < 0 || ::fsync(d.fd) != 0) fail("無法寫入資料夾", folder, errno);
}

void write(const QString& path, const std::function<QByteArray()>& next, const QString& like) {
    const QString part = path + ".part";
    const QByteArray name = QFile::encodeName(part);
    try {
        Descriptor d;
        ::unlink(name.constData());
        d.fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (d.fd < 0) fail("無法建立", part, errno);
        if (!like.isEmpty()) {
            struct stat st {};
            if (::stat(QFile::encodeName(like).constData(), &st) != 0) fail("無法讀取", like, errno);
            // The group where this account may give it; the mode in any case.
            if (::fchown(d.fd, uid_t(-1), st.st_gid) != 0 && errno != EPERM) fail("無法設定群組", part, errno);
            if (::fchmod(d.fd, st.st_mode & 07777) != 0) fail("無法設定權限", part, errno);
        }
        for (QByteArray chunk = next(); !chunk.isEmpty(); chunk = next()) {
            for (qsizetype at = 0; at < chunk.size();) {
                const ssize_t n = ::write(d.fd, chunk.constData() + at, size_t(chunk.size() - at));
                if (n < 0 && errno == EINTR) continue;
                if (n <= 0) fail("無法寫入", part, n < 0 ? errno : ENOSPC);
                at += n;
            }
            step("write " + QFileInfo(path).fileName());
        }
        if (::fsync(d.fd) != 0) fail("無法寫入", part, errno);
        const int fd = d.fd;
        d.fd = -1;
        if (::close(fd) != 0) fail("無法寫入", part, errno);
        step("synced " + QFileInfo(path).fileName());
        if (std::rename(name.constData(), QFile::encodeName(path).constData()) != 0) fail("無法寫入", path, errno);
        syncFolder(path);
    } catch (...) {
        ::unlink(name.constData());
        throw;
    }
    step("renamed " + QFileInfo(path).fileName());
}

void write(const QString& path, const QByteArray& bytes, const QString& like) {
    bool given = false;
    write(path, [&] { return std::exchange(given, true) ? QByteArray() : bytes; }, like);
}

void copy(const QString& source, const QString& path, const QString& like) {
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly)) fail("無法讀取", source, errno);
    write(path, [&] {
        QByteArray chunk = in.read(1 << 20);
        if (in.error() != QFileDevice::NoError) fail("無法讀取", source, errno);
        return chunk;
    }, like);
}

void remove(const QString& path) {
    if (::unlink(QFile::encodeName(path).constData()) != 0) {
        if (errno == ENOENT) return;
        fail("無法刪除", path, errno);
    }
    syncFolder(path);
    step("removed " + QFileInfo(path).fileName());
}

}  // namespace durable
