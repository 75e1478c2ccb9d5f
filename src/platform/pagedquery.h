#pragma once
// A query read a page at a time. Each page is a statement of its own that starts after the last
// row read, found by that row's values of the query's ORDER BY keys; nothing stays open between
// pages, so no lock is held while the rows are looked at, and a row written meanwhile by another
// workstation neither repeats nor shifts a row already read.
//
// The query is "SELECT … ORDER BY key [ASC|DESC], …" with plain keys (no comma inside a key)
// whose last one is unique; a key may start with "+" (the rows are found through another index
// and sorted). A query without ORDER BY is read whole as its first page.
#include "platform/sqldb.h"

namespace sqldb {

class PagedQuery {
public:
    PagedQuery(const QString& sql, const QVariantList& params);

    // The next rows, at most n of them, in the query's order after those read so far; the
    // query's own columns only.
    Rows next(Connection& c, int n);
    // Counts the next rows, at most n of them, as next() would read them, by their keys only;
    // a slice of the count of a long result. An order whose first key is sorted after finding
    // the rows ("+"), and a query without order, have every row counted at once: each slice
    // would sort all the rows after it again.
    int countNext(Connection& c, int n);
    // Whether every row has been read.
    bool atEnd() const { return atEnd_; }
    // The statement ("SELECT count(*) …") that counts every row at once where countNext() counts
    // them so: one that SQLite may plan as it finds best, since a count needs no order and an
    // index that the query names may serve no count. By default the query itself is counted.
    void setWholeCount(const QString& sql, const QVariantList& params) {
        countSql_ = sql;
        countParams_ = params;
    }

private:
    struct Key {
        QString expr;
        bool descending = false;
        bool sortedAfter = false;  // "+": not read in this order from an index
    };
    QString restSql(const QString& columns, bool bounded) const;
    Rows fetch(Connection& c, const QString& columns, int n, bool bounded);
    Rows read(Connection& c, const QString& columns, int n);

    QString from_;  // the query without ORDER BY, its keys as the first columns (when it pages)
    QVector<Key> keys_;
    QVariantList params_;
    QVariantList last_;  // the keys of the last row read; empty before the first page
    QString countSql_;
    QVariantList countParams_;
    bool atEnd_ = false;
};

}  // namespace sqldb
