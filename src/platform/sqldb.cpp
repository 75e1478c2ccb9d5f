/*
 * Opens SQLCipher files, runs bound SQL on them and turns SQLite's failures into Error. A
 * Connection opens the file, keys it and proves the key by reading the schema; exec, query and
 * scalar then each build a Statement, bind, step, and leave finalizing to its destructor. A
 * password travels as bytes through a cached key derivation to the raw key that SQLCipher gets,
 * together with a salt read from the file or made here. Cached keys and the two observers belong
 * to the whole process. At the end stand transactions and two ways of copying a database, by
 * content and by page.
 */
#include "platform/sqldb.h"
#include "platform/statementsteps.h"
#include "platform/pagedquery.h"

#include <QDateTime>
#include <QFile>
#include <QCryptographicHash>
#include <QHash>
#include <QMutex>
#include <QRandomGenerator>
#include <algorithm>
#include <mutex>
#include <openssl/evp.h>
#include <vector>
#include <sqlcipher/sqlite3.h>

namespace sqldb {

Error::Error(const QString& text, int code, int extendedCode)
    : std::runtime_error(text.toStdString()), text_(text), code_(code), extended_(extendedCode) {}

Error Error::openFailure(const QString& text) { return Error(text, SQLITE_CANTOPEN, SQLITE_CANTOPEN); }

Error Error::inUse(const QString& text) { return Error(text, SQLITE_BUSY, SQLITE_BUSY); }

Error Error::notADatabase(const QString& text) { return Error(text, SQLITE_NOTADB, SQLITE_NOTADB); }

Error Error::ioFailure(const QString& text) { return Error(text, SQLITE_IOERR, SQLITE_IOERR); }

Error Error::damaged(const QString& text) { return Error(text, SQLITE_CORRUPT, SQLITE_CORRUPT); }

// Compares the primary code, so whoever builds an Error must pass code_ without the extended bits;
// fail() and script() mask them off.
bool Error::cannotOpen() const {
    return code_ == SQLITE_CANTOPEN || code_ == SQLITE_NOTADB || code_ == SQLITE_CORRUPT;
}

// Needs the extended code: the primary SQLITE_CONSTRAINT is the same for a NOT NULL or CHECK
// refusal.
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
    // An unknown column name or a row out of range gives the same invalid QVariant as a NULL, so a
    // misspelt name raises no error. The name must match in case, and of two equal names the first
    // counts.
    if (c < 0 || r < 0 || r >= rows.size()) return {};
    return rows[r].value(c);
}

namespace {

std::function<void(const QString&)>& statementObserver() {
    static std::function<void(const QString&)> observer;
    return observer;
}

std::function<void(const QString&, const QString&, int)>& stepsObserver() {
    static std::function<void(const QString&, const QString&, int)> observer;
    return observer;
}

// SQLCipher derives the page key from the password with PBKDF2-HMAC-SHA1 over the salt that
// opens the file (64,000 rounds in this version), slow on purpose. We derive it once per
// process and file salt and hand SQLCipher the raw key, so that every later open is cheap.
constexpr int kKdfIterations = 64000;
constexpr int kSaltBytes = 16;

QByteArray randomSalt() {
    QByteArray salt(kSaltBytes, '\0');
    // The generator fills whole 32-bit words, 16 / 4 = 4 of them, so the salt size must stay a
    // multiple of four.
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32*>(salt.data()), kSaltBytes / 4);
    return salt;
}

QByteArray rawKeyFor(const QString& password, const QByteArray& salt) {
    return "x'" + pageKey(password, salt).toHex() + "'";
}

