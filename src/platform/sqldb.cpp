#include "platform/sqldb.h"

#include <QDateTime>
#include <QFile>
#include <QtEndian>
#include <QCryptographicHash>
#include <QRegularExpression>
#include <QSaveFile>
#include <QHash>
#include <QMutex>
#include <algorithm>
#include <limits>
#include <openssl/evp.h>
#include <optional>
#include <vector>
#include <sqlcipher/sqlite3.h>

namespace sqldb {

Error::Error(const QString& text, int code, int extendedCode)
    : std::runtime_error(text.toStdString()), text_(text), code_(code), extended_(extendedCode) {}

Error Error::openFailure(const QString& text) { return Error(text, SQLITE_CANTOPEN, SQLITE_CANTOPEN); }

Error Error::inUse(const QString& text) { return Error(text, SQLITE_BUSY, SQLITE_BUSY); }

Error Error::notADatabase(const QString& text) { return Error(text, SQLITE_NOTADB, SQLITE_NOTADB); }

Error Error::ioFailure(const QString& text) { return Error(text, SQLITE_IOERR, SQLITE_IOERR); }

bool Error::cannotOpen() const {
    return code_ == SQLITE_CANTOPEN || code_ == SQLITE_NOTADB || code_ == SQLITE_CORRUPT;
}

bool Error::duplicateKey() const {
    return extended_ == SQLITE_CONSTRAINT_PRIMARYKEY || extended_ == SQLITE_CONSTRAINT_UNIQUE;
}

bool Error::busy() const { return code_ == SQLITE_BUSY || code_ == SQLITE_LOCKED; }

Error::Kind Error::kind() const {
    switch (code_) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED: return Kind::Busy;
    case SQLITE_CANTOPEN: return Kind::CannotOpen;
    case SQLITE_NOTADB: return Kind::NotADatabase;
    case SQLITE_CORRUPT: return Kind::Damaged;
    case SQLITE_FULL: return Kind::DiskFull;
    case SQLITE_READONLY:
    case SQLITE_PERM: return Kind::ReadOnly;
    case SQLITE_IOERR: return Kind::InputOutput;
    default: return Kind::Other;
    }
}

QString Error::summary() const { return QString::fromUtf8(sqlite3_errstr(extended_)); }

QVariant Rows::value(int r, const QString& column) const {
    const int c = int(columns.indexOf(column));
    if (c < 0 || r < 0 || r >= rows.size()) return {};
    return rows[r].value(c);
}

namespace {

std::function<void(const QString&)>& statementObserver() {
    static std::function<void(const QString&)> observer;
    return observer;
}

// SQLCipher derives the page key from the password with PBKDF2-HMAC-SHA1 over the salt that
// opens the file (64,000 rounds in this version), slow on purpose. We derive it once per
// process and file salt and hand SQLCipher the raw key, so that every later open is cheap.
constexpr int kKdfIterations = 64000;
constexpr int kSaltBytes = 16;

QByteArray rawKeyFor(const QString& password, const QByteArray& salt) {
    static QMutex mutex;
    static QHash<QByteArray, QByteArray> cache;
    const QByteArray pass = password.toUtf8();
    const QByteArray id = QCryptographicHash::hash(pass + '\0' + salt, QCryptographicHash::Sha256);
    QMutexLocker lock(&mutex);
    auto it = cache.find(id);
    if (it != cache.end()) return *it;
    unsigned char out[32];
    PKCS5_PBKDF2_HMAC(pass.constData(), int(pass.size()),
                      reinterpret_cast<const unsigned char*>(salt.constData()), int(salt.size()),
                      kKdfIterations, EVP_sha1(), sizeof out, out);
    const QByteArray raw = "x'" + QByteArray(reinterpret_cast<char*>(out), sizeof out).toHex() + "'";
    cache.insert(id, raw);
    return raw;
}

// The salt is read through SQLite's own file layer: a descriptor opened and closed behind its
// back would drop the POSIX locks that other connections of this process hold on the file.
QByteArray fileSalt(const QString& path) {
    sqlite3_vfs* vfs = sqlite3_vfs_find(nullptr);
    if (!vfs) return {};
    std::vector<char> mem(size_t(vfs->szOsFile));
    auto* file = reinterpret_cast<sqlite3_file*>(mem.data());
    const QByteArray name = path.toUtf8();
    int outFlags = 0;
    if (vfs->xOpen(vfs, name.constData(), file, SQLITE_OPEN_MAIN_DB | SQLITE_OPEN_READONLY, &outFlags) !=
        SQLITE_OK) {
        if (file->pMethods) file->pMethods->xClose(file);
        return {};
    }
    QByteArray salt(kSaltBytes, '\0');
    const int rc = file->pMethods->xRead(file, salt.data(), kSaltBytes, 0);
    file->pMethods->xClose(file);
    return rc == SQLITE_OK ? salt : QByteArray();
}

}  // namespace

