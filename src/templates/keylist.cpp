/*
 * Keeps a table's codes in memory with a cursor that is -1 exactly when the list is empty. Every
 * move restores that rule, so current() needs no check of its own.
 */
#include "templates/keylist.h"

void KeyList::read(sqldb::Connection& db, const QString& table, const QString& keyColumn) {
    // The old list goes first and the new one is collected aside, so a failure midway leaves the
    // list empty, not half filled.
    clear();
    QStringList keys;
    sqldb::Statement s(db, QString("SELECT %2 FROM %1 ORDER BY %2").arg(table, keyColumn));
    while (s.step()) keys << s.column(0).toString();
    keys_ = std::move(keys);
    toLast();
}

void KeyList::clear() {
    keys_.clear();
    cursor_ = -1;
}

void KeyList::toFirst() { cursor_ = keys_.isEmpty() ? -1 : 0; }
void KeyList::toLast() { cursor_ = int(keys_.size()) - 1; }

bool KeyList::previous() {
    if (cursor_ > 0) {
        --cursor_;
        return true;
    }
    toFirst();
    return false;
}

bool KeyList::next() {
    if (cursor_ + 1 < keys_.size()) {
        ++cursor_;
        return true;
    }
    toLast();
    return false;
}

void KeyList::find(const QString& key) {
    // indexOf gives -1 for an unknown code; toLast() then picks the last code, or -1 again in an
    // empty list.
    cursor_ = int(keys_.indexOf(key));
    if (cursor_ < 0) toLast();
}
