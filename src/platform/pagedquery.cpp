#include "platform/pagedquery.h"

namespace sqldb {

namespace {

const QString kOrderBy = QStringLiteral(" ORDER BY ");
const QString kSelect = QStringLiteral("SELECT ");

QString keyName(int i) { return QString("page_key%1").arg(i + 1); }

QString keyNames(int n) {
    QStringList names;
    for (int i = 0; i < n; ++i) names << keyName(i);
    return names.join(", ");
}

bool isNull(const QVariant& v) { return !v.isValid() || v.isNull(); }

}  // namespace

PagedQuery::PagedQuery(const QString& sql, const QVariantList& params) : params_(params) {
    const int order = sql.lastIndexOf(kOrderBy, -1, Qt::CaseInsensitive);
    if (order < 0 || !sql.startsWith(kSelect, Qt::CaseInsensitive)) {
        from_ = sql;
        return;
    }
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
    from_ = kSelect + columns.join(", ") + ", " + sql.mid(kSelect.size(), order - kSelect.size());
}

// The rows after the last one read: those after it on the first key, or equal on it and after
// it on the next, and so on. NULL sorts before every value, as in ORDER BY. The first key also
// bounds the rows by itself, so that an index in the query's order is read from the last row
// on, not from its start: in descending order the rows with a NULL first key come last and are
// left to a page of their own (`bounded` false).
//
// SQLite starts the walk of an index at one bound of a column on each side. Where the query
// bounds the same column itself (a range of dates), it takes the query's bound: both ends of a
// BETWEEN look more selective than one end each of two terms. Every page would then walk the
// index from the range's end to the last row read. The page's bound is therefore marked as
// leaving few rows, which makes it the start of the walk; it never leaves more rows than the
// query's own, since the last row read met that one. A key sorted after finding the rows ("+")
// is no order of an index: its bound stays a plain filter.
QString PagedQuery::restSql(const QString& columns, bool bounded) const {
    QString sql = "SELECT " + columns + " FROM (" + from_ + ")";
    if (!last_.isEmpty()) {
        QString seek;
        for (int i = int(keys_.size()) - 1; i >= 0; --i) {
            const QString k = keyName(i), p = QString("?%1").arg(params_.size() + i + 1);
            const QString after = keys_[i].descending ? QString("(%1 < %2 OR (%1 IS NULL AND %2 IS NOT NULL))")
                                                      : QString("(%1 > %2 OR (%1 IS NOT NULL AND %2 IS NULL))");
            const QString a = after.arg(k, p);
            seek = seek.isEmpty() ? a : QString("(%1 OR (%2 IS %3 AND %4))").arg(a, k, p, seek);
        }
        const QString k = keyName(0), p = QString("?%1").arg(params_.size() + 1);
        const auto start = [&](const QString& bound) {
            return keys_[0].sortedAfter ? bound : "likelihood(" + bound + ", 0.001)";
        };
        if (isNull(last_[0])) {
            if (keys_[0].descending) seek += " AND " + k + " IS NULL";
        } else if (!keys_[0].descending) {
            seek += " AND " + start(k + " >= " + p);
        } else if (bounded) {
            seek += " AND " + start(k + " <= " + p);
        }
        sql += " WHERE " + seek;
    }
    return sql;
}

// The next rows, at most n of them, in the query's order: of the columns asked for (from the
// keys on), the keys are kept as the last row read and left out.
Rows PagedQuery::fetch(Connection& c, const QString& columns, int n, bool bounded) {
    QStringList order;
    for (int i = 0; i < keys_.size(); ++i)
        order << (keys_[i].sortedAfter ? "+" : "") + keyName(i) + (keys_[i].descending ? " DESC" : "");
    const QString sql = restSql(columns, bounded) + kOrderBy + order.join(", ") + QString(" LIMIT %1").arg(n);
    Rows page = c.query(sql, params_ + last_);
    const int k = int(keys_.size());
    if (!page.empty()) last_ = page.rows.last().mid(0, k);
    page.columns = page.columns.mid(k);
    for (QVariantList& row : page.rows) row = row.mid(k);
    return page;
}

Rows PagedQuery::read(Connection& c, const QString& columns, int n) {
    const bool split = !last_.isEmpty() && keys_[0].descending && !isNull(last_[0]);
    Rows page = fetch(c, columns, n, split);
    if (split && page.count() < n) page.rows += fetch(c, columns, n - page.count(), false).rows;
    atEnd_ = page.count() < n;
    return page;
}

Rows PagedQuery::next(Connection& c, int n) {
    if (atEnd_) return {};
    if (keys_.isEmpty()) {
        atEnd_ = true;
        return c.query(from_, params_);
    }
    return read(c, "*", n);
}

int PagedQuery::countNext(Connection& c, int n) {
    if (atEnd_) return 0;
    if (keys_.isEmpty() || keys_[0].sortedAfter) {
        atEnd_ = true;
        if (!countSql_.isEmpty() && last_.isEmpty()) return c.scalar(countSql_, countParams_).toInt();
        return c.scalar(restSql("count(*)", false), params_ + last_).toInt();
    }
    return read(c, keyNames(int(keys_.size())), n).count();
}

}  // namespace sqldb
