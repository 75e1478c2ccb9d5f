#pragma once
// Files made by older versions of the program. Version 0, every file made before the schema had
// a version, kept the endings of each customer's code and short name and of each invoice's
// number and business number for the contains-searches, with the views they were written from
// and the triggers that kept them; version 1 had no index of the quotations by date; before
// version 4 the record tables had no identity column, their rows known by their rowids.
#include "platform/sqldb.h"

#include <QString>

namespace sqldb {
class Connection;
}

// Turns a database of the current schema, rows and all, into a file of the given version as that
// version left it (version 0: with its endings tables filled from the rows).
void asVersion(sqldb::Connection& c, int version);

// Copies the database, structure and rows, into a new file at path keyed with key (empty: a
// plain file) through sqlcipher_export, the usual way to re-key or decrypt a database: the copy
// has no version (0).
void exportWithoutVersion(sqldb::Connection& c, const QString& path, const QString& key);

// A table's rows in their order, each with its rowid first and without the identity column that
// version 4 added: what an upgrade keeps of a file of any version (the identity is the rowid).
sqldb::Rows rowsWithRowids(sqldb::Connection& c, const QString& table);