Connection::Connection(const QString& path, const QString& key, Mode mode, const QString& saltOf) : path_(path) {
    int flags = SQLITE_OPEN_READWRITE;
    if (mode == Mode::Create) flags |= SQLITE_OPEN_CREATE;
    const QByteArray file = path.toUtf8();
    int rc = sqlite3_open_v2(file.constData(), &db_, flags, nullptr);
    if (rc != SQLITE_OK) {
        const QString text = db_ ? QString::fromUtf8(sqlite3_errmsg(db_)) : QString("out of memory");
        const int ext = db_ ? sqlite3_extended_errcode(db_) : rc;
        sqlite3_close(db_);
        db_ = nullptr;
        throw Error(text, rc, ext);
    }
    sqlite3_extended_result_codes(db_, 1);
    sqlite3_busy_timeout(db_, kBusyTimeoutMs);
    try {
        if (!key.isEmpty()) {
            const bool create = mode == Mode::Create;
            const QByteArray salt = !create ? fileSalt(path) : saltOf.isEmpty() ? QByteArray() : fileSalt(saltOf);
            if (create && !saltOf.isEmpty() && salt.isEmpty())
                throw Error::openFailure(QString("unable to read the salt of %1").arg(saltOf));
            QByteArray k = salt.isEmpty() ? key.toUtf8() : rawKeyFor(key, salt);
            // A raw key followed by a salt: SQLCipher writes that salt into the new file.
            if (create && !salt.isEmpty()) k = k.chopped(1) + salt.toHex() + "'";
            rc = sqlite3_key(db_, k.constData(), int(k.size()));
            if (rc != SQLITE_OK) fail(rc);
        }
        // Reading the schema proves the key and the file; a wrong key fails here (SQLITE_NOTADB).
        scalar("SELECT count(*) FROM sqlite_master");
        script("PRAGMA foreign_keys = OFF; PRAGMA journal_mode = DELETE;");
    } catch (...) {
        sqlite3_close(db_);
        db_ = nullptr;
        throw;
    }
}

Connection::~Connection() {
    if (db_) sqlite3_close_v2(db_);
}

bool Connection::readOnly() const { return sqlite3_db_readonly(db_, "main") == 1; }

void Connection::waitWhile(std::function<bool(int waitedMs)> keepWaiting) {
    keepWaiting_ = std::move(keepWaiting);
    if (keepWaiting_) sqlite3_busy_handler(db_, &Connection::onBusy, this);
    else sqlite3_busy_timeout(db_, kBusyTimeoutMs);
}

// The busy timeout's own rhythm: short sleeps first, then a tenth of a second at a time.
int Connection::onBusy(void* self, int count) {
    auto* c = static_cast<Connection*>(self);
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    if (count == 0) c->busySince_ = now;
    const int waited = int(now - c->busySince_);
    if (waited >= kBusyTimeoutMs && !c->keepWaiting_(waited)) return 0;
    static constexpr int kDelaysMs[] = {1, 2, 5, 10, 15, 20, 25, 25, 25, 50, 50, 100};
    sqlite3_sleep(count < int(std::size(kDelaysMs)) ? kDelaysMs[count] : 100);
    return 1;
}

void Connection::fail(int rc) const {
    throw Error(QString::fromUtf8(sqlite3_errmsg(db_)), rc & 0xff, sqlite3_extended_errcode(db_));
}

