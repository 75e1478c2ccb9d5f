#pragma once
// Thin C++ layer over SQLCipher: open without create, key, busy timeout, bound statements,
// RAII transactions and one mapping of SQLite errors onto the cases the windows tell apart.
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <functional>
#include <stdexcept>

struct sqlite3;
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
    // a file operation that failed half-way (neither).
    static Error ioFailure(const QString& text);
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
    enum class Mode { ReadWrite, Create };
    // Opens the file; a missing file is the "cannot open" case unless mode is Create.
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

// Copies the whole database into a new file with the same key, row by row, every index built
// anew (repair). The target must not exist.
void exportCopy(Connection& source, const QString& targetPath, const QString& key);

// Copies every page of source over target with SQLite's backup interface, in one step that holds
// only a read lock on source. The target's old content is replaced atomically under its own
// journal and lock; it stays the same file (inode, owner, mode, links) and its other
// connections stay valid. Both must have the same page size (the same key does it).
void copyPages(Connection& source, Connection& target);

// What a salvage made of one table: the rows it copied, and those it could not read (-1: some,
// how many is not known).
struct SalvagedTable {
    QString name;
    qint64 copied = 0;
    qint64 unreadable = 0;
};

// Builds a new database in targetPath (which must not exist) from every row of source that can
// still be read: the schema as source's sqlite_master holds it, the rows of each table in rowid
// order, stepping over the pages that cannot be read, then every index, view and trigger built
// anew (a damaged index is mended). The tables for which leaveEmpty answers true get no rows. A
// keyed copy takes source's key and salt, so that its pages can replace source's as they are.
// The copy's schema cookie is set above source's, so that a connection that read source's
// schema reads it anew from the copy, whose tables lie on other pages. Returns the tables that
// got rows. Throws when source's schema cannot be read, and on any
// failure to write the copy (which is then removed).
QVector<SalvagedTable> salvageCopy(Connection& source, const QString& targetPath, const QString& key,
                                   const std::function<bool(const QString& table)>& leaveEmpty);

// Writes the bytes of the connection's file, as they are (a keyed file stays keyed), to a new
// file copyPath, read through the connection's own file handle so that its locks stay.
void saveFileCopy(Connection& c, const QString& copyPath);

// Writes the bytes of the database file sourcePath into the connection's file, through its own
// handle, and cuts the file to their length: the same file (inode, owner, mode, links) with the
// other database in it, for a file whose damaged pages the backup interface cannot read. The
// caller holds the exclusive lock and source has the same key and salt (salvageCopy). The room
// is reserved first, so that a full disk fails before a byte changes; a write that stays short
// fails. Not atomic: a failure half-way leaves the file half-written. Other connections see the
// change as another workstation's commit: a plain file's change counter is raised above both
// files' counters, a keyed file's header bytes differ anyway (every write of a page takes a fresh
// random IV).
void overwriteFile(Connection& target, const QString& sourcePath);

// Sees the text of every statement this process prepares, before it runs; empty: none does.
// Tests read the query plans of what a window really asks with it.
void setStatementObserver(std::function<void(const QString& sql)> observer);

// Milliseconds a connection waits for another workstation's lock.
constexpr int kBusyTimeoutMs = 5000;

}  // namespace sqldb
