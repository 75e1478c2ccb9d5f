#pragma once
// Damage of the kinds a rebuild mends, done to the file's bytes as a failing disk would.
#include <QList>
#include <functional>
#include <utility>
#include <QString>

// The root page of a table or an index, as sqlite_master names it.
qint64 rootPage(const QString& path, const QString& key, const QString& name);
// The number of pages of the database.
qint64 pageCount(const QString& path, const QString& key);

// The leaf pages of a table in their order, each with the largest rowid it may hold (the last:
// none, any rowid above the one before).
struct Child {
    qint64 page;
    qint64 lastRowid;
    QList<qint64> above;  // the interior pages from the root down to it
};
QList<Child> tableLeaves(const QString& path, const QString& key, const QString& table);
// A page of the schema other than the first: a leaf below it, or else an overflow page of its
// first long entry.
qint64 schemaPage(const QString& path, const QString& key);

// Overwrites `bytes` bytes at the start of page `page` (counted from 1): a query that reads the
// page fails as a damaged database, whatever else the file holds stays readable. A keyed page
// cannot be decrypted at all afterwards.
void damagePage(const QString& path, const QString& key, qint64 page, int bytes = 200);
// The whole root page of an index: the index cannot be read while the table's rows stay whole.
void damageIndex(const QString& path, const QString& key, const QString& index);
// Cuts the file after its first `pages` pages, as a copy that stopped half-way leaves it.
void truncatePages(const QString& path, const QString& key, qint64 pages);

// The leaf pages of the schema's tree, from the first page down, in their order.
QList<qint64> schemaLeaves(const QString& path, const QString& key);
// The first overflow page of an entry of the schema; 0 where no entry has one.
qint64 schemaOverflowPage(const QString& path, const QString& key);
// The file offset of the first place where `bytes` stand on page `page` of a plain file.
qint64 offsetOnPage(const QString& path, qint64 page, const QByteArray& bytes);
// Writes `bytes` over the file at `offset`.
void overwrite(const QString& path, qint64 offset, const QByteArray& bytes);
// Sets nine bytes of the middle cell of an index's root page to 0xff: a varint as large as one
// can be, where the record says where its fields lie. A keyed page fails its check instead.
void damageIndexCell(const QString& path, const QString& key, const QString& index);

// Writes one varint over the last `bytes` bytes of the record header (its first field kinds,
// fromFirst) of the middle row of a table's middle leaf page (a plain file), claiming a field far
// longer than its record: integrity_check reads no record past the fields that an index takes,
// and VACUUM copies the row as it is, but reading its fields fails as a damaged database. Returns
// the row's rowid. A record of fewer fields gets a varint over all of them.
qint64 claimPastRecord(const QString& path, const QString& table, int bytes = 2, bool fromFirst = false);

// Page n as SQLite reads it (a keyed page decrypted), and the same page written back with
// `change` done to it (a keyed page encrypted again under its number, so that it passes its
// check): damage done behind the check, as a misdirected write of the program's own pages does.
QByteArray pageContent(const QString& path, const QString& key, qint64 n);
void changePage(const QString& path, const QString& key, qint64 n, const std::function<void(QByteArray& page)>& change);
// Pages a and b trade places (a keyed page encrypted again under its new number).
void swapPages(const QString& path, const QString& key, qint64 a, qint64 b);
// The first page (counted from 1) whose content holds `bytes`, with their place on it; 0 where none does.
std::pair<qint64, int> findOnPages(const QString& path, const QString& key, const QByteArray& bytes);

// The cells of a table leaf page: where each begins, and where its record's header and body lie.
struct LeafCell {
    int at;
    qint64 payload;
    qint64 rowid;
    int record;  // where the record begins
    int local;   // its bytes on the page; the rest on overflow pages
};
QList<LeafCell> leafCells(const QByteArray& page, int usable);
// The bytes of a page that its tree may use (a keyed page's end holds its IV and check).
int usableBytes(const QString& path, const QString& key);
