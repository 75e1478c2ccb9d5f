#include "platform/ownfiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QtEndian>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

namespace ownfiles {

namespace {

// The longest name a folder takes, in bytes.
constexpr int kNameMax = 255;
constexpr const char* kWriterScratch = ".part-";
// What a writer's scratch name adds at most: its unique part (a 64-bit number in base 36), and
// after it the longer of a journal's ending and a set-aside stamp ("-1151217-093005-99").
constexpr int kWriterScratchRoom = 6 + 13 + 18;
// The names a file is set aside under: its own with the stamp of 民國 date and time after it.
const QString kSetAsideStamp = R"(-[0-9]{6,7}-[0-9]{6}(-[0-9]+)?)";

// A name cut, between characters, to the bytes a folder takes beside the room given.
QString shortened(const QString& name, int room) {
    QString out = name;
    while (QFile::encodeName(out).size() > kNameMax - room) {
        out.chop(1);
        if (!out.isEmpty() && out.back().isHighSurrogate()) out.chop(1);
    }
    return out;
}

QString inFolderOf(const QString& path, const QString& name) { return QFileInfo(path).dir().filePath(name); }

// Opens a regular file for reading, never a link, a FIFO or a device; -1 where it is anything else.
int openRegular(const QString& path, struct stat& st) {
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
    if (fd >= 0 && ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) return fd;
    if (fd >= 0) ::close(fd);
    return -1;
}

// The first bytes of a regular file (up to n), with its size; none where it is not one.
std::optional<QByteArray> head(const QString& path, int n, qint64* size = nullptr) {
    struct stat st;
    const int fd = openRegular(path, st);
    if (fd < 0) return std::nullopt;
    QByteArray out(n, '\0');
    const ssize_t got = ::pread(fd, out.data(), size_t(n), 0);
    ::close(fd);
    if (got < 0) return std::nullopt;
    out.truncate(got);
    if (size) *size = st.st_size;
    return out;
}

const QByteArray kJournalMagic = QByteArray::fromHex("d9d505f920a163d7");
// The first bytes of every plain SQLite file.
const QByteArray kPlainHeader("SQLite format 3\0", 16);
const QByteArray kProgressTag = "Quillane salvage page\n";

}  // namespace

QString realFile(const QString& path) {
    const QFileInfo f(path);
    if (f.exists()) return f.canonicalFilePath();
    const QString folder = QFileInfo(f.absolutePath()).canonicalFilePath();
    return QDir::cleanPath((folder.isEmpty() ? f.absolutePath() : folder) + "/" + f.fileName());
}

QString journal(const QString& path) { return path + "-journal"; }
QString lockFile(const QString& database) { return realFile(database) + ".lock"; }
QString upgradeMarker(const QString& database) { return realFile(database) + "-upgrading.lock"; }
QString rebuilt(const QString& database) { return realFile(database) + "-rebuilt"; }
QString rebuildMarker(const QString& database) { return rebuilt(database) + ".marker"; }
QString setAsideMarker(const QString& database, const QString& stamp) { return setAside(rebuildMarker(database), stamp); }
QString setAside(const QString& path, const QString& stamp) { return path + "-" + stamp; }

QString keptOriginal(const QString& database, const QString& stamp) {
    const QFileInfo real(realFile(database));
    return inFolderOf(real.filePath(), real.completeBaseName() + "-損壞-" + stamp + "." + real.suffix());
}

QString lostAndFound(const QString& keptOriginal) { return keptOriginal + "-遺失資料"; }

QString scratchDatabase(const QString& dataFolder) { return QDir(dataFolder).filePath("Tmp.db"); }
QString pageScratch(const QString& scratch) { return scratch + "-頁"; }
QString pageProgress(const QString& scratch) { return pageScratch(scratch) + "-進度"; }

QString writerScratch(const QString& path, const QString& unique) {
    return inFolderOf(path, shortened(QFileInfo(path).fileName(), kWriterScratchRoom) + kWriterScratch + unique);
}

QString writerScratchPattern(const QString& path) {
    return QRegularExpression::escape(shortened(QFileInfo(path).fileName(), kWriterScratchRoom) + kWriterScratch) + "[0-9a-z]+";
}

bool Entry::matches(const QString& fileName, Qt::CaseSensitivity cs) const {
    if (!pattern) return fileName.compare(name, cs) == 0;
    return QRegularExpression(QRegularExpression::anchoredPattern(name),
                              cs == Qt::CaseSensitive ? QRegularExpression::NoPatternOption
                                                      : QRegularExpression::CaseInsensitiveOption)
        .match(fileName)
        .hasMatch();
}

QStringList Entry::present() const {
    QStringList out;
    const QDir dir(folder);
    if (!pattern) {
        struct stat st;
        if (::lstat(QFile::encodeName(dir.filePath(name)).constData(), &st) == 0) out << dir.filePath(name);
        return out;
    }
    for (const QString& n : dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot))
        if (matches(n)) out << dir.filePath(n);
    return out;
}