// The key SQLCipher is given for a file of that salt: always derived here, from the password's
// bytes as a passphrase (SQLCipher would take a password of a raw key's shape as the key itself).
// A new file, or one without a salt yet, gets the salt with it (one of ours where it has none):
// SQLCipher writes it into the file.
QByteArray keyFor(const QString& password, QByteArray salt, bool create) {
    const bool fresh = salt.isEmpty();
    if (fresh) salt = randomSalt();
    const QByteArray k = rawKeyFor(password, salt);
    // For a new salt the closing quote is cut off and the salt's digits go in before it: x' + 64
    // key digits + 32 salt digits + '. A file that has its salt gets the 64 key digits alone, as
    // SQLCipher reads the salt from the file.
    return create || fresh ? k.chopped(1) + salt.toHex() + "'" : k;
}

// The salt is read through SQLite's own file layer: a descriptor opened and closed behind its
// back would drop the POSIX locks that other connections of this process hold on the file.
QByteArray fileSalt(const QString& path) {
    sqlite3_vfs* vfs = sqlite3_vfs_find(nullptr);
    if (!vfs) return {};
    // SQLite's file object has a size set by the file layer, and the caller provides the memory.
    // It starts zeroed, so pMethods stays null unless xOpen sets it.
    std::vector<char> mem(size_t(vfs->szOsFile));
    auto* file = reinterpret_cast<sqlite3_file*>(mem.data());
    const QByteArray name = path.toUtf8();
    int outFlags = 0;
    if (vfs->xOpen(vfs, name.constData(), file, SQLITE_OPEN_MAIN_DB | SQLITE_OPEN_READONLY, &outFlags) !=
        SQLITE_OK) {
        // An xOpen that failed may still have set pMethods, and SQLite's contract then asks for
        // xClose all the same.
        if (file->pMethods) file->pMethods->xClose(file);
        return {};
    }
    QByteArray salt(kSaltBytes, '\0');
    const int rc = file->pMethods->xRead(file, salt.data(), kSaltBytes, 0);
    file->pMethods->xClose(file);
    // A file shorter than 16 bytes, such as an empty one, ends in a short-read code and so counts
    // as having no salt; keyFor then makes one.
    return rc == SQLITE_OK ? salt : QByteArray();
}

}  // namespace

int utf8SequenceLength(const unsigned char* s, qsizetype n) {
    if (n <= 0) return 0;
    const unsigned char c = s[0];
    // Counts the continuation bytes that the lead byte announces. A stray continuation byte (80 to
    // BF), C0 and C1 (which could only begin overlong forms) and F5 upwards give -1.
    const int more = c < 0x80 ? 0 : c >= 0xc2 && c < 0xe0 ? 1 : (c & 0xf0) == 0xe0 ? 2 : c >= 0xf0 && c < 0xf5 ? 3 : -1;
    if (more < 0 || more >= n) return 0;
    // Keeps the payload bits of the lead byte, and each further byte adds six. E2 82 AC: 2, then 2
    // << 6 | 2 = 0x82, then 0x82 << 6 | 0x2C = 0x20AC, the euro sign, length 3.
    quint32 code = c & (0x7f >> more);
    for (int k = 1; k <= more; ++k) {
        if ((s[k] & 0xc0) != 0x80) return 0;
        code = code << 6 | (s[k] & 0x3f);
    }
    // Refuses what has the right shape but no valid value: E0 80 80 (overlong), ED A0 80
    // (surrogate D800), F4 90 80 80 (0x110000, past the last code point). Surrogates must fail
    // here, or passwordFromBytes could not keep their bytes apart from its own escapes.
    if ((more == 2 && (code < 0x800 || (code >= 0xd800 && code <= 0xdfff))) || (more == 3 && (code < 0x10000 || code > 0x10ffff)))
        return 0;
    return more + 1;
}

QString passwordFromBytes(const QByteArray& bytes) {
    const auto* s = reinterpret_cast<const unsigned char*>(bytes.constData());
    QString out;
    for (qsizetype i = 0; i < bytes.size();) {
        const int length = utf8SequenceLength(s + i, bytes.size() - i);
        if (length) out += QString::fromUtf8(bytes.constData() + i, length);
        else out += QChar(char16_t(0xdc00 + s[i]));
        i += length ? length : 1;
    }
    return out;
}

