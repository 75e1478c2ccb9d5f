#pragma once
// The tables of an older version of the schema that this one drops at the first login: every
// ending of each customer's code and short name and of each invoice's number and business
// number, with the views they were written from and the triggers that kept them.
namespace sqldb {
class Connection;
}

// Adds those tables, views and triggers to a database of the current schema and fills the
// tables from its rows, as an older version left them.
void addEndingsTables(sqldb::Connection& c);