QStringList statements(const QString& script) {
    QStringList out;
    QString current;
    for (const QString& line : script.split('\n')) {
        current += line + '\n';
        if (sqlite3_complete(current.toUtf8().constData())) {
            out << current.trimmed();
            current.clear();
        }
    }
    if (!current.trimmed().isEmpty()) out << current.trimmed();
    return out;
}

void Connection::script(const QString& sql) {
    char* err = nullptr;
    const int rc = sqlite3_exec(db_, sql.toUtf8().constData(), nullptr, nullptr, &err);
    if (rc != SQLITE_OK) {
        const QString text = err ? QString::fromUtf8(err) : QString::fromUtf8(sqlite3_errmsg(db_));
        sqlite3_free(err);
        throw Error(text, rc & 0xff, sqlite3_extended_errcode(db_));
    }
}

int Connection::exec(const QString& sql, const QVariantList& params) {
    Statement st(*this, sql);
    st.bindAll(params);
    while (st.step()) {
    }
    return sqlite3_changes(db_);
}

Rows Connection::query(const QString& sql, const QVariantList& params) {
    Statement st(*this, sql);
    st.bindAll(params);
    Rows out;
    const int n = st.columnCount();
    for (int i = 0; i < n; ++i) out.columns << st.columnName(i);
    while (st.step()) {
        QVariantList row;
        row.reserve(n);
        for (int i = 0; i < n; ++i) row << st.column(i);
        out.rows << row;
    }
    return out;
}

QVariant Connection::scalar(const QString& sql, const QVariantList& params) {
    Statement st(*this, sql);
    st.bindAll(params);
    return st.step() ? st.column(0) : QVariant();
}

void setStatementObserver(std::function<void(const QString& sql)> observer) {
    statementObserver() = std::move(observer);
}

Statement::Statement(Connection& c, const QString& sql) : c_(&c) {
    if (statementObserver()) statementObserver()(sql);
    const QByteArray text = sql.toUtf8();
    const int rc = sqlite3_prepare_v2(c.handle(), text.constData(), int(text.size()), &st_, nullptr);
    if (rc != SQLITE_OK) c.fail(rc);
}

Statement::Statement(Statement&& o) noexcept : c_(o.c_), st_(o.st_) { o.st_ = nullptr; }

Statement::~Statement() {
    if (st_) sqlite3_finalize(st_);
}

void Statement::bind(int index, const QVariant& v) {
    int rc;
    if (!v.isValid() || v.isNull()) {
        rc = sqlite3_bind_null(st_, index);
    } else {
        switch (v.typeId()) {
        case QMetaType::Int:
        case QMetaType::LongLong:
        case QMetaType::Long:
        case QMetaType::UInt:
        case QMetaType::ULongLong:
        case QMetaType::ULong:
        case QMetaType::Short:
        case QMetaType::UShort:
        case QMetaType::Bool:
            rc = sqlite3_bind_int64(st_, index, v.toLongLong());
            break;
        case QMetaType::Double:
        case QMetaType::Float:
            rc = sqlite3_bind_double(st_, index, v.toDouble());
            break;
        case QMetaType::QByteArray: {
            const QByteArray b = v.toByteArray();
            rc = sqlite3_bind_blob(st_, index, b.constData(), int(b.size()), SQLITE_TRANSIENT);
            break;
        }
        default: {
            const QByteArray t = v.toString().toUtf8();
            rc = sqlite3_bind_text(st_, index, t.constData(), int(t.size()), SQLITE_TRANSIENT);
        }
        }
    }
    if (rc != SQLITE_OK) c_->fail(rc);
}

void Statement::bindAll(const QVariantList& values) {
    for (int i = 0; i < values.size(); ++i) bind(i + 1, values[i]);
}

bool Statement::step() {
    const int rc = sqlite3_step(st_);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    c_->fail(rc);
}

bool Statement::next(QVariantList& row) {
    if (!step()) return false;
    const int n = columnCount();
    row.resize(n);
    for (int i = 0; i < n; ++i) row[i] = column(i);
    return true;
}

void Statement::reset() {
    sqlite3_reset(st_);
    sqlite3_clear_bindings(st_);
}

