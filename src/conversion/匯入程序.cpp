/*
 * Supplies the steps of an import: finding the source columns, ordering the rows, converting texts
 * and dates, and inserting. 逐筆匯入 fetches each row from the caller's callback and stores it through
 * 存入一列, with one prepared statement and one transaction for the whole run.
 */
#include "conversion/匯入程序.h"

#include "conversion/rowsource.h"
#include "platform/vb.h"

#include <QRegularExpression>
#include <algorithm>
#include <numeric>
#include <sqlcipher/sqlite3.h>

bool 存入一列(sqldb::Statement& 新增, const QVariantList& 值) {
    新增.bindAll(值);
    try {
        新增.step();
    } catch (const sqldb::Error& e) {
        // Reset on both ways out, so that the statement can be bound again. A constraint
        // violation, such as a duplicate key, is an expected result and returns false; other
        // errors go on to the caller.
        新增.reset();
        if (e.code() != SQLITE_CONSTRAINT) throw;
        return false;
    }
    新增.reset();
    return true;
}

void 逐筆匯入(sqldb::Connection& 目標, const QString& 資料表, const QStringList& 欄位, int 總筆數,
              const std::function<匯入列(int)>& 第幾筆, 匯入計數& 計數, const std::function<void()>& 每筆之後) {
    QStringList marks;
    for (int i = 1; i <= 欄位.size(); ++i) marks << QString("?%1").arg(i);
    sqldb::Statement 新增(目標, QString("INSERT INTO %1 (%2) VALUES (%3)").arg(資料表, 欄位.join(", "), marks.join(", ")));
    sqldb::Transaction 交易(目標);
    try {
        for (int r = 0; r < 總筆數; ++r) {
            const 匯入列 列 = 第幾筆(r);
            if (!列.拒絕 && 存入一列(新增, 列.值)) {
                ++計數.已匯入;
            } else {
                // Rows refused by the callback are counted together with those the database turned
                // down.
                ++計數.重複;
                計數.重複名稱 << 列.名稱;
            }
            if (每筆之後) 每筆之後();
        }
        交易.commit();
    } catch (...) {
        // The rows before the failure stay where they can still be committed (SQLite may have
        // rolled the whole transaction back already, a full disk may refuse the commit).
        bool 已提交 = false;
        if (!sqlite3_get_autocommit(目標.handle())) {
            try {
                交易.commit();
                已提交 = true;
            } catch (const std::exception&) {
            }
        }
        // Without a commit none of the rows remain, so the count must not claim them.
        if (!已提交) 計數.已匯入 = 0;
        throw;
    }
}

QString 民國日期文字(const QDate& 日期) {
    if (!日期.isValid() || 日期.year() < 1912)
        throw std::runtime_error(QString("日期 %1 早於民國元年").arg(日期.toString("yyyy-MM-dd")).toStdString());
    // 2024-03-05 gives 113 * 10000 + 305, "1130305"; 1912-01-01 is padded to "0010101".
    return vb::format((日期.year() - 1911) * 10000 + 日期.month() * 100 + 日期.day(), "0000000");
}

QDate 資料庫日期(const QString& 文字) {
    static const QRegularExpression 日期值(R"(^(\d{4})-(\d{2})-(\d{2})( \d{2}:\d{2}:\d{2})?$)");
    const auto m = 日期值.match(文字);
    // 2023-02-30 fits the pattern but still yields an invalid date. A time of day is dropped.
    return m.hasMatch() ? QDate(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt()) : QDate();
}

QString 舊建檔日期(const QString& 文字) {
    const QDate 日期 = 資料庫日期(vb::trim(文字));
    return 日期.isValid() ? 民國日期文字(日期) : 文字;
}

QString 欄內文字(const QString& 文字, int 寬度) {
    const QString t = vb::trim(文字);
    int end = 0;
    // The width counts characters, and a surrogate pair is one character of two units, so the cut
    // does not split it.
    for (int n = 0; n < 寬度 && end < t.size(); ++n) end += t[end].isHighSurrogate() && end + 1 < t.size() ? 2 : 1;
    // The cut can leave a blank at the end.
    return vb::trim(t.left(end));
}

QVector<int> 來源欄位置(const sqldb::Rows& 來源, const QStringList& 欄名) {
    QVector<int> 位置;
    for (const QString& 名 : 欄名) {
        const int i = 名.isEmpty() ? -1 : columnIndex(來源, 名);
        // A missing first column has its own error kind. Later on, an empty name is allowed and
        // gives -1.
        if (i < 0 && 位置.isEmpty()) throw SourceError(SourceError::Kind::NoColumn, "來源檔沒有欄位 " + 名);
        if (i < 0 && !名.isEmpty()) throw std::runtime_error(("來源檔沒有欄位 " + 名).toStdString());
        位置 << i;
    }
    return 位置;
}

QVector<int> 依欄排序(const sqldb::Rows& 來源, int 欄) {
    QVector<int> 順序(來源.count());
    std::iota(順序.begin(), 順序.end(), 0);
    // Sorts row numbers, not rows, and keeps the file's order among equal keys. The comparison is
    // textual: "10" comes before "9".
    std::stable_sort(順序.begin(), 順序.end(), [&](int a, int b) {
        return vb::text(來源.rows[a].value(欄)).compare(vb::text(來源.rows[b].value(欄)), Qt::CaseInsensitive) < 0;
    });
    return 順序;
}
