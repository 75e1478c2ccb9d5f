// The salvage of a damaged database file, page by page, and the byte copies of the repair.
#include "platform/durablefile.h"
#include "platform/sqldb.h"

#include <QDateTime>
#include <QFile>
#include <QHash>
#include <QSet>
#include <QThread>
#include <QtEndian>
#include <algorithm>
#include <memory>
#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/rand.h>
#include <optional>
#include <sqlcipher/sqlite3.h>

namespace sqldb {

namespace {

QString quoted(const QString& name) { return '"' + QString(name).replace('"', "\"\"") + '"'; }

bool isBusy(int rc) { return (rc & 0xff) == SQLITE_BUSY || (rc & 0xff) == SQLITE_LOCKED; }

// A statement that moves values between two connections as SQLite holds them.
struct RawStatement {
    RawStatement(Connection& c, const QString& sql) : c(&c) {
        const QByteArray text = sql.toUtf8();
        const int rc = sqlite3_prepare_v2(c.handle(), text.constData(), int(text.size()), &st, nullptr);
        if (rc != SQLITE_OK) c.fail(rc);
    }
    ~RawStatement() { sqlite3_finalize(st); }
    RawStatement(const RawStatement&) = delete;
    RawStatement& operator=(const RawStatement&) = delete;
    Connection* c;
    sqlite3_stmt* st = nullptr;
};

quint32 be32(const QByteArray& p, qsizetype at) { return qFromBigEndian<quint32>(p.constData() + at); }
quint16 be16(const QByteArray& p, qsizetype at) { return qFromBigEndian<quint16>(p.constData() + at); }

// SQLite's variable-length integer at `at`, which it passes; none where it runs past `end`.
std::optional<qint64> varint(const QByteArray& p, int& at, int end) {
    quint64 v = 0;
    for (int i = 0; i < 9; ++i) {
        if (at >= end) return std::nullopt;
        const auto b = quint8(p[at++]);
        if (i == 8) return qint64((v << 8) | b);
        v = (v << 7) | (b & 0x7f);
        if (!(b & 0x80)) return qint64(v);
    }
    return qint64(v);
}

enum PageType : char { kTableInterior = 5, kTableLeaf = 13 };
constexpr int kSalt = 16;
// SQLCipher's pages: 1,024 bytes, of which the last 48 hold the IV (16) and the HMAC (20).
constexpr int kCipherPage = 1024, kCipherReserve = 48, kIv = 16, kMac = 20;

// The pages of a database file as SQLite reads them: a keyed page decrypted, and only where its
// HMAC proves it whole.
class Pages {
public:
    Pages(const QString& path, const QString& key) : file_(path), keyed_(!key.isEmpty()) {
        if (!file_.open(QIODevice::ReadOnly))
            throw Error::openFailure(QString("unable to open %1: %2").arg(path, file_.errorString()));
        if (keyed_) {
            size_ = kCipherPage;
            reserve_ = kCipherReserve;
            const QByteArray salt = file_.read(kSalt);
            key_ = pageKey(key, salt);
            QByteArray macSalt = salt;
            for (char& c : macSalt) c ^= 0x3a;
            mac_.resize(32);
            PKCS5_PBKDF2_HMAC(key_.constData(), int(key_.size()), reinterpret_cast<const unsigned char*>(macSalt.constData()),
                              int(macSalt.size()), 2, EVP_sha1(), int(mac_.size()), reinterpret_cast<unsigned char*>(mac_.data()));
            cipher_.reset(EVP_CIPHER_CTX_new());
        } else {
            const QByteArray head = file_.read(100);
            const int size = head.size() == 100 ? (be16(head, 16) == 1 ? 65536 : be16(head, 16)) : 0;
            if (head.startsWith(QByteArray("SQLite format 3\0", 16)) && size >= 512 && (size & (size - 1)) == 0) {
                size_ = size;
                reserve_ = quint8(head[20]);
            } else {
                // A header that cannot be read: the page size of a new file.
                size_ = Connection(":memory:", {}, Connection::Mode::Create).scalar("PRAGMA page_size").toInt();
            }
        }
        count_ = file_.size() / size_;
    }
    qint64 count() const { return count_; }
    int size() const { return size_; }
    int usable() const { return size_ - reserve_; }
    static int headerAt(qint64 n) { return n == 1 ? 100 : 0; }

