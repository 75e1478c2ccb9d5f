/*
 * Tests how a workstation's login is written to SYSUSER, counted and taken out again. A login
 * stores one row of workstation key, date and time text, so the helpers for the key and the time
 * are tested first, then the login and logout that use them. The user name comes from the
 * environment and the day from a fixed clock, which lets stored rows be compared as exact text.
 * DialogRecorder shows which failures reach the clerk: a failed login or logout does, a failed
 * count does not.
 */
#include "app/登入人數.h"

#include "support/dialogrecorder.h"
#include "support/guards.h"
#include "support/testdb.h"

#include <QFile>
#include <QSysInfo>
#include <gtest/gtest.h>
#include <pwd.h>
#include <unistd.h>

namespace {

QStringList rows(TestDb& db) {
    QStringList out;
    for (const auto& r : db.open()->query("SELECT ID, IDATE, ITIME FROM SYSUSER ORDER BY rowid").rows)
        out << QString("%1|%2|%3").arg(r[0].toString(), r[1].toString(), r[2].toString());
    return out;
}

TEST(登入人數, TimeTextReplacesTheMarkerOfTheChineseSetting) {
    // Only a marker at the start is replaced, after the outer blanks are trimmed; "09:05 上午" ends
    // with its marker and stays as it is.
    const std::pair<QString, QString> markers[] = {
        {"上午 09:05:07", "AM 09:05:07"},
        {"下午 03:10:00", "PM 03:10:00"},
        {"  下午 03:10:00  ", "PM 03:10:00"},
        {"上午09:05:07", "AM09:05:07"},
        {"9:05:07 AM", "9:05:07 AM"},
        {"09:05 上午", "09:05 上午"},
    };
    for (const auto& [in, out] : markers) EXPECT_EQ(替換上下午(in), out) << in.toStdString();
    // The hours run on a 12-hour clock: 0:30 reads as 12:30 AM and 12:00:59 as 12:00:59 PM, never
    // as hour 0.
    const std::pair<QTime, QString> times[] = {
        {QTime(9, 5, 7), "AM 09:05:07"},
        {QTime(15, 10, 0), "PM 03:10:00"},
        {QTime(0, 30, 0), "AM 12:30:00"},
        {QTime(12, 0, 59), "PM 12:00:59"},
    };
    for (const auto& [t, out] : times) EXPECT_EQ(登入時間文字(t), out) << out.toStdString();
}

TEST(登入人數, WorkstationKeyIsComputerBackslashUser) {
    {
        // USERNAME wins when both variables are set.
        EnvVar u("USERNAME", "clerk1"), v("USER", "root");
        EXPECT_EQ(工作站代號(), QSysInfo::machineHostName() + "\\clerk1");
    }
    {
        EnvVar u("USERNAME", QByteArray()), v("USER", "clerk2");
        EXPECT_EQ(工作站代號(), QSysInfo::machineHostName() + "\\clerk2");
    }
    // Neither variable: the account's own name, never an empty one that all accounts share.
    EnvVar u("USERNAME", QByteArray()), v("USER", QByteArray());
    const passwd* account = ::getpwuid(::getuid());
    ASSERT_NE(account, nullptr);
    EXPECT_EQ(工作站代號(), QSysInfo::machineHostName() + "\\" + QString::fromLocal8Bit(account->pw_name));
}

TEST(登入人數, FirstLoginOfTheDayPurgesEarlierDaysAndLaterLoginsKeepTheDay) {
    TestDb db;
    DialogRecorder rec;
    // The year is counted from 1911, so 7 May 2024 is 1130507 and this row is from the day before.
    db.open()->exec("INSERT INTO SYSUSER VALUES ('OLD\\pc', '1130506', 'PM 05:00:00')");
    const QString me = QSysInfo::machineHostName();
    {
        EnvVar u("USERNAME", "clerk1");
        FixedClock at(QDateTime(QDate(2024, 5, 7), QTime(9, 5, 7)));
        EXPECT_EQ(處理登入人數(true), 處理結果::完成);
    }
    EXPECT_EQ(rows(db), QStringList{me + "\\clerk1|1130507|AM 09:05:07"});
    {
        EnvVar u("USERNAME", "clerk2");
        FixedClock at(QDateTime(QDate(2024, 5, 7), QTime(15, 10, 0)));
        EXPECT_EQ(處理登入人數(true), 處理結果::完成);
        EXPECT_EQ(處理登入人數(true), 處理結果::完成);  // twice from the same workstation: still one row
    }
    EXPECT_EQ(rows(db), (QStringList{me + "\\clerk1|1130507|AM 09:05:07", me + "\\clerk2|1130507|PM 03:10:00"}));
    EXPECT_EQ(取得登入人數(), 2);
    {
        EnvVar u("USERNAME", "clerk1");
        EXPECT_EQ(處理登入人數(false), 處理結果::完成);
    }
    EXPECT_EQ(rows(db), QStringList{me + "\\clerk2|1130507|PM 03:10:00"});
    EXPECT_EQ(取得登入人數(), 1);
    EXPECT_TRUE(rec.messages.isEmpty());
}

TEST(登入人數, EmptyTableCountsZeroAndAFailedCountIsMinusOneWithoutMessage) {
    TestDb db;
    DialogRecorder rec;
    EXPECT_EQ(取得登入人數(), 0);
    {
        auto c = db.open();
        // One transaction for all the inserts; otherwise SQLite would commit each of the 32768 by
        // itself.
        sqldb::Transaction t(*c);
        for (int i = 0; i < 32768; ++i) c->exec("INSERT INTO SYSUSER (ID) VALUES (?1)", {i});
        t.commit();
    }
    EXPECT_EQ(取得登入人數(), -1);  // more than a 16-bit count holds
    // The rowids run from 1 to 32768, so this deletes one row and leaves the largest count that
    // fits.
    db.open()->exec("DELETE FROM SYSUSER WHERE rowid > 32767");
    EXPECT_EQ(取得登入人數(), 32767);
    QFile::remove(db.path());
    EXPECT_EQ(取得登入人數(), -1);
    EXPECT_TRUE(rec.messages.isEmpty());
}

TEST(登入人數, FailureIsShownAndAnswered9) {
    TestDb db;
    DialogRecorder rec;
    // Without its table both the login and the logout fail, each adding one message.
    db.open()->exec("DROP TABLE SYSUSER");
    for (bool login : {true, false}) {
        EXPECT_EQ(處理登入人數(login), 處理結果::失敗);
        ASSERT_FALSE(rec.messages.isEmpty());
        EXPECT_EQ(rec.last().title, "處理登入人數錯誤");
        EXPECT_EQ(rec.last().icon, dialogs::Icon::Critical);
        EXPECT_TRUE(rec.last().text.contains("SYSUSER")) << rec.last().text.toStdString();
    }
    EXPECT_EQ(rec.messages.size(), 2);
}

}  // namespace
