/*
 * Keeps SYSUSER as the record of the day's logged-in workstations. A login builds the key, the
 * date and the time text, then replaces the workstation's row; leaving deletes that row by the
 * same key, and the head count is the number of rows.
 */
#include "app/登入人數.h"

#include "common/database.h"
#include "common/modAPI.h"
#include "common/mod一般.h"
#include "platform/vb.h"
#include "platform/busycursor.h"
#include "platform/clock.h"

#include <limits>

QString 工作站代號() { return 取得電腦名稱() + "\\" + 取得使用者名稱(); }

QString 替換上下午(const QString& 時間文字) {
    QString t = vb::trim(時間文字);
    if (t.startsWith("上午")) t.replace(0, 2, "AM");
    if (t.startsWith("下午")) t.replace(0, 2, "PM");
    return t;
}

QString 登入時間文字(const QTime& 時間) {
    // Hours 0 and 12 both show as 12, and 13 as 01: 13:05:07 becomes "PM 01:05:07".
    const int h12 = 時間.hour() % 12 == 0 ? 12 : 時間.hour() % 12;
    return 替換上下午(QString("%1 %2:%3")
                          .arg(時間.hour() < 12 ? "上午" : "下午")
                          .arg(h12, 2, 10, QChar('0'))
                          .arg(時間.toString("mm:ss")));
}

處理結果 處理登入人數(bool 登入) {
    const bool 成功 = 資料庫動作("處理登入人數錯誤", [&](sqldb::Connection& c) {
        const QString id = 工作站代號();
        if (登入) {
            const QString idate = 取得民國日期();
            const QString itime = 登入時間文字(clock_::now().time());
            // One transaction: two workstations logging in as the day's first cannot remove
            // each other's new row.
            sqldb::Transaction t(c);
            // No row with today's date means that what is there was left from another day, so all
            // of it goes.
            if (c.scalar("SELECT count(*) FROM SYSUSER WHERE IDATE = ?1", {idate}).toInt() == 0)
                c.exec("DELETE FROM SYSUSER");
            // Removing its own row first keeps one row per workstation when it logs in again
            // without having left.
            c.exec("DELETE FROM SYSUSER WHERE ID = ?1", {id});
            c.exec("INSERT INTO SYSUSER (ID, IDATE, ITIME) VALUES (?1, ?2, ?3)", {id, idate, itime});
            t.commit();
        } else {
            c.exec("DELETE FROM SYSUSER WHERE ID = ?1", {id});
        }
    });
    return 成功 ? 處理結果::完成 : 處理結果::失敗;
}

short 取得登入人數() {
    try {
        const qlonglong n = 開啟資料庫()->scalar("SELECT count(*) FROM SYSUSER").toLongLong();
        // A count above 32767 does not fit a short and is reported as -1, like a failure.
        return n > std::numeric_limits<short>::max() ? short(-1) : short(n);
    } catch (const std::exception&) {
        return -1;
    }
}
