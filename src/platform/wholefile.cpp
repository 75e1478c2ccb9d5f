#include "platform/wholefile.h"

#include "platform/ownfiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace wholefile {

namespace {

// Written in pieces of this size.
constexpr qsizetype kBuffer = 1 << 16;

std::function<int(Step)>& fault() {
    static std::function<int(Step)> f;
    return f;
}

// The error number that a test makes the step fail with, else 0.
int injected(Step step) { return fault() ? fault()(step) : 0; }

QString 說明(const QString& path, int error) {
    const QString 檔名 = QDir::toNativeSeparators(path);
    QString 句;
    switch (error) {
    case ENOSPC:
    case EDQUOT: 句 = QString("磁碟空間已滿，無法寫入檔案 %1。").arg(檔名); break;
    case EACCES:
    case EPERM: 句 = QString("沒有寫入檔案 %1 的權限。").arg(檔名); break;
    case EROFS: 句 = QString("檔案 %1 位於唯讀的磁碟，無法寫入。").arg(檔名); break;
    case EISDIR: 句 = QString("%1 是資料夾，無法寫成檔案，請另選檔名。").arg(檔名); break;
    case ENOENT: 句 = QString("找不到檔案 %1 所在的資料夾，無法寫入。").arg(檔名); break;
    case ENAMETOOLONG: 句 = QString("檔案 %1 的檔名太長，無法寫入，請改用較短的檔名。").arg(檔名); break;
    default: 句 = QString("無法寫入檔案 %1。").arg(檔名); break;
    }
    return 句 + "\n(" + QString::fromLocal8Bit(std::strerror(error)) + ")";
}

// The file that path names: a symbolic link's file is written, beside it, and the link stays.
QString linkedFile(const QString& path) {
    const QFileInfo info(path);
    return info.isSymLink() && info.exists() ? info.canonicalFilePath() : path;
}

// Makes a new, empty scratch file beside path under a name of its own, which no file there had:
// nothing of that name (nor a journal of it) is ever replaced or removed. Returns its open
// descriptor and its identity; throws Failure, before anything is made where path's name is
// longer than a folder takes.
int makeScratch(const QString& path, QString& scratch, ownfiles::Identity& made) {
    if (QFile::encodeName(QFileInfo(path).fileName()).size() > NAME_MAX) throw Failure(path, ENAMETOOLONG);
    for (;;) {
        if (const int err = injected(Step::Create)) throw Failure(path, err);
        scratch = ownfiles::writerScratch(path, QString::number(QRandomGenerator::global()->generate64(), 36));
        const QByteArray name = QFile::encodeName(scratch);
        const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno == EEXIST) continue;
        if (fd < 0) throw Failure(path, errno);
        struct stat st, journal;
        if (::fstat(fd, &st) == 0 && ::lstat(QFile::encodeName(ownfiles::journal(scratch)).constData(), &journal) != 0) {
            made = {st.st_dev, st.st_ino};
            return fd;
        }
        ::close(fd);
        ::unlink(name.constData());
    }
}

}  // namespace

Failure::Failure(const QString& path, int error) : std::runtime_error(說明(path, error).toStdString()), error_(error) {}

Writer::Writer(const QString& path, const QString& like) : path_(linkedFile(path)) {
    // A folder in the file's place is told as a folder, not as the scratch file's failure.
    if (QFileInfo(path).isDir()) throw Failure(path, EISDIR);
    fd_ = makeScratch(path_, scratch_, made_);
    struct stat st;
    if (!like.isEmpty()) {
        if (::stat(QFile::encodeName(like).constData(), &st) != 0) throw Failure(like, errno);
        // The group where this account may give it; the mode in any case.
        if (::fchown(fd_, uid_t(-1), st.st_gid) != 0 && errno != EPERM) throw Failure(path_, errno);
        if (::fchmod(fd_, st.st_mode & 07777) != 0) throw Failure(path_, errno);
    } else if (::stat(QFile::encodeName(path_).constData(), &st) == 0 && S_ISREG(st.st_mode)) {
        // A file that is replaced keeps its permissions.
        ::fchmod(fd_, st.st_mode & 07777);
    }
    buffer_.reserve(kBuffer);
}

Writer::~Writer() {
    if (fd_ >= 0) ::close(fd_);
    if (!committed_ && !scratch_.isEmpty()) ownfiles::removeOwn(scratch_, made_);
}

void Writer::write(const QByteArray& bytes) {
    buffer_ += bytes;
    if (buffer_.size() >= kBuffer) flush(Step::Write);
}

void Writer::flush(Step step) {
    if (const int err = injected(step)) throw Failure(path_, err);
    for (qsizetype done = 0; done < buffer_.size();) {
        const ssize_t n = ::write(fd_, buffer_.constData() + done, size_t(buffer_.size() - done));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) throw Failure(path_, errno);
        done += n;
    }
    buffer_.clear();
}

void Writer::commit(const std::function<void()>& synced) {
    flush(Step::Flush);
    int err = injected(Step::Sync);
    if (!err && ::fsync(fd_) != 0) err = errno;
    // A network file system may tell a failed write only when the file is closed.
    if (::close(std::exchange(fd_, -1)) != 0 && !err) err = errno;
    if (err) throw Failure(path_, err);
    if (synced) synced();
    putInPlace(scratch_, path_);
    committed_ = true;
}

Scratch newScratch(const QString& path) {
    if (QFileInfo(path).isDir()) throw Failure(path, EISDIR);
    Scratch scratch;
    ::close(makeScratch(path, scratch.path, scratch.made));
    return scratch;
}

void putInPlace(const QString& scratch, const QString& path) {
    int err = injected(Step::Rename);
    if (!err && std::rename(QFile::encodeName(scratch).constData(), QFile::encodeName(path).constData()) != 0) err = errno;
    if (!err) err = syncFolder(path);
    if (err) throw Failure(path, err);
}

int syncFolder(const QString& path) {
    const int fd = ::open(QFile::encodeName(QFileInfo(path).absolutePath()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return errno;
    const int err = ::fsync(fd) == 0 || errno == EINVAL || errno == EROFS ? 0 : errno;
    ::close(fd);
    return err;
}

void setFault(std::function<int(Step)> f) { fault() = std::move(f); }

}  // namespace wholefile
