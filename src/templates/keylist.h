#pragma once
// The list navigation's snapshot: every code of a table in code order, read at one moment and
// stepped through with a cursor. Records added or deleted elsewhere take part only after the
// next reading; nothing stays open between readings.
#include "platform/sqldb.h"

#include <QStringList>

class KeyList {
public:
    // Reads every code of `table` in the database's order of `keyColumn`; the cursor stands on
    // the last code (none when the table is empty). Throws what the connection throws; the
    // list is then empty.
    void read(sqldb::Connection& db, const QString& table, const QString& keyColumn);
    void clear();

    bool isEmpty() const { return keys_.isEmpty(); }
    int count() const { return int(keys_.size()); }
    // The cursor's place from 1; 0 without a current code.
    int position() const { return cursor_ + 1; }
    // The code under the cursor, or the last code; empty without one.
    QString current() const { return keys_.value(cursor_); }
    QString last() const { return keys_.isEmpty() ? QString() : keys_.last(); }

    void toFirst();
    void toLast();
    // One step; false when it would pass an end, the cursor then back on that end's code.
    bool previous();
    bool next();
    // The first code equal to `key`; a code not in the list (added elsewhere since the
    // reading) puts the cursor on the last code.
    void find(const QString& key);

private:
    QStringList keys_;
    int cursor_ = -1;
};