QVector<Entry> all(const QString& database, const QString& scratch) {
    QVector<Entry> out;
    // A stamp and a unique part, as the program makes them, for the examples.
    const QString stamp = "1151217-093005", unique = "1a2b3c";
    const auto add = [&](const QString& path, const QString& what, Content leftover = Content::None) {
        const QFileInfo f(path);
        out.push_back({f.absolutePath(), f.fileName(), false, what, leftover, f.fileName()});
    };
    // A family of names, of which example is one.
    const auto addPattern = [&](const QString& example, const QString& pattern, const QString& what,
                                Content leftover = Content::None) {
        const QFileInfo f(example);
        out.push_back({f.absolutePath(), pattern, true, what, leftover, f.fileName()});
    };
    const QString real = realFile(database);
    add(database, "資料庫檔案");
    add(journal(database), "資料庫的日誌檔");
    add(journal(real), "資料庫的日誌檔");
    add(lockFile(database), "資料庫的鎖定檔");
    add(upgradeMarker(database), "資料結構升級的標記檔");
    add(rebuilt(database), "資料重整的重建檔", Content::Database);
    addPattern(writerScratch(rebuilt(database), unique), writerScratchPattern(rebuilt(database)), "資料重整的重建檔",
               Content::Database);
    add(rebuildMarker(database), "資料重整的標記檔");
    addPattern(writerScratch(rebuildMarker(database), unique), writerScratchPattern(rebuildMarker(database)),
               "資料重整的標記檔", Content::Marker);
    const QString kept = keptOriginal(database, "*");
    const QString keptPattern = QRegularExpression::escape(QFileInfo(kept).fileName()).replace(R"(\*)", ".*");
    addPattern(keptOriginal(database, stamp), keptPattern, "資料重整保留的損壞原檔");
    addPattern(writerScratch(keptOriginal(database, stamp), unique),
               keptPattern + QRegularExpression::escape(kWriterScratch) + "[0-9a-z]+", "資料重整保留的損壞原檔",
               Content::Database);
    const QString lost = lostAndFound(keptOriginal(database, stamp));
    const QString lostPattern = keptPattern + QRegularExpression::escape(lostAndFound(""));
    addPattern(lost, lostPattern, "資料重整保留的遺失資料");
    addPattern(journal(lost), lostPattern + QRegularExpression::escape(journal("")), "資料重整保留的遺失資料的日誌檔");
    if (!scratch.isEmpty()) {
        add(scratch, "資料重整的暫存檔", Content::Database);
        add(journal(scratch), "資料重整暫存檔的日誌檔", Content::Journal);
        add(pageScratch(scratch), "資料重整的頁暫存檔", Content::Database);
        add(journal(pageScratch(scratch)), "資料重整頁暫存檔的日誌檔", Content::Journal);
        add(pageProgress(scratch), "資料重整的進度檔", Content::Progress);
    }
    // The names a file of the program's is set aside under, where it did not check out: a marker,
    // and whatever a killed run may have left.
    const QVector<Entry> own = out;
    for (const Entry& e : own)
        if (e.leftover != Content::None || e.name == QFileInfo(rebuildMarker(database)).fileName())
            out.push_back({e.folder, (e.pattern ? e.name : QRegularExpression::escape(e.name)) + kSetAsideStamp, true,
                           "擱置的" + e.what, Content::None, e.example + "-" + stamp});
    return out;
}

