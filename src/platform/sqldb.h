#pragma once
// Thin C++ layer over SQLCipher: open without create, key, busy timeout, bound statements,
// RAII transactions and one mapping of SQLite errors onto the cases the windows tell apart.
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <functional>
#include <optional>
#include <vector>
#include <stdexcept>

struct sqlite3;
struct sqlite3_file;
struct sqlite3_stmt;

namespace sqldb {

// A failed database action. The text is SQLite's own description, shown to the clerk as the
// error's description; the codes decide the cases below.
class Error : public std::runtime_error {
public:
    Error(const QString& text, int code, int extendedCode);
    // Failures of our own around the file, told apart as SQLite's are, with our own text:
    // a file that cannot be opened or created (cannotOpen()),
    static Error openFailure(const QString& text);
    // a file that another program holds (busy()),
    static Error inUse(const QString& text);
    // a file that opens but is not the program's database: empty, or another program's
    // (cannotOpen(), Kind::NotADatabase),
    static Error notADatabase(const QString& text);
    // a file operation that failed half-way (neither),
    static Error ioFailure(const QString& text);
    // a file whose content is damaged (cannotOpen(), Kind::Damaged).
    static Error damaged(const QString& text);
    QString text() const { return text_; }
    int code() const { return code_; }
    int extendedCode() const { return extended_; }
    // The database file is missing, unreadable, not a database, damaged, or the key is wrong.
    bool cannotOpen() const;
    // A PRIMARY KEY or UNIQUE constraint refused the row.
    bool duplicateKey() const;
    // Another connection holds the lock longer than the busy timeout.
    bool busy() const;
    // What went wrong, as far as a clerk can act on it.
    enum class Kind { Busy, CannotOpen, NotADatabase, Damaged, DiskFull, ReadOnly, InputOutput, Other };
    Kind kind() const;
    // SQLite's short description of the code: no file names, no statement.
    QString summary() const;

private:
    QString text_;
    int code_;
    int extended_;
};

// The rows of one query: column names and values (a NULL column is an invalid QVariant).
struct Rows {
    QStringList columns;
    QVector<QVariantList> rows;
    int count() const { return int(rows.size()); }
    bool empty() const { return rows.isEmpty(); }
    // Value of the named column in row r; an invalid QVariant when the column is NULL.
    QVariant value(int r, const QString& column) const;
};

class Connection;

// A prepared statement with bound parameters. Values are bound, never spliced into the SQL.
class Statement {
public:
    Statement(Connection& c, const QString& sql);
    ~Statement();
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    Statement(Statement&& o) noexcept;

    void bind(int index, const QVariant& value);  // index counts from 1
    void bindAll(const QVariantList& values);
    bool step();  // true while a row is available
    // Steps to the next row and reads its values into row; false after the last.
    bool next(QVariantList& row);
    void reset();
    int columnCount() const;
    QString columnName(int i) const;
    QVariant column(int i) const;

private:
    Connection* c_;
    sqlite3_stmt* st_ = nullptr;
};

class Connection {
public:
    enum class Mode { ReadWrite, Create, ReadOnly };
    // Opens the file; a missing file is the "cannot open" case unless mode is Create. ReadOnly
    // never writes the file.
    // An empty key means a plain, unencrypted file.
    // With Mode::Create and a key, saltOf names a keyed file whose salt the new file takes: its
    // pages are then encrypted exactly as that file's, and can be written over it as they are.
    Connection(const QString& path, const QString& key, Mode mode = Mode::ReadWrite,
               const QString& saltOf = QString());
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    sqlite3* handle() const { return db_; }
    QString path() const { return path_; }
    // The file could only be opened for reading (no write permission).
    bool readOnly() const;

    // Runs SQL without parameters (schema scripts, pragmas); several statements allowed.
    void script(const QString& sql);
    // Runs one statement with bound values; returns the number of rows it changed.
    int exec(const QString& sql, const QVariantList& params = {});
    Rows query(const QString& sql, const QVariantList& params = {});
    // First column of the first row, or an invalid QVariant when there is no row.
    QVariant scalar(const QString& sql, const QVariantList& params = {});

    [[noreturn]] void fail(int rc) const;

