#include "platform/pagedquery.h"

#include <algorithm>
#include <atomic>
#include <optional>
#include <sqlcipher/sqlite3.h>

namespace sqldb {

namespace {

using Clock = std::chrono::steady_clock;

const QString kOrderBy = QStringLiteral(" ORDER BY ");
const QString kSelect = QStringLiteral("SELECT ");

// A few hundred milliseconds: a save on another workstation waits no longer, and a walk of a
// million rows takes a few dozen statements.
std::atomic<std::int64_t> sliceMs = 200;

QString keyName(int i) { return QString("page_key%1").arg(i + 1); }

QString keyNames(int n) {
    QStringList names;
    for (int i = 0; i < n; ++i) names << keyName(i);
    return names.join(", ");
}

bool isNull(const QVariant& v) { return !v.isValid() || v.isNull(); }

// Where `word` stands on its own in sql outside parentheses and quotes, from `from` on; -1: nowhere.
qsizetype topLevel(const QString& sql, const QString& word, qsizetype from) {
    int depth = 0;
    QChar quote;
    for (qsizetype i = from; i < sql.size(); ++i) {
        const QChar ch = sql[i];
        if (!quote.isNull()) {
            if (ch == quote) quote = QChar();
        } else if (ch == '\'' || ch == '"') {
            quote = ch;
        } else if (ch == '(') {
            ++depth;
        } else if (ch == ')') {
            --depth;
        } else if (depth == 0 && ch.isSpace() && sql.mid(i + 1, word.size()).compare(word, Qt::CaseInsensitive) == 0 &&
                   (i + 1 + word.size() == sql.size() || sql[i + 1 + word.size()].isSpace())) {
            return i;
        }
    }
    return -1;
}

QVariant valueOf(sqlite3_value* v) {
    switch (sqlite3_value_type(v)) {
    case SQLITE_NULL: return {};
    case SQLITE_INTEGER: return QVariant(qlonglong(sqlite3_value_int64(v)));
    case SQLITE_FLOAT: return QVariant(sqlite3_value_double(v));
    case SQLITE_BLOB:
        return QVariant(QByteArray(static_cast<const char*>(sqlite3_value_blob(v)), sqlite3_value_bytes(v)));
    default:
        return QVariant(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_value_text(v)), sqlite3_value_bytes(v)));
    }
}

// The walk of the statement that runs on this thread: the keys of the last row it has passed
// whole, and when its slice ends.
struct Walk {
    std::optional<Clock::time_point> deadline;  // counted from the first row walked
    QVariantList last;
    bool cut = false;
};
thread_local Walk* currentWalk = nullptr;

// page_walk(keys…), true, is the first test of each row that the walk reaches. Once the slice
// is over it fails the statement instead: every row before this one has been passed whole (and
// handed out, if it met the query), so the next statement goes on after `last`.
void walkRow(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    if (Walk* w = currentWalk) {
        const Clock::time_point now = Clock::now();
        if (!w->deadline) {
            w->deadline = now + std::chrono::milliseconds(sliceMs.load());
        } else if (now >= *w->deadline) {
            w->cut = true;
            sqlite3_result_error(ctx, "the slice is over", -1);
            return;
        }
        w->last.resize(argc);
        for (int i = 0; i < argc; ++i) w->last[i] = valueOf(argv[i]);
    }
    sqlite3_result_int(ctx, 1);
}

// The walk of a statement of this thread while this lives.
class Walking {
public:
    explicit Walking(Walk* w) { currentWalk = w; }
    ~Walking() { currentWalk = nullptr; }
    Walking(const Walking&) = delete;
    Walking& operator=(const Walking&) = delete;
};

}  // namespace

void addWalkFunction(sqlite3* db) {
    sqlite3_create_function_v2(db, "page_walk", -1, SQLITE_UTF8, nullptr, &walkRow, nullptr, nullptr, nullptr);
}

std::chrono::milliseconds PagedQuery::sliceTime() { return std::chrono::milliseconds(sliceMs.load()); }

void PagedQuery::setSliceTime(std::chrono::milliseconds t) { sliceMs = t.count(); }

