/*
 * Copies a listing's rows out of the shared database into a scratch database, so that sorting and
 * summing happen there. ScratchFile makes the file and owns its folder and connection; the
 * ListingCopy constructor fills the table 列 slice by slice, and count() and sorted() then read
 * only that table. plainSql() asks for the same listing in one statement.
 */
#include "platform/listingcopy.h"

#include <QDir>
#include <QFile>
#include <QUuid>
#include <atomic>
#include <limits>
#include <optional>
#include <vector>

namespace {

std::atomic<int> sliceRows_ = 2000;
std::function<void()> betweenSlices_;
std::function<void(const sqldb::Connection&, const ListingSource&)> onCopy_;

QString quoted(const QString& name) { return '"' + QString(name).replace('"', "\"\"") + '"'; }

// Everything but the order: the listed columns of `from`, summed per group where grouped.
QString selectOf(const ListingSource& s, const QStringList& names, const QString& from) {
    if (s.groupBy.isEmpty()) return "SELECT * FROM " + from;
    QStringList columns;
    for (const QString& n : names)
        columns << (s.groupBy.contains(n) ? quoted(n) : QString("SUM(%1) AS %1").arg(quoted(n)));
    return "SELECT " + columns.join(", ") + " FROM " + from + " GROUP BY " + s.groupBy.join(", ");
}

// The rows of the table whose rowids lie between two bound values, with their joined row.
QString sliceSql(const ListingSource& s) {
    QString sql = "SELECT " + (s.columns.isEmpty() ? s.table + ".*" : s.columns.join(", ")) + " FROM " + s.table;
    // The table's rows lead (a CROSS or LEFT JOIN keeps its place): the slice bounds the walk.
    if (!s.join.isEmpty()) sql += (s.keepUnmatched ? " LEFT JOIN " : " CROSS JOIN ") + s.join;
    // The two bounds are the first parameters; those of the source's own filter follow.
    sql += " WHERE " + s.table + ".rowid BETWEEN ? AND ?";
    // The brackets keep an OR in the filter from escaping the rowid bounds.
    if (!s.where.isEmpty()) sql += " AND (" + s.where + ")";
    return sql;
}

}  // namespace

QStringList ListingSource::names() const {
    QStringList out;
    for (const QString& c : columns) {
        // "t.x AS y" gives y, "t.x" gives x, and a plain "x" stays whole because lastIndexOf
        // returns -1.
        const qsizetype as = c.lastIndexOf(" AS ", -1, Qt::CaseInsensitive);
        out << (as >= 0 ? c.mid(as + 4).trimmed() : c.mid(c.lastIndexOf('.') + 1).trimmed());
    }
    return out;
}

QString ListingSource::plainSql() const {
    QString inner = "SELECT " + (columns.isEmpty() ? table + ".*" : columns.join(", ")) + " FROM " + table;
    if (!join.isEmpty()) inner += (keepUnmatched ? " LEFT JOIN " : " INNER JOIN ") + join;
    if (!where.isEmpty()) inner += " WHERE " + where;
    return selectOf(*this, names(), "(" + inner + ")") + (order.isEmpty() ? "" : " ORDER BY " + order.join(", "));
}

int ListingCopy::sliceRows() { return sliceRows_; }

// A slice of no rows would end before it begins and the copy would never advance.
void ListingCopy::setSliceRows(int rows) { sliceRows_ = std::max(1, rows); }

void ListingCopy::setBetweenSlices(std::function<void()> hook) { betweenSlices_ = std::move(hook); }

void ListingCopy::setOnCopy(std::function<void(const sqldb::Connection&, const ListingSource&)> hook) {
    onCopy_ = std::move(hook);
}

std::runtime_error scratchFailure(const QString& cause) {
    return std::runtime_error(QString("無法在暫存資料夾 %1 建立列印用的暫存檔，請確認這個資料夾存在並可以寫入。\n(%2)")
                                  .arg(QDir::toNativeSeparators(QDir::tempPath()), cause)
                                  .toStdString());
}

ScratchFile::ScratchFile() : ScratchFile(QUuid::createUuid().toString()) {}

