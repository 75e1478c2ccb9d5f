#include "platform/pagedquery.h"

#include <algorithm>
#include <atomic>
#include <climits>
#include <cstring>
#include <optional>
#include <QRegularExpression>
#include <sqlcipher/sqlite3.h>

namespace sqldb {

namespace {

const QString kOrderBy = QStringLiteral(" ORDER BY ");
const QString kSelect = QStringLiteral("SELECT ");

// A walk of this many rows takes some tens of milliseconds where each row is read from the table
// and its customer looked up, and under 200 ms where those rows lie scattered over a million
// invoices (a save on another workstation waits no longer); a walk of a million rows takes a
// hundred statements.
std::atomic<int> sliceRowsValue = 10000;

// What a sorted query reads ahead through its walk beside the page asked for: the pages of a
// scroll to the end each cost a whole walk.
constexpr int kAheadPages = 10;

std::function<void(const PagedQuery::Walked&)>& walkObserver() {
    static std::function<void(const PagedQuery::Walked&)> observer;
    return observer;
}

void report(int rows, bool sliced) {
    if (walkObserver()) walkObserver()({rows, sliced});
}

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

// The walk of the statement that runs on this thread: the rows it has passed whole, the keys of
// the last of them, and how many it may pass (none stops a statement that runs whole).
struct Walk {
    int limit = INT_MAX;
    int walked = 0;
    QVariantList last;
    bool cut = false;
};
thread_local Walk* currentWalk = nullptr;

// page_walk(keys…), true, is the first test of each row that the walk reaches. Once the slice
// is over it fails the statement instead: every row before this one has been passed whole (and
// handed out, if it met the query), so the next statement goes on after `last`.
void walkRow(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    if (Walk* w = currentWalk) {
        if (w->walked >= w->limit) {
            w->cut = true;
            sqlite3_result_error(ctx, "the slice is over", -1);
            return;
        }
        ++w->walked;
        if (w->limit != INT_MAX) {
            w->last.resize(argc);
            for (int i = 0; i < argc; ++i) w->last[i] = valueOf(argv[i]);
        }
    }
    sqlite3_result_int(ctx, 1);
}

// Values compared as SQLite compares them under a collation: NULL first, then numbers, texts (by
// their bytes under the collation), blobs.
int rank(const QVariant& v) {
    if (isNull(v)) return 0;
    switch (v.typeId()) {
    case QMetaType::QString: return 2;
    case QMetaType::QByteArray: return 3;
    default: return 1;
    }
}

QByteArray collated(const QVariant& v, PagedQuery::Collation collation) {
    QByteArray bytes = v.toString().toUtf8();
    if (collation == PagedQuery::Collation::NoCase) {
        for (char& ch : bytes)
            if (ch >= 'A' && ch <= 'Z') ch = char(ch - 'A' + 'a');
    } else if (collation == PagedQuery::Collation::RTrim) {
        while (bytes.endsWith(' ')) bytes.chop(1);
    }
    return bytes;
}

int compareValues(const QVariant& a, const QVariant& b, PagedQuery::Collation collation) {
    const int ra = rank(a), rb = rank(b);
    if (ra != rb) return ra < rb ? -1 : 1;
    switch (ra) {
    case 0: return 0;
    case 1: {
        if (a.typeId() == QMetaType::Double || b.typeId() == QMetaType::Double) {
            const double x = a.toDouble(), y = b.toDouble();
            return x < y ? -1 : x > y ? 1 : 0;
        }
        const qlonglong x = a.toLongLong(), y = b.toLongLong();
        return x < y ? -1 : x > y ? 1 : 0;
    }
    default: {
        const QByteArray x = ra == 2 ? collated(a, collation) : a.toByteArray();
        const QByteArray y = ra == 2 ? collated(b, collation) : b.toByteArray();
        const int c = std::memcmp(x.constData(), y.constData(), size_t(std::min(x.size(), y.size())));
        if (c != 0) return c < 0 ? -1 : 1;
        return x.size() < y.size() ? -1 : x.size() > y.size() ? 1 : 0;
    }
    }
}

std::optional<PagedQuery::Collation> collationNamed(const QString& name) {
    if (name.compare("BINARY", Qt::CaseInsensitive) == 0) return PagedQuery::Collation::Binary;
    if (name.compare("NOCASE", Qt::CaseInsensitive) == 0) return PagedQuery::Collation::NoCase;
    if (name.compare("RTRIM", Qt::CaseInsensitive) == 0) return PagedQuery::Collation::RTrim;
    return std::nullopt;
}

// The walk of a statement of this thread while this lives.
class Walking {
public:
    explicit Walking(Walk* w) { currentWalk = w; }
    ~Walking() { currentWalk = nullptr; }
    Walking(const Walking&) = delete;
    Walking& operator=(const Walking&) = delete;
};

// Whether `key` is the column `column` of `table` as the FROM names that table itself, not a
// column of a view or a subquery that comes from it: qualified by the table's name, or alone
// where the FROM names the table.
bool namesItself(const QString& key, const QString& from, const QString& table, const QString& column) {
    const qsizetype dot = key.lastIndexOf('.');
    if (key.mid(dot + 1).trimmed().compare(column, Qt::CaseInsensitive) != 0) return false;
    if (dot >= 0) return key.left(dot).trimmed().compare(table, Qt::CaseInsensitive) == 0;
    const QRegularExpression named("(^|[\\s,(])" + QRegularExpression::escape(table) + "($|[\\s,)])",
                                   QRegularExpression::CaseInsensitiveOption);
    return from.contains(named);
}

}  // namespace

void addWalkFunction(sqlite3* db) {
    sqlite3_create_function_v2(db, "page_walk", -1, SQLITE_UTF8, nullptr, &walkRow, nullptr, nullptr, nullptr);
}

int PagedQuery::sliceRows() { return sliceRowsValue.load(); }

void PagedQuery::setSliceRows(int rows) { sliceRowsValue = std::max(1, rows); }

void PagedQuery::setWalkObserver(std::function<void(const Walked&)> observer) { walkObserver() = std::move(observer); }

PagedQuery::PagedQuery(const QString& sql, const QVariantList& params, const QString& walk,
                       const QVariantList& walkParams, const QString& identity)
    : PagedQuery(sql, params) {
    if (keys_.isEmpty() || identity.isEmpty() || PagedQuery(walk, walkParams).keys_.isEmpty()) return;
    walk_ = walk;
    walkParams_ = walkParams;
    identity_ = identity;
}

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
// read on their own (Part::NullTail), bounded by that NULL, after the others (Part::Bounded),
// where the first key may be NULL at all.
//
// SQLite starts the walk of an index at one bound of a column on each side. Where the query
// bounds the same column itself (a range of dates), it takes the query's bound: both ends of a
// BETWEEN look more selective than one end each of two terms. Every page would then walk the
// index from the range's end to the last row read. The page's bound is therefore marked as
// leaving few rows, which makes it the start of the walk; it never leaves more rows than the
// query's own, since the last row read met that one. A key sorted after finding the rows ("+")
// is no order of an index: its bound stays a plain filter.
//
// page_walk() follows the walk: it comes after the bounds, so that it sees only rows after the
// last one, and before the query's own condition, so that it sees every row walked, whether it
// meets that or not. Where the rows come in the walk's order it ends the slice; elsewhere it
// counts the rows that the statement walks.
QString PagedQuery::restSql(const QString& columns, Part part) const {
    QStringList terms, exprs;
    for (const Key& k : keys_) exprs << k.expr;
    if (part == Part::NullTail) {
        terms << exprs[0] + " IS NULL";
    } else if (!last_.isEmpty()) {
        terms << seekSql(exprs, int(params_.size()));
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
    terms << "likelihood(page_walk(" + exprs.join(", ") + "), 1.0)";
    if (!where_.isEmpty()) terms << "(" + where_ + ")";
    return "SELECT " + columns + " FROM (" + select_ + from_ + " WHERE " + terms.join(" AND ") + ")";
}

// The rows after the last one read on the keys `exprs` (in the keys' directions), the values of
// that row bound from ?firstParam + 1 on.
QString PagedQuery::seekSql(const QStringList& exprs, int firstParam) const {
    QString seek;
    for (int i = int(keys_.size()) - 1; i >= 0; --i) {
        const QString& k = exprs[i];
        const QString p = QString("?%1").arg(firstParam + i + 1);
        const QString after = keys_[i].descending ? QString("(%1 < %2 OR (%1 IS NULL AND %2 IS NOT NULL))")
                                                  : QString("(%1 > %2 OR (%1 IS NOT NULL AND %2 IS NULL))");
        const QString a = after.arg(k, p);
        seek = seek.isEmpty() ? a : QString("(%1 OR (%2 IS %3 AND %4))").arg(a, k, p, seek);
    }
    return seek;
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

QString PagedQuery::sliceSql(const QString& columns, int n, Part part) const {
    QStringList order;
    for (int i = 0; i < keys_.size(); ++i)
        order << (keys_[i].sortedAfter ? "+" : "") + keyName(i) + (keys_[i].descending ? " DESC" : "");
    return restSql(columns, part) + kOrderBy + order.join(", ") + QString(" LIMIT %1").arg(n);
}

// The next rows, at most n of them, in the query's order, within one slice: of the columns asked
// for (from the keys on), the keys are kept as the last row walked and left out. A statement that
// sorts runs whole; its walk is counted all the same.
PagedQuery::Slice PagedQuery::fetch(Connection& c, const QString& columns, int n, Part part) {
    const QString sql = sliceSql(columns, n, part);
    Slice s;
    Walk walk;
    if (walked_ && !sorts(c, sql, part)) walk.limit = sliceRows();
    {
        const Walking walking(&walk);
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
    report(walk.walked, walk.limit != INT_MAX);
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
    const bool split = !last_.isEmpty() && keys_[0].descending && !isNull(last_[0]) && firstKeyMayBeNull(c);
    Slice s = fetch(c, columns, n, Part::Bounded);
    if (split && !s.cut && s.rows.count() < n) {
        Slice tail = fetch(c, columns, n - s.rows.count(), Part::NullTail);
        s.rows.rows += tail.rows.rows;
        s.cut = tail.cut;
    }
    atEnd_ = !s.cut && s.rows.count() < n;
    return s;
}

// Whether the rows are read through the walk: where they are sorted after they are found, and
// each key's collation is known (named after it, else its column's; none: BINARY).
bool PagedQuery::readsThroughWalk(Connection& c) {
    if (!throughWalk_) {
        throughWalk_ = !walk_.isEmpty() && (!walked_ || sorts(c, sliceSql("*", 1, Part::Rest), Part::Rest)) &&
                       findCollations(c);
    }
    return *throughWalk_;
}

// Whether the first key may be NULL: not where it is a column declared NOT NULL of a table that
// the FROM names itself, joined to no outer join. SQLite seeks no index for "IS NULL" on such a
// column, and would walk the whole table to find no row. A LEFT JOIN (in the FROM, or in a
// subquery there) gives the column NULL where a row has no match, and so may a view: its column
// is known by the table it comes from, which the FROM then does not name.
bool PagedQuery::firstKeyMayBeNull(Connection& c) {
    if (!firstKeyMayBeNull_) {
        firstKeyMayBeNull_ = true;
        // The tables alone: an index named for the walk may serve no statement without its order.
        static const QRegularExpression indexed("\\s+INDEXED\\s+BY\\s+\\S+", QRegularExpression::CaseInsensitiveOption);
        static const QRegularExpression outer("\\bLEFT\\b", QRegularExpression::CaseInsensitiveOption);
        const QString from = QString(from_).remove(indexed);
        if (from.contains(outer)) return true;
        const QByteArray text = ("SELECT " + keys_[0].expr + from + " LIMIT 0").toUtf8();
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(c.handle(), text.constData(), int(text.size()), &st, nullptr) == SQLITE_OK) {
            const char* table = sqlite3_column_table_name(st, 0);
            const char* column = sqlite3_column_origin_name(st, 0);
            int notNull = 0;
            if (table && column &&
                sqlite3_table_column_metadata(c.handle(), sqlite3_column_database_name(st, 0), table, column, nullptr,
                                              nullptr, &notNull, nullptr, nullptr) == SQLITE_OK)
                firstKeyMayBeNull_ = !notNull || !namesItself(keys_[0].expr, from, QString::fromUtf8(table),
                                                              QString::fromUtf8(column));
        }
        sqlite3_finalize(st);
    }
    return *firstKeyMayBeNull_;
}

// The collation of each key, asked of SQLite directly: where a key is a column, the origin of
// the column of a statement that selects it from the walk.
bool PagedQuery::findCollations(Connection& c) {
    collations_.clear();
    QStringList exprs;
    for (const Key& k : keys_) exprs << k.expr;
    // Over the walk's rows, as it reads them: a statement of an index named alone may have no plan.
    const qsizetype from = topLevel(walk_.left(walk_.lastIndexOf(kOrderBy, -1, Qt::CaseInsensitive)), "FROM", 0);
    const QByteArray text = ("SELECT " + exprs.join(", ") + walk_.mid(from) + " LIMIT 0").toUtf8();
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(c.handle(), text.constData(), int(text.size()), &st, nullptr) != SQLITE_OK) {
        sqlite3_finalize(st);
        return false;
    }
    bool known = true;
    for (int i = 0; i < keys_.size() && known; ++i) {
        static const QRegularExpression named("\\sCOLLATE\\s+(\\w+)\\s*$", QRegularExpression::CaseInsensitiveOption);
        const QRegularExpressionMatch m = named.match(keys_[i].expr);
        const char* table = sqlite3_column_table_name(st, i);
        const char* column = sqlite3_column_origin_name(st, i);
        const char* collation = nullptr;
        QString name = "BINARY";
        if (m.hasMatch()) {
            name = m.captured(1);
        } else if (table && column &&
                   sqlite3_table_column_metadata(c.handle(), sqlite3_column_database_name(st, i), table, column, nullptr,
                                                 &collation, nullptr, nullptr, nullptr) == SQLITE_OK &&
                   collation) {
            name = QString::fromUtf8(collation);
        }
        const std::optional<Collation> known1 = collationNamed(name);
        known = known1.has_value();
        if (known) collations_ << *known1;
    }
    sqlite3_finalize(st);
    return known;
}

// The rows after the last one read, in the query's order: the walk read whole, a slice at a time,
// after the last row read (tested on the keys, never through an index: that would change the
// walk), each slice's rows kept here as far as they are among the first `want` and those read
// ahead. A row met twice (moved in the walk between slices by another workstation's save, its
// keys changed or not) is known by its identity and kept once, as last read; where rows were
// left out, those kept are exactly the first ones before the first left out. Each row read holds
// the keys, the identity, then the query's own columns.
PagedQuery::Merged PagedQuery::merge(Connection& c, int want) {
    const int k = int(keys_.size());
    const qsizetype order = walk_.lastIndexOf(kOrderBy, -1, Qt::CaseInsensitive);
    const QString rest = walk_.left(order);
    const qsizetype from = topLevel(rest, "FROM", 0);
    const qsizetype where = topLevel(rest, "WHERE", from);
    const qsizetype ownFrom = topLevel(whole_, "FROM", 0);
    QStringList columns, seekExprs;
    for (int i = 0; i < k; ++i) {
        columns << keys_[i].expr + " AS " + QString("sort_key%1").arg(i + 1);
        seekExprs << "+" + keys_[i].expr;
    }
    columns << identity_ + " AS sort_identity";
    QStringList terms;
    if (where >= 0) terms << "(" + rest.mid(where + 6).trimmed() + ")";
    if (!last_.isEmpty()) terms << seekSql(seekExprs, int(walkParams_.size()));
    const QString sql = "SELECT " + columns.join(", ") + ", " + whole_.mid(kSelect.size(), ownFrom - kSelect.size()) +
                        (where >= 0 ? rest.mid(from, where - from) : rest.mid(from)) +
                        (terms.isEmpty() ? "" : " WHERE " + terms.join(" AND ")) + walk_.mid(order);
    PagedQuery walker(sql, walkParams_ + last_);
    const auto less = [&](const QVariantList& a, const QVariantList& b) {
        for (int i = 0; i < k; ++i) {
            const int c = compareValues(a[i], b[i], collations_[i]);
            if (c != 0) return keys_[i].descending ? c > 0 : c < 0;
        }
        return false;
    };
    const qsizetype keep = qsizetype(want) * kAheadPages;
    Merged m;
    std::optional<QVariantList> leftOut;  // the first row left out
    const auto leave = [&](const QVariantList& row) {
        if (!leftOut || less(row, *leftOut)) leftOut = row;
    };
    while (!walker.atEnd()) {
        const Slice s = walker.read(c, "*", sliceRows() + 1);
        if (m.columns.isEmpty()) m.columns = s.rows.columns.mid(k + 1);
        for (const QVariantList& row : s.rows.rows) {
            // The same row met before, whatever its keys were then.
            const auto same = std::find_if(m.rows.begin(), m.rows.end(),
                                           [&](const QVariantList& r) { return r[k] == row[k]; });
            if (same != m.rows.end()) m.rows.erase(same);
            if (leftOut && !less(row, *leftOut)) continue;
            m.rows.insert(std::upper_bound(m.rows.begin(), m.rows.end(), row, less), row);
            if (m.rows.size() > keep) {
                leave(m.rows.last());
                m.rows.removeLast();
            }
        }
    }
    m.complete = !leftOut;
    return m;
}

Rows PagedQuery::nextThroughWalk(Connection& c, int n) {
    const int k = int(keys_.size());
    Rows page;
    while (page.count() < n && !atEnd_) {
        if (ahead_.rows.isEmpty()) {
            const bool complete = ahead_.complete;
            if (!complete) ahead_ = merge(c, n - page.count());
            if (ahead_.rows.isEmpty()) {
                atEnd_ = complete || ahead_.complete;
                break;
            }
        }
        const qsizetype take = std::min<qsizetype>(n - page.count(), ahead_.rows.size());
        for (qsizetype i = 0; i < take; ++i) page.rows << ahead_.rows[i].mid(k + 1);
        last_ = ahead_.rows[take - 1].mid(0, k);
        ahead_.rows.remove(0, take);
        atEnd_ = ahead_.rows.isEmpty() && ahead_.complete;
    }
    page.columns = ahead_.columns;
    return page;
}

Rows PagedQuery::next(Connection& c, int n) {
    if (atEnd_) return {};
    if (keys_.isEmpty()) {
        atEnd_ = true;
        const Rows all = c.query(whole_, params_);
        report(all.count(), false);
        return all;
    }
    if (readsThroughWalk(c)) return nextThroughWalk(c, n);
    Rows page = read(c, "*", n).rows;
    while (!atEnd_ && page.count() < n) page.rows += read(c, "*", n - page.count()).rows.rows;
    return page;
}

int PagedQuery::countNext(Connection& c, int n) {
    if (atEnd_) return 0;
    if (keys_.isEmpty()) {
        atEnd_ = true;
        const int all = c.scalar("SELECT count(*) FROM (" + whole_ + ")", params_).toInt();
        report(all, false);
        return all;
    }
    if (readsThroughWalk(c)) {
        if (!walkCount_) walkCount_ = std::make_shared<PagedQuery>(walk_, walkParams_);
        const int counted = walkCount_->countNext(c, n);
        atEnd_ = walkCount_->atEnd();
        return counted;
    }
    if (keys_[0].sortedAfter) {
        atEnd_ = true;
        Walk walk;
        int all = 0;
        {
            const Walking walking(&walk);
            all = c.scalar(restSql("count(*)", Part::Rest), params_ + last_).toInt();
        }
        report(walk.walked, false);
        return all;
    }
    return read(c, keyNames(int(keys_.size())), n).rows.count();
}

}  // namespace sqldb