QByteArray passwordBytes(const QString& password) {
    QByteArray out;
    qsizetype run = 0;
    // Runs one index past the end, so that the last stretch of ordinary text is written by the
    // same code as those before an escape.
    for (qsizetype i = 0; i <= password.size(); ++i) {
        // A low surrogate behind a high one is half of a real character, not an escape: U+1F480 is
        // stored as D83D DC80 and must come out as F0 9F 92 80, not as a lone byte 80.
        const bool escaped = i < password.size() && password[i].unicode() >= 0xdc80 && password[i].unicode() <= 0xdcff &&
                             (i == 0 || !password[i - 1].isHighSurrogate());
        if (i < password.size() && !escaped) continue;
        out += QStringView(password).mid(run, i - run).toUtf8();
        if (escaped) out += char(password[i].unicode() - 0xdc00);
        run = i + 1;
    }
    return out;
}

QByteArray pageKey(const QString& password, const QByteArray& salt) {
    static QMutex mutex;
    static QHash<QByteArray, QByteArray> cache;
    const QByteArray pass = passwordBytes(password);
    // The digest serves as the cache's key in place of the password, so the table holds no
    // password text.
    const QByteArray id = QCryptographicHash::hash(pass + '\0' + salt, QCryptographicHash::Sha256);
    // Held during the derivation too: a second thread asking for the same new key waits and then
    // finds it in the cache instead of deriving it again.
    QMutexLocker lock(&mutex);
    auto it = cache.find(id);
    if (it != cache.end()) return *it;
    unsigned char out[32];
    PKCS5_PBKDF2_HMAC(pass.constData(), int(pass.size()),
                      reinterpret_cast<const unsigned char*>(salt.constData()), int(salt.size()),
                      kKdfIterations, EVP_sha1(), sizeof out, out);
    const QByteArray key(reinterpret_cast<char*>(out), sizeof out);
    cache.insert(id, key);
    return key;
}

Connection::Connection(const QString& path, const QString& key, Mode mode, const QString& saltOf) : path_(path) {
    // No file of SQLite's is mapped into memory, before its first connection: a sort of many rows
    // (a listing's private copy) would map its scratch file whole and the process grow with the
    // rows; read through the page cache, memory stays flat.
    static std::once_flag unmapped;
    std::call_once(unmapped, [] { sqlite3_config(SQLITE_CONFIG_MMAP_SIZE, sqlite3_int64(0), sqlite3_int64(0)); });
    int flags = mode == Mode::ReadOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE;
    if (mode == Mode::Create) flags |= SQLITE_OPEN_CREATE;
    const QByteArray file = path.toUtf8();
    int rc = sqlite3_open_v2(file.constData(), &db_, flags, nullptr);
    if (rc != SQLITE_OK) {
        // SQLite usually hands out a handle even when the open fails. Its message and code must be
        // copied before the close frees it; no handle at all means there was no memory for one.
        const QString text = db_ ? QString::fromUtf8(sqlite3_errmsg(db_)) : QString("out of memory");
        const int ext = db_ ? sqlite3_extended_errcode(db_) : rc;
        sqlite3_close(db_);
        db_ = nullptr;
        throw Error(text, rc, ext);
    }
    // From here on result codes carry their extended part, which is why the code below masks with
    // 0xff where it needs the primary one.
    sqlite3_extended_result_codes(db_, 1);
    sqlite3_busy_timeout(db_, kBusyTimeoutMs);
    addWalkFunction(db_);
    try {
        if (!key.isEmpty()) {
            const bool create = mode == Mode::Create;
            // An existing file is opened with its own salt. A new one takes the salt of saltOf,
            // or, when none is named, an empty one that keyFor replaces with a random salt.
            QByteArray salt = !create ? fileSalt(path) : saltOf.isEmpty() ? QByteArray() : fileSalt(saltOf);
            // Going on with an empty salt would let keyFor pick a random one, and the new file's
            // pages would no longer match those of saltOf.
            if (create && !saltOf.isEmpty() && salt.isEmpty())
                throw Error::openFailure(QString("unable to read the salt of %1").arg(saltOf));
            const QByteArray k = keyFor(key, salt, create);
            // Must come before the first statement that reads the file, since the first page
            // already needs the key.
            rc = sqlite3_key(db_, k.constData(), int(k.size()));
            if (rc != SQLITE_OK) fail(rc);
        }
        // Reading the schema proves the key and the file; a wrong key fails here (SQLITE_NOTADB).
        scalar("SELECT count(*) FROM sqlite_master");
        script("PRAGMA foreign_keys = OFF; PRAGMA journal_mode = DELETE;");
    } catch (...) {
        // A constructor that throws gets no destructor call, so the handle has to be closed here.
        sqlite3_close(db_);
        db_ = nullptr;
        throw;
    }
}