PagedQuery::PagedQuery(const QString& sql, const QVariantList& params) : whole_(sql), params_(params) {
    const qsizetype order = sql.lastIndexOf(kOrderBy, -1, Qt::CaseInsensitive);
    const qsizetype from = topLevel(sql, "FROM", 0);
    if (order < 0 || from < 0 || !sql.startsWith(kSelect, Qt::CaseInsensitive)) return;
    const QString rest = sql.left(order);
    const qsizetype where = topLevel(rest, "WHERE", from);
    QStringList columns;
    for (QString k : sql.mid(order + kOrderBy.size()).split(',')) {
        Key key;
        k = k.trimmed();
        if (k.endsWith(" DESC", Qt::CaseInsensitive)) {
            key.descending = true;
            k.chop(5);
        } else if (k.endsWith(" ASC", Qt::CaseInsensitive)) {
            k.chop(4);
        }
        key.expr = k.trimmed();
        if (key.expr.startsWith('+')) {
            key.sortedAfter = true;
            key.expr = key.expr.mid(1);
        }
        columns << key.expr + " AS " + keyName(int(keys_.size()));
        keys_ << key;
    }
    walked_ = std::none_of(keys_.begin(), keys_.end(), [](const Key& k) { return k.sortedAfter; });
    select_ = kSelect + columns.join(", ") + ", " + rest.mid(kSelect.size(), from - kSelect.size());
    from_ = where < 0 ? rest.mid(from) : rest.mid(from, where - from);
    if (where >= 0) where_ = rest.mid(where + 6).trimmed();
}

// The rows after the last one walked: those after it on the first key, or equal on it and after
// it on the next, and so on. NULL sorts before every value, as in ORDER BY. The first key also
// bounds the rows by itself, so that an index in the query's order is read from the last row
// on, not from its start: in descending order the rows with a NULL first key come last and are
// read on their own (Part::NullTail), bounded by that NULL, after the others (Part::Bounded).
//
// SQLite starts the walk of an index at one bound of a column on each side. Where the query
// bounds the same column itself (a range of dates), it takes the query's bound: both ends of a
// BETWEEN look more selective than one end each of two terms. Every page would then walk the
// index from the range's end to the last row read. The page's bound is therefore marked as
// leaving few rows, which makes it the start of the walk; it never leaves more rows than the
// query's own, since the last row read met that one. A key sorted after finding the rows ("+")
// is no order of an index: its bound stays a plain filter.
//
// Where the rows come in the walk's order, page_walk() follows the walk (`walked`): it comes
// after the bounds, so that it sees only rows after the last one, and before the query's own
// condition, so that it sees every row walked, whether it meets that or not.
QString PagedQuery::restSql(const QString& columns, Part part, bool walked) const {
    QStringList terms, exprs;
    for (const Key& k : keys_) exprs << k.expr;
    if (part == Part::NullTail) {
        terms << exprs[0] + " IS NULL";
    } else if (!last_.isEmpty()) {
        QString seek;
        for (int i = int(keys_.size()) - 1; i >= 0; --i) {
            const QString& k = exprs[i];
            const QString p = QString("?%1").arg(params_.size() + i + 1);
            const QString after = keys_[i].descending ? QString("(%1 < %2 OR (%1 IS NULL AND %2 IS NOT NULL))")
                                                      : QString("(%1 > %2 OR (%1 IS NOT NULL AND %2 IS NULL))");
            const QString a = after.arg(k, p);
            seek = seek.isEmpty() ? a : QString("(%1 OR (%2 IS %3 AND %4))").arg(a, k, p, seek);
        }
        terms << seek;
        const QString& k = exprs[0];
        const QString p = QString("?%1").arg(params_.size() + 1);
        const auto start = [&](const QString& bound) {
            return keys_[0].sortedAfter ? bound : "likelihood(" + bound + ", 0.001)";
        };
        if (isNull(last_[0])) {
            if (keys_[0].descending) terms << k + " IS NULL";
        } else if (!keys_[0].descending) {
            terms << start(k + " >= " + p);
        } else if (part == Part::Bounded) {
            terms << start(k + " <= " + p);
        }
    }
    // A term that every row meets: no plan counts on it.
    if (walked) terms << "likelihood(page_walk(" + exprs.join(", ") + "), 1.0)";
    if (!where_.isEmpty()) terms << "(" + where_ + ")";
    return "SELECT " + columns + " FROM (" + select_ + from_ + (terms.isEmpty() ? "" : " WHERE " + terms.join(" AND ")) +
           ")";
}