    // The bytes of the pages from `first` on, as they are stored.
    QByteArray raw(qint64 first, qint64 pages) {
        file_.seek((first - 1) * size_);
        return file_.read(pages * size_);
    }
    // The bytes that store `content` as page n: a keyed page encrypted under a fresh IV and signed.
    QByteArray stored(const QByteArray& content, qint64 n) {
        if (!keyed_) return content;
        const int length = size_ - reserve_;
        QByteArray out(size_, '\0');
        auto* o = reinterpret_cast<unsigned char*>(out.data());
        RAND_bytes(o + length, kIv);
        int done = 0, last = 0;
        EVP_EncryptInit_ex(cipher_.get(), EVP_aes_256_cbc(), nullptr, reinterpret_cast<const unsigned char*>(key_.constData()),
                           o + length);
        EVP_CIPHER_CTX_set_padding(cipher_.get(), 0);
        EVP_EncryptUpdate(cipher_.get(), o, &done, reinterpret_cast<const unsigned char*>(content.constData()), length);
        EVP_EncryptFinal_ex(cipher_.get(), o + done, &last);
        QByteArray signedPart = out.left(length + kIv);
        unsigned char number[4];
        qToLittleEndian(quint32(n), number);
        signedPart.append(reinterpret_cast<const char*>(number), 4);
        unsigned int macLength = 0;
        HMAC(EVP_sha1(), mac_.constData(), int(mac_.size()), reinterpret_cast<const unsigned char*>(signedPart.constData()),
             size_t(signedPart.size()), o + length + kIv, &macLength);
        return out;
    }
    std::optional<QByteArray> page(qint64 n) {
        if (n < 1 || n > count_) return std::nullopt;
        QByteArray p = raw(n, 1);
        if (p.size() != size_) return std::nullopt;
        if (!keyed_) return p;
        return decrypt(p, n);
    }

private:
    struct CipherFree {
        void operator()(EVP_CIPHER_CTX* c) const { EVP_CIPHER_CTX_free(c); }
    };
    std::optional<QByteArray> decrypt(const QByteArray& p, qint64 n) {
        const int start = n == 1 ? kSalt : 0;
        const int length = size_ - reserve_ - start;
        const auto* in = reinterpret_cast<const unsigned char*>(p.constData());
        // The HMAC covers the encrypted bytes, the IV after them and the page number.
        QByteArray signedPart = p.mid(start, length + kIv);
        unsigned char number[4];
        qToLittleEndian(quint32(n), number);
        signedPart.append(reinterpret_cast<const char*>(number), 4);
        unsigned char mac[EVP_MAX_MD_SIZE];
        unsigned int macLength = 0;
        HMAC(EVP_sha1(), mac_.constData(), int(mac_.size()), reinterpret_cast<const unsigned char*>(signedPart.constData()),
             size_t(signedPart.size()), mac, &macLength);
        if (macLength < kMac || memcmp(mac, in + size_ - reserve_ + kIv, kMac) != 0) return std::nullopt;
        QByteArray out(size_, '\0');
        if (n == 1) out.replace(0, kSalt, QByteArray("SQLite format 3\0", 16));
        int done = 0, last = 0;
        auto* o = reinterpret_cast<unsigned char*>(out.data()) + start;
        if (EVP_DecryptInit_ex(cipher_.get(), EVP_aes_256_cbc(), nullptr, reinterpret_cast<const unsigned char*>(key_.constData()),
                               in + size_ - reserve_) != 1 ||
            EVP_CIPHER_CTX_set_padding(cipher_.get(), 0) != 1 || EVP_DecryptUpdate(cipher_.get(), o, &done, in + start, length) != 1 ||
            EVP_DecryptFinal_ex(cipher_.get(), o + done, &last) != 1)
            return std::nullopt;
        return out;
    }

    QFile file_;
    bool keyed_;
    int size_ = 0, reserve_ = 0;
    qint64 count_ = 0;
    QByteArray key_, mac_;
    std::unique_ptr<EVP_CIPHER_CTX, CipherFree> cipher_;
};

// The children of a table interior page, in order, where its header and cells hold together.
std::optional<QVector<qint64>> children(const QByteArray& p, qint64 n, int usable, qint64 pages) {
    const int h = Pages::headerAt(n);
    if (p[h] != kTableInterior) return std::nullopt;
    const int cells = be16(p, h + 3), array = h + 12;
    if (array + 2 * cells > usable) return std::nullopt;
    QVector<qint64> out;
    std::optional<qint64> lastKey;
    const auto valid = [&](qint64 child) { return child >= 2 && child <= pages; };
    for (int i = 0; i < cells; ++i) {
        int at = be16(p, array + 2 * i);
        if (at < array + 2 * cells || at + 5 > usable) return std::nullopt;
        const qint64 child = be32(p, at);
        at += 4;
        const std::optional<qint64> key = varint(p, at, usable);
        if (!key || !valid(child) || (lastKey && *key <= *lastKey)) return std::nullopt;
        out << child;
        lastKey = key;
    }
    const qint64 right = be32(p, h + 8);
    if (!valid(right)) return std::nullopt;
    out << right;
    return out;
}

// The pages of the freelist (trunks and leaves), as far as its trunks can be read.
QSet<qint64> freePages(Pages& pages, const QByteArray& first) {
    QSet<qint64> out;
    const qint64 total = be32(first, 36);
    for (qint64 trunk = be32(first, 32); trunk >= 2 && trunk <= pages.count() && !out.contains(trunk) && out.size() <= total;) {
        out << trunk;
        const std::optional<QByteArray> p = pages.page(trunk);
        if (!p) break;
        const qint64 leaves = be32(*p, 4);
        if (leaves > pages.usable() / 4 - 2) break;
        for (qint64 i = 0; i < leaves; ++i) out << qint64(be32(*p, 8 + 4 * i));
        trunk = be32(*p, 0);
    }
    return out;
}

// One row of a page: its rowid and the values of its record's fields, as SQLite holds them.
struct Row {
    qint64 rowid = 0;
    std::vector<sqlite3_value*> values;
    Row() = default;
    Row(Row&& o) noexcept : rowid(o.rowid), values(std::move(o.values)) {}
    Row& operator=(Row&&) = delete;
    ~Row() {
        for (sqlite3_value* v : values) sqlite3_value_free(v);
    }
};

// The value that a column of the one-page table reads as where the record has no such field:
// what tells a record's number of fields.
const QByteArray kNoField = QByteArray::fromHex("00517569006c6c616e650000ff");

// A copy of the damaged file's pages from the second on, under a first page and schema of its
// own (same key, same salt), whose table 頁 is pointed at the page to read: SQLite then reads
// that page, and only that one, as a one-page table. The pointing is written by one connection
// and read anew by the other.
class Scratch {
public:
    Scratch(const QString& path, const QString& sourcePath, const QString& key, Pages& source, int columns)
        : path_(path) {
        remove();
        try {
            {
                Connection c(path, key, Connection::Mode::Create, key.isEmpty() ? QString() : sourcePath);
                if (key.isEmpty()) c.script(QString("PRAGMA page_size = %1").arg(source.size()));
                c.script("PRAGMA journal_mode = OFF; PRAGMA synchronous = OFF; CREATE TABLE 填充 (x);");
                // As many pages as the source, so that SQLite reads each of its pages; the table 頁
                // (and the schema's own pages, where it needs more than the first) lies behind them.
                for (qint64 have; (have = c.scalar("PRAGMA page_count").toLongLong()) < source.count();)
                    c.exec("INSERT INTO 填充 VALUES (zeroblob(?1))",
                           {std::min<qint64>((source.count() - have) * (source.usable() - 8), 256 << 20)});
                c.script(definition(columns));
                firstRoot_ = c.scalar("SELECT rootpage FROM sqlite_master WHERE name = '頁'").toLongLong();
            }
            QFile f(path);
            if (!f.open(QIODevice::ReadWrite) || !f.seek(source.size()))
                throw Error::ioFailure(QString("unable to write %1: %2").arg(path, f.errorString()));
            constexpr qint64 kPagesAtOnce = 1024;
            for (qint64 n = 2; n <= source.count(); n += kPagesAtOnce) {
                const QByteArray bytes = source.raw(n, std::min(kPagesAtOnce, source.count() - n + 1));
                if (f.write(bytes) != bytes.size())
                    throw Error::ioFailure(QString("unable to write %1: %2").arg(path, f.errorString()));
            }
            if (!f.flush() || !f.resize(std::max(f.size(), source.count() * source.size())))
                throw Error::ioFailure(QString("unable to write %1: %2").arg(path, f.errorString()));
            // The first page, whose tree begins behind the file's header, is read from 頁's own
            // first root, its tree's header and cell pointers moved to the page's start (the cells
            // stay where they are: their places count from the page's start).
            if (const std::optional<QByteArray> first = source.page(1)) {
                const int moved = ((*first)[100] == kTableInterior ? 12 : 8) + 2 * be16(*first, 103);
                QByteArray page = *first;
                if (100 + moved <= source.usable()) page.replace(0, moved, first->mid(100, moved));
                const QByteArray bytes = source.stored(page, firstRoot_);
                if (!f.seek((firstRoot_ - 1) * source.size()) || f.write(bytes) != bytes.size())
                    throw Error::ioFailure(QString("unable to write %1: %2").arg(path, f.errorString()));
            }
            f.close();
            writer_ = std::make_unique<Connection>(path, key);
            writer_->script("PRAGMA journal_mode = OFF; PRAGMA synchronous = OFF; PRAGMA writable_schema = ON;");
            cookie_ = writer_->scalar("PRAGMA schema_version").toLongLong();
            reader_ = std::make_unique<Connection>(path, key);
            reader_->script("PRAGMA cell_size_check = ON");
            point_.emplace(*writer_, "UPDATE sqlite_master SET rootpage = ?1 WHERE name = '頁'");
            all_.emplace(*reader_, "SELECT rowid, * FROM 頁");
            ids_.emplace(*reader_, "SELECT rowid FROM 頁");
            one_.emplace(*reader_, "SELECT rowid, * FROM 頁 WHERE rowid = ?1");
        } catch (...) {
            close();
            throw;
        }
    }
    ~Scratch() { close(); }

