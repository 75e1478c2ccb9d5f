#pragma once
// The one way a listing reads the shared file: a private copy of its rows.
//
// A listing names what it lists (a table, the columns, a condition with bound values, an order,
// maybe a table joined to each row and sums per group); it never hands over a statement to run.
// The copy reads the table's rows by their rowid, which never changes for a row, a slice of
// rowids at a time (sliceRows()): each slice is a statement of its own that walks no more rows
// of the table than its slice holds (and, for each, the one row it joins), finished before the
// next begins, so that no shared lock is held between slices and a save elsewhere waits for one
// slice at most. The rows read go into a scratch database of this program's own (a keyed file
// in a private folder, removed with the copy), where they are sorted, grouped and counted;
// memory stays the same however many rows a listing holds.
//
// Each row of the table is read once, with its values at that moment, whatever is written
// between slices: a row whose order keys change while the listing reads still lists once, in
// its place by the values read; a row added after the copy began (beyond the last rowid there
// was then) is not listed.
#include "platform/sqldb.h"

#include <QTemporaryDir>
#include <functional>
#include <memory>
#include <stdexcept>

struct ListingSource {
    QString table;  // the table read by rowid
    // A table joined to each row of `table` by its ON condition ("客戶資料 ON 客戶資料.客戶代號 =
    // 發票列印作業.客戶代號"), looked up through its own index; a row without a match is left out,
    // or with keepUnmatched listed once with the joined columns Null.
    QString join;
    bool keepUnmatched = false;
    // The listed columns: "column", "table.column" or "expression AS name"; the names are
    // those of the rows.
    QStringList columns;
    // The rows' condition, with plain "?" placeholders for params; empty: every row.
    QString where;
    QVariantList params;
    // Group keys (column names): one row per group, with the sums of the other columns.
    QStringList groupBy;
    // The order: column names, each "name [DESC]"; together they tell the rows apart. Text is
    // compared without regard to letter case.
    QStringList order;

    // The name of each listed column.
    QStringList names() const;
    // The same rows as one statement on the shared file (to compare with: never run by a print).
    QString plainSql() const;
};

// A scratch database of this program's own: a keyed file (with a key of its own, or the key
// given; empty: a plain file) in a folder that only this account may enter, both removed with
// this object, so that no other account reads it or puts a file where its journal goes. One that
// cannot be made throws scratchFailure().
class ScratchFile {
public:
    ScratchFile();
    explicit ScratchFile(const QString& key);
    ~ScratchFile();
    ScratchFile(const ScratchFile&) = delete;
    ScratchFile& operator=(const ScratchFile&) = delete;

    // The connection that writes it, journal off: a scratch file is never recovered.
    sqldb::Connection& connection() { return *connection_; }
    // Another connection to it: a report reads it as it reads the shared file.
    std::unique_ptr<sqldb::Connection> open() const;
    QString path() const { return path_; }

private:
    QTemporaryDir folder_;
    QString path_, key_;
    std::unique_ptr<sqldb::Connection> connection_;
};

// A scratch file of a print that cannot be made in the temporary folder, for the cause given:
// the folder and the cause, as the clerk reads them (a print's failure, never the database's).
std::runtime_error scratchFailure(const QString& cause);

class ListingCopy {
public:
    // Copies the source's rows from the shared file.
    ListingCopy(sqldb::Connection& shared, const ListingSource& source);
    ~ListingCopy();
    ListingCopy(const ListingCopy&) = delete;
    ListingCopy& operator=(const ListingCopy&) = delete;

    // The rows listed (groups, where grouped).
    int count();
    QStringList columns() const { return names_; }
    // The rows in the source's order, stepped as they print.
    sqldb::Statement sorted();

    // The rowids a slice covers: the process's setting (tests make it small).
    static int sliceRows();
    static void setSliceRows(int rows);
    // Runs between two slices of every copy, with no statement open on the shared file (tests).
    static void setBetweenSlices(std::function<void()> hook);
    // Runs as every copy begins, with the file it reads and what it reads there (tests).
    static void setOnCopy(std::function<void(const sqldb::Connection&, const ListingSource&)> hook);

private:
    QString sortedSql(const QString& from) const;

    ListingSource source_;
    QStringList names_;
    ScratchFile file_;
    sqldb::Connection* scratch_ = nullptr;
};
