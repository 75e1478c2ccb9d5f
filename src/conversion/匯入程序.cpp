#include "conversion/匯入程序.h"

#include "conversion/rowsource.h"
#include "platform/vb.h"

#include <QElapsedTimer>
#include <algorithm>
#include <numeric>
#include <optional>
#include <sqlcipher/sqlite3.h>

namespace {

// A batch is committed after this many milliseconds, so that other workstations wait little.
constexpr qint64 k批次毫秒 = 200;

}  // namespace

bool 存入一列(sqldb::Connection& 目標, sqldb::Statement& 新增, const QVariantList& 值) {
    目標.exec("SAVEPOINT 一筆");
    try {
        新增.bindAll(值);
        新增.step();
        新增.reset();
        目標.exec("RELEASE 一筆");
        return true;
    } catch (const sqldb::Error& e) {
        新增.reset();
        目標.exec("ROLLBACK TO 一筆");
        目標.exec("RELEASE 一筆");
        if (e.code() != SQLITE_CONSTRAINT) throw;
        return false;
    }
}

void 逐筆匯入(sqldb::Connection& 目標, const QString& 資料表, const QStringList& 欄位, int 總筆數,
              const std::function<匯入列(int)>& 第幾筆, 匯入計數& 計數, const std::function<void()>& 每筆之後) {
    QStringList marks;
    for (int i = 1; i <= 欄位.size(); ++i) marks << QString("?%1").arg(i);
    sqldb::Statement 新增(目標, QString("INSERT INTO %1 (%2) VALUES (%3)").arg(資料表, 欄位.join(", "), marks.join(", ")));
    std::optional<sqldb::Transaction> 批次;
    QElapsedTimer 批次時間;
    auto 提交 = [&] {
        if (批次) 批次->commit();
        批次.reset();
    };
    try {
        for (int r = 0; r < 總筆數; ++r) {
            if (!批次) {
                批次.emplace(目標);
                批次時間.start();
            }
            const 匯入列 列 = 第幾筆(r);
            if (存入一列(目標, 新增, 列.值)) {
                ++計數.已匯入;
            } else {
                ++計數.重複;
                計數.重複名稱 << 列.名稱;
            }
            if (批次時間.elapsed() >= k批次毫秒) 提交();
            if (每筆之後) 每筆之後();
        }
        提交();
    } catch (...) {
        // The rows before the failure stay; a failed commit leaves them out, as it must.
        try {
            提交();
        } catch (const std::exception&) {
        }
        throw;
    }
}

QString 欄內文字(const QString& 文字, int 寬度) {
    const QString t = vb::trim(文字);
    int end = 0;
    for (int n = 0; n < 寬度 && end < t.size(); ++n) end += t[end].isHighSurrogate() && end + 1 < t.size() ? 2 : 1;
    return vb::trim(t.left(end));
}

QVector<int> 來源欄位置(const sqldb::Rows& 來源, const QStringList& 欄名) {
    QVector<int> 位置;
    for (const QString& 名 : 欄名) {
        const int i = 名.isEmpty() ? -1 : columnIndex(來源, 名);
        if (i < 0 && 位置.isEmpty()) throw SourceError(SourceError::Kind::NoColumn, "來源檔沒有欄位 " + 名);
        if (i < 0 && !名.isEmpty()) throw std::runtime_error(("來源檔沒有欄位 " + 名).toStdString());
        位置 << i;
    }
    return 位置;
}

QVector<int> 依欄排序(const sqldb::Rows& 來源, int 欄) {
    QVector<int> 順序(來源.count());
    std::iota(順序.begin(), 順序.end(), 0);
    std::stable_sort(順序.begin(), 順序.end(), [&](int a, int b) {
        return vb::text(來源.rows[a].value(欄)).compare(vb::text(來源.rows[b].value(欄)), Qt::CaseInsensitive) < 0;
    });
    return 順序;
}