    // Each page read from now on as a record of up to `columns` - 1 fields.
    void setColumns(int columns) {
        writer_->exec("UPDATE sqlite_master SET sql = ?1 WHERE name = '頁'", {definition(columns)});
        writer_->script(QString("PRAGMA schema_version = %1").arg(++cookie_));
    }

    // The rows of page n in its order, each read where it can be (a row that cannot be read, its
    // overflow pages damaged say, is counted in failed); none where the page itself cannot be read.
    std::optional<std::vector<Row>> rows(qint64 n, qint64& failed) {
        sqlite3_bind_int64(point_->st, 1, n == 1 ? firstRoot_ : n);
        const int rc = sqlite3_step(point_->st);
        sqlite3_reset(point_->st);
        if (rc != SQLITE_DONE) writer_->fail(rc);
        writer_->script(QString("PRAGMA schema_version = %1").arg(++cookie_));
        std::vector<Row> out;
        if (readAll(*all_, out)) return out;
        out.clear();
        std::vector<Row> ids;
        if (!readAll(*ids_, ids)) return std::nullopt;
        // A row that cannot be read, or that its rowid no longer finds (a damaged cell upsets the
        // page's order), is counted.
        for (const Row& id : ids) {
            sqlite3_bind_int64(one_->st, 1, id.rowid);
            const size_t before = out.size();
            if (!readAll(*one_, out) || out.size() == before) ++failed;
        }
        return out;
    }

private:
    static QString definition(int columns) {
        QStringList names;
        for (int i = 0; i < columns; ++i) names << QString("c%1 DEFAULT x'%2'").arg(i).arg(QString(kNoField.toHex()));
        return "CREATE TABLE 頁 (" + names.join(", ") + ")";
    }
    bool readAll(RawStatement& s, std::vector<Row>& out) {
        const size_t before = out.size();
        int rc;
        while ((rc = sqlite3_step(s.st)) == SQLITE_ROW) {
            Row r;
            r.rowid = sqlite3_column_int64(s.st, 0);
            for (int i = 1; i < sqlite3_column_count(s.st); ++i) {
                sqlite3_value* v = sqlite3_column_value(s.st, i);
                if (sqlite3_value_type(v) == SQLITE_BLOB && sqlite3_value_bytes(v) == kNoField.size() &&
                    memcmp(sqlite3_value_blob(v), kNoField.constData(), size_t(kNoField.size())) == 0)
                    break;
                r.values.push_back(sqlite3_value_dup(v));
            }
            out.push_back(std::move(r));
        }
        sqlite3_reset(s.st);
        if (rc == SQLITE_DONE) return true;
        if (isBusy(rc)) s.c->fail(rc);
        out.resize(before);
        return false;
    }
    void remove() {
        QFile::remove(path_);
        QFile::remove(path_ + "-journal");
    }
    void close() {
        point_.reset();
        all_.reset();
        ids_.reset();
        one_.reset();
        writer_.reset();
        reader_.reset();
        remove();
    }

