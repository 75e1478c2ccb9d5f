/*
 * Finds pages and cells in a SQLite file by decoding its B-tree format, then overwrites, cuts or
 * swaps them to give tests a broken database. Page content is read through sqldb::readPage with
 * the key, while writes go to the raw file at (page - 1) * page size. Tree walks start at page one
 * for the schema, or at a root taken from sqlite_master, and follow child pointers down to the
 * leaves. Places that depend on the schema have to be looked up before the schema itself is
 * damaged. Problems are reported as gtest failures.
 */
#include "support/damage.h"

#include "platform/cipherpages.h"
#include "platform/sqldb.h"

#include <QFile>
#include <QtEndian>
#include <gtest/gtest.h>
#include <algorithm>
#include <functional>
#include <limits>

namespace {

// Read from the first page, which the damage leaves whole, so that a file whose schema is
// damaged can be damaged further.
qint64 pageSize(const QString& path, const QString& key) {
    const std::optional<QByteArray> first = sqldb::readPage(path, key, 1);
    EXPECT_TRUE(first.has_value());
    // The file header stores the page size as two big-endian bytes at offset 16: 0x10 0x00 is
    // 4096. The largest size, 65536, does not fit and is stored as 1.
    const int size = first ? qFromBigEndian<quint16>(first->constData() + 16) : 0;
    return size == 1 ? 65536 : size;
}

quint32 be32(const QByteArray& p, int at) { return qFromBigEndian<quint32>(p.constData() + at); }
quint16 be16(const QByteArray& p, int at) { return qFromBigEndian<quint16>(p.constData() + at); }

// Decodes a SQLite varint and moves `at` past it, so successive calls read successive fields. Each
// byte gives seven bits, its high bit meaning that more follow; a ninth byte gives all eight. 0x81
// 0x00 gives 1, then 1 * 128 + 0 = 128.
qint64 varint(const QByteArray& p, int& at) {
    quint64 v = 0;
    for (int i = 0; i < 9; ++i) {
        const auto b = quint8(p[at++]);
        if (i == 8) return qint64((v << 8) | b);
        v = (v << 7) | (b & 0x7f);
        if (!(b & 0x80)) break;
    }
    return qint64(v);
}

QByteArray page(const QString& path, const QString& key, qint64 n) {
    const std::optional<QByteArray> p = sqldb::readPage(path, key, n);
    EXPECT_TRUE(p.has_value()) << "page " << n << " cannot be read";
    // After a failed read a page of zeros lets the caller go on indexing without running off an
    // empty array.
    return p.value_or(QByteArray(4096, '\0'));
}

}  // namespace

QList<Child> tableLeaves(const QString& path, const QString& key, const QString& table) {
    QList<Child> out;
    QList<qint64> above;
    // Walks depth first, so leaves come out in rowid order. `last` is the upper rowid bound handed
    // down by the parent. The lambda returns void because ASSERT_EQ needs that, and a failed
    // assertion ends only the current call.
    const std::function<void(qint64, qint64)> down = [&](qint64 n, qint64 last) {
        const QByteArray p = page(path, key, n);
        // The first byte is the page type: 13 for a table leaf, 5 for an interior table page.
        if (p[0] == 13) {
            out << Child{n, last, above};
            return;
        }
        ASSERT_EQ(p[0], 5) << "page " << n << " is no table page";
        above << n;
        // An interior page has a 12-byte header, then two-byte cell offsets. A cell holds a
        // four-byte child page number and a varint, the largest rowid below that child.
        for (int i = 0; i < be16(p, 3); ++i) {
            int at = be16(p, 12 + 2 * i);
            const qint64 child = be32(p, at);
            at += 4;
            down(child, varint(p, at));
        }
        // The right-most child has no cell; its number is in the header at offset 8, and it takes
        // over the bound of this page.
        down(be32(p, 8), last);
        above.removeLast();
    };
    down(rootPage(path, key, table), std::numeric_limits<qint64>::max());
    return out;
}

namespace {

// The overflow page of the first entry of a schema leaf that has one; 0 where none has.
qint64 overflowOf(const QString& path, const QString& key, qint64 n) {
    const QByteArray p = page(path, key, n);
    // Page one begins with the 100-byte file header, so its B-tree header comes after it; cell
    // offsets still count from the start of the page.
    const int h = n == 1 ? 100 : 0;
    const int usable = int(p.size()) - quint8(page(path, key, 1)[20]);
    // SQLite's limits for a table leaf cell. With 4096 usable bytes, maxLocal is 4061 and minLocal
    // is 4084 * 32 / 255 - 23 = 489.
    const int maxLocal = usable - 35, minLocal = (usable - 12) * 32 / 255 - 23;
    for (int i = 0; i < be16(p, h + 3); ++i) {
        int at = be16(p, h + 8 + 2 * i);
        const qint64 size = varint(p, at);
        // Skips the rowid, leaving `at` on the record.
        varint(p, at);
        if (size <= maxLocal) continue;
        // Bytes kept on the page, followed by the overflow page number. A payload of 5000 gives
        // 489 + 4511 % 4092 = 908, which is within maxLocal, so the number stands 908 bytes into
        // the record.
        const int k = minLocal + int((size - minLocal) % (usable - 4));
        return be32(p, at + (k <= maxLocal ? k : minLocal));
    }
    return 0;
}

}  // namespace