// Whether SQLite sorts the rows of the statement after finding them (it keeps no statistics, and
// may find reading a table whole and sorting cheaper than the walk of an index that lacks a
// column): it then reads them all before the first, and its walk is no order to go on from.
// Asked once for each form of the statement.
bool PagedQuery::sorts(Connection& c, const QString& sql, Part part) {
    const int form = int(part) * 2 + int(last_.isEmpty());
    if (!sorted_.contains(form)) {
        // Asked of SQLite directly: the plan is no statement of the program's.
        const QByteArray text = ("EXPLAIN QUERY PLAN " + sql).toUtf8();
        sqlite3_stmt* st = nullptr;
        const int rc = sqlite3_prepare_v2(c.handle(), text.constData(), int(text.size()), &st, nullptr);
        if (rc != SQLITE_OK) c.fail(rc);
        bool sorted = false;
        while (sqlite3_step(st) == SQLITE_ROW) {
            const QString step = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 3)));
            sorted = sorted || (step.contains("TEMP B-TREE FOR") && step.contains("ORDER BY"));
        }
        sqlite3_finalize(st);
        sorted_[form] = sorted;
    }
    return sorted_[form];
}

// The next rows, at most n of them, in the query's order, within one slice: of the columns asked
// for (from the keys on), the keys are kept as the last row walked and left out.
PagedQuery::Slice PagedQuery::fetch(Connection& c, const QString& columns, int n, Part part) {
    QStringList order;
    for (int i = 0; i < keys_.size(); ++i)
        order << (keys_[i].sortedAfter ? "+" : "") + keyName(i) + (keys_[i].descending ? " DESC" : "");
    const QString sql =
        restSql(columns, part, walked_) + kOrderBy + order.join(", ") + QString(" LIMIT %1").arg(n);
    Slice s;
    Walk walk;
    {
        const Walking walking(walked_ && !sorts(c, sql, part) ? &walk : nullptr);
        Statement st(c, sql);
        st.bindAll(part == Part::NullTail ? params_ : params_ + last_);
        for (int i = 0; i < st.columnCount(); ++i) s.rows.columns << st.columnName(i);
        try {
            for (QVariantList row; st.next(row);) s.rows.rows << row;
        } catch (const Error&) {
            if (!walk.cut) throw;
            s.cut = true;
        }
    }
    const int k = int(keys_.size());
    if (s.cut) last_ = walk.last;
    else if (!s.rows.empty()) last_ = s.rows.rows.last().mid(0, k);
    s.rows.columns = s.rows.columns.mid(k);
    for (QVariantList& row : s.rows.rows) row = row.mid(k);
    return s;
}

// One slice; in descending order it goes on to the rows with a NULL first key once the others
// are read.
PagedQuery::Slice PagedQuery::read(Connection& c, const QString& columns, int n) {
    const bool split = !last_.isEmpty() && keys_[0].descending && !isNull(last_[0]);
    Slice s = fetch(c, columns, n, Part::Bounded);
    if (split && !s.cut && s.rows.count() < n) {
        Slice tail = fetch(c, columns, n - s.rows.count(), Part::NullTail);
        s.rows.rows += tail.rows.rows;
        s.cut = tail.cut;
    }
    atEnd_ = !s.cut && s.rows.count() < n;
    return s;
}

Rows PagedQuery::next(Connection& c, int n) {
    if (atEnd_) return {};
    if (keys_.isEmpty()) {
        atEnd_ = true;
        return c.query(whole_, params_);
    }
    Rows page = read(c, "*", n).rows;
    while (!atEnd_ && page.count() < n) page.rows += read(c, "*", n - page.count()).rows.rows;
    return page;
}

int PagedQuery::countNext(Connection& c, int n) {
    if (atEnd_) return 0;
    if (keys_.isEmpty()) {
        atEnd_ = true;
        return c.scalar("SELECT count(*) FROM (" + whole_ + ")", params_).toInt();
    }
    if (keys_[0].sortedAfter) {
        atEnd_ = true;
        return c.scalar(restSql("count(*)", Part::Rest, false), params_ + last_).toInt();
    }
    return read(c, keyNames(int(keys_.size())), n).rows.count();
}

}  // namespace sqldb