    QString path_;
    std::unique_ptr<Connection> writer_, reader_;
    std::optional<RawStatement> point_, all_, ids_, one_;
    qint64 cookie_ = 0;
    qint64 firstRoot_ = 0;
};

// A table of the copy: its columns' affinities (t: text, n: a number, b: any) and what it got.
struct Table {
    QString name;
    QString affinities;
    qint64 root = 0;  // none: its schema entry was lost
    bool filled = true;
    std::optional<qint64> counted;  // its rows, as the fullest of its indexes that reads whole counts them
    qint64 refused = 0;
    SalvagedTable out;
    std::unique_ptr<RawStatement> insert, stored;
};

QChar affinity(const QString& declared) {
    const QString t = declared.toUpper();
    if (t.contains("INT")) return 'n';
    if (t.contains("CHAR") || t.contains("CLOB") || t.contains("TEXT")) return 't';
    if (t.isEmpty() || t.contains("BLOB")) return 'b';
    return 'n';
}

// Whether the bytes are UTF-8 as SQLite's own conversions write it.
bool validUtf8(const unsigned char* s, int n) {
    for (int i = 0, length; i < n; i += length)
        if (!(length = utf8SequenceLength(s + i, n - i))) return false;
    return true;
}

// Whether a row's record fits the table's columns: no more fields than columns (fewer are
// those of a row written before columns were added), each value of a storage class that its
// column could have stored (no number in a text column, which would have stored it as text),
// and every text whole UTF-8.
bool fits(const Row& r, const Table& t) {
    if (r.values.size() > size_t(t.affinities.size())) return false;
    for (size_t i = 0; i < r.values.size(); ++i) {
        sqlite3_value* v = r.values[i];
        const int type = sqlite3_value_type(v);
        if (t.affinities[qsizetype(i)] == 't' && (type == SQLITE_INTEGER || type == SQLITE_FLOAT)) return false;
        if (type == SQLITE_TEXT && !validUtf8(sqlite3_value_text(v), sqlite3_value_bytes(v))) return false;
    }
    return true;
}

// Whether the row holds the values of the stored row `st` (its rowid first), field for field.
bool sameRow(const Row& r, sqlite3_stmt* st) {
    for (int i = 1; i < sqlite3_column_count(st); ++i) {
        sqlite3_value* stored = sqlite3_column_value(st, i);
        const int type = sqlite3_value_type(stored);
        if (size_t(i - 1) >= r.values.size()) {
            if (type != SQLITE_NULL) return false;
            continue;
        }
        sqlite3_value* v = r.values[size_t(i - 1)];
        if (type == SQLITE_NULL || sqlite3_value_type(v) == SQLITE_NULL) {
            if (type != sqlite3_value_type(v)) return false;
            continue;
        }
        // Compared as the column stored them: a number in a text column as its text.
        const int bytes = sqlite3_value_bytes(stored);
        const QByteArray kept(static_cast<const char*>(sqlite3_value_blob(stored)), bytes);
        if (type == SQLITE_INTEGER || type == SQLITE_FLOAT) {
            if (sqlite3_value_numeric_type(v) != type ||
                (type == SQLITE_INTEGER ? sqlite3_value_int64(v) != sqlite3_column_int64(st, i)
                                        : sqlite3_value_double(v) != sqlite3_column_double(st, i)))
                return false;
        } else if (sqlite3_value_bytes(v) != bytes || memcmp(sqlite3_value_blob(v), kept.constData(), size_t(bytes)) != 0) {
            return false;
        }
    }
    return true;
}

struct Entry {
    QString type, name, table, sql;
    qint64 root = 0;
    qint64 rowid = 0;
};

// A row of the schema as its entry; none where the row is not shaped as one.
std::optional<Entry> schemaEntry(const Row& r) {
    if (r.values.size() != 5) return std::nullopt;
    const auto text = [&](size_t i) -> std::optional<QString> {
        sqlite3_value* v = r.values[i];
        if (sqlite3_value_type(v) != SQLITE_TEXT || !validUtf8(sqlite3_value_text(v), sqlite3_value_bytes(v))) return std::nullopt;
        return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_value_text(v)), sqlite3_value_bytes(v));
    };
    const std::optional<QString> type = text(0), name = text(1), table = text(2), sql = text(4);
    if (!type || !QStringList{"table", "index", "view", "trigger"}.contains(*type) || !name || !table ||
        sqlite3_value_type(r.values[3]) != SQLITE_INTEGER || (!sql && sqlite3_value_type(r.values[4]) != SQLITE_NULL))
        return std::nullopt;
    return Entry{*type, *name, *table, sql.value_or(QString()), sqlite3_value_int64(r.values[3]), r.rowid};
}

// The rows of a page, each an entry of the schema: a page of the schema.
bool schemaRows(const std::vector<Row>& rows) {
    return !rows.empty() && std::all_of(rows.begin(), rows.end(), [](const Row& r) { return schemaEntry(r).has_value(); });
}

// The entries of the program's schema, in their order.
QVector<Entry> programEntries(const QString& schema) {
    Connection program(":memory:", {}, Connection::Mode::Create);
    program.script(schema);
    QVector<Entry> out;
    for (const auto& r : program.query("SELECT type, name, tbl_name, sql FROM sqlite_master WHERE sql IS NOT NULL AND "
                                       "substr(name, 1, 7) <> 'sqlite_' ORDER BY rowid")
                             .rows)
        out << Entry{r[0].toString(), r[1].toString(), r[2].toString(), r[3].toString()};
    return out;
}

enum IndexPage : char { kIndexInterior = 2, kIndexLeaf = 10 };