ScratchFile::ScratchFile(const QString& key) : key_(key) {
    if (!folder_.isValid()) throw scratchFailure(folder_.errorString());
    // The folder is the owner's alone; the file too.
    path_ = folder_.filePath("list.db");
    {
        QFile file(path_);
        // The file is created empty and its rights are narrowed before the database writes
        // anything into it.
        if (!file.open(QIODevice::WriteOnly) || !file.setPermissions(QFile::ReadOwner | QFile::WriteOwner))
            throw scratchFailure(file.errorString());
    }
    connection_ = std::make_unique<sqldb::Connection>(path_, key_, sqldb::Connection::Mode::Create);
    // The file lasts no longer than this object, so nothing needs recovering after a crash and the
    // journal can be done without.
    connection_->script("PRAGMA journal_mode = OFF; PRAGMA synchronous = OFF; PRAGMA temp_store = FILE;");
}

ScratchFile::~ScratchFile() {
    connection_.reset();  // closed before its folder goes
}

std::unique_ptr<sqldb::Connection> ScratchFile::open() const { return std::make_unique<sqldb::Connection>(path_, key_); }

ListingCopy::ListingCopy(sqldb::Connection& shared, const ListingSource& source)
    : source_(source), scratch_(&file_.connection()) {
    if (onCopy_) onCopy_(shared, source_);
    const QString table = source_.table;
    // Fixed at the start: rows added later with higher rowids are left out, so the copy ends even
    // while others keep adding.
    const QVariant lastRowid = shared.scalar("SELECT max(rowid) FROM " + table);
    const QString slice = sliceSql(source_);
    std::optional<sqldb::Statement> insert;
    sqldb::Transaction tx(*scratch_);
    const qint64 last = lastRowid.toLongLong();
    // The least rowid that no slice has covered yet; none once the last one is covered.
    std::optional<qint64> uncovered;
    if (!lastRowid.isNull()) uncovered = std::numeric_limits<qint64>::min();
    // With slices of 2000 and rowids 1 to 5000 the slices are 1 to 2000, 2001 to 4000 and 4001 to
    // 5000. An empty table still goes through once, so that 列 is created before the loop ends.
    while (true) {
        // Where the next slice begins: the first row not yet covered; gaps cost nothing.
        QVariant next;
        if (uncovered)
            next = shared.scalar("SELECT rowid FROM " + table + " WHERE rowid >= ? ORDER BY rowid LIMIT 1", {*uncovered});
        const bool done = next.isNull() || next.toLongLong() > last;
        const qint64 from = next.toLongLong();
        // Counted without overflow, whatever the rowids: they may lie at either end of their range.
        const qint64 to = done || quint64(last) - quint64(from) < quint64(sliceRows_ - 1) ? last : from + (sliceRows_ - 1);
        // The slice is held in memory so that the statement on the shared database is closed
        // before the inserts and the hook run.
        std::vector<QVariantList> rows;
        {
            sqldb::Statement read(shared, slice);
            if (names_.isEmpty()) {
                // Names come from the statement itself, which also covers a source that lists no
                // columns.
                for (int i = 0; i < read.columnCount(); ++i) names_ << read.columnName(i);
                QStringList columns;
                // Sorting and grouping in 列 thus ignore the case of Latin letters: "abc" and "ABC"
                // fall into one group.
                for (const QString& n : names_) columns << quoted(n) + " COLLATE NOCASE";
                scratch_->script("CREATE TABLE 列 (" + columns.join(", ") + ")");
                insert.emplace(*scratch_, "INSERT INTO 列 VALUES (" + QStringList(names_.size(), "?").join(", ") + ")");
            }
            if (done) break;
            read.bindAll(QVariantList{from, to} + source_.params);
            QVariantList row;
            while (read.next(row)) rows.push_back(row);
        }
        for (const QVariantList& row : rows) {
            insert->bindAll(row);
            insert->step();
            insert->reset();
        }
        uncovered.reset();
        // Adding 1 only below last also avoids overflow when last is the greatest possible rowid.
        if (to < last) uncovered = to + 1;
        if (betweenSlices_) betweenSlices_();
    }
    insert.reset();
    tx.commit();
}

ListingCopy::~ListingCopy() = default;

QString ListingCopy::sortedSql(const QString& from) const { return selectOf(source_, names_, from); }

// Counts the rows of the listing, not those copied: ten rows in three groups give 3.
int ListingCopy::count() { return scratch_->scalar("SELECT count(*) FROM (" + sortedSql("列") + ")").toInt(); }

sqldb::Statement ListingCopy::sorted() {
    // Without an order, the rows as the table holds them.
    return sqldb::Statement(*scratch_, sortedSql("列") + " ORDER BY " + (source_.order.isEmpty() ? "rowid" : source_.order.join(", ")));
}
