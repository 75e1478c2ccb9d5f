// The salvage of a damaged database file, in named steps: the ledger of the file's pages, the
// damaged schema's names and roots, the program's schema of the file's version, the walk of each
// table's tree, the one check that a row belongs to its table, the index's witness and the
// completeness of each table. Also the byte copies of the repair.
#include "platform/btreepage.h"
#include "platform/cipherpages.h"
#include "platform/durablefile.h"
#include "platform/ownfiles.h"
#include "platform/sqldb.h"


#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QThread>
#include <QtEndian>
#include <algorithm>
#include <cstring>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <sqlcipher/sqlite3.h>

namespace sqldb {

namespace {

using namespace btree;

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
    Scratch(const QString& path, const QString& sourcePath, const QString& key, CipherPages& source, int columns)
        : path_(path) {
        // Never over a file that was there: this run removes only what it made.
        if (QFileInfo::exists(path) || QFileInfo::exists(ownfiles::journal(path)))
            throw Error(QString("file already exists: %1").arg(path), SQLITE_CANTOPEN, SQLITE_CANTOPEN);
        try {
            {
                Connection c(path, key, Connection::Mode::Create, key.isEmpty() ? QString() : sourcePath);
                if (key.isEmpty()) c.script(QString("PRAGMA page_size = %1").arg(source.size()));
                c.script(ownfiles::markStatement());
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

    // The rows of `content` read as page n, in place of the file's own.
    std::optional<std::vector<Row>> rows(qint64 n, const QByteArray& content, CipherPages& source, qint64& failed) {
        QFile f(path_);
        const QByteArray bytes = source.stored(content, n);
        if (n == 1 || !f.open(QIODevice::ReadWrite) || !f.seek((n - 1) * source.size()) || f.write(bytes) != bytes.size())
            throw Error::ioFailure(QString("unable to write %1: %2").arg(path_, f.errorString()));
        f.close();
        return rows(n, failed);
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
        QFile::remove(ownfiles::journal(path_));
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

// Whether the bytes are UTF-8 as SQLite's own conversions write it.
bool validUtf8(const unsigned char* s, int n) {
    for (int i = 0, length; i < n; i += length)
        if (!(length = utf8SequenceLength(s + i, n - i))) return false;
    return true;
}

// A value as an index's record holds it (btree::Field).
Field fieldOf(sqlite3_value* v) {
    Field f;
    switch (sqlite3_value_type(v)) {
    case SQLITE_INTEGER: {
        const qint64 i = sqlite3_value_int64(v);
        f.kind = 'I';
        f.bytes = QByteArray(reinterpret_cast<const char*>(&i), 8);
        break;
    }
    case SQLITE_FLOAT: {
        const double d = sqlite3_value_double(v);
        quint64 bits;
        std::memcpy(&bits, &d, 8);
        f.kind = 'F';
        f.bytes = QByteArray(reinterpret_cast<const char*>(&bits), 8);
        break;
    }
    case SQLITE_TEXT:
    case SQLITE_BLOB:
        f.kind = sqlite3_value_type(v) == SQLITE_TEXT ? 'T' : 'B';
        f.bytes = QByteArray(static_cast<const char*>(sqlite3_value_blob(v)), sqlite3_value_bytes(v));
        break;
    default: f.kind = 'N';
    }
    return f;
}

// ---- The ledger: every page of the file has at most one owner.

class Ledger {
public:
    enum Owner : int { kSchema = -1, kFree = -2, kIndex = -3, kSearch = -4, kCounters = -5 };  // 0 on: the table of that number
    bool claim(qint64 n, int owner) {
        if (owners_.contains(n)) return false;
        owners_.insert(n, owner);
        return true;
    }
    bool owned(qint64 n) const { return owners_.contains(n); }
    void release(qint64 n) { owners_.remove(n); }
    void transfer(qint64 n, int owner) { owners_[n] = owner; }

private:
    QHash<qint64, int> owners_;
};

// The pages of the freelist (trunks and leaves); none where the list does not hold together (a
// trunk or a leaf outside the file or named twice, a chain that does not end, a count other than
// the header's): a damaged pointer there names pages of a live tree, which are no free pages.
QSet<qint64> freePages(CipherPages& pages, const QByteArray& first) {
    QSet<qint64> out;
    const qint64 total = be32(first, 36);
    const auto take = [&](qint64 n) {
        if (n < 2 || n > pages.count() || out.contains(n) || out.size() >= total) return false;
        out << n;
        return true;
    };
    for (qint64 trunk = be32(first, 32); trunk != 0;) {
        if (!take(trunk)) return {};
        const std::optional<QByteArray> p = pages.page(trunk);
        if (!p) return {};
        const qint64 leaves = be32(*p, 4);
        if (leaves > pages.usable() / 4 - 2) return {};
        for (qint64 i = 0; i < leaves; ++i)
            if (!take(be32(*p, 8 + 4 * int(i)))) return {};
        trunk = be32(*p, 0);
    }
    if (out.size() != total) return {};
    return out;
}

// ---- A tree walked from its root, each page within the key bounds that its parent gives it.

struct Bounds {
    qint64 above = std::numeric_limits<qint64>::min();  // every key greater than this
    qint64 most = std::numeric_limits<qint64>::max();   // and at most this
    bool hold(qint64 key) const { return key > above && key <= most; }
};

struct Leaf {
    qint64 page;
    Bounds bounds;
    bool whole;  // the page holds together (and, not the root, holds a cell)
};

struct Walk {
    QVector<Leaf> leaves;
    QVector<qint64> interiors;
    // Every page of the tree was read and holds together, each a page of the tree's kind.
    bool whole = true;
};

// The pages of a tree (table pages, or index pages) from its root that no other owner holds,
// claimed for `owner`. An interior page that does not hold together is taken for lost, and the
// pages below it are not followed (their pointers may be damage).
Walk walkTree(CipherPages& pages, qint64 root, qint64 last, Ledger& ledger, int owner, bool table) {
    Walk w;
    struct Todo {
        qint64 page;
        Bounds bounds;
    };
    QVector<Todo> todo{{root, {}}};
    while (!todo.isEmpty()) {
        const Todo t = todo.takeLast();
        if (t.page < 1 || t.page > last || !ledger.claim(t.page, owner)) {
            w.whole = false;
            continue;
        }
        const std::optional<QByteArray> p = pages.page(t.page);
        const std::optional<TreePage> tp = p ? treePage(*p, t.page, pages.usable()) : std::nullopt;
        if (!tp || tp->table() != table) {
            w.whole = false;
            continue;
        }
        if (!tp->interior()) {
            const bool whole = tp->whole && (t.page == root || !tp->cells.isEmpty());
            w.whole = w.whole && whole;
            w.leaves << Leaf{t.page, t.bounds, whole};
            continue;
        }
        if (!tp->whole) {
            w.whole = false;
            continue;
        }
        w.interiors << t.page;
        // Table pages: each child holds the keys above the cell before's and up to its own.
        QVector<Todo> below;
        qint64 above = t.bounds.above;
        bool ordered = true;
        for (const Cell& c : tp->cells) {
            if (table && (c.key <= above || c.key > t.bounds.most)) ordered = false;
            below << Todo{c.child, table ? Bounds{above, c.key} : Bounds{}};
            if (table) above = c.key;
        }
        below << Todo{tp->right, table ? Bounds{above, t.bounds.most} : Bounds{}};
        if (!ordered) {
            w.whole = false;
            continue;
        }
        for (auto b = below.rbegin(); b != below.rend(); ++b) todo << *b;
    }
    return w;
}

// ---- The damaged schema, read for names and root pages only.

struct Entry {
    QString type, name;
    qint64 root = 0;
};

// A row of the schema as its entry; none where the row is not shaped as one. Its statement is
// never read: the program's own is the truth.
std::optional<Entry> schemaEntry(const Row& r) {
    if (r.values.size() != 5) return std::nullopt;
    const auto text = [&](size_t i) -> std::optional<QString> {
        sqlite3_value* v = r.values[i];
        if (sqlite3_value_type(v) != SQLITE_TEXT || !validUtf8(sqlite3_value_text(v), sqlite3_value_bytes(v))) return std::nullopt;
        return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_value_text(v)), sqlite3_value_bytes(v));
    };
    const std::optional<QString> type = text(0), name = text(1);
    if (!type || !QStringList{"table", "index", "view", "trigger"}.contains(*type) || !name ||
        sqlite3_value_type(r.values[3]) != SQLITE_INTEGER)
        return std::nullopt;
    return Entry{*type, *name, sqlite3_value_int64(r.values[3])};
}

bool schemaRows(const std::vector<Row>& rows) {
    return !rows.empty() && std::all_of(rows.begin(), rows.end(), [](const Row& r) { return schemaEntry(r).has_value(); });
}

struct DamagedSchema {
    QHash<QString, qint64> roots;  // of the tables and indexes, by name
    bool whole = true;
};

// ---- The program's schema of a version.

struct ProgramIndex {
    QString name, table;
    QVector<int> columns;  // the table's columns it holds, in its order
};

struct ProgramTable {
    QString name;
    QStringList columns;
    QString affinities;  // t: text, n: a number, b: any
    int alias = -1;      // the column that is the rowid (INTEGER PRIMARY KEY): its field is stored NULL
};

struct SchemaOfVersion {
    QVector<ProgramTable> tables;
    QVector<ProgramIndex> indexes;
    QStringList statements[4];  // tables, indexes, views, triggers, in their order
};

QChar affinity(const QString& declared) {
    const QString t = declared.toUpper();
    if (t.contains("INT")) return 'n';
    if (t.contains("CHAR") || t.contains("CLOB") || t.contains("TEXT")) return 't';
    if (t.isEmpty() || t.contains("BLOB")) return 'b';
    return 'n';
}

SchemaOfVersion schemaOf(const QString& script) {
    Connection c(":memory:", {}, Connection::Mode::Create);
    c.script(script);
    SchemaOfVersion s;
    // The indexes of the tables' keys too, which have no statement: they count their tables.
    for (const auto& r : c.query("SELECT type, name, tbl_name, sql FROM sqlite_master WHERE (sql IS NOT NULL AND "
                                 "substr(name, 1, 7) <> 'sqlite_') OR (type = 'index' AND sql IS NULL) ORDER BY rowid")
                             .rows) {
        const QString type = r[0].toString(), name = r[1].toString();
        const int kind = QStringList{"table", "index", "view", "trigger"}.indexOf(type);
        if (kind < 0) continue;
        if (r[3].isValid()) s.statements[kind] << r[3].toString();
        if (type == "table") {
            ProgramTable t;
            t.name = name;
            const Rows info = c.query(QString("PRAGMA main.table_info(%1)").arg(quoted(name)));
            int keys = 0;
            for (const auto& col : info.rows) keys += col[5].toInt() > 0;
            for (const auto& col : info.rows) {
                if (keys == 1 && col[5].toInt() == 1 && col[2].toString().toUpper() == "INTEGER") t.alias = int(t.columns.size());
                t.columns << col[1].toString();
                t.affinities += affinity(col[2].toString());
            }
            s.tables << t;
        } else if (type == "index" && !r[3].toString().contains(" WHERE ", Qt::CaseInsensitive)) {
            ProgramIndex i{name, r[2].toString(), {}};
            bool plain = true;
            for (const auto& col : c.query(QString("PRAGMA main.index_info(%1)").arg(quoted(name))).rows) {
                if (col[1].toInt() < 0) plain = false;
                i.columns << col[1].toInt();
            }
            if (plain) s.indexes << i;
        }
    }
    return s;
}

// ---- A table of the copy.

struct Witness {
    qint64 root = 0;
    QVector<int> columns;                  // the table's columns that the index holds
    QHash<qint64, QVector<Field>> entries; // by rowid, the fields it holds (those that read)
    std::optional<qint64> count;           // its entries, where every page of it reads whole
};

struct Table {
    ProgramTable file;       // its columns in the file's version
    QSet<int> fieldCounts;   // the numbers of fields its rows may have (an earlier version's too)
    QStringList current;     // the current table's column for each of the file's (empty: none)
    qint64 root = 0;         // none: its entry was lost
    bool filled = true;
    QVector<Witness> witnesses;
    bool treeWhole = false;  // every page of its tree read whole, each holding its rows
    qint64 lost = 0;         // rows seen that were not taken
    qint64 changed = 0;
    SalvagedTable out;
    std::map<int, std::unique_ptr<RawStatement>> inserts;  // by the number of fields
    std::unique_ptr<RawStatement> stored;
};

enum class Verdict { Belongs, Foreign, Changed };

// The one check that a row belongs to a table: within its page's bounds, with a number of
// fields that the table has had, each field of a kind its column holds as the program writes it
// (a text column holds no number, which it would have stored as text; the rowid's column holds
// NULL; every text is whole UTF-8), and its indexed fields as the file's index holds them for
// its rowid where that entry reads.
Verdict belongs(const Row& r, const Table& t, const Bounds& b) {
    if (!b.hold(r.rowid) || !t.fieldCounts.contains(int(r.values.size()))) return Verdict::Foreign;
    for (size_t i = 0; i < r.values.size(); ++i) {
        sqlite3_value* v = r.values[i];
        const int type = sqlite3_value_type(v);
        if (int(i) == t.file.alias && type != SQLITE_NULL) return Verdict::Foreign;
        const QChar a = t.file.affinities[qsizetype(i)];
        if (a == 't' && (type == SQLITE_INTEGER || type == SQLITE_FLOAT)) return Verdict::Foreign;
        if (a == 'n' && type == SQLITE_BLOB) return Verdict::Foreign;
        if (type == SQLITE_TEXT && !validUtf8(sqlite3_value_text(v), sqlite3_value_bytes(v))) return Verdict::Foreign;
    }
    for (const Witness& w : t.witnesses) {
        const auto e = w.entries.constFind(r.rowid);
        if (e == w.entries.constEnd()) continue;
        for (int i = 0; i < w.columns.size() && i < e->size(); ++i) {
            const int c = w.columns[i];
            Field f;
            if (c == t.file.alias) {
                const qint64 id = r.rowid;
                f = Field{'I', QByteArray(reinterpret_cast<const char*>(&id), 8)};
            } else if (size_t(c) < r.values.size()) {
                f = fieldOf(r.values[size_t(c)]);
            } else {
                continue;  // a field the row lacks, written before its column was added
            }
            if (!(f == (*e)[i])) return Verdict::Changed;
        }
    }
    return Verdict::Belongs;
}

// Whether the stored row `st` (its rowid first) holds the row's values, field for field.
bool sameRow(const Row& r, const Table& t, sqlite3_stmt* st) {
    int column = 1;
    for (size_t i = 0; i < r.values.size(); ++i) {
        if (int(i) == t.file.alias || t.current[qsizetype(i)].isEmpty()) continue;
        if (!(fieldOf(sqlite3_column_value(st, column)) == fieldOf(r.values[i]))) return false;
        ++column;
    }
    return true;
}

}  // namespace

std::optional<QByteArray> readPage(const QString& path, const QString& key, qint64 n) {
    return CipherPages(path, key).page(n);
}

bool keyOpens(const QString& path, const QString& key) {
    CipherPages pages(path, key);
    const std::optional<QByteArray> first = pages.page(1);
    if (first && first->startsWith(QByteArray("SQLite format 3\0", 16))) return true;
    // A keyed page proves the key by its check; a plain one has only its shape to show, which
    // a page of random bytes has about once in a hundred thousand.
    qint64 whole = 0;
    for (qint64 n = 2; n <= pages.count(); ++n) {
        const std::optional<QByteArray> p = pages.page(n);
        if (!p) continue;
        if (!key.isEmpty()) return true;
        const std::optional<TreePage> t = treePage(*p, n, pages.usable());
        if (t && t->whole) ++whole;
    }
    return whole > 0 && whole * 100 >= pages.count() - 1;
}

namespace {

// The salvage's state through its steps.
class Salvager {
public:
    Salvager(const QString& sourcePath, const QString& key, const QString& lostPath, const ProgramSchema& program,
             const QSet<qint64>& avoid, const std::function<void(qint64)>& reading)
        : pages_(sourcePath, key), key_(key), lostPath_(lostPath), program_(program), avoid_(avoid), reading_(reading) {}

    Salvage run(const QString& sourcePath, const QString& targetPath, const QString& scratchPath,
                const std::function<bool(Connection&, const QString&)>& leaveEmpty);

private:
    // Step: the header: the file's version and cookie, its freelist, the pages it counts.
    void readHeader();
    // Step: the damaged schema, for the names and roots of tables and indexes.
    DamagedSchema readDamagedSchema();
    // Step: the tables of the copy, each with its columns in the file's version.
    void programTables(const DamagedSchema& damaged, Connection& target,
                       const std::function<bool(Connection&, const QString&)>& leaveEmpty);
    // Step: an entry whose root is a tree that another table's rows fill is not that table's.
    void checkRoots();
    // Step: each index of the file that reads, as a witness of its table's rows.
    void readWitnesses();
    // Step: the rows of a leaf into a table where they belong; the others lost.
    void takeLeaf(Table& table, const Leaf& leaf);
    // Step: the trees and leaves that no tree holds.
    void takeOrphans();
    // Step: what is known of each table's rows.
    void settle(Salvage& result);
    // Step: the counters of the rebuilt tables, never below the highest identity that each table
    // has given: its counter in the file's sqlite_sequence, where that reads, and its highest
    // rowid seen; so that no identity is given twice. `counters` is the walk of that table's tree.
    void keepCounters(const Walk& counters, Connection& target);

    std::optional<std::vector<Row>> read(qint64 n, qint64& failed) {
        if (avoid_.contains(n) || !pages_.page(n)) return std::nullopt;
        if (reading_) reading_(n);
        return scratch_->rows(n, failed);
    }
    // Inserts the row; false where the table holds another row of its rowid.
    bool insert(Table& t, const Row& r);
    void keepLost(const Row& r, qint64 page);

    CipherPages pages_;
    QString key_, lostPath_;
    const ProgramSchema& program_;
    const QSet<qint64>& avoid_;
    std::function<void(qint64)> reading_;
    Ledger ledger_;
    std::unique_ptr<Scratch> scratch_;
    std::unique_ptr<Connection> lostFile_;
    std::unique_ptr<RawStatement> lostInsert_;
    std::optional<QByteArray> first_;
    bool headerReads_ = false;
    int version_ = 0;
    qint64 cookie_ = 0, last_ = 0;
    int columns_ = 6;
    std::vector<Table> tables_;
    QHash<QString, qint64> highest_;  // by table, the highest rowid seen on its pages
    qint64 lostAndFound_ = 0, rowsFound_ = 0, unreadablePages_ = 0;
};

// How far the counter of a table whose counter was lost goes past the highest identity seen.
constexpr qint64 kCounterLostGap = 1000000000;

// The most pages that a file cut short is taken to lack.
constexpr qint64 kMostPagesCut = qint64(1) << 22;

void Salvager::readHeader() {
    first_ = pages_.page(1);
    headerReads_ = first_ && first_->startsWith(QByteArray("SQLite format 3\0", 16));
    last_ = pages_.count();
    version_ = program_.version;
    if (!headerReads_) return;
    const qint64 version = qint32(be32(*first_, 60));
    // A file made before the schema had a version holds that of version 1; a version that this
    // program does not know is damage.
    if (version >= 0 && version <= program_.version) version_ = std::max<int>(1, int(version));
    cookie_ = be32(*first_, 40);
    for (const qint64 n : freePages(pages_, *first_)) ledger_.claim(n, Ledger::kFree);
    // The count is valid where the header says so; a damaged one may claim anything.
    if (be32(*first_, 24) == be32(*first_, 92) && be32(*first_, 28) <= pages_.count() + kMostPagesCut)
        last_ = std::max<qint64>(last_, be32(*first_, 28));
}

DamagedSchema Salvager::readDamagedSchema() {
    DamagedSchema s;
    const auto take = [&](const std::vector<Row>& rows) {
        for (const Row& r : rows)
            if (const std::optional<Entry> e = schemaEntry(r); e && (e->type == "table" || e->type == "index"))
                if (!s.roots.contains(e->name)) s.roots.insert(e->name, e->root);
    };
    if (headerReads_) {
        const Walk w = walkTree(pages_, 1, last_, ledger_, Ledger::kSchema, true);
        s.whole = w.whole;
        for (const Leaf& leaf : w.leaves) {
            qint64 failed = 0;
            const std::optional<std::vector<Row>> rows = read(leaf.page, failed);
            if (!rows || failed) s.whole = false;
            if (rows) take(*rows);
        }
    } else {
        s.whole = false;
    }
    if (s.whole) return s;
    // Its leaves that no longer hang in its tree are found among the pages that no tree holds:
    // those whose rows all read as entries.
    for (qint64 n = 2; n <= pages_.count(); ++n) {
        if (ledger_.owned(n)) continue;
        const std::optional<QByteArray> p = pages_.page(n);
        if (!p || (*p)[0] != kTableLeaf) continue;
        qint64 failed = 0;
        const std::optional<std::vector<Row>> rows = read(n, failed);
        if (!rows || !schemaRows(*rows)) continue;
        take(*rows);
        ledger_.claim(n, Ledger::kSchema);
    }
    return s;
}

void Salvager::programTables(const DamagedSchema& damaged, Connection& target,
                             const std::function<bool(Connection&, const QString&)>& leaveEmpty) {
    const SchemaOfVersion current = schemaOf(program_.script(program_.version));
    QVector<SchemaOfVersion> versions;
    for (int v = 1; v <= version_; ++v) versions << (v == program_.version ? current : schemaOf(program_.script(v)));
    const SchemaOfVersion& file = versions.last();
    for (const QString& sql : current.statements[0]) target.script(sql);
    for (const ProgramTable& now : current.tables) {
        Table t;
        t.out.name = now.name;
        const auto inFile = std::find_if(file.tables.begin(), file.tables.end(), [&](const ProgramTable& f) { return f.name == now.name; });
        t.file = inFile == file.tables.end() ? ProgramTable{now.name, {}, {}, -1} : *inFile;
        // A row written before columns were added holds the fields of that version's table.
        for (const SchemaOfVersion& v : versions)
            for (const ProgramTable& earlier : v.tables)
                if (earlier.name == now.name && !earlier.columns.isEmpty() &&
                    t.file.columns.mid(0, earlier.columns.size()) == earlier.columns)
                    t.fieldCounts << int(earlier.columns.size());
        for (int i = 0; i < t.file.columns.size(); ++i)
            t.current << (now.columns.contains(t.file.columns[i]) && i != t.file.alias && now.columns.indexOf(t.file.columns[i]) != now.alias
                              ? t.file.columns[i]
                              : QString());
        if (inFile != file.tables.end()) {
            const qint64 root = damaged.roots.value(now.name);
            t.root = root > 1 && root <= last_ ? root : 0;
        }
        t.filled = !(leaveEmpty && leaveEmpty(target, now.name));
        QStringList names;
        for (const QString& c : t.current)
            if (!c.isEmpty()) names << quoted(c);
        t.stored = std::make_unique<RawStatement>(
            target, QString("SELECT rowid%2 FROM main.%1 WHERE rowid = ?1").arg(quoted(now.name), names.isEmpty() ? QString() : ", " + names.join(", ")));
        columns_ = std::max(columns_, int(t.file.columns.size()) + 2);
        tables_.push_back(std::move(t));
    }
    // The indexes of the file's version, where the damaged schema names their roots.
    for (const ProgramIndex& i : file.indexes) {
        const auto t = std::find_if(tables_.begin(), tables_.end(), [&](const Table& t) { return t.out.name == i.table; });
        const qint64 root = damaged.roots.value(i.name);
        if (t == tables_.end() || root < 2 || root > last_) continue;
        Witness w;
        w.root = root;
        w.columns = i.columns;
        t->witnesses << w;
    }
}

void Salvager::checkRoots() {
    for (Table& t : tables_) {
        if (!t.root) continue;
        // A root that two entries name, or a leaf, shows whose it is by the rows of its first leaf.
        const bool shared = std::any_of(tables_.begin(), tables_.end(), [&](const Table& o) { return &o != &t && o.root == t.root; });
        qint64 n = t.root;
        std::optional<TreePage> tp;
        for (int depth = 0; depth < 64; ++depth) {
            const std::optional<QByteArray> p = avoid_.contains(n) ? std::nullopt : pages_.page(n);
            tp = p ? treePage(*p, n, pages_.usable()) : std::nullopt;
            if (!tp || !tp->table() || !tp->interior() || !shared) break;
            n = tp->cells.isEmpty() ? tp->right : tp->cells.front().child;
        }
        if (!tp || !tp->table() || tp->interior()) continue;
        qint64 failed = 0;
        const std::optional<std::vector<Row>> rows = read(n, failed);
        if (!rows || rows->empty() || failed) continue;
        const auto proves = [&](const Table& o) {
            return std::all_of(rows->begin(), rows->end(), [&](const Row& r) { return belongs(r, o, {}) == Verdict::Belongs; });
        };
        const bool none = std::all_of(rows->begin(), rows->end(), [&](const Row& r) { return belongs(r, t, {}) == Verdict::Foreign; });
        if (none && std::any_of(tables_.begin(), tables_.end(), [&](const Table& o) { return &o != &t && proves(o); })) t.root = 0;
    }
}

void Salvager::readWitnesses() {
    for (Table& t : tables_) {
        for (Witness& w : t.witnesses) {
            const Walk walk = walkTree(pages_, w.root, last_, ledger_, Ledger::kIndex, false);
            QVector<qint64> treePages = walk.interiors;
            for (const Leaf& l : walk.leaves) treePages << l.page;
            qint64 count = 0;
            bool foreign = false;
            for (const qint64 n : treePages) {
                const std::optional<QByteArray> p = pages_.page(n);
                const std::optional<TreePage> tp = p ? treePage(*p, n, pages_.usable()) : std::nullopt;
                if (!tp) continue;
                count += tp->cells.size();
                for (const Cell& c : tp->cells) {
                    std::optional<QVector<Field>> fields = indexRecord(*p, c);
                    if (!fields) continue;
                    // An entry of another shape: the page is another index's, and counts nothing here.
                    if (fields->size() != w.columns.size() + 1) {
                        foreign = true;
                        continue;
                    }
                    qint64 rowid;
                    std::memcpy(&rowid, fields->last().bytes.constData(), 8);
                    fields->removeLast();
                    w.entries.insert(rowid, *fields);
                }
            }
            if (walk.whole && !foreign) w.count = count;
        }
        // A witness whose entries do not read keeps nothing.
        t.witnesses.erase(std::remove_if(t.witnesses.begin(), t.witnesses.end(),
                                         [](const Witness& w) { return w.entries.isEmpty() && !w.count; }),
                          t.witnesses.end());
    }
}

bool Salvager::insert(Table& t, const Row& r) {
    const int fields = int(r.values.size());
    std::unique_ptr<RawStatement>& st = t.inserts[fields];
    if (!st) {
        QStringList names{"rowid"}, values{"?1"};
        for (int i = 0; i < fields; ++i)
            if (!t.current[i].isEmpty()) {
                names << quoted(t.current[i]);
                values << QString("?%1").arg(values.size() + 1);
            }
        st = std::make_unique<RawStatement>(*t.stored->c, QString("INSERT INTO main.%1 (%2) VALUES (%3)")
                                                              .arg(quoted(t.out.name), names.join(", "), values.join(", ")));
    }
    sqlite3_bind_int64(st->st, 1, r.rowid);
    int at = 2;
    for (int i = 0; i < fields; ++i)
        if (!t.current[i].isEmpty()) sqlite3_bind_value(st->st, at++, r.values[size_t(i)]);
    const int rc = sqlite3_step(st->st);
    sqlite3_reset(st->st);
    if (rc == SQLITE_DONE) {
        ++t.out.copied;
        return true;
    }
    if ((rc & 0xff) != SQLITE_CONSTRAINT) st->c->fail(rc);
    // The same row found twice is kept once; another of its rowid, or one that the table's
    // constraints refuse, is not taken.
    sqlite3_stmt* kept = t.stored->st;
    sqlite3_bind_int64(kept, 1, r.rowid);
    const bool twice = sqlite3_step(kept) == SQLITE_ROW && sameRow(r, t, kept);
    sqlite3_reset(kept);
    return twice;
}

void Salvager::keepLost(const Row& r, qint64 page) {
    ++lostAndFound_;
    if (lostPath_.isEmpty()) return;
    if (!lostFile_) {
        QFile::remove(lostPath_);
        lostFile_ = std::make_unique<Connection>(lostPath_, key_, Connection::Mode::Create);
        QStringList fields, values{"?1", "?2", "?3"};
        for (int i = 1; i <= columns_; ++i) {
            fields << QString(", 欄%1").arg(i);
            values << QString("?%1").arg(i + 3);
        }
        lostFile_->script("PRAGMA journal_mode = OFF; PRAGMA synchronous = OFF; BEGIN;");
        lostFile_->script(QString("CREATE TABLE 遺失資料 (頁 INTEGER, 列號 INTEGER, 欄位數 INTEGER%1)").arg(fields.join("")));
        lostInsert_ = std::make_unique<RawStatement>(*lostFile_, QString("INSERT INTO 遺失資料 VALUES (%1)").arg(values.join(", ")));
    }
    sqlite3_stmt* st = lostInsert_->st;
    sqlite3_bind_int64(st, 1, page);
    sqlite3_bind_int64(st, 2, r.rowid);
    sqlite3_bind_int64(st, 3, qint64(r.values.size()));
    for (int i = 0; i < columns_; ++i)
        if (size_t(i) < r.values.size()) sqlite3_bind_value(st, i + 4, r.values[size_t(i)]);
        else sqlite3_bind_null(st, i + 4);
    const int rc = sqlite3_step(st);
    sqlite3_reset(st);
    if (rc != SQLITE_DONE) lostFile_->fail(rc);
}

void Salvager::takeLeaf(Table& table, const Leaf& leaf) {
    qint64 failed = 0;
    // A leaf that contradicts itself is read from what its content still shows.
    std::optional<QByteArray> mended;
    if (!leaf.whole && leaf.page != 1 && !avoid_.contains(leaf.page))
        if (const std::optional<QByteArray> p = pages_.page(leaf.page)) mended = mendedLeaf(*p, leaf.page, pages_.usable());
    if (mended && reading_) reading_(leaf.page);
    const std::optional<std::vector<Row>> rows = mended ? scratch_->rows(leaf.page, *mended, pages_, failed) : read(leaf.page, failed);
    if (!rows) {
        table.treeWhole = false;
        ++unreadablePages_;
        return;
    }
    rowsFound_ += qint64(rows->size());
    for (const Row& r : *rows) highest_[table.out.name] = std::max(highest_.value(table.out.name), r.rowid);
    // A page that holds together with a row outside the keys of its place is not that place's
    // page (another tree's, where a misdirected write put it): none of its rows proves the table.
    const bool outOfPlace = !mended && std::any_of(rows->begin(), rows->end(), [&](const Row& r) { return !leaf.bounds.hold(r.rowid); });
    qint64 belonging = 0;
    std::vector<const Row*> notTaken, foreign;
    for (const Row& r : *rows) {
        const Verdict v = outOfPlace ? Verdict::Foreign : belongs(r, table, leaf.bounds);
        if (v == Verdict::Foreign) {
            foreign.push_back(&r);
            continue;
        }
        ++belonging;
        if (v == Verdict::Changed) ++table.changed;
        if (v == Verdict::Changed || (table.filled && !insert(table, r))) notTaken.push_back(&r);
    }
    // A page none of whose rows proves the table is another's: the table's own rows for its
    // place are lost, how many is not known. On a page of the table, a row that cannot be read
    // or does not prove the table is one of its rows, lost.
    if (belonging == 0 && (!foreign.empty() || failed)) {
        table.treeWhole = false;
    } else {
        table.lost += failed + qint64(foreign.size());
    }
    table.lost += qint64(notTaken.size());
    for (const Row* r : notTaken) keepLost(*r, leaf.page);
    for (const Row* r : foreign) keepLost(*r, leaf.page);
}

void Salvager::takeOrphans() {
    // Whole trees that no page holds: the tree of a table whose entry was lost, where each of its
    // rows proves that table and no other.
    QSet<qint64> pointedAt;
    for (qint64 n = 2; n <= last_; ++n) {
        if (ledger_.owned(n)) continue;
        const std::optional<QByteArray> p = pages_.page(n);
        const std::optional<TreePage> tp = p ? treePage(*p, n, pages_.usable()) : std::nullopt;
        if (!tp || tp->type != kTableInterior || !tp->whole) continue;
        for (const Cell& c : tp->cells) pointedAt << c.child;
        pointedAt << tp->right;
    }
    const bool entriesLost = std::any_of(tables_.begin(), tables_.end(), [](const Table& t) { return !t.root && !t.file.columns.isEmpty(); });
    for (qint64 n = 2; n <= last_; ++n) {
        if (ledger_.owned(n) || pointedAt.contains(n)) continue;
        const std::optional<QByteArray> p = pages_.page(n);
        if (!p) {
            if (!ledger_.owned(n)) ++unreadablePages_;
            continue;
        }
        const std::optional<TreePage> tp = treePage(*p, n, pages_.usable());
        if (!tp || !tp->table()) continue;
        Walk w = walkTree(pages_, n, last_, ledger_, Ledger::kSearch, true);
        // Each row of the tree, with the tables it proves.
        struct Found {
            Leaf leaf;
            std::vector<Row> rows;
            qint64 failed = 0;
        };
        std::vector<Found> found;
        for (const Leaf& leaf : w.leaves) {
            Found f{leaf, {}, 0};
            std::optional<std::vector<Row>> rows = read(leaf.page, f.failed);
            if (!rows) {
                ++unreadablePages_;
                continue;
            }
            f.rows = std::move(*rows);
            rowsFound_ += qint64(f.rows.size());
            found.push_back(std::move(f));
        }
        // The tables whose entry was lost that every row proves; of several, those whose index
        // witnesses every row. None where a row also proves a table whose own tree lost pages.
        int owner = -1;
        if (entriesLost) {
            std::vector<int> candidates;
            for (int i = 0; i < int(tables_.size()); ++i) {
                const Table& t = tables_[size_t(i)];
                const bool each = std::all_of(found.begin(), found.end(), [&](const Found& f) {
                    return std::all_of(f.rows.begin(), f.rows.end(), [&](const Row& r) { return belongs(r, t, f.leaf.bounds) == Verdict::Belongs; });
                });
                if (!each || found.empty()) continue;
                if (t.root && !t.treeWhole) {
                    candidates.clear();
                    break;
                }
                if (!t.root) candidates.push_back(i);
            }
            if (candidates.size() > 1) {
                std::vector<int> witnessed;
                for (const int i : candidates) {
                    const Table& t = tables_[size_t(i)];
                    const bool each = std::all_of(found.begin(), found.end(), [&](const Found& f) {
                        return std::all_of(f.rows.begin(), f.rows.end(), [&](const Row& r) {
                            return std::any_of(t.witnesses.begin(), t.witnesses.end(), [&](const Witness& wi) { return wi.entries.contains(r.rowid); });
                        });
                    });
                    if (each) witnessed.push_back(i);
                }
                candidates = witnessed;
            }
            if (candidates.size() == 1) owner = candidates.front();
        }
        for (const Leaf& leaf : w.leaves) ledger_.transfer(leaf.page, owner >= 0 ? owner : Ledger::kSearch);
        for (Found& f : found) {
            if (owner >= 0) {
                Table& t = tables_[size_t(owner)];
                t.lost += f.failed;
                for (const Row& r : f.rows)
                    if (!t.filled || !insert(t, r)) {
                        if (t.filled) ++t.lost;
                        keepLost(r, f.leaf.page);
                    }
                continue;
            }
            // A leaf whose parent is lost: a row goes where an index of its table witnesses it.
            for (const Row& r : f.rows) {
                std::vector<int> witnessed;
                for (int i = 0; i < int(tables_.size()); ++i) {
                    const Table& t = tables_[size_t(i)];
                    const bool seen = std::any_of(t.witnesses.begin(), t.witnesses.end(),
                                                  [&](const Witness& wi) { return wi.entries.contains(r.rowid); });
                    if (seen && belongs(r, t, {}) == Verdict::Belongs) witnessed.push_back(i);
                }
                Table* t = witnessed.size() == 1 ? &tables_[size_t(witnessed.front())] : nullptr;
                if (!t || (t->filled && !insert(*t, r))) keepLost(r, f.leaf.page);
            }
        }
    }
}

void Salvager::settle(Salvage& result) {
    result.complete = true;
    for (Table& t : tables_) {
        if (!t.filled) {
            result.tables << t.out;
            continue;
        }
        std::optional<qint64> counted;
        for (const Witness& w : t.witnesses)
            if (w.count) counted = std::max(counted.value_or(0), *w.count);
        if (counted) {
            t.out.unreadable = std::max(t.lost, *counted - t.out.copied);
            t.out.known = Known::Exact;
        } else if (t.root && t.treeWhole) {
            t.out.unreadable = t.lost;
            t.out.known = Known::Exact;
        } else if (t.file.columns.isEmpty()) {
            // A table that the file's version does not have: it has no rows to lose.
            t.out.known = Known::Exact;
        } else {
            t.out.unreadable = t.lost;
            t.out.known = t.lost ? Known::AtLeast : Known::Unknown;
        }
        t.out.changed = t.changed;
        result.complete = result.complete && t.out.known == Known::Exact && t.out.unreadable == 0;
        result.tables << t.out;
    }
    result.lostAndFound = lostAndFound_;
    result.rowsFound = rowsFound_;
    result.unreadablePages = unreadablePages_;
}

void Salvager::keepCounters(const Walk& counters, Connection& target) {
    if (!target.scalar("SELECT 1 FROM main.sqlite_master WHERE name = 'sqlite_sequence'").isValid()) return;
    QHash<QString, qint64> highest = highest_;
    QSet<QString> counted;
    bool whole = counters.whole && !counters.leaves.isEmpty();
    for (const Leaf& leaf : counters.leaves) {
        qint64 failed = 0;
        const std::optional<std::vector<Row>> rows = read(leaf.page, failed);
        if (!rows || failed || !leaf.whole) whole = false;
        if (rows)
            for (const Row& r : *rows)
                if (r.values.size() == 2 && sqlite3_value_type(r.values[0]) == SQLITE_TEXT &&
                    sqlite3_value_type(r.values[1]) == SQLITE_INTEGER) {
                    const QString name = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_value_text(r.values[0])),
                                                           sqlite3_value_bytes(r.values[0]));
                    highest[name] = std::max(highest.value(name), qint64(sqlite3_value_int64(r.values[1])));
                    counted << name;
                }
    }
    // A table whose counter did not read may have given identities above every row left (deleted
    // before the damage): its counter goes past them by more than any file of the program gives.
    // A file of a version without counters gave no identities but its rows.
    const bool hadCounters = program_.script(version_).contains("AUTOINCREMENT");
    const Rows counting = hadCounters ? target.query("SELECT name FROM main.sqlite_master WHERE type = 'table' AND sql LIKE "
                                                     "'%AUTOINCREMENT%'")
                                      : Rows{};
    for (const QVariantList& t : counting.rows) {
        const QString name = t[0].toString();
        if (!counted.contains(name) && (!whole || highest.value(name) > 0))
            highest[name] = highest.value(name) + kCounterLostGap;
    }
    for (auto h = highest.cbegin(); h != highest.cend(); ++h) {
        target.exec("UPDATE main.sqlite_sequence SET seq = ?2 WHERE name = ?1 AND seq < ?2", {h.key(), h.value()});
        target.exec("INSERT INTO main.sqlite_sequence (name, seq) SELECT ?1, ?2 WHERE NOT EXISTS"
                    " (SELECT 1 FROM main.sqlite_sequence WHERE name = ?1) AND EXISTS (SELECT 1 FROM"
                    " main.sqlite_master WHERE type = 'table' AND name = ?1 AND sql LIKE '%AUTOINCREMENT%')",
                    {h.key(), h.value()});
    }
}

Salvage Salvager::run(const QString& sourcePath, const QString& targetPath, const QString& scratchPath,
                      const std::function<bool(Connection&, const QString&)>& leaveEmpty) {
    Salvage result;
    readHeader();
    // Wide enough for a row of any table of any version, and one field more.
    for (int v = 1; v <= program_.version; ++v)
        for (const ProgramTable& t : schemaOf(program_.script(v)).tables) columns_ = std::max(columns_, int(t.columns.size()) + 2);
    scratch_ = std::make_unique<Scratch>(scratchPath, sourcePath, key_, pages_, columns_);
    const DamagedSchema damaged = readDamagedSchema();
    result.schemaRebuilt = !damaged.whole;

    Connection target(targetPath, key_, Connection::Mode::Create, key_.isEmpty() ? QString() : sourcePath);
    target.script(ownfiles::markStatement());
    Transaction tx(target);
    programTables(damaged, target, leaveEmpty);
    checkRoots();
    for (const Table& t : tables_)
        if (!t.file.columns.isEmpty() && !t.root) result.schemaRebuilt = true;
    // Each table's tree is claimed first, then the indexes' (a page is its first claimer's).
    std::vector<Walk> walks;
    for (int i = 0; i < int(tables_.size()); ++i) {
        Table& t = tables_[size_t(i)];
        walks.push_back(t.root ? walkTree(pages_, t.root, last_, ledger_, i, true) : Walk{});
        t.treeWhole = t.root && walks.back().whole;
    }
    // The counters' tree is claimed with them: its rows prove no table, and are no orphans.
    const qint64 countersRoot = damaged.roots.value("sqlite_sequence");
    const Walk counters = countersRoot > 1 && countersRoot <= last_
                              ? walkTree(pages_, countersRoot, last_, ledger_, Ledger::kCounters, true)
                              : Walk{};
    readWitnesses();
    for (int i = 0; i < int(tables_.size()); ++i)
        for (const Leaf& leaf : walks[size_t(i)].leaves) {
            if (!leaf.whole) tables_[size_t(i)].treeWhole = false;
            takeLeaf(tables_[size_t(i)], leaf);
        }
    takeOrphans();
    if (result.schemaRebuilt && rowsFound_ == 0) throw Error::damaged(QString("no row of %1 can be read").arg(sourcePath));
    settle(result);
    for (Table& t : tables_) {
        t.inserts.clear();
        t.stored.reset();
    }
    keepCounters(counters, target);
    const SchemaOfVersion current = schemaOf(program_.script(program_.version));
    for (int kind = 1; kind < 4; ++kind)
        for (const QString& sql : current.statements[kind]) target.script(sql);
    target.script(QString("PRAGMA user_version = %1").arg(program_.version));
    const qlonglong newCookie = std::max<qlonglong>(cookie_, target.scalar("PRAGMA main.schema_version").toLongLong());
    target.script(QString("PRAGMA schema_version = %1").arg(newCookie + 1));
    tx.commit();
    if (lostFile_) {
        lostInsert_.reset();
        lostFile_->script("COMMIT");
        lostFile_.reset();
    }
    scratch_.reset();
    return result;
}

}  // namespace

Salvage salvageFile(const QString& sourcePath, const QString& key, const QString& targetPath,
                    const QString& scratchPath, const QString& lostAndFoundPath, const ProgramSchema& schema,
                    const std::function<bool(Connection& target, const QString& table)>& leaveEmpty,
                    const QSet<qint64>& avoid, const std::function<void(qint64 page)>& reading) {
    if (QFile::exists(targetPath))
        throw Error(QString("file already exists: %1").arg(targetPath), SQLITE_CANTOPEN, SQLITE_CANTOPEN);
    try {
        Salvager s(sourcePath, key, lostAndFoundPath, schema, avoid, reading);
        return s.run(sourcePath, targetPath, scratchPath, leaveEmpty);
    } catch (...) {
        QFile::remove(targetPath);
        QFile::remove(ownfiles::journal(targetPath));
        if (!lostAndFoundPath.isEmpty()) QFile::remove(lostAndFoundPath);
        throw;
    }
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
