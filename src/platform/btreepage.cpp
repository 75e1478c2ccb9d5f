/*
 * Reads single SQLite b-tree pages from raw bytes, without a connection, and copes with damaged
 * ones. treePage collects the cells that can be parsed and records whether the layout adds up;
 * mendedLeaf copies a leaf and rewrites its header and pointers to name only usable cells;
 * indexRecord decodes the record in one index cell. Offsets count from the start of the page, and
 * the buffer must hold at least the usable bytes.
 */
#include "platform/btreepage.h"

#include <QtEndian>
#include <algorithm>

namespace sqldb::btree {

// Neither reader checks bounds; the caller makes sure that the bytes are there.
quint32 be32(const QByteArray& p, qsizetype at) { return qFromBigEndian<quint32>(p.constData() + at); }
quint16 be16(const QByteArray& p, qsizetype at) { return qFromBigEndian<quint16>(p.constData() + at); }

// Reads seven bits a byte, high ones first, while the top bit is set: 0x81 0x00 gives 1 * 128 + 0
// = 128. A ninth byte counts with all eight bits. On success `at` stands just past the number;
// none means that it ran into `end`.
std::optional<qint64> varint(const QByteArray& p, int& at, int end) {
    quint64 v = 0;
    for (int i = 0; i < 9; ++i) {
        if (at >= end) return std::nullopt;
        const auto b = quint8(p[at++]);
        if (i == 8) return qint64((v << 8) | b);
        v = (v << 7) | (b & 0x7f);
        if (!(b & 0x80)) return qint64(v);
    }
    return qint64(v);
}

namespace {

// The bytes of a payload that stay on the page, as SQLite divides it.
int localBytes(qint64 payload, int usable, bool tableLeaf) {
    // With 4096 usable bytes a table leaf keeps up to 4061 bytes and an index page 1002; the least
    // is 489. A table payload of 5000 gives 489 + 4511 % 4092 = 908 bytes here, and the other 4092
    // fill one overflow page exactly.
    const int most = tableLeaf ? usable - 35 : (usable - 12) * 64 / 255 - 23;
    const int least = (usable - 12) * 32 / 255 - 23;
    if (payload <= most) return int(payload);
    const int k = least + int((payload - least) % (usable - 4));
    return k <= most ? k : least;
}

// The cell at `at`, where it lies on the page whole.
std::optional<Cell> cellAt(const QByteArray& p, char type, int at, int usable) {
    Cell c;
    c.at = at;
    int i = at;
    if (type == kTableInterior || type == kIndexInterior) {
        if (i + 4 > usable) return std::nullopt;
        c.child = be32(p, i);
        i += 4;
    }
    // An interior table cell is only a child page and a key, so it ends here without a payload.
    if (type == kTableInterior) {
        const std::optional<qint64> key = varint(p, i, usable);
        if (!key) return std::nullopt;
        c.key = *key;
        c.size = i - at;
        return c;
    }
    const std::optional<qint64> payload = varint(p, i, usable);
    if (!payload || *payload < 0) return std::nullopt;
    c.payload = *payload;
    if (type == kTableLeaf) {
        const std::optional<qint64> rowid = varint(p, i, usable);
        if (!rowid) return std::nullopt;
        c.key = *rowid;
    }
    c.local = localBytes(c.payload, usable, type == kTableLeaf);
    c.payloadAt = i;
    // A spilled payload is followed by a four-byte overflow page number. No cell counts as less
    // than four bytes, the size of the smallest free block that could replace it.
    c.size = std::max(4, i - at + c.local + (c.local < c.payload ? 4 : 0));
    if (at + c.size > usable) return std::nullopt;
    return c;
}

}  // namespace

std::optional<TreePage> treePage(const QByteArray& p, qint64 n, int usable) {
    const int h = headerAt(n);
    if (h + 12 > usable) return std::nullopt;
    TreePage t;
    t.type = p[h];
    if (t.type != kIndexInterior && t.type != kIndexLeaf && t.type != kTableInterior && t.type != kTableLeaf) return std::nullopt;
    // Interior pages have four more header bytes, the rightmost child, before the cell pointers.
    const int array = h + (t.interior() ? 12 : 8);
    t.claimedCells = be16(p, h + 3);
    // The two-byte field cannot hold 65536, so zero stands for it.
    const int content = be16(p, h + 5) == 0 ? 65536 : be16(p, h + 5);
    if (t.interior()) t.right = be32(p, h + 8);
    bool whole = array + 2 * t.claimedCells <= usable && content >= array + 2 * t.claimedCells && content <= usable;
    QVector<std::pair<int, int>> taken;  // the places and sizes of cells and free blocks
    for (int i = 0; i < t.claimedCells && array + 2 * i + 2 <= usable; ++i) {
        const int at = be16(p, array + 2 * i);
        // A pointer into the pointer array or before the content area is not followed. A bad cell
        // only clears `whole`; the good ones are still returned.
        const std::optional<Cell> c = at >= array + 2 * t.claimedCells && at >= std::min(content, usable)
                                          ? cellAt(p, t.type, at, usable)
                                          : std::nullopt;
        if (!c) {
            whole = false;
            continue;
        }
        t.cells << *c;
        taken << std::pair{c->at, c->size};
    }
    // The free blocks, in their chain's ascending order.
    for (int block = be16(p, h + 1), steps = 0; block != 0 && whole; ++steps) {
        // Free blocks take at least four bytes each, so more than usable / 4 steps means that the
        // chain is broken.
        if (block < content || block + 4 > usable || steps > usable / 4) {
            whole = false;
            break;
        }
        const int size = be16(p, block + 2), next = be16(p, block);
        if (size < 4 || block + size > usable || (next != 0 && next <= block + size)) whole = false;
        taken << std::pair{block, size};
        block = next;
    }
    if (whole) {
        std::sort(taken.begin(), taken.end());
        qint64 filled = quint8(p[h + 7]);
        for (int i = 0; i < taken.size(); ++i) {
            // Once sorted, only neighbours need comparing to find an overlap.
            if (i + 1 < taken.size() && taken[i].first + taken[i].second > taken[i + 1].first) whole = false;
            filled += taken[i].second;
        }
        // Cells, free blocks and the fragment bytes from the header must fill the content area
        // exactly: with 4096 usable and content at 4000, cells of 90, a free block of 4 and 2
        // fragment bytes make the 96.
        whole = whole && filled == usable - content;
    }
    t.whole = whole;
    return t;
}

// The cells stay where they are; only the header and the pointer array change, in a copy. None is
// returned for an interior page or when no cell is usable.
std::optional<QByteArray> mendedLeaf(const QByteArray& p, qint64 n, int usable) {
    const int h = headerAt(n);
    if (p[h] != kTableLeaf && p[h] != kIndexLeaf) return std::nullopt;
    const int array = h + 8;
    QVector<std::pair<int, int>> taken;
    QVector<int> pointers;
    // A cell never lies before the content area (where it reads) nor in a free block: what
    // stands there is an old cell's leftover.
    const int contentStart = be16(p, h + 5);
    QVector<std::pair<int, int>> free;
    for (int block = be16(p, h + 1), steps = 0; block >= array && block + 4 <= usable && steps < 512; ++steps) {
        free << std::pair{block, int(be16(p, block + 2))};
        const int next = be16(p, block);
        // A chain that does not ascend ends here, which also stops a loop.
        if (next <= block) break;
        block = next;
    }
    // Within the count, a pointer that leads nowhere is passed over; past it, the first ends them.
    const int claimed = be16(p, h + 3);
    for (int i = 0; array + 2 * i + 2 <= usable; ++i) {
        const int at = be16(p, array + 2 * i);
        // The pointers end where the cells begin.
        const int end = taken.isEmpty() ? usable : std::min_element(taken.begin(), taken.end())->first;
        // Each accepted cell can lower this limit, so bytes of a cell are not read as pointers.
        if (array + 2 * i + 2 > end) break;
        const std::optional<Cell> c = at >= array + 2 * i + 2 ? cellAt(p, p[h], at, usable) : std::nullopt;
        const auto over = [&](const std::pair<int, int>& t) { return c->at < t.first + t.second && t.first < c->at + c->size; };
        // A pointer repeated in the array overlaps the cell already taken and is dropped too.
        const bool overlaps = c && (std::any_of(taken.begin(), taken.end(), over) || std::any_of(free.begin(), free.end(), over) ||
                                    (contentStart > array && c->at < contentStart));
        if (!c || overlaps) {
            if (i < claimed) continue;
            break;
        }
        taken << std::pair{c->at, c->size};
        pointers << at;
    }
    if (pointers.isEmpty()) return std::nullopt;
    QByteArray out = p;
    const int content = std::min_element(taken.begin(), taken.end())->first;
    out[h + 1] = out[h + 2] = 0;  // no free blocks
    out[h + 3] = char(pointers.size() >> 8);
    out[h + 4] = char(pointers.size() & 0xff);
    out[h + 5] = char(content >> 8);
    out[h + 6] = char(content & 0xff);
    out[h + 7] = 0;
    // Kept pointers close up in their former order, which is the key order of the leaf.
    for (int i = 0; i < pointers.size(); ++i) {
        out[array + 2 * i] = char(pointers[i] >> 8);
        out[array + 2 * i + 1] = char(pointers[i] & 0xff);
    }
    return out;
}

std::optional<QVector<Field>> indexRecord(const QByteArray& p, const Cell& cell) {
    // A record that continues on overflow pages is not decoded.
    if (cell.local < cell.payload) return std::nullopt;
    const int start = cell.payloadAt, end = cell.payloadAt + cell.local;
    int at = start;
    const std::optional<qint64> headerSize = varint(p, at, end);
    if (!headerSize || *headerSize < 1 || start + *headerSize > end) return std::nullopt;
    QVector<qint64> types;
    while (at < start + *headerSize) {
        const std::optional<qint64> t = varint(p, at, start + int(*headerSize));
        // SQLite reserves types 10 and 11, so a stored record does not use them.
        if (!t || *t == 10 || *t == 11) return std::nullopt;
        types << *t;
    }
    QVector<Field> out;
    int body = start + int(*headerSize);
    for (const qint64 t : types) {
        Field f;
        static constexpr int kIntBytes[] = {0, 1, 2, 3, 4, 6, 8};
        if (t == 0) {
            f.kind = 'N';
        } else if (t <= 6 || t == 8 || t == 9) {
            // Types 8 and 9 are the constants 0 and 1 and take no bytes in the body.
            qint64 v = t == 9 ? 1 : 0;
            if (t <= 6) {
                const int bytes = kIntBytes[t];
                if (body + bytes > end) return std::nullopt;
                // The first byte is read as signed to carry the sign: FF FE gives -1, then -256 |
                // 254 = -2.
                v = qint8(p[body]);
                for (int i = 1; i < bytes; ++i) v = (v << 8) | quint8(p[body + i]);
                body += bytes;
            }
            f.kind = 'I';
            f.bytes = QByteArray(reinterpret_cast<const char*>(&v), 8);
        } else if (t == 7) {
            if (body + 8 > end) return std::nullopt;
            const quint64 bits = qFromBigEndian<quint64>(p.constData() + body);
            body += 8;
            f.kind = 'F';
            f.bytes = QByteArray(reinterpret_cast<const char*>(&bits), 8);
        } else {
            // Odd types are text and even ones blobs: 17 is text of 2 bytes, 18 a blob of 3.
            const qint64 bytes = (t - 12) / 2;
            if (body + bytes > end) return std::nullopt;
            f.kind = t % 2 ? 'T' : 'B';
            f.bytes = p.mid(body, int(bytes));
            body += int(bytes);
        }
        out << f;
    }
    // The values must use up the payload exactly, and the last must be an integer, since an index
    // entry ends with its row's rowid.
    if (body != end || out.isEmpty() || out.last().kind != 'I') return std::nullopt;
    return out;
}

}  // namespace sqldb::btree