qint64 schemaPage(const QString& path, const QString& key) {
    const QByteArray p = page(path, key, 1);
    // Type 5 behind the file header means the schema has outgrown page one; offset 108 is its
    // right-most child.
    if (p[100] == 5) return be32(p, 108);
    // A leaf: the overflow page of its first entry that has one.
    if (const qint64 n = overflowOf(path, key, 1)) return n;
    ADD_FAILURE() << "the schema has no page but the first";
    return 0;
}

qint64 schemaOverflowPage(const QString& path, const QString& key) {
    for (const qint64 leaf : schemaLeaves(path, key))
        if (const qint64 n = overflowOf(path, key, leaf)) return n;
    return 0;
}

qint64 rootPage(const QString& path, const QString& key, const QString& name) {
    const qint64 page =
        sqldb::Connection(path, key).scalar("SELECT rootpage FROM sqlite_master WHERE name = ?1", {name}).toLongLong();
    // Page one is the schema's own root, so a real table or index lies above it; an unknown name
    // yields 0 and fails here.
    EXPECT_GT(page, 1) << "no table or index " << name.toStdString();
    return page;
}

qint64 pageCount(const QString& path, const QString& key) {
    return sqldb::Connection(path, key).scalar("PRAGMA page_count").toLongLong();
}

void damagePage(const QString& path, const QString& key, qint64 page, int bytes) {
    const qint64 size = pageSize(path, key);
    // Page one is refused because pageSize reads it, and later helpers would lose their way
    // without it.
    ASSERT_GT(page, 1);
    QFile f(path);
    // ReadWrite keeps the existing content, where WriteOnly alone would truncate the file.
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.seek((page - 1) * size));
    ASSERT_EQ(f.write(QByteArray(bytes, '\xA5')), bytes);
}

void damageIndex(const QString& path, const QString& key, const QString& index) {
    damagePage(path, key, rootPage(path, key, index), int(pageSize(path, key)));
}

void truncatePages(const QString& path, const QString& key, qint64 pages) {
    const qint64 size = pageSize(path, key);
    ASSERT_TRUE(QFile::resize(path, pages * size));
}

// The same walk as in tableLeaves, but from page one, where the header is shifted by 100 bytes,
// and without rowid bounds.
QList<qint64> schemaLeaves(const QString& path, const QString& key) {
    QList<qint64> out;
    const std::function<void(qint64)> down = [&](qint64 n) {
        const QByteArray p = page(path, key, n);
        const int h = n == 1 ? 100 : 0;
        if (p[h] == 13) {
            out << n;
            return;
        }
        ASSERT_EQ(p[h], 5) << "page " << n << " is no table page";
        for (int i = 0; i < be16(p, h + 3); ++i) down(be32(p, be16(p, h + 12 + 2 * i)));
        down(be32(p, h + 8));
    };
    down(1);
    return out;
}

qint64 offsetOnPage(const QString& path, qint64 n, const QByteArray& bytes) {
    const qint64 size = pageSize(path, {});
    const qsizetype at = page(path, {}, n).indexOf(bytes);
    EXPECT_GE(at, 0) << "not on page " << n;
    return (n - 1) * size + at;
}

void overwrite(const QString& path, qint64 offset, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.seek(offset));
    ASSERT_EQ(f.write(bytes), bytes.size());
}

void damageIndexCell(const QString& path, const QString& key, const QString& index) {
    const qint64 root = rootPage(path, key, index), size = pageSize(path, key);
    const QByteArray p = page(path, key, root);
    // An index root may be an interior page (type 2, 12-byte header) or a leaf with an 8-byte
    // header; the cell offsets begin right after it.
    const int header = p[0] == 2 ? 12 : 8;
    const int cell = be16(p, header + 2 * (be16(p, 3) / 2));
    // A keyed page is encrypted as a whole: its bytes at the cell's place are damaged alike.
    overwrite(path, (root - 1) * size + cell + 1, QByteArray(9, '\xff'));
}