// The most pages that a file cut short is taken to lack.
constexpr qint64 kMostPagesCut = qint64(1) << 22;

// Whether a page holds together as a page of a tree: its type, its cells' count and places.
bool wholeTreePage(const QByteArray& p, qint64 n, int usable) {
    const int h = Pages::headerAt(n);
    const char type = p[h];
    if (type != kIndexInterior && type != kIndexLeaf && type != kTableInterior && type != kTableLeaf) return false;
    const int array = h + (type == kIndexInterior || type == kTableInterior ? 12 : 8);
    const int cells = be16(p, h + 3);
    const int content = be16(p, h + 5) == 0 ? 65536 : be16(p, h + 5);
    if (array + 2 * cells > usable || content < array + 2 * cells || content > usable) return false;
    for (int i = 0; i < cells; ++i) {
        const int at = be16(p, array + 2 * i);
        if (at < content || at + 4 > usable) return false;
    }
    return true;
}

// The entries of an index, counted on its pages from the root; none where a page of it cannot be
// read or does not hold together.
std::optional<qint64> indexEntries(Pages& pages, qint64 root) {
    qint64 count = 0;
    QSet<qint64> seen;
    QVector<qint64> todo{root};
    while (!todo.isEmpty()) {
        const qint64 n = todo.takeLast();
        if (n < 2 || n > pages.count() || seen.contains(n)) return std::nullopt;
        seen << n;
        const std::optional<QByteArray> p = pages.page(n);
        if (!p || ((*p)[0] != kIndexInterior && (*p)[0] != kIndexLeaf) || !wholeTreePage(*p, n, pages.usable()))
            return std::nullopt;
        const int cells = be16(*p, 3);
        if ((*p)[0] == kIndexInterior) {
            for (int i = 0; i < cells; ++i) todo << be32(*p, be16(*p, 12 + 2 * i));
            todo << be32(*p, 8);
        }
        count += cells;
    }
    return count;
}

// The pages of a table's tree from its root: its leaves in their order, and the pages of it that
// cannot be read or are no page of a table. Each page is claimed by the first tree that holds it.
struct Tree {
    QVector<qint64> leaves;
    qint64 lost = 0;
};

Tree walkTree(Pages& pages, qint64 root, qint64 last, QSet<qint64>& claimed) {
    Tree t;
    QVector<qint64> todo{root};
    while (!todo.isEmpty()) {
        const qint64 n = todo.takeLast();
        if (claimed.contains(n)) continue;
        claimed << n;
        const std::optional<QByteArray> p = pages.page(n);
        const char type = p ? (*p)[Pages::headerAt(n)] : 0;
        std::optional<QVector<qint64>> below;
        if (type == kTableInterior) below = children(*p, n, pages.usable(), last);
        if (below) {
            for (auto child = below->rbegin(); child != below->rend(); ++child) todo << *child;
        } else if (type == kTableLeaf) {
            t.leaves << n;
        } else {
            ++t.lost;
        }
    }
    return t;
}

}  // namespace

std::optional<QByteArray> readPage(const QString& path, const QString& key, qint64 n) {
    return Pages(path, key).page(n);
}

bool keyOpens(const QString& path, const QString& key) {
    Pages pages(path, key);
    const std::optional<QByteArray> first = pages.page(1);
    if (first && first->startsWith(QByteArray("SQLite format 3\0", 16))) return true;
    // A keyed page proves the key by its check; a plain one has only its shape to show, which
    // a page of random bytes has about once in a hundred thousand.
    qint64 whole = 0;
    for (qint64 n = 2; n <= pages.count(); ++n) {
        const std::optional<QByteArray> p = pages.page(n);
        if (p && (!key.isEmpty() || wholeTreePage(*p, n, pages.usable()))) ++whole;
        if (!key.isEmpty() && whole) return true;
    }
    return whole > 0 && whole * 100 >= pages.count() - 1;
}

