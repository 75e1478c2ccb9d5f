#pragma once
// The pages of SQLite's b-trees read from their bytes: the cells of a table or index page with
// the places and sizes they take, whether the page holds together, and the records of an index.
#include <QByteArray>
#include <QVector>
#include <optional>

namespace sqldb::btree {

enum PageType : char { kIndexInterior = 2, kTableInterior = 5, kIndexLeaf = 10, kTableLeaf = 13 };

quint32 be32(const QByteArray& p, qsizetype at);
quint16 be16(const QByteArray& p, qsizetype at);
// SQLite's variable-length integer at `at`, which it passes; none where it runs past `end`.
std::optional<qint64> varint(const QByteArray& p, int& at, int end);

// Where the tree of page n begins: behind the file's header on the first page.
inline int headerAt(qint64 n) { return n == 1 ? 100 : 0; }

struct Cell {
    int at = 0;       // its place on the page
    int size = 0;     // the bytes it takes there
    qint64 key = 0;   // a table leaf's: its rowid; a table interior's: the largest rowid below its child
    qint64 child = 0; // an interior page's: the page below it
    qint64 payload = 0;
    int local = 0;    // the payload's bytes on the page; the rest lies on overflow pages
    int payloadAt = 0;
};

struct TreePage {
    char type = 0;
    QVector<Cell> cells;  // those whose pointer leads to a cell that lies on the page, in the array's order
    qint64 right = 0;     // an interior page's rightmost child
    qint64 claimedCells = 0;  // the count its header gives
    // The page holds together: every cell pointer leads into the content area, no two cells
    // overlap, and the cells, the free blocks and the fragments fill the content area exactly.
    bool whole = false;
    bool interior() const { return type == kIndexInterior || type == kTableInterior; }
    bool table() const { return type == kTableInterior || type == kTableLeaf; }
};

// Page n read as a page of a tree; none where its type is no tree page's.
std::optional<TreePage> treePage(const QByteArray& p, qint64 n, int usable);

// A leaf page that does not hold together, made one that does from what its content still shows:
// its cell pointers, past the count its header gives too, as long as each leads to a cell of its
// own on the page; none where no pointer does.
std::optional<QByteArray> mendedLeaf(const QByteArray& p, qint64 n, int usable);

// A field of a record as the page stores it, in a form that compares alike for alike values:
// its storage class and its bytes (an integer's and a real's as eight bytes).
struct Field {
    char kind = 'N';  // N null, I integer, F real, T text, B blob
    QByteArray bytes;
    bool operator==(const Field& o) const { return kind == o.kind && bytes == o.bytes; }
};

// The fields of an index cell's record whose payload lies on its page (the rowid the last); none
// where it spills onto overflow pages or does not read.
std::optional<QVector<Field>> indexRecord(const QByteArray& p, const Cell& cell);

}  // namespace sqldb::btree