Connection::~Connection() {
    // Unlike sqlite3_close, which refuses while statements are open, close_v2 puts off the release
    // until the last of them is finalized.
    if (db_) sqlite3_close_v2(db_);
}

bool Connection::readOnly() const { return sqlite3_db_readonly(db_, "main") == 1; }

void Connection::waitWhile(std::function<bool(int waitedMs)> keepWaiting) {
    keepWaiting_ = std::move(keepWaiting);
    // SQLite keeps one busy handler per connection: setting this one replaces the timeout, and
    // setting the timeout again removes it.
    if (keepWaiting_) sqlite3_busy_handler(db_, &Connection::onBusy, this);
    else sqlite3_busy_timeout(db_, kBusyTimeoutMs);
}

// The busy timeout's own rhythm: short sleeps first, then a tenth of a second at a time.
int Connection::onBusy(void* self, int count) {
    auto* c = static_cast<Connection*>(self);
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    // SQLite counts the calls for one lock from 0, so a zero marks the start of a new wait.
    if (count == 0) c->busySince_ = now;
    const int waited = int(now - c->busySince_);
    // For the first 5000 ms nobody is asked; after that keepWaiting_ is asked before every further
    // sleep. Returning 0 ends the wait, and the statement fails as busy.
    if (waited >= kBusyTimeoutMs && !c->keepWaiting_(waited)) return 0;
    // The twelve delays add up to 328 ms; every later one is 100 ms.
    static constexpr int kDelaysMs[] = {1, 2, 5, 10, 15, 20, 25, 25, 25, 50, 50, 100};
    sqlite3_sleep(count < int(std::size(kDelaysMs)) ? kDelaysMs[count] : 100);
    return 1;
}

void Connection::fail(int rc) const {
    const QString text = QString::fromUtf8(sqlite3_errmsg(db_));
    // A header or a schema that cannot be read is damage, whatever code SQLite gives it.
    if ((rc & 0xff) == SQLITE_ERROR &&
        (text.startsWith("unsupported file format") || text.startsWith("malformed database schema")))
        throw Error(text, SQLITE_CORRUPT, SQLITE_CORRUPT);
    // The extended code of a UNIQUE violation is 2067; 2067 & 0xff = 19, the plain
    // SQLITE_CONSTRAINT. Both are passed on, as kind() reads the primary and duplicateKey() the
    // extended one.
    throw Error(text, rc & 0xff, sqlite3_extended_errcode(db_));
}

QStringList statements(const QString& script) {
    QStringList out;
    QString current;
    for (const QString& line : script.split('\n')) {
        current += line + '\n';
        // Asked only at line ends, and sqlite3_complete knows trigger bodies, so the semicolons
        // inside one do not split it. Two statements on one line stay together as one entry.
        if (sqlite3_complete(current.toUtf8().constData())) {
            out << current.trimmed();
            current.clear();
        }
    }
    // Text left without a closing semicolon, even a trailing comment, becomes the last entry
    // rather than being dropped.
    if (!current.trimmed().isEmpty()) out << current.trimmed();
    return out;
}