Salvage salvageFile(const QString& sourcePath, const QString& key, const QString& targetPath,
                    const QString& scratchPath, const QString& schema, int version,
                    const std::function<bool(Connection& target, const QString& table)>& leaveEmpty,
                    const QSet<qint64>& avoid, const std::function<void(qint64 page)>& reading) {
    if (QFile::exists(targetPath))
        throw Error(QString("file already exists: %1").arg(targetPath), SQLITE_CANTOPEN, SQLITE_CANTOPEN);
    Salvage result;
    const int programVersion = version;
    Pages pages(sourcePath, key);
    // The header: the schema's version and cookie, the free pages, and the pages it counts,
    // which a file cut short lacks.
    const std::optional<QByteArray> first = pages.page(1);
    const bool headerReads = first && first->startsWith(QByteArray("SQLite format 3\0", 16));
    const bool schemaRootReads = headerReads && ((*first)[100] == kTableLeaf || (*first)[100] == kTableInterior);
    qint64 cookie = 0, last = pages.count();
    QSet<qint64> claimed, free;
    if (headerReads) {
        version = qint32(be32(*first, 60));
        cookie = be32(*first, 40);
        free = freePages(pages, *first);
        // The count is valid where the header says so; a damaged one may claim anything.
        if (be32(*first, 24) == be32(*first, 92) && be32(*first, 28) <= pages.count() + kMostPagesCut)
            last = std::max<qint64>(last, be32(*first, 28));
    }
    qint64 unattributed = 0;  // lost pages that no table can be told for
    bool schemaDamaged = !schemaRootReads;

    try {
        Scratch scratch(scratchPath, sourcePath, key, pages, 6);
        // Reads a page through SQLite, one leaf alone; none where it cannot be read, or where it
        // is to be avoided (it took down an earlier attempt).
        const auto read = [&](qint64 n, qint64& failed) -> std::optional<std::vector<Row>> {
            if (avoid.contains(n) || !pages.page(n)) return std::nullopt;
            if (reading) reading(n);
            return scratch.rows(n, failed);
        };

        // The schema is a table of its own: its tree from the first page, each leaf's entries
        // with their root pages.
        QVector<Entry> found;
        const auto takeEntries = [&](const std::vector<Row>& rows) {
            for (const Row& r : rows)
                if (const std::optional<Entry> e = schemaEntry(r)) found << *e;
        };
        if (schemaRootReads) {
            const Tree tree = walkTree(pages, 1, last, claimed);
            schemaDamaged = tree.lost > 0;
            for (const qint64 n : tree.leaves) {
                qint64 failed = 0;
                const std::optional<std::vector<Row>> rows = read(n, failed);
                if (!rows || failed) schemaDamaged = true;
                if (rows) takeEntries(*rows);
            }
        }
        for (const qint64 n : free) claimed << n;
        // Where the tree lost pages, its leaves that no longer hang in it are found among the
        // pages that no table's tree holds.
        QSet<qint64> tableTrees = claimed;
        const auto walkTables = [&] {
            for (const Entry& e : found)
                if (e.type == "table" && e.root > 1 && !tableTrees.contains(e.root)) walkTree(pages, e.root, last, tableTrees);
        };
        if (schemaDamaged) {
            walkTables();
            for (qint64 n = 2; n <= pages.count(); ++n) {
                if (tableTrees.contains(n)) continue;
                const std::optional<QByteArray> p = pages.page(n);
                if (!p || (*p)[0] != kTableLeaf) continue;
                qint64 failed = 0;
                const std::optional<std::vector<Row>> rows = read(n, failed);
                if (!rows || !schemaRows(*rows)) continue;
                takeEntries(*rows);
                claimed << n;
                tableTrees << n;
            }
        }
        std::stable_sort(found.begin(), found.end(), [](const Entry& a, const Entry& b) { return a.rowid < b.rowid; });

        // Each entry once; the program's own for those that were lost (of a file of the program's
        // version only: another version's schema is not known) and for those whose statement
        // damaged bytes have broken.
        const QVector<Entry> program = programEntries(schema);
        const auto programEntry = [&](const QString& name) -> const Entry* {
            const auto e = std::find_if(program.begin(), program.end(), [&](const Entry& p) { return p.name == name; });
            return e == program.end() ? nullptr : &*e;
        };
        QVector<Entry> built;
        QSet<QString> names;
        for (const Entry& e : found)
            if (!e.name.startsWith("sqlite_") && !e.sql.isEmpty() && !names.contains(e.name)) {
                built << e;
                names << e.name;
            }
        const bool programSchema = schemaDamaged && (!headerReads || version == programVersion);
        for (const Entry& e : program)
            if (!names.contains(e.name) && (programSchema || built.isEmpty())) {
                built << e;
                names << e.name;
                result.schemaRebuilt = true;
            }

        Connection target(targetPath, key, Connection::Mode::Create, key.isEmpty() ? QString() : sourcePath);
        Transaction t(target);
        std::vector<Table> tables;
        int columns = 6;
        for (Entry& e : built) {
            if (e.type != "table") continue;
            try {
                target.script(e.sql);
            } catch (const Error& error) {
                if (error.busy()) throw;
                const Entry* own = programEntry(e.name);
                if (!own) continue;
                e.sql = own->sql;
                target.script(e.sql);
                result.schemaRebuilt = true;
            }
            Table table;
            table.name = e.name;
            table.root = e.root > 1 && e.root <= last ? e.root : 0;
            table.out.name = e.name;
            table.filled = !(leaveEmpty && leaveEmpty(target, e.name));
            QStringList columnNames, values{"?1"};
            for (const auto& c : target.query(QString("PRAGMA main.table_info(%1)").arg(quoted(e.name))).rows) {
                columnNames << quoted(c[1].toString());
                table.affinities += affinity(c[2].toString());
                // A column that is the rowid (INTEGER PRIMARY KEY: a record's identity) takes
                // the row's rowid, not the empty field that its record holds for it.
                const bool rowidColumn = c[5].toInt() == 1 && c[2].toString().compare("INTEGER", Qt::CaseInsensitive) == 0;
                values << (rowidColumn ? QString("?1") : QString("?%1").arg(values.size() + 1));
            }
            columns = std::max(columns, int(columnNames.size()) + 1);
            table.insert = std::make_unique<RawStatement>(
                target, QString("INSERT INTO main.%1 (rowid, %2) VALUES (%3)").arg(quoted(e.name), columnNames.join(", "), values.join(", ")));
            table.stored = std::make_unique<RawStatement>(
                target, QString("SELECT rowid, %2 FROM main.%1 WHERE rowid = ?1").arg(quoted(e.name), columnNames.join(", ")));
            // Every index counts, those of the table's keys too (which have no statement); a
            // partial one does not hold every row.
            for (const Entry& index : found)
                if (index.type == "index" && index.table == e.name && index.root > 1 && !index.sql.contains(" WHERE ", Qt::CaseInsensitive))
                    if (const std::optional<qint64> n = indexEntries(pages, index.root))
                        table.counted = std::max(table.counted.value_or(0), *n);
            tables.push_back(std::move(table));
        }
        scratch.setColumns(columns);

        // The highest identity that each table has given: its counter in the file's
        // sqlite_sequence, where that reads, and its highest rowid seen; the rebuilt file's
        // counters are never below them, so that no identity is given twice.
        QHash<QString, qint64> highest;
        for (const Entry& e : found)
            if (e.type == "table" && e.name == "sqlite_sequence" && e.root > 1 && e.root <= last)
                for (const qint64 n : walkTree(pages, e.root, last, claimed).leaves) {
                    qint64 failed = 0;
                    if (const std::optional<std::vector<Row>> rows = read(n, failed))
                        for (const Row& r : *rows)
                            if (r.values.size() == 2 && sqlite3_value_type(r.values[1]) == SQLITE_INTEGER) {
                                const QString name = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_value_text(r.values[0])));
                                highest[name] = std::max(highest.value(name), qint64(sqlite3_value_int64(r.values[1])));
                            }
                }

        // A row goes into its table unless it breaks its page's order or does not fit the table;
        // where the table holds a row of that rowid already, it is the same row found twice, or
        // another one, which is refused.
        const auto copy = [&](Table& table, const std::vector<Row>& rows) {
            std::optional<qint64> previous;
            for (const Row& r : rows) {
                highest[table.name] = std::max(highest.value(table.name), r.rowid);
                if ((previous && r.rowid <= *previous) || !fits(r, table)) {
                    ++table.refused;
                    continue;
                }
                previous = r.rowid;
                sqlite3_stmt* st = table.insert->st;
                sqlite3_bind_int64(st, 1, r.rowid);
                for (int i = 0; i < table.affinities.size(); ++i) {
                    if (size_t(i) < r.values.size()) sqlite3_bind_value(st, i + 2, r.values[size_t(i)]);
                    else sqlite3_bind_null(st, i + 2);
                }
                const int rc = sqlite3_step(st);
                sqlite3_reset(st);
                if (rc == SQLITE_DONE) {
                    ++table.out.copied;
                } else if ((rc & 0xff) == SQLITE_CONSTRAINT) {
                    sqlite3_stmt* kept = table.stored->st;
                    sqlite3_bind_int64(kept, 1, r.rowid);
                    const bool twice = sqlite3_step(kept) == SQLITE_ROW && sameRow(r, kept);
                    sqlite3_reset(kept);
                    if (!twice) ++table.refused;
                } else {
                    target.fail(rc);
                }
            }
        };

        // Each table's own tree first, so that its rows are kept before any found elsewhere.
        for (Table& table : tables) {
            if (!table.root) continue;
            const Tree tree = walkTree(pages, table.root, last, claimed);
            table.out.lostPages = tree.lost;
            for (const qint64 n : tree.leaves) {
                if (!table.filled) continue;
                qint64 failed = 0;
                const std::optional<std::vector<Row>> rows = read(n, failed);
                if (!rows) {
                    ++table.out.lostPages;
                    continue;
                }
                table.refused += failed;
                result.rowsFound += qint64(rows->size());
                copy(table, *rows);
            }
        }
        // The leaves that no tree holds go to a table whose tree lost pages, or whose entry was
        // lost, where every row fits it and no other alike: fits it alone, or alone with a field
        // for each column.
        std::vector<int> orphanTables;
        for (size_t i = 0; i < tables.size(); ++i)
            if (!tables[i].root || tables[i].out.lostPages) orphanTables.push_back(int(i));
        for (qint64 n = 2; n <= last; ++n) {
            if (claimed.contains(n)) continue;
            const std::optional<QByteArray> p = pages.page(n);
            if (!p || avoid.contains(n)) {
                ++unattributed;
                continue;
            }
            if ((*p)[0] != kTableLeaf) continue;
            if (orphanTables.empty() && !schemaDamaged) continue;
            qint64 failed = 0;
            const std::optional<std::vector<Row>> rows = read(n, failed);
            if (!rows) {
                ++unattributed;
                continue;
            }
            if (rows->empty() || schemaRows(*rows)) continue;
            std::vector<int> fitting, whole;
            for (const int c : orphanTables) {
                const Table& table = tables[size_t(c)];
                if (!std::all_of(rows->begin(), rows->end(), [&](const Row& r) { return fits(r, table); })) continue;
                fitting.push_back(c);
                if (std::all_of(rows->begin(), rows->end(), [&](const Row& r) { return r.values.size() == size_t(table.affinities.size()); }))
                    whole.push_back(c);
            }
            const int chosen = fitting.size() == 1 ? fitting.front() : whole.size() == 1 ? whole.front() : -1;
            if (chosen < 0 || !tables[size_t(chosen)].filled) {
                if (chosen < 0) ++unattributed;
                continue;
            }
            result.rowsFound += qint64(rows->size());
            tables[size_t(chosen)].refused += failed;
            copy(tables[size_t(chosen)], *rows);
        }
        result.unreadablePages = unattributed;
        if (result.schemaRebuilt && result.rowsFound == 0)
            throw Error::damaged(QString("no row of %1 can be read").arg(sourcePath));

        for (const char* type : {"index", "view", "trigger"})
            for (const Entry& e : built) {
                if (e.type != type) continue;
                try {
                    target.script(e.sql);
                } catch (const Error& error) {
                    const Entry* own = programEntry(e.name);
                    if (error.busy() || !own) throw;
                    target.script(own->sql);
                    result.schemaRebuilt = true;
                }
            }
        if (target.scalar("SELECT 1 FROM main.sqlite_master WHERE name = 'sqlite_sequence'").isValid())
            for (auto h = highest.cbegin(); h != highest.cend(); ++h) {
                target.exec("UPDATE main.sqlite_sequence SET seq = ?2 WHERE name = ?1 AND seq < ?2", {h.key(), h.value()});
                target.exec("INSERT INTO main.sqlite_sequence (name, seq) SELECT ?1, ?2 WHERE NOT EXISTS"
                            " (SELECT 1 FROM main.sqlite_sequence WHERE name = ?1) AND EXISTS (SELECT 1 FROM"
                            " main.sqlite_master WHERE type = 'table' AND name = ?1 AND sql LIKE '%AUTOINCREMENT%')",
                            {h.key(), h.value()});
            }
        target.script(QString("PRAGMA user_version = %1").arg(version));
        const qlonglong newCookie = std::max(cookie, target.scalar("PRAGMA main.schema_version").toLongLong());
        target.script(QString("PRAGMA schema_version = %1").arg(newCookie + 1));
        bool unknown = false;
        result.complete = true;
        for (Table& table : tables) {
            if (!table.filled) continue;
            // Without a count, a table whose entry was lost may have lost rows only on leaves
            // that no table could be told for.
            if (table.counted) table.out.unreadable = std::max<qint64>(table.refused, *table.counted - table.out.copied);
            else if (table.out.lostPages || (!table.root && unattributed)) table.out.unreadable = -1;
            else table.out.unreadable = table.refused;
            unknown = unknown || table.out.unreadable < 0;
            result.complete = result.complete && table.out.unreadable == 0;
            result.tables << table.out;
            table.insert.reset();
            table.stored.reset();
        }
        // A lost page that no table can be told for may have held rows only where a table's rows
        // cannot be counted, or where the schema lost entries.
        if (unattributed && (unknown || schemaDamaged)) result.complete = false;
        else if (!unknown) result.unreadablePages = 0;
        tables.clear();
        t.commit();
    } catch (...) {
        QFile::remove(targetPath);
        QFile::remove(targetPath + "-journal");
        throw;
    }
    return result;
}