QByteArray progressRecord(qint64 page) {
    char bytes[8];
    qToBigEndian(page, bytes);
    return kProgressTag + QByteArray(bytes, 8);
}

qint64 progressPage(const QByteArray& record) {
    if (record.size() != kProgressTag.size() + 8 || !record.startsWith(kProgressTag)) return 0;
    return qFromBigEndian<qint64>(record.constData() + kProgressTag.size());
}

QString markStatement() { return QString("PRAGMA application_id = %1").arg(qint32(kDatabaseMark)); }

bool contentIsOwn(const QString& path, Content content, const QString& database) {
    qint64 size = 0;
    const std::optional<QByteArray> bytes = head(path, 128, &size);
    if (!bytes) return false;
    // A file that a run made and was killed before it wrote: it holds nothing to lose.
    if (size == 0) return content != Content::None;
    switch (content) {
    case Content::None: return false;
    case Content::Database: {
        // A database's header is the salt of a keyed one, shared by every file a repair makes; a
        // plain one's is that of every SQLite file, and the program's mark tells its own.
        const std::optional<QByteArray> salt = head(realFile(database), 16);
        if (!salt || salt->size() != 16 || size < 512 || !bytes->startsWith(*salt)) return false;
        return *salt != kPlainHeader || (bytes->size() >= 72 && qFromBigEndian<quint32>(bytes->constData() + 68) == kDatabaseMark);
    }
    case Content::Journal:
        return (bytes->size() >= 8 && (bytes->startsWith(kJournalMagic) || bytes->left(8) == QByteArray(8, '\0')));
    case Content::Progress: return progressPage(*bytes) > 0;
    case Content::Marker:
        return QRegularExpression("^[0-9]{1,19} [0-9a-f]{64}\n$").match(QString::fromLatin1(*bytes)).hasMatch();
    }
    return false;
}

QStringList clearLeftovers(const QVector<Entry>& entries, const QString& database, const QString& stamp) {
    QStringList setAside;
    for (const Entry& e : entries) {
        if (e.leftover == Content::None) continue;
        for (const QString& path : e.present()) {
            const QByteArray name = QFile::encodeName(path);
            if (contentIsOwn(path, e.leftover, database)) {
                if (::unlink(name.constData()) != 0 && errno != ENOENT)
                    throw std::runtime_error(QString("無法刪除 %1: %2")
                                                 .arg(QDir::toNativeSeparators(path), QString::fromLocal8Bit(std::strerror(errno)))
                                                 .toStdString());
                continue;
            }
            QString aside;
            struct stat st;
            for (int n = 1; aside.isEmpty() || ::lstat(QFile::encodeName(aside).constData(), &st) == 0; ++n)
                aside = ownfiles::setAside(path, n == 1 ? stamp : QString("%1-%2").arg(stamp).arg(n));
            if (std::rename(name.constData(), QFile::encodeName(aside).constData()) != 0) {
                if (errno == ENOENT) continue;
                throw std::runtime_error(QString("無法改名 %1: %2")
                                             .arg(QDir::toNativeSeparators(path), QString::fromLocal8Bit(std::strerror(errno)))
                                             .toStdString());
            }
            setAside << aside;
        }
    }
    return setAside;
}

Identity identityOf(const QString& path) {
    struct stat st;
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0) return {};
    return {st.st_dev, st.st_ino};
}

bool removeOwn(const QString& path, const Identity& made) {
    const Identity now = identityOf(path);
    if (now == Identity{}) return true;
    if (made == Identity{} || now != made) return false;
    return ::unlink(QFile::encodeName(path).constData()) == 0 || errno == ENOENT;
}

}  // namespace ownfiles