int Statement::columnCount() const { return sqlite3_column_count(st_); }

QString Statement::columnName(int i) const { return QString::fromUtf8(sqlite3_column_name(st_, i)); }

QVariant Statement::column(int i) const {
    switch (sqlite3_column_type(st_, i)) {
    case SQLITE_NULL:
        return {};
    case SQLITE_INTEGER:
        return QVariant(qlonglong(sqlite3_column_int64(st_, i)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_column_double(st_, i));
    case SQLITE_BLOB:
        return QVariant(QByteArray(static_cast<const char*>(sqlite3_column_blob(st_, i)),
                                   sqlite3_column_bytes(st_, i)));
    default:
        return QVariant(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st_, i)),
                                          sqlite3_column_bytes(st_, i)));
    }
}

Transaction::Transaction(Connection& c) : c_(c) { c_.script("BEGIN IMMEDIATE"); }

Transaction::~Transaction() {
    if (!done_) sqlite3_exec(c_.handle(), "ROLLBACK", nullptr, nullptr, nullptr);
}

void Transaction::commit() {
    c_.script("COMMIT");
    done_ = true;
}

void exportCopy(Connection& source, const QString& targetPath, const QString& key) {
    if (QFile::exists(targetPath))
        throw Error(QString("file already exists: %1").arg(targetPath), SQLITE_CANTOPEN, SQLITE_CANTOPEN);
    // The connection may not create files: an empty file is an empty database to attach.
    {
        QFile empty(targetPath);
        if (!empty.open(QIODevice::WriteOnly))
            throw Error(QString("unable to open database: %1").arg(targetPath), SQLITE_CANTOPEN,
                        SQLITE_CANTOPEN);
    }
    // ATTACH takes the path and the key as bound values; nothing typed becomes SQL.
    try {
        source.exec("ATTACH DATABASE ?1 AS bk KEY ?2", {targetPath, key});
    } catch (...) {
        QFile::remove(targetPath);
        throw;
    }
    try {
        source.scalar("SELECT sqlcipher_export('bk')");
        const QVariant version = source.scalar("PRAGMA main.user_version");
        source.script(QString("PRAGMA bk.user_version = %1").arg(version.toLongLong()));
        source.script("DETACH DATABASE bk");
    } catch (...) {
        sqlite3_exec(source.handle(), "DETACH DATABASE bk", nullptr, nullptr, nullptr);
        QFile::remove(targetPath);
        throw;
    }
}

void copyPages(Connection& source, Connection& target) {
    sqlite3_backup* b = sqlite3_backup_init(target.handle(), "main", source.handle(), "main");
    if (!b) target.fail(sqlite3_errcode(target.handle()));
    const int step = sqlite3_backup_step(b, -1);
    const int rc = sqlite3_backup_finish(b);
    if (step == SQLITE_DONE && rc == SQLITE_OK) return;
    // A lock that the source could not get is told by the step, not by the target's handle.
    const int code = step == SQLITE_DONE ? rc : step;
    const QString text = sqlite3_errcode(target.handle()) == SQLITE_OK ? QString::fromUtf8(sqlite3_errstr(code))
                                                                       : QString::fromUtf8(sqlite3_errmsg(target.handle()));
    throw Error(text, code & 0xff, code);
}