namespace {

void checkFile(int rc, const QString& what) {
    if (rc != SQLITE_OK) throw Error(what + ": " + QString::fromUtf8(sqlite3_errstr(rc)), rc & 0xff, rc);
}

// SQLite's file layer writes less than 128 KB a call: more comes back as a short write.
constexpr qint64 kWriteChunk = 64 << 10;

}  // namespace

RawFile::RawFile(const QString& path) : path_(path), name_(path.toUtf8()) {
    sqlite3_vfs* vfs = sqlite3_vfs_find(nullptr);
    if (!vfs) throw Error::openFailure("no file layer");
    mem_.resize(size_t(vfs->szOsFile));
    auto* f = reinterpret_cast<sqlite3_file*>(mem_.data());
    int out = 0;
    for (const int mode : {SQLITE_OPEN_READWRITE, SQLITE_OPEN_READONLY}) {
        const int rc = vfs->xOpen(vfs, name_.constData(), f, SQLITE_OPEN_MAIN_DB | mode, &out);
        if (rc == SQLITE_OK) {
            file_ = f;
            readOnly_ = mode == SQLITE_OPEN_READONLY || (out & SQLITE_OPEN_READONLY);
            return;
        }
        if (f->pMethods) f->pMethods->xClose(f);
        f->pMethods = nullptr;
    }
    throw Error::openFailure(QString("unable to open database file %1").arg(path));
}