void Connection::script(const QString& sql) {
    char* err = nullptr;
    const int rc = sqlite3_exec(db_, sql.toUtf8().constData(), nullptr, nullptr, &err);
    if (rc != SQLITE_OK) {
        const QString text = err ? QString::fromUtf8(err) : QString::fromUtf8(sqlite3_errmsg(db_));
        // The message was allocated by sqlite3_exec and is ours to free, after the copy and before
        // the throw.
        sqlite3_free(err);
        throw Error(text, rc & 0xff, sqlite3_extended_errcode(db_));
    }
}

int Connection::exec(const QString& sql, const QVariantList& params) {
    Statement st(*this, sql);
    st.bindAll(params);
    while (st.step()) {
    }
    // Meaningful after INSERT, UPDATE or DELETE; other statements leave the count of the last such
    // one in place.
    return sqlite3_changes(db_);
}

Rows Connection::query(const QString& sql, const QVariantList& params) {
    Statement st(*this, sql);
    st.bindAll(params);
    Rows out;
    // Names are read before the first step, so a result without rows still has its columns.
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
    // A NULL in the first row and no row at all look the same to the caller. Further rows are not
    // read.
    return st.step() ? st.column(0) : QVariant();
}

void setStatementObserver(std::function<void(const QString& sql)> observer) {
    statementObserver() = std::move(observer);
}

void setStatementStepsObserver(std::function<void(const QString& file, const QString& sql, int steps)> observer) {
    stepsObserver() = std::move(observer);
}

Statement::Statement(Connection& c, const QString& sql) : c_(&c) {
    if (statementObserver()) statementObserver()(sql);
    const QByteArray text = sql.toUtf8();
    // Compiles the first statement of the text; anything behind it is ignored without an error, so
    // scripts belong in Connection::script. On failure st_ stays null and there is nothing to
    // finalize.
    const int rc = sqlite3_prepare_v2(c.handle(), text.constData(), int(text.size()), &st_, nullptr);
    if (rc != SQLITE_OK) c.fail(rc);
}

// The source gives up its handle, so that only one of the two destructors finalizes it.
Statement::Statement(Statement&& o) noexcept : c_(o.c_), st_(o.st_) { o.st_ = nullptr; }

Statement::~Statement() {
    if (!st_) return;
    // The counter lives in the statement and must be read before finalizing. The final 0 leaves it
    // running, so it covers all runs since the prepare, across resets.
    if (stepsObserver())
        stepsObserver()(c_->path(), QString::fromUtf8(sqlite3_sql(st_)),
                        sqlite3_stmt_status(st_, SQLITE_STMTSTATUS_VM_STEP, 0));
    sqlite3_finalize(st_);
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
            // SQLITE_TRANSIENT makes SQLite take its own copy; b is gone at the end of this block,
            // long before the step.
            rc = sqlite3_bind_blob(st_, index, b.constData(), int(b.size()), SQLITE_TRANSIENT);
            break;
        }
        default: {
            // Every type not listed above is stored as its text form, a date for instance as ISO
            // text.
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
    // After the last row the caller's list keeps the values of the row before.
    if (!step()) return false;
    const int n = columnCount();
    row.resize(n);
    for (int i = 0; i < n; ++i) row[i] = column(i);
    return true;
}

void Statement::reset() {
    sqlite3_reset(st_);
    // sqlite3_reset alone keeps the old values; cleared, a parameter that is not bound again reads
    // as NULL.
    sqlite3_clear_bindings(st_);
}

int Statement::columnCount() const { return sqlite3_column_count(st_); }

QString Statement::columnName(int i) const { return QString::fromUtf8(sqlite3_column_name(st_, i)); }

QVariant Statement::column(int i) const {
    // Goes by the value in this row, not by the column's declared type, so one column can give
    // different types from row to row.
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
        // The length is passed along so that text with a NUL character inside comes back whole.
        return QVariant(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st_, i)),
                                          sqlite3_column_bytes(st_, i)));
    }
}

