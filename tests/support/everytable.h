#pragma once
// Every table of the program filled, for the tests of what the repair and the checks make of a
// file.
#include "platform/sqldb.h"

#include <QStringList>

// Every table of the program, but those that triggers keep, the users and the workstations, gets
// `rows` rows of values its checks take, each text of its column and row alone: "C1234", or its
// last digits where the column takes fewer characters.
void fillEveryTable(sqldb::Connection& c, int rows);

// The program's tables, walked from the schema of a file the program made (a fresh one), in the
// schema's order: SQLite's own and those that triggers keep left out.
QStringList programTables(sqldb::Connection& c);
