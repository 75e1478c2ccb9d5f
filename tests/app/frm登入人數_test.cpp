/*
 * Checks the window that lists the logged-in workstations, from the formatting of the stored date
 * to the order of the rows, the single filling of the list, and what a failed read shows.
 */
#include "app/frm登入人數.h"

#include "support/dialogrecorder.h"
#include "support/testdb.h"

#include <QListWidget>
#include <QtTest/QTest>
#include <gtest/gtest.h>

namespace {

QStringList lines(const QListWidget* list) {
    QStringList out;
    for (int i = 0; i < list->count(); ++i) out << list->item(i)->text();
    return out;
}

TEST(登入人數視窗, DateThroughThePattern) {
    // Blanks are trimmed and the digits fill the pattern from the right: two for the day, two for
    // the month, the rest for the year without leading zeros. So 507 gives /5/07, and eight digits
    // give a four-digit year.
    const std::pair<QString, QString> cases[] = {
        {"1130507", "113/05/07"}, {"0990507", "99/05/07"}, {" 1000101 ", "100/01/01"},
        {"507", "/5/07"},         {"", "//"},              {"11305070", "1130/50/70"},
    };
    for (const auto& [in, out] : cases) EXPECT_EQ(登入日期文字(in), out) << in.toStdString();
}

TEST(登入人數視窗, ListsWorkstationsByDateThenTimeTextOnFirstActivationOnly) {
    TestDb db;
    DialogRecorder rec;
    // The rows go in out of order, and one has blanks around its values, so the expected list
    // proves both sorting and trimming.
    db.open()->exec(
        "INSERT INTO SYSUSER VALUES ('PC02\\b', '1130507', 'PM 01:00:00'), ('PC01\\a', '1130507', 'AM 11:00:00'), "
        "(' PC03\\c ', '0991231', ' PM 11:59:59 ')");
    frm登入人數 w;
    EXPECT_EQ(w.windowTitle(), "登入人數");
    EXPECT_EQ(w.lstUser->size(), QSize(277, 232));
    EXPECT_EQ(w.lstUser->count(), 0);
    w.show();
    const QStringList expected = {
        "99/12/31  PM 11:59:59    PC03\\c",
        "113/05/07  AM 11:00:00    PC01\\a",
        "113/05/07  PM 01:00:00    PC02\\b",
    };
    EXPECT_EQ(lines(w.lstUser), expected);
    // The table is emptied before the second showing, so an unchanged list proves it was not read
    // again.
    db.open()->exec("DELETE FROM SYSUSER");
    w.hide();
    w.show();
    EXPECT_EQ(lines(w.lstUser), expected);
    EXPECT_TRUE(rec.messages.isEmpty());
}

TEST(登入人數視窗, EscClosesAndAFailureIsShown) {
    TestDb db;
    DialogRecorder rec;
    db.open()->exec("DROP TABLE SYSUSER");
    frm登入人數 w;
    w.show();
    ASSERT_EQ(rec.messages.size(), 1);
    EXPECT_EQ(rec.last().title, "取得所有登入資料錯誤");
    EXPECT_EQ(rec.last().icon, dialogs::Icon::Critical);
    EXPECT_EQ(w.lstUser->count(), 0);
    QTest::keyClick(w.lstUser, Qt::Key_Escape);
    EXPECT_FALSE(w.isVisible());
}

}  // namespace
