/*
 * Gives older Access and dBase files one common shape, a RowSource that lists tables and returns
 * their rows as text. An Access file is read by a helper program, whose output stream is decoded
 * here; a dBase file is read in this process through shapelib and converted from Big5. Both paths
 * first go through openSourceFile, which turns away whatever is not a regular file within the size
 * limit. Failures found here are thrown as SourceError, whose Kind tells a missing table from a
 * source that cannot be opened, cannot be read or is damaged.
 */
#include "conversion/rowsource.h"

#include "conversion/accessreader.h"
#include "platform/helperprogram.h"

#include <QDir>
#include <QFileInfo>
#include <QStringDecoder>
#include <cerrno>
#include <optional>
#include <cstring>
#include <fcntl.h>
#include <shapefil.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// What a reading may hand over at most; a damaged file may claim anything.
constexpr qint64 kMaxOutput = qint64(1) << 30;
// The largest files read: Jet's own limit, and more than any dBase customer file holds.
constexpr qint64 kMaxAccessFile = qint64(2) << 30, kMaxDbaseFile = qint64(1) << 30;

// The error number is a parameter because errno may be overwritten by other calls before the
// message is built.
[[noreturn]] void unreadable(const QString& path, int err) {
    throw SourceError(SourceError::Kind::Unreadable,
                      err == EACCES || err == EPERM
                          ? "沒有讀取來源檔 " + QDir::toNativeSeparators(path) + " 的權限。"
                          : "無法讀取來源檔 " + QDir::toNativeSeparators(path) + "：" +
                                QString::fromLocal8Bit(std::strerror(err)));
}

// The source file opened for reading, refused unless it is a regular file of at most maxBytes.
// Opened without waiting, so that a pipe cannot hold the reading up.
int openSourceFile(const QString& path, qint64 maxBytes) {
    // O_CLOEXEC keeps the descriptor from being inherited by helper programs started meanwhile.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) unreadable(path, errno);
    struct stat st;
    // fstat asks the open descriptor, not the path, so type and size belong to the file that was
    // really opened. The descriptor has no owner object and must be closed by hand before each
    // throw.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        throw SourceError(SourceError::Kind::Unreadable,
                          "來源檔 " + QDir::toNativeSeparators(path) + " 不是一般的檔案，無法讀取。");
    }
    if (st.st_size > maxBytes) {
        ::close(fd);
        // Shifting by 20 turns bytes into megabytes: the Access limit of 2 << 30 bytes is shown as
        // 2048. A file of exactly the limit is still accepted.
        throw SourceError(SourceError::Kind::Damaged, QString("來源檔 %1 太大 (超過 %2 MB)，不是可匯入的檔案。")
                                                          .arg(QDir::toNativeSeparators(path))
                                                          .arg(maxBytes >> 20));
    }
    return fd;
}

QString 檔名(const QString& path) { return QDir::toNativeSeparators(path); }