RawFile::~RawFile() {
    if (lock_ != SQLITE_LOCK_NONE) file_->pMethods->xUnlock(file_, SQLITE_LOCK_NONE);
    file_->pMethods->xClose(file_);
}

void RawFile::lock(int level) {
    const qint64 start = QDateTime::currentMSecsSinceEpoch();
    for (const int step : {SQLITE_LOCK_SHARED, SQLITE_LOCK_RESERVED, SQLITE_LOCK_EXCLUSIVE}) {
        if (step > level || step <= lock_) continue;
        for (;;) {
            const int rc = file_->pMethods->xLock(file_, step);
            if (rc == SQLITE_OK) break;
            if (!isBusy(rc) || QDateTime::currentMSecsSinceEpoch() - start > kBusyTimeoutMs)
                throw Error(QString("database is locked: %1").arg(path_), rc & 0xff, rc);
            QThread::msleep(10);
        }
        lock_ = step;
    }
}

void RawFile::lockShared() { lock(SQLITE_LOCK_SHARED); }

void RawFile::lockExclusive() { lock(SQLITE_LOCK_EXCLUSIVE); }

qint64 RawFile::size() {
    sqlite3_int64 size = 0;
    checkFile(file_->pMethods->xFileSize(file_, &size), "unable to read " + path_);
    return size;
}

QByteArray RawFile::read(qint64 at, qint64 length) {
    QByteArray out(qsizetype(std::max<qint64>(0, std::min(length, size() - at))), '\0');
    if (!out.isEmpty()) checkFile(file_->pMethods->xRead(file_, out.data(), int(out.size()), at), "unable to read " + path_);
    return out;
}

void RawFile::overwriteWith(const QString& sourcePath) {
    sqlite3_file* f = file_;
    QFile in(sourcePath);
    if (!in.open(QIODevice::ReadOnly)) throw Error::openFailure(QString("unable to open %1").arg(sourcePath));
    const qint64 size = in.size();
    const QString writeFailed = "unable to write " + path_;
    const qint64 oldSize = this->size();
    static const QByteArray plain("SQLite format 3\0", 16);
    const QByteArray old = read(0, 100);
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
        if (at == 0 && old.startsWith(plain) && old.size() == 100 && chunk.size() >= 100 && chunk.startsWith(plain)) {
            const quint32 counter = std::max(qFromBigEndian<quint32>(old.constData() + 24),
                                             qFromBigEndian<quint32>(chunk.constData() + 24)) + 1;
            qToBigEndian(counter, chunk.data() + 24);
            qToBigEndian(counter, chunk.data() + 92);  // the counter the header's page count is valid for
        }
        // SQLite's file layer writes on after a partial write and fails when the disk takes no more.
        checkFile(f->pMethods->xWrite(f, chunk.constData(), int(chunk.size()), at), writeFailed);
        durable::step("write database");
    }
    checkFile(f->pMethods->xTruncate(f, size), writeFailed);
    checkFile(f->pMethods->xSync(f, SQLITE_SYNC_FULL), writeFailed);
    if (this->size() != size)
        throw Error::ioFailure(QString("%1: %2 of %3 bytes written").arg(writeFailed).arg(this->size()).arg(size));
}

}  // namespace sqldb