namespace {

QString quoted(const QString& name) { return '"' + QString(name).replace('"', "\"\"") + '"'; }

bool isBusy(int rc) { return (rc & 0xff) == SQLITE_BUSY || (rc & 0xff) == SQLITE_LOCKED; }

// A statement of the salvage, which moves values between two connections as SQLite holds them.
struct RawStatement {
    RawStatement(Connection& c, const QString& sql) : c(c) {
        const QByteArray text = sql.toUtf8();
        const int rc = sqlite3_prepare_v2(c.handle(), text.constData(), int(text.size()), &st, nullptr);
        if (rc != SQLITE_OK) c.fail(rc);
    }
    ~RawStatement() { sqlite3_finalize(st); }
    RawStatement(const RawStatement&) = delete;
    RawStatement& operator=(const RawStatement&) = delete;
    Connection& c;
    sqlite3_stmt* st = nullptr;
};

enum class Seek { Found, End, Unreadable };

// Where a seek for the first rowid from `from` on ends: at a row (its rowid in found), at the
// end of the table, or on a page that cannot be read.
Seek seekFrom(RawStatement& probe, qint64 from, qint64& found) {
    sqlite3_reset(probe.st);
    sqlite3_bind_int64(probe.st, 1, from);
    const int rc = sqlite3_step(probe.st);
    if (rc == SQLITE_ROW) {
        found = sqlite3_column_int64(probe.st, 0);
        return Seek::Found;
    }
    if (rc == SQLITE_DONE) return Seek::End;
    if (isBusy(rc)) probe.c.fail(rc);
    sqlite3_reset(probe.st);
    return Seek::Unreadable;
}

// The first readable rowid after a read that failed at `from`: seeks ever further on until one
// lands on a readable page, then back to the nearest start that still does; the rows between lay
// on the unreadable pages. None when nothing readable follows.
std::optional<qint64> resumeAfter(RawStatement& probe, qint64 from) {
    qint64 bad = from, good = 0, found = 0;
    for (quint64 gap = 1;; gap *= 2) {
        if (__builtin_add_overflow(from, qint64(gap), &good)) return std::nullopt;
        if (seekFrom(probe, good, found) != Seek::Unreadable) break;
        bad = good;
        if (gap > quint64(std::numeric_limits<qint64>::max()) / 2) return std::nullopt;
    }
    while (quint64(good) - quint64(bad) > 1) {
        const qint64 mid = qint64(quint64(bad) + (quint64(good) - quint64(bad)) / 2);
        (seekFrom(probe, mid, found) == Seek::Unreadable ? bad : good) = mid;
    }
    if (seekFrom(probe, good, found) != Seek::Found) return std::nullopt;
    return found;
}

// How many rows the table holds as its indexes count them, where one can still be read in
// full (the largest count); -1 when none can.
qint64 countThroughIndexes(Connection& source, const QString& table) {
    qint64 most = -1;
    const Rows indexes = source.query(
        "SELECT name FROM main.sqlite_master WHERE type = 'index' AND tbl_name = ?1 "
        "AND (sql IS NULL OR sql NOT LIKE '% WHERE %')",
        {table});
    for (const auto& index : indexes.rows) {
        RawStatement count(source, QString("SELECT count(*) FROM main.%1 INDEXED BY %2 WHERE rowid + 0 IS NOT NULL")
                                       .arg(quoted(table), quoted(index[0].toString())));
        const int rc = sqlite3_step(count.st);
        if (rc == SQLITE_ROW) most = std::max<qint64>(most, sqlite3_column_int64(count.st, 0));
        else if (isBusy(rc)) source.fail(rc);
    }
    return most;
}

SalvagedTable copyRows(Connection& source, Connection& target, const QString& table, bool withRowid) {
    SalvagedTable out{table};
    const QString from = "main." + quoted(table);
    // Without a rowid there is no key to step over a damaged page with: the rows are read up to
    // the first that cannot be.
    RawStatement read(source, withRowid ? "SELECT rowid, * FROM " + from + " WHERE rowid >= ?1 ORDER BY rowid"
                                        : "SELECT NULL, * FROM " + from);
    const int n = sqlite3_column_count(read.st);
    const int first = withRowid ? 0 : 1;
    QStringList columns, values;
    for (int i = first; i < n; ++i) {
        columns << (i == 0 ? QString("rowid") : quoted(QString::fromUtf8(sqlite3_column_name(read.st, i))));
        values << QString("?%1").arg(i - first + 1);
    }
    RawStatement write(target, QString("INSERT INTO main.%1 (%2) VALUES (%3)")
                                   .arg(quoted(table), columns.join(", "), values.join(", ")));
    std::optional<RawStatement> probe;
    if (withRowid) probe.emplace(source, "SELECT rowid FROM " + from + " WHERE rowid >= ?1 ORDER BY rowid LIMIT 1");

    // The rows are read from the rowid `next` on; a read that fails goes on from the first
    // readable rowid after the unreadable pages.
    qint64 next = std::numeric_limits<qint64>::min(), refused = 0;
    bool damaged = false, more = true;
    while (more) {
        sqlite3_reset(read.st);
        if (withRowid) sqlite3_bind_int64(read.st, 1, next);
        for (;;) {
            const int rc = sqlite3_step(read.st);
            if (rc == SQLITE_DONE) {
                more = false;
                break;
            }
            if (rc != SQLITE_ROW) {
                if (isBusy(rc)) source.fail(rc);
                damaged = true;
                sqlite3_reset(read.st);
                const std::optional<qint64> resume = withRowid ? resumeAfter(*probe, next) : std::nullopt;
                more = resume.has_value();
                if (resume) next = *resume;  // always beyond: the resumption starts past `next`
                break;
            }
            if (withRowid) {
                const qint64 rowid = sqlite3_column_int64(read.st, 0);
                // Out of order: made of a damaged page's bytes.
                if (rowid < next) {
                    ++refused;
                    continue;
                }
                if (__builtin_add_overflow(rowid, 1, &next)) more = false;
            }
            for (int i = first; i < n; ++i) sqlite3_bind_value(write.st, i - first + 1, sqlite3_column_value(read.st, i));
            const int wrc = sqlite3_step(write.st);
            if (wrc == SQLITE_DONE) ++out.copied;
            else if ((wrc & 0xff) == SQLITE_CONSTRAINT) ++refused;  // damaged bytes that the schema refuses
            else target.fail(wrc);
            sqlite3_reset(write.st);
            if (!more) break;
        }
    }
    if (!damaged) {
        out.unreadable = refused;
    } else {
        const qint64 counted = withRowid ? countThroughIndexes(source, table) : -1;
        out.unreadable = counted < 0 ? -1 : std::max<qint64>(counted - out.copied, refused);
    }
    return out;
}

sqlite3_file* mainFile(Connection& c) {
    sqlite3_file* f = nullptr;
    if (sqlite3_file_control(c.handle(), "main", SQLITE_FCNTL_FILE_POINTER, &f) != SQLITE_OK || !f || !f->pMethods)
        throw Error::ioFailure(QString("unable to reach the file of %1").arg(c.path()));
    return f;
}

void checkFile(int rc, const QString& what) {
    if (rc != SQLITE_OK) throw Error(what + ": " + QString::fromUtf8(sqlite3_errstr(rc)), rc & 0xff, rc);
}

constexpr qint64 kChunk = 1 << 20;
// SQLite's file layer writes less than 128 KB a call: more comes back as a short write.
constexpr qint64 kWriteChunk = 64 << 10;

}  // namespace

