#pragma once
// A query read a page at a time. Each page is a statement of its own that starts after the last
// row read, found by that row's values of the query's ORDER BY keys; nothing stays open between
// pages, so no lock is held while the rows are looked at, and a row written meanwhile by another
// workstation neither repeats nor shifts a row already read.
//
// No statement holds the file longer than a slice (sliceRows()): where the rows come in the
// order of the walk that finds them, a statement that has walked that many rows stops at the
// row it has reached, read or not, and the next one goes on after it. A long walk for few rows
// (a rare criterion) thus never keeps a save on another workstation waiting for more than a
// slice; the bound is one of rows walked, the same on any machine.
//
// The query is "SELECT … FROM … [WHERE …] ORDER BY key [ASC|DESC], …" with plain keys (no comma
// inside a key) whose last one is unique; a key may start with "+" (the rows are found through
// another index and sorted). Rows that SQLite sorts after finding them ("+", or where its plan
// sorts) are read through a walk where one is given: the same rows in an order that a walk
// gives, read a slice at a time, each slice's rows merged here into the first rows after the
// last one read in the query's order (the keys compare as SQLite compares them, under their
// collation: BINARY, NOCASE or RTRIM). Without a walk such a statement runs whole, as its sort needs
// every row. A query without ORDER BY is read whole as its first page.
#include "platform/sqldb.h"

#include <QHash>
#include <functional>
#include <memory>
#include <optional>

namespace sqldb {

class PagedQuery {
public:
    PagedQuery(const QString& sql, const QVariantList& params);
    // The rows of sql read through `walk` where SQLite would sort them: "SELECT … FROM … [WHERE
    // …] ORDER BY key, …" over the same rows in the order of a walk (its own columns unused;
    // the query's columns and keys are taken from its FROM), with its own values. `identity` is
    // an expression over the walk's FROM that names each row and never changes for it (the
    // rowid of the table walked): a row that the walk meets twice, its keys changed between two
    // slices by another workstation's save, is known by it as the same row.
    PagedQuery(const QString& sql, const QVariantList& params, const QString& walk, const QVariantList& walkParams,
               const QString& identity);

    // The next rows, at most n of them, in the query's order after those read so far; the
    // query's own columns only. Fewer only at the end. A page that walks long is read in slices.
    Rows next(Connection& c, int n);
    // Counts the next rows, at most n of them, as next() would read them, by their keys only, in
    // one slice; a slice of the count of a long result, which may end short of n while rows
    // follow. An order sorted after finding the rows ("+"), and a query without order, have every
    // row counted at once: each slice would sort all the rows after it again.
    int countNext(Connection& c, int n);
    // Whether every row has been read.
    bool atEnd() const { return atEnd_; }

    // The most rows a statement walks before it stops at the row it has reached (at least one).
    static int sliceRows();
    // Tests make slices short, so that a small file reads in many.
    static void setSliceRows(int rows);

    // What one statement of a paged query walked: the rows it passed, and whether it was one
    // slice (stopped at sliceRows()) rather than a statement that runs whole (no order; a sort
    // without a walk; the count of a sorted order without one), whose rows are then those it
    // found where it has no order.
    struct Walked {
        int rows = 0;
        bool sliced = false;
    };
    // How the texts of a key sorted after finding the rows compare (SQLite's own collations).
    enum class Collation { Binary, NoCase, RTrim };

    // Sees every statement of every paged query as it ends, on the thread that ran it; empty:
    // none does. Tests bound the walk of every statement with it.
    static void setWalkObserver(std::function<void(const Walked&)> observer);

private:
    struct Key {
        QString expr;
        bool descending = false;
        bool sortedAfter = false;  // "+": not read in this order from an index
    };
    // What one statement read, and whether its slice ran out before its walk ended.
    struct Slice {
        Rows rows;
        bool cut = false;
    };
    // The rows after the last one read, in the query's order, as a walk of the same rows gives
    // them: the first `want` at least, all of them where `complete`.
    struct Merged {
        QVector<QVariantList> rows;
        QStringList columns;
        bool complete = false;
    };
    // Which of the rows after the last one walked: all of them; in descending order those with a
    // first key, or (once those are read) those without one.
    enum class Part { Rest, Bounded, NullTail };
    QString restSql(const QString& columns, Part part) const;
    bool sorts(Connection& c, const QString& sql, Part part);
    Slice fetch(Connection& c, const QString& columns, int n, Part part);
    Slice read(Connection& c, const QString& columns, int n);
    QString sliceSql(const QString& columns, int n, Part part) const;
    QString seekSql(const QStringList& exprs, int firstParam) const;
    bool readsThroughWalk(Connection& c);
    bool findCollations(Connection& c);
    bool firstKeyMayBeNull(Connection& c);
    Merged merge(Connection& c, int want);
    Rows nextThroughWalk(Connection& c, int n);

    QString whole_;   // the query as given (read whole where it has no order)
    QString select_;  // "SELECT" with the keys as the first columns, then the query's own
    QString from_;    // " FROM …" without its WHERE
    QString where_;   // the query's condition; may be empty
    QVector<Key> keys_;
    QVariantList params_;
    QVariantList last_;  // the keys of the last row walked; empty before the first page
    bool walked_ = false;  // the rows come in the order of the walk that finds them
    QHash<int, bool> sorted_;  // whether each form of the statement sorts its rows (sorts())
    bool atEnd_ = false;
    // The walk of the same rows, its values; empty: none. Whether the rows are read through it
    // (decided at the first page), what it read ahead in the query's order, and the count of a
    // sorted query, along the walk.
    QString walk_;
    QVariantList walkParams_;
    QString identity_;
    std::optional<bool> throughWalk_;
    std::optional<bool> firstKeyMayBeNull_;
    Merged ahead_;
    std::shared_ptr<PagedQuery> walkCount_;
    QVector<Collation> collations_;  // of each key, where the rows are read through the walk
};

// Gives a new connection the SQL function with which a paged statement follows its walk.
void addWalkFunction(sqlite3* db);

}  // namespace sqldb