    // Beyond the busy timeout the connection waits on for another's lock while keepWaiting,
    // asked with the milliseconds waited so far, answers true; an empty one: it never does.
    void waitWhile(std::function<bool(int waitedMs)> keepWaiting);

private:
    static int onBusy(void* self, int count);

    sqlite3* db_ = nullptr;
    QString path_;
    std::function<bool(int)> keepWaiting_;
    qint64 busySince_ = 0;
};

// Write transaction: BEGIN IMMEDIATE on construction, rolled back on destruction unless committed.
class Transaction {
public:
    explicit Transaction(Connection& c);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    void commit();

private:
    Connection& c_;
    bool done_ = false;
};

// The statements of a script, each one whole (a trigger with its body) with the comment lines
// before it; a statement ends at the end of a line.
QStringList statements(const QString& script);

// The key to bind to "ATTACH DATABASE ?1 AS … KEY ?2" for the file at path (none yet, or an empty
// one, too) with that password: taken as the connections of this layer take it.
QString attachKey(const QString& path, const QString& password);

// Copies the whole database into a new file with the same key, row by row, every index built
// anew (repair). The target must not exist.
void exportCopy(Connection& source, const QString& targetPath, const QString& key);

// A password given as bytes, kept whole: a byte that is no part of valid UTF-8 stays in the text
// as the lone surrogate U+DC00 + byte, which passwordBytes turns back into that byte.
QString passwordFromBytes(const QByteArray& bytes);
// The bytes of a password, as its key is derived from them: always as a passphrase, whatever
// shape it has (one that looks like SQLCipher's raw key too).
QByteArray passwordBytes(const QString& password);
// The length of the valid UTF-8 sequence (no overlong form, no surrogate) that the n bytes at s
// begin with; 0 where they begin none.
int utf8SequenceLength(const unsigned char* s, qsizetype n);

// The page key of a keyed file whose salt is `salt`: SQLCipher's key derivation of the password,
// done once per process, password and salt.
QByteArray pageKey(const QString& password, const QByteArray& salt);

// Copies every page of source over target with SQLite's backup interface, in one step that holds
// only a read lock on source. The target's old content is replaced atomically under its own
// journal and lock; it stays the same file (inode, owner, mode, links) and its other
// connections stay valid. Both must have the same page size (the same key does it).
void copyPages(Connection& source, Connection& target);

// How far a count of lost rows is known: exactly (something counts the table's rows, or every
// page of its tree read whole), at least (rows were seen that could not be taken), or not at all.
enum class Known : qint8 { Exact, AtLeast, Unknown };

// What a salvage made of one table: the rows it copied, and those it lost, as far as that is known.
struct SalvagedTable {
    QString name;
    qint64 copied = 0;
    // The rows lost: exactly, at least, or (Unknown) some, of which this many were seen.
    qint64 unreadable = 0;
    Known known = Known::Exact;
    // Of those lost, the rows whose indexed fields disagree with the file's own index: changed by
    // the damage.
    qint64 changed = 0;
};

// What a salvage made of a damaged file.
struct Salvage {
    // Every table of the program, in the schema's order.
    QVector<SalvagedTable> tables;
    // The file's own schema did not read whole: entries of it, or the pages of its tree, are lost.
    bool schemaRebuilt = false;
    // Pages that could not be read (or, keyed, decrypted and checked) that no table's tree holds.
    qint64 unreadablePages = 0;
    // Rows that proved no table, kept in the lost-and-found file with the page each came from.
    qint64 lostAndFound = 0;
    // Rows found on the table pages, copied or not.
    qint64 rowsFound = 0;
    // Every table's rows are known to be back: every page of every table's tree read whole (or
    // an index that counts the table agrees) and no row was lost.
    bool complete = false;
};

// The program's schema: its version, and the script that builds the schema of each version from
// 1 up to it (tables, indexes, views and triggers).
struct ProgramSchema {
    int version = 0;
    std::function<QString(int version)> script;
};

// Builds a new database in targetPath (which must not exist) from every row of the database file
// sourcePath that proves its table, plain or keyed alike, and never changes sourcePath. The copy
// is built on the program's schema of its current version, whatever the damaged file's says:
// its tables first, then, once their rows are in, its indexes, views and triggers. No statement
// runs on sourcePath itself: its pages are read and checked here, and each table leaf page
// through SQLite's own pager, as a one-page table of a scratch file (scratchPath, made anew and
// removed), so that a keyed page is decrypted and checked. The steps: a ledger gives each page
// one owner (the schema's tree, the freelist, a table's or an index's tree); the damaged schema is
// read for the names and root pages of the program's tables and indexes only; the program's
// schema of the file's version (its header's) tells each table's columns; each table's tree is
// walked from its root with the key bounds its interior pages give; each row goes through one
// check that it belongs (within its page's bounds, a number of fields that the table has had,
// each field of a kind its column holds, the indexed fields as the file's index holds them for
// its rowid) and into the table by its columns' names. A row that proves no table is lost: kept
// in lostAndFoundPath (made only where there is one; keyed as the source) with the page it came
// from. Leaves that no tree holds go only where an index of the table witnesses their rows; a
// whole tree that no page holds goes to a table whose entry was lost where each of its rows
// proves that table and no other. The loss per table is known where every page of its tree read
// whole, or an index that reads whole counts its rows. The tables for which leaveEmpty answers
// true get no rows. A keyed copy takes source's key and salt; the copy's schema cookie is set
// above source's. The pages in `avoid` are taken as unreadable unread; `reading` hears of each
// page before SQLite reads it. Throws on any failure to write the copy (which is then removed),
// and as a damaged database (Kind::Damaged) when the schema is damaged and no table row at all
// can be read.
Salvage salvageFile(const QString& sourcePath, const QString& key, const QString& targetPath,
                    const QString& scratchPath, const QString& lostAndFoundPath, const ProgramSchema& schema,
                    const std::function<bool(Connection& target, const QString& table)>& leaveEmpty,
                    const QSet<qint64>& avoid = {}, const std::function<void(qint64 page)>& reading = {});

// Whether the key (an empty one: none) opens the database file: its first page, or another
// page, reads as a database's page with it. A keyed page proves the key by its check; a plain
// file without its header must show the shape of a database's pages on one page in a hundred.
// False for a keyed file without its key, a plain one with a key, or another kind of file.
bool keyOpens(const QString& path, const QString& key);

// Page n of a database file as SQLite reads it (a keyed page decrypted); none where it cannot be
// read or, keyed, fails its check.
std::optional<QByteArray> readPage(const QString& path, const QString& key, qint64 n);

// A database file as SQLite's own file layer opens it, so that the locks of this process's
// connections on it stay, for the repair's byte copies. Takes SQLite's locks itself.
class RawFile {
public:
    // Throws sqldb::Error (cannot open).
    explicit RawFile(const QString& path);
    ~RawFile();
    RawFile(const RawFile&) = delete;
    RawFile& operator=(const RawFile&) = delete;
    // SQLite's shared lock (nobody writes), then its exclusive lock (nobody reads either), each
    // waiting up to the busy timeout; throws busy. Let go when the file closes.
    void lockShared();
    void lockExclusive();
    // The file could only be opened for reading (no write permission).
    bool readOnly() const { return readOnly_; }
    qint64 size();
    // The bytes from `at` on, at most `length` of them.
    QByteArray read(qint64 at, qint64 length);
    // Writes the bytes of the file sourcePath into this one and cuts it to their length: the same
    // file (inode, owner, mode, links) with the other database in it. The caller holds the
    // exclusive lock. The room is reserved first, so that a full disk fails before a byte changes;
    // a write that stays short fails; the file is synced. Not atomic: a failure half-way leaves
    // the file half-written. Other connections see the change as another workstation's commit: a
    // plain file's change counter is raised above both files' counters, a keyed file's header
    // bytes differ anyway (every write of a page takes a fresh random IV).
    void overwriteWith(const QString& sourcePath);

private:
    void lock(int level);

    QString path_;
    QByteArray name_;  // the file layer keeps the name while the file is open
    std::vector<char> mem_;
    sqlite3_file* file_ = nullptr;
    int lock_ = 0;
    bool readOnly_ = false;
};

// Sees the text of every statement this process prepares, before it runs; empty: none does.
// Tests read the query plans of what a window really asks with it.
void setStatementObserver(std::function<void(const QString& sql)> observer);

// Milliseconds a connection waits for another workstation's lock.
constexpr int kBusyTimeoutMs = 5000;

}  // namespace sqldb
