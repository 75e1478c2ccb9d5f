#include "platform/pagedquery.h"

namespace sqldb {

namespace {

const QString kOrderBy = QStringLiteral(" ORDER BY ");
const QString kSelect = QStringLiteral("SELECT ");

QString keyName(int i) { return QString("page_key%1").arg(i + 1); }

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
QString PagedQuery::pageSql(int n, bool bounded) const {
    QString sql = "SELECT * FROM (" + from_ + ")";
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
        if (isNull(last_[0])) {
            if (keys_[0].descending) seek += " AND " + k + " IS NULL";
        } else if (!keys_[0].descending) {
            seek += " AND " + k + " >= " + p;
        } else if (bounded) {
            seek += " AND " + k + " <= " + p;
        }
        sql += " WHERE " + seek;
    }
    QStringList order;
    for (int i = 0; i < keys_.size(); ++i)
        order << (keys_[i].sortedAfter ? "+" : "") + keyName(i) + (keys_[i].descending ? " DESC" : "");
    return sql + kOrderBy + order.join(", ") + QString(" LIMIT %1").arg(n);
}

Rows PagedQuery::fetch(Connection& c, int n, bool bounded) {
    Rows page = c.query(pageSql(n, bounded), params_ + last_);
    const int k = int(keys_.size());
    if (!page.empty()) last_ = page.rows.last().mid(0, k);
    page.columns = page.columns.mid(k);
    for (QVariantList& row : page.rows) row = row.mid(k);
    return page;
}

Rows PagedQuery::next(Connection& c, int n) {
    if (atEnd_) return {};
    if (keys_.isEmpty()) {
        atEnd_ = true;
        return c.query(from_, params_);
    }
    const bool split = !last_.isEmpty() && keys_[0].descending && !isNull(last_[0]);
    Rows page = fetch(c, n, split);
    if (split && page.count() < n) page.rows += fetch(c, n - page.count(), false).rows;
    atEnd_ = page.count() < n;
    return page;
}

}  // namespace sqldb