class AccessFile : public RowSource {
public:
    AccessFile(const QString& path, const Waiting& waiting, int timeoutMs)
        : path_(path), waiting_(waiting), timeoutMs_(timeoutMs) {
        // A missing file is CannotOpen here but NoTable in checkFilePath, because a dBase or text
        // file is itself the table, while an Access file contains them.
        if (!QFileInfo::exists(path) || QFileInfo(path).isDir())
            throw SourceError(SourceError::Kind::CannotOpen, "找不到資料庫檔案 " + 檔名(path));
        checkSourceFile(path, kMaxAccessFile);
    }
    // Read once: the conversion asks for the list before it converts.
    QStringList tables() override {
        // Filled only after a complete reading, so a failed attempt is not remembered and the next
        // call tries again.
        if (tables_) return *tables_;
        QByteArray out = run({"tables", path_});
        QDataStream in(&out, QIODevice::ReadOnly);
        in.setVersion(accessreader::kVersion);
        QStringList names;
        in >> names;
        // QDataStream does not throw on truncated data but sets its status, which therefore has to
        // be tested before the list is kept.
        if (in.status() != QDataStream::Ok) damaged();
        tables_ = names;
        return names;
    }
    sqldb::Rows read(const QString& table) override {
        QByteArray out = run({"read", path_, table});
        QDataStream in(&out, QIODevice::ReadOnly);
        in.setVersion(accessreader::kVersion);
        sqldb::Rows rows;
        in >> rows.columns;
        bool more = false;
        // A bool precedes each row: true when a row follows, false at the end. The comma reads it
        // and then tests it. Output cut short also ends the loop, and the status check after it
        // tells that from a regular end.
        while (in.status() == QDataStream::Ok && (in >> more, more)) {
            QStringList values;
            in >> values;
            // Values are matched to columns by position, so a row of another length cannot be
            // assigned and the file counts as damaged.
            if (values.size() != rows.columns.size()) damaged();
            QVariantList row;
            for (const QString& v : values) row << v;
            rows.rows << row;
        }
        if (in.status() != QDataStream::Ok) damaged();
        return rows;
    }

private:
    [[noreturn]] void damaged() const {
        throw SourceError(SourceError::Kind::Damaged, "資料庫檔案 " + 檔名(path_) + " 已損毀，無法讀取。");
    }
    // Turns the way the reader ended into its output or an exception. The exit code is looked at
    // last, since it means something only after a normal exit; a timeout gets its own message, and
    // other abnormal ends count as damage.
    QByteArray run(const QStringList& arguments) {
        const HelperRun reader = runHelper(accessreader::kProgram, arguments, {}, timeoutMs_, kMaxOutput, waiting_);
        if (reader.end == HelperRun::End::TimedOut)
            throw SourceError(SourceError::Kind::Unreadable,
                              "資料庫檔案 " + 檔名(path_) + " 讀取逾時，無法讀取，檔案可能已損毀。");
        if (reader.end != HelperRun::End::Exited) damaged();
        switch (reader.exitCode) {
        case accessreader::Done: return reader.output;
        case accessreader::CannotOpen:
            throw SourceError(SourceError::Kind::CannotOpen, "無法開啟資料庫檔案 " + 檔名(path_));
        // The table name is the third argument of a "read" call. value(2) gives an empty text
        // instead of running out of range for "tables", which has two arguments.
        case accessreader::NoTable:
            throw SourceError(SourceError::Kind::NoTable, "資料庫中沒有資料表 " + arguments.value(2));
        case accessreader::OutOfMemory:
            throw SourceError(SourceError::Kind::Unreadable,
                              "資料庫檔案 " + 檔名(path_) + " 讀取時用盡了讀取程式可用的記憶體，無法讀取，檔案可能已損毀。");
        default: damaged();
        }
    }

    QString path_;
    Waiting waiting_;
    int timeoutMs_;
    std::optional<QStringList> tables_;
};

// shapelib's handle, closed on every way out.
struct DbfHandle {
    // DBFOpen returns null on failure and nothing is thrown here, so whoever builds the handle has
    // to test h.
    explicit DbfHandle(const QString& path) : h(DBFOpen(QFile::encodeName(path).constData(), "rb")) {}
    ~DbfHandle() {
        if (h) DBFClose(h);
    }
    // Two copies would close the same handle twice.
    DbfHandle(const DbfHandle&) = delete;
    DbfHandle& operator=(const DbfHandle&) = delete;
    DBFHandle h;
};