// IMMEDIATE takes the write lock now, so a busy database shows up here and not halfway through the
// work. If this throws, no destructor runs and nothing is rolled back.
Transaction::Transaction(Connection& c) : c_(c) { c_.script("BEGIN IMMEDIATE"); }

Transaction::~Transaction() {
    // Calls SQLite directly because script() throws, and an exception leaving a destructor during
    // unwinding would end the program. The result is ignored: SQLite may already have rolled back
    // by itself.
    if (!done_) sqlite3_exec(c_.handle(), "ROLLBACK", nullptr, nullptr, nullptr);
}

void Transaction::commit() {
    c_.script("COMMIT");
    // Set after COMMIT has succeeded; when it throws, the destructor still rolls back.
    done_ = true;
}

QString attachKey(const QString& path, const QString& password) {
    // For an empty or missing file each call makes another random salt, so the result must be used
    // for the attach itself and not computed a second time.
    return password.isEmpty() ? QString() : QString::fromLatin1(keyFor(password, fileSalt(path), false));
}

void exportCopy(Connection& source, const QString& targetPath, const QString& key) {
    // Also protects the clean-up below, which deletes targetPath on failure: past this check, the
    // file there is the one made here.
    if (QFile::exists(targetPath))
        throw Error(QString("file already exists: %1").arg(targetPath), SQLITE_CANTOPEN, SQLITE_CANTOPEN);
    // The connection may not create files: an empty file is an empty database to attach.
    {
        // The inner block closes the file before ATTACH opens it.
        QFile empty(targetPath);
        if (!empty.open(QIODevice::WriteOnly))
            throw Error(QString("unable to open database: %1").arg(targetPath), SQLITE_CANTOPEN,
                        SQLITE_CANTOPEN);
    }
    // ATTACH takes the path and the key as bound values; nothing typed becomes SQL.
    try {
        source.exec("ATTACH DATABASE ?1 AS bk KEY ?2", {targetPath, attachKey(targetPath, key)});
    } catch (...) {
        QFile::remove(targetPath);
        throw;
    }
    try {
        source.scalar("SELECT sqlcipher_export('bk')");
        for (const QString pragma : {"user_version", "application_id"}) {
            const QVariant value = source.scalar(QString("PRAGMA main.%1").arg(pragma));
            source.script(QString("PRAGMA bk.%1 = %2").arg(pragma).arg(value.toLongLong()));
        }
        source.script("DETACH DATABASE bk");
    } catch (...) {
        // Detaches first, so that the connection lets go of the file before it is deleted. Its own
        // error is ignored, and the caller gets the first one.
        sqlite3_exec(source.handle(), "DETACH DATABASE bk", nullptr, nullptr, nullptr);
        QFile::remove(targetPath);
        throw;
    }
}

void copyPages(Connection& source, Connection& target) {
    sqlite3_backup* b = sqlite3_backup_init(target.handle(), "main", source.handle(), "main");
    if (!b) target.fail(sqlite3_errcode(target.handle()));
    const int step = sqlite3_backup_step(b, -1);
    // Finishing releases the backup object and is needed after a failed step too; -1 above asked
    // for all pages at once, so anything but SQLITE_DONE is a failure.
    const int rc = sqlite3_backup_finish(b);
    if (step == SQLITE_DONE && rc == SQLITE_OK) return;
    // A lock that the source could not get is told by the step, not by the target's handle.
    const int code = step == SQLITE_DONE ? rc : step;
    // When the target's handle holds no error its message would say nothing of the failure, so the
    // text is taken from the code instead.
    const QString text = sqlite3_errcode(target.handle()) == SQLITE_OK ? QString::fromUtf8(sqlite3_errstr(code))
                                                                       : QString::fromUtf8(sqlite3_errmsg(target.handle()));
    throw Error(text, code & 0xff, code);
}

}  // namespace sqldb
