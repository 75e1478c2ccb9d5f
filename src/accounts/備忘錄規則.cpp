/*
 * Numbers new memos from the greatest code already stored for the date, and builds the
 * parameterised search of the query pane.
 */
#include "accounts/備忘錄規則.h"

#include "common/mod一般.h"
#include "common/代號規則.h"
#include "platform/sqldb.h"
#include "platform/vb.h"

#include <stdexcept>

QString 備忘錄流水號(const QString& 前置, const QString& 最後代號) {
    // For 前置 1130507, a last code of 113050709 gives 113050710.
    const int 序號 = 最後代號.isEmpty() ? 1 : int(vb::val(最後代號.right(2))) + 1;
    return 前置 + QString("%1").arg(序號, 2, 10, QChar('0'));
}

QString 取得備忘錄代號(sqldb::Connection& 連線, const QString& 日期) {
    QString 前置 = vb::trim(日期);
    if (前置.isEmpty()) 前置 = 取得民國日期();
    const QVariant 最後 = 連線.scalar(
        "SELECT 代號 FROM 備忘錄 WHERE substr(代號, 1, length(?1)) = ?1 ORDER BY 代號 DESC LIMIT 1", {前置});
    const QString 代號 = 備忘錄流水號(前置, vb::text(最後));
    // After serial 99 comes 100: 1130507100 has ten characters, one over the limit, so it is
    // refused here before any save.
    if (代號.size() > 備忘錄代號長度)
        throw std::runtime_error(QString("「%1」的流水號已用完: 代號「%2」超過 %3 個字, 此筆備忘錄無法儲存!")
                                     .arg(前置, 代號)
                                     .arg(備忘錄代號長度)
                                     .toStdString());
    return 代號;
}

QPair<QString, QString> 備忘錄查詢預設日期() { return {取得六十天前日期().left(5) + "01", 取得本月底日期()}; }

備忘錄搜尋 備忘錄查詢(int 條件, const QString& 片段, const QString& 起, const QString& 迄) {
    static const char* const 欄名[] = {"代號", "對象", "摘要"};
    // A column name cannot be a bound parameter, so it is picked from the fixed list; an
    // out-of-range 條件 is clamped to the nearest entry.
    return {QString("SELECT 代號, 日期, 對象, 摘要, 代號 AS H代號 FROM 備忘錄 "
                    "WHERE %1 LIKE ?1 AND 日期 BETWEEN ?2 AND ?3 ORDER BY 代號 DESC")
                .arg(欄名[qBound(0, 條件, 2)]),
            {比對樣式(片段, 比對方式::包含), 起, 迄}};
}