QVector<SalvagedTable> salvageCopy(Connection& source, const QString& targetPath, const QString& key,
                                   const std::function<bool(const QString& table)>& leaveEmpty) {
    if (QFile::exists(targetPath))
        throw Error(QString("file already exists: %1").arg(targetPath), SQLITE_CANTOPEN, SQLITE_CANTOPEN);
    // Without the schema no row can be found: that failure ends the salvage.
    const Rows schema = source.query(
        "SELECT type, name, sql FROM main.sqlite_master WHERE sql IS NOT NULL AND substr(name, 1, 7) <> 'sqlite_' "
        "ORDER BY rowid");
    const qlonglong version = source.scalar("PRAGMA main.user_version").toLongLong();
    const qlonglong schemaVersion = source.scalar("PRAGMA main.schema_version").toLongLong();
    static const QRegularExpression withoutRowid(R"(\)\s*WITHOUT\s+ROWID\s*;?\s*$)",
                                                 QRegularExpression::CaseInsensitiveOption);
    QVector<SalvagedTable> out;
    try {
        Connection target(targetPath, key, Connection::Mode::Create, key.isEmpty() ? QString() : source.path());
        Transaction t(target);
        const auto build = [&](const QString& type) {
            for (const auto& r : schema.rows)
                if (r[0].toString() == type) target.script(r[2].toString());
        };
        build("table");
        for (const auto& r : schema.rows) {
            const QString name = r[1].toString();
            if (r[0].toString() != "table" || (leaveEmpty && leaveEmpty(name))) continue;
            out << copyRows(source, target, name, !withoutRowid.match(r[2].toString()).hasMatch());
        }
        for (const char* type : {"index", "view", "trigger"}) build(type);
        target.script(QString("PRAGMA user_version = %1").arg(version));
        const qlonglong cookie = std::max(schemaVersion, target.scalar("PRAGMA main.schema_version").toLongLong());
        target.script(QString("PRAGMA schema_version = %1").arg(cookie + 1));
        t.commit();
    } catch (...) {
        QFile::remove(targetPath);
        QFile::remove(targetPath + "-journal");
        throw;
    }
    return out;
}