class DbaseFile : public RowSource {
public:
    // The comma expression runs both checks before the file is opened, which the constructor's
    // body would be too late for. The body then compares sizes: a header of 97 bytes and 10
    // records of 50 need 597 bytes, so a file of 500 is damaged. The product is computed in 64
    // bits so that large counts do not overflow. A throw from the body still closes the handle,
    // since dbf_ is already built.
    explicit DbaseFile(const QString& path)
        : path_(path), dbf_((checkFilePath(path), checkSourceFile(path, kMaxDbaseFile), path)) {
        // A file whose records do not all lie inside it is truncated or no dBase file at all.
        if (!dbf_.h || dbf_.h->nRecordLength <= 0 ||
            dbf_.h->nHeaderLength + qint64(dbf_.h->nRecords) * dbf_.h->nRecordLength > QFileInfo(path).size() ||
            dbf_.h->nRecords < 0)
            damaged();
    }
    QStringList tables() override { return {QFileInfo(path_).fileName()}; }
    sqldb::Rows read(const QString& table) override {
        if (table.compare(QFileInfo(path_).fileName(), Qt::CaseInsensitive) != 0)
            throw SourceError(SourceError::Kind::NoTable, "找不到資料表 " + table);
        DBFHandle h = dbf_.h;
        sqldb::Rows rows;
        const int fields = DBFGetFieldCount(h);
        for (int f = 0; f < fields; ++f) {
            // One byte more than the longest name, for the terminating zero.
            char name[XBASE_FLDNAME_LEN_READ + 1] = {};
            DBFGetFieldInfo(h, f, name, nullptr, nullptr);
            rows.columns << QString::fromLatin1(name);
        }
        QStringDecoder big5("Big5");
        for (int r = 0; r < DBFGetRecordCount(h); ++r) {
            // Skipped records leave no gap, so a row's position in the result can be lower than
            // its record number.
            if (DBFIsRecordDeleted(h, r)) continue;
            QVariantList row;
            for (int f = 0; f < fields; ++f) {
                if (DBFIsAttributeNULL(h, r, f)) {
                    row << QVariant();
                    continue;
                }
                const char* raw = DBFReadStringAttribute(h, r, f);
                if (!raw) damaged();
                // A field that ends in the middle of a two-byte character would otherwise pass its
                // first byte on to the next field.
                big5.resetState();
                row << QString(big5.decode(QByteArrayView(raw)));
                // One undecodable field refuses the whole table, rather than letting replacement
                // characters into the data.
                if (big5.hasError()) throw SourceError(SourceError::Kind::Damaged,
                                                       "dBase 檔 " + 檔名(path_) + " 的文字不是 Big5 碼。");
            }
            rows.rows << row;
        }
        return rows;
    }

private:
    [[noreturn]] void damaged() const {
        throw SourceError(SourceError::Kind::Damaged, 檔名(path_) + " 不是 dBase III 檔，或已損毀。");
    }
    QString path_;
    DbfHandle dbf_;
};

}  // namespace

void checkFilePath(const QString& path) {
    const QFileInfo file(path);
    if (path.isEmpty() || path.endsWith('/') || file.isDir())
        throw SourceError(SourceError::Kind::NoTable, "來源檔路徑 " + 檔名(path) + " 沒有檔名。");
    // The folder is tested before the file, because a missing folder makes the file missing too.
    // For /data/x.dbf, no /data gives CannotOpen, while /data without x.dbf gives NoTable.
    if (!file.dir().exists()) throw SourceError(SourceError::Kind::CannotOpen, "找不到資料夾 " + 檔名(file.path()));
    if (!file.exists()) throw SourceError(SourceError::Kind::NoTable, "找不到檔案 " + 檔名(path));
}

void checkSourceFile(const QString& path, qint64 maxBytes) { ::close(openSourceFile(path, maxBytes)); }

QByteArray readSourceFile(const QString& path, qint64 maxBytes) {
    const int fd = openSourceFile(path, maxBytes);
    QByteArray bytes;
    char buffer[1 << 16];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        // A signal interrupted the read before any data came; it is simply repeated.
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            // Saved first, because close may change errno.
            const int err = errno;
            ::close(fd);
            unreadable(path, err);
        }
        if (n == 0) break;
        bytes.append(buffer, n);
        // Tested after every block, so the array exceeds the limit by at most one buffer of 64 KB
        // before the reading stops.
        if (bytes.size() > maxBytes) {  // it grows while it is read
            ::close(fd);
            throw SourceError(SourceError::Kind::Damaged,
                              "來源檔 " + QDir::toNativeSeparators(path) + " 太大，不是可匯入的檔案。");
        }
    }
    ::close(fd);
    return bytes;
}

std::unique_ptr<RowSource> openAccessFile(const QString& path, const Waiting& waiting, int timeoutMs) {
    return std::make_unique<AccessFile>(path, waiting, timeoutMs);
}

std::unique_ptr<RowSource> openDbaseFile(const QString& path) { return std::make_unique<DbaseFile>(path); }

// Case is ignored, and of two columns with the same name the first is taken.
int columnIndex(const sqldb::Rows& rows, const QString& column) {
    for (int i = 0; i < rows.columns.size(); ++i)
        if (rows.columns[i].compare(column, Qt::CaseInsensitive) == 0) return i;
    return -1;
}