// Picks the middle cell of the middle leaf and replaces the end or the start of its record header.
// At two bytes, 0xff 0x7f decodes to 127 * 128 + 127 = 16383, and an odd kind is a text of (16383
// - 13) / 2 = 8185 bytes.
qint64 claimPastRecord(const QString& path, const QString& table, int bytes, bool fromFirst) {
    const QList<Child> leaves = tableLeaves(path, {}, table);
    EXPECT_FALSE(leaves.isEmpty()) << table.toStdString();
    if (leaves.isEmpty()) return 0;
    const qint64 n = leaves[leaves.size() / 2].page;
    const QByteArray p = page(path, {}, n);
    int at = be16(p, 8 + 2 * (be16(p, 3) / 2));
    // The order matters: the payload size comes before the rowid in the cell, and each call
    // advances `at`.
    const qint64 payload = varint(p, at), rowid = varint(p, at);
    const int record = at;
    // The header length counts its own varint, so the header ends at record + header and the field
    // kinds begin at the advanced `at`.
    const qint64 header = varint(p, at);
    // A record of one field has one byte of it: 0x7f, a text of 57 bytes, claims past a short one.
    bytes = int(std::min<qint64>(bytes, record + header - at));
    if (bytes == 1) {
        EXPECT_LT(payload - header, 57) << table.toStdString();
    }
    // With a record at 3000 and a 6-byte header, two bytes from the end start at 3004.
    const qint64 from = fromFirst ? at : record + header - bytes;
    // The record lies on its page whole, and the bytes before the ones written end a varint.
    EXPECT_LE(record + payload, p.size()) << table.toStdString();
    EXPECT_GE(from, at) << table.toStdString() << " has too few fields";
    EXPECT_LE(from + bytes, record + header) << table.toStdString() << " has too few fields";
    // If the byte before had its high bit set, the written bytes would be read as the rest of its
    // varint.
    EXPECT_EQ(quint8(p[int(from - 1)]) & 0x80, 0) << table.toStdString();
    // 0xff ... 0x7f: a text of more than 8,000 bytes at two bytes, of 2^48 at seven.
    overwrite(path, (n - 1) * pageSize(path, {}) + from, QByteArray(bytes - 1, '\xff') + '\x7f');
    return rowid;
}

QByteArray pageContent(const QString& path, const QString& key, qint64 n) { return page(path, key, n); }

int usableBytes(const QString& path, const QString& key) {
    // Byte 20 of the file header is the number of bytes reserved at the end of each page.
    return int(pageSize(path, key)) - quint8(page(path, key, 1)[20]);
}

void changePage(const QString& path, const QString& key, qint64 n, const std::function<void(QByteArray& page)>& change) {
    QByteArray p = page(path, key, n);
    // `change` works on the decrypted copy and must keep its length, since the result is written
    // over page n's place.
    change(p);
    sqldb::CipherPages pages(path, key);
    const QByteArray stored = pages.stored(p, n);
    overwrite(path, (n - 1) * pageSize(path, key), stored);
}

void swapPages(const QString& path, const QString& key, qint64 a, qint64 b) {
    // Both pages are read before either is written; otherwise the second write would copy page a's
    // new content back.
    const QByteArray pa = page(path, key, a), pb = page(path, key, b);
    changePage(path, key, a, [&](QByteArray& p) { p = pb; });
    changePage(path, key, b, [&](QByteArray& p) { p = pa; });
}

std::pair<qint64, int> findOnPages(const QString& path, const QString& key, const QByteArray& bytes) {
    const qint64 pages = QFile(path).size() / pageSize(path, key);
    for (qint64 n = 1; n <= pages; ++n) {
        const std::optional<QByteArray> p = sqldb::readPage(path, key, n);
        // Calls readPage directly and skips an unreadable page, so searching a damaged file does
        // not fail the test. Bytes that run across two pages are not found.
        if (!p) continue;
        if (const qsizetype at = p->indexOf(bytes); at >= 0) return {n, int(at)};
    }
    return {0, 0};
}

// Expects a leaf other than page one, as it reads the header at offset 0; `usable` should come
// from usableBytes for the same file, or the split is miscounted.
QList<LeafCell> leafCells(const QByteArray& p, int usable) {
    QList<LeafCell> out;
    EXPECT_EQ(p[0], 13) << "no table leaf";
    const int maxLocal = usable - 35, minLocal = (usable - 12) * 32 / 255 - 23;
    for (int i = 0; i < be16(p, 3); ++i) {
        LeafCell c{};
        c.at = be16(p, 8 + 2 * i);
        int at = c.at;
        c.payload = varint(p, at);
        c.rowid = varint(p, at);
        c.record = at;
        const int k = minLocal + int((c.payload - minLocal) % (usable - 4));
        // k counts only for a payload above maxLocal. With 4096 usable bytes, a payload of 4550
        // gives k = 489 + 4061 = 4550, more than 4061, so only the minimum of 489 stays on the
        // page.
        c.local = c.payload <= maxLocal ? int(c.payload) : k <= maxLocal ? k : minLocal;
        out << c;
    }
    return out;
}