void saveFileCopy(Connection& c, const QString& copyPath) {
    sqlite3_file* f = mainFile(c);
    sqlite3_int64 size = 0;
    checkFile(f->pMethods->xFileSize(f, &size), "unable to read " + c.path());
    QSaveFile out(copyPath);
    if (!out.open(QIODevice::WriteOnly)) throw Error::openFailure(QString("unable to write %1").arg(copyPath));
    QByteArray chunk;
    for (sqlite3_int64 at = 0; at < size; at += chunk.size()) {
        chunk.resize(qsizetype(std::min<sqlite3_int64>(kChunk, size - at)));
        checkFile(f->pMethods->xRead(f, chunk.data(), int(chunk.size()), at), "unable to read " + c.path());
        if (out.write(chunk) != chunk.size()) throw Error::ioFailure(QString("unable to write %1").arg(copyPath));
    }
    if (!out.commit()) throw Error::ioFailure(QString("unable to write %1").arg(copyPath));
}

void overwriteFile(Connection& target, const QString& sourcePath) {
    sqlite3_file* f = mainFile(target);
    QFile in(sourcePath);
    if (!in.open(QIODevice::ReadOnly)) throw Error::openFailure(QString("unable to open %1").arg(sourcePath));
    const qint64 size = in.size();
    const QString writeFailed = "unable to write " + target.path();
    sqlite3_int64 oldSize = 0;
    checkFile(f->pMethods->xFileSize(f, &oldSize), "unable to read " + target.path());
    static const QByteArray plain("SQLite format 3\0", 16);
    QByteArray old(100, '\0');
    checkFile(f->pMethods->xRead(f, old.data(), int(old.size()), 0), "unable to read " + target.path());
    // A longer content gets its room behind the old one first: a full disk then fails with every
    // old byte in place.
    QByteArray chunk;
    for (qint64 at = oldSize; at < size; at += chunk.size()) {
        chunk.fill('\0', qsizetype(std::min(kWriteChunk, size - at)));
        const int rc = f->pMethods->xWrite(f, chunk.constData(), int(chunk.size()), at);
        if (rc != SQLITE_OK) {
            f->pMethods->xTruncate(f, oldSize);
            checkFile(rc, writeFailed);
        }
    }
    for (qint64 at = 0; at < size; at += chunk.size()) {
        chunk = in.read(std::min(kWriteChunk, size - at));
        if (chunk.size() != std::min(kWriteChunk, size - at)) throw Error::ioFailure("unable to read " + sourcePath);
        if (at == 0 && old.startsWith(plain) && chunk.size() >= 100 && chunk.startsWith(plain)) {
            const quint32 counter = std::max(qFromBigEndian<quint32>(old.constData() + 24),
                                             qFromBigEndian<quint32>(chunk.constData() + 24)) + 1;
            qToBigEndian(counter, chunk.data() + 24);
            qToBigEndian(counter, chunk.data() + 92);  // the counter the header's page count is valid for
        }
        // SQLite's file layer writes on after a partial write and fails when the disk takes no more.
        checkFile(f->pMethods->xWrite(f, chunk.constData(), int(chunk.size()), at), writeFailed);
    }
    checkFile(f->pMethods->xTruncate(f, size), writeFailed);
    checkFile(f->pMethods->xSync(f, SQLITE_SYNC_FULL), writeFailed);
    sqlite3_int64 written = 0;
    checkFile(f->pMethods->xFileSize(f, &written), writeFailed);
    if (written != size)
        throw Error::ioFailure(QString("%1: %2 of %3 bytes written").arg(writeFailed).arg(written).arg(size));
}

}  // namespace sqldb
