/*
 * Drives the entry window for miscellaneous cash and cheque records through simulated keys, clicks
 * and toolbar buttons, then checks the screen, the recorded messages and the rows in the test
 * database. Each test seeds rows, opens the window and acts on it. Rows are written before open()
 * because the window reads its list of numbers then; a statement run later plays the part of
 * another workstation. The fixed clock decides the proposed numbers and the default query dates,
 * so a test that needs another day sets it before the step that reads it. Answers to questions are
 * queued in the recorder ahead of the action that asks.
 */
#include "accounts/frm其他收支作業.h"

#include "common/mod一般.h"
#include "platform/flexgrid.h"
#include "platform/twips.h"
#include "platform/windowregistry.h"
#include "support/clerkinput.h"
#include "support/dialogrecorder.h"
#include "support/drawn.h"
#include "support/guards.h"
#include "support/recordwindow.h"
#include "support/testdb.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using dialogs::Icon;

// One row to seed. The fields stand in the order of the insert's parameters, so a brace list may
// stop early: {"1130515001", "1130515", "舊", 5} sets the cash amount to 5 and leaves the cheque
// amount 0 and the remaining texts empty.
struct Entry {
    QString 單號, 日期, 內容;
    double 現金金額 = 0, 支票金額 = 0;
    QString 支票號碼, 到期日, 付款人, 付款銀行, 備註;
};

// Adds seeding and reading of the entry table to the shared record window fixture. Today's numbers
// begin with 1130515 unless a test moves the clock.
class OtherEntryWindow : public RecordWindowTest<frm其他收支作業> {
protected:
    // 15 May 2024: ROC 113-05-15.
    FixedClock clock{QDateTime(QDate(2024, 5, 15), QTime(10, 0))};

    // Inserts straight into the table, past the window's own checks, so tests can store numbers
    // and dates that the save would refuse or complete.
    void seed(const QVector<Entry>& entries) {
        auto c = db.open();
        for (const Entry& e : entries)
            c->exec("INSERT INTO 其他收支資料 (單號, 日期, 內容, 現金金額, 支票金額, 支票號碼, 到期日, 付款人, 付款銀行, 備註) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10)",
                    {e.單號, e.日期, e.內容, e.現金金額, e.支票金額, e.支票號碼, e.到期日, e.付款人, e.付款銀行, e.備註});
    }
    // Date and content are cut from the number: "1130515001" gets the date 1130515 and the content
    // 內容001. That works for the ten-character form, seven of date and three of serial.
    void seedNumbers(const QStringList& numbers) {
        QVector<Entry> es;
        for (const QString& n : numbers) es.append({n, n.left(7), "內容" + n.right(3)});
        seed(es);
    }

    // The order is that of the table's columns and of the Label1 indexes. Tests rely on the
    // positions, for example 3 and 4 for the two amounts, so a new box has to go in at its
    // column's place.
    QVector<QLineEdit*> boxes() {
        return {w->txt單號,   w->txt日期,   w->txt內容,   w->txt現金金額, w->txt支票金額,
                w->txt支票號碼, w->txt到期日, w->txt付款人, w->txt付款銀行, w->txt備註};
    }
    QStringList shown() {
        QStringList out;
        for (QLineEdit* b : boxes()) out << b->text();
        return out;
    }

    // Sorted as text, which puts digits before letters: A113 comes after 1130515002.
    QStringList numbers() { return column("SELECT 單號 FROM 其他收支資料 ORDER BY 單號"); }
    // The entry's values in the table's order, its identity (the last column) left out.
    QVariantList row(const QString& number) {
        QVariantList r = firstRow("SELECT * FROM 其他收支資料 WHERE 單號 = ?1", {number});
        // A number that is not stored gives an empty list, and removeLast needs at least one
        // element.
        if (!r.isEmpty()) r.removeLast();
        return r;
    }
    // The 單號 of the listing printed last.
    QStringList printed() { return RecordWindowTest::printed("rpt其他收支明細表", numbers()); }
};

}  // namespace

TEST_F(OtherEntryWindow, EmptyTableLocksTheBoxesAndAddStartsTheDaysFirstEntry) {
    open();
    EXPECT_EQ(w->windowTitle(), "其他收支作業");
    ASSERT_EQ(rec.texts(), QStringList{"資料庫無任何資料, 請先新增資料!"});
    EXPECT_EQ(rec.last().title, "訊息");
    EXPECT_EQ(rec.last().icon, Icon::Information);
    for (QLineEdit* b : boxes()) EXPECT_TRUE(b->isReadOnly()) << b->objectName().toStdString();
    for (工具列鍵 k : 記錄按鈕) EXPECT_FALSE(enabled(k)) << k;
    // Delete, save and page up belong to disabled buttons here, so the keys must do nothing: the
    // count below still holds just the message from opening.
    key(Qt::Key_F3);
    key(Qt::Key_F8);
    key(Qt::Key_PageUp);
    EXPECT_EQ(rec.messages.size(), 1);

    key(Qt::Key_F1);
    EXPECT_EQ(w->畫面模式, 畫面模式::新增);
    // With no row for the day the serial starts at 001 behind today's date, 1130515, and the date
    // box is filled with that same date.
    EXPECT_EQ(shown(), (QStringList{"1130515001", "1130515", "", "", "", "", "", "", "", ""}));
    EXPECT_FALSE(w->txt單號->isReadOnly());
    EXPECT_EQ(QApplication::focusWidget(), w->txt單號);
    EXPECT_EQ(w->txt單號->selectedText(), "1130515001");
    EXPECT_EQ(panel(1), "目前筆數");
    EXPECT_EQ(panel(2), "新增中...");
    EXPECT_EQ(panel(4), "0");
    EXPECT_TRUE(enabled(工具列鍵::save));
    for (工具列鍵 k : {工具列鍵::reload, 工具列鍵::del, 工具列鍵::first, 工具列鍵::next}) EXPECT_FALSE(enabled(k)) << k;
    EXPECT_EQ(rec.messages.size(), 1);
}

TEST_F(OtherEntryWindow, RecordPaneLabelsLimitsAndTabOrder) {
    seedNumbers({"1130515001"});
    open();
    const QStringList labels = {"單　　號:", "日　　期:", "內　　容:", "現金金額:", "支票金額:",
                                "支票號碼:", "到  期  日:", "付  款  人:", "付款銀行:", "備　　註:"};
    // Limits are in characters, the widths below in twips, converted with the same function before
    // they are compared with the pixel widths on screen.
    const int limits[] = {10, 7, 20, 8, 8, 10, 7, 10, 10, 30};
    const int widths[] = {1335, 975, 2535, 1335, 1335, 1335, 975, 1335, 1335, 4000};
    for (int i = 0; i < 10; ++i) {
        QLineEdit* b = boxes()[i];
        auto* l = w->findChild<QLabel*>(QString("Label1(%1)").arg(i));
        ASSERT_NE(l, nullptr) << i;
        EXPECT_EQ(l->text(), labels[i]);
        EXPECT_EQ(b->maxLength(), limits[i]) << i;
        EXPECT_EQ(b->width(), twips::toPx(widths[i])) << i;
        EXPECT_EQ(b->x(), boxes()[0]->x()) << i;
        // Right alignment is expected for the two amounts, indexes 3 and 4, and for no other box.
        EXPECT_EQ(bool(b->alignment() & Qt::AlignRight), i == 3 || i == 4) << i;
    }
    // Enter moves through the boxes in table order.
    w->txt日期->setFocus();
    // The focus starts in box 1, so the first Enter must land on box 2 and the eighth on box 9.
    for (int i = 2; i < 10; ++i) {
        key(Qt::Key_Return);
        EXPECT_EQ(QApplication::focusWidget(), boxes()[i]) << i;
    }
}

TEST_F(OtherEntryWindow, ProposedNumberFollowsTheSystemDateAndTheDaysGreatestSerial) {
    // The greatest serial of the 15th is 007, so 008 is expected: the gap from 003 to 006 is not
    // filled, and the rows of the 14th and 16th must not count.
    seedNumbers({"1130514009", "1130515001", "1130515002", "1130515007", "1130516001"});
    open();
    key(Qt::Key_F1);
    EXPECT_EQ(w->txt單號->text(), "1130515008");
    type(w->txt日期, "1130101");  // the date typed plays no part
    type(w->txt內容, "文具");
    key(Qt::Key_F8);
    EXPECT_EQ(rec.last().text, "資料儲存完畢!");
    EXPECT_EQ(rec.last().title, "資料儲存");
    EXPECT_EQ(row("1130515008").mid(0, 3), (QVariantList{"1130515008", "1130101", "文具"}));
    // The next entry starts at once with the next number and today's date.
    EXPECT_EQ(w->畫面模式, 畫面模式::新增);
    EXPECT_EQ(shown(), (QStringList{"1130515009", "1130515", "", "", "", "", "", "", "", ""}));
    // Five seeded rows and the one just saved.
    EXPECT_EQ(panel(4), "6");

    // Past midnight the open entry keeps its number; the next add mode takes the new day's.
    clock.set(QDateTime(QDate(2024, 5, 16), QTime(0, 5)));
    EXPECT_EQ(w->txt單號->text(), "1130515009");
    // F1 in add mode starts a new record and reads the clock again. The 16th already has serial
    // 001, so 002 is proposed.
    key(Qt::Key_F1);
    EXPECT_EQ(w->txt單號->text(), "1130516002");
    EXPECT_EQ(w->txt日期->text(), "1130516");
}

TEST_F(OtherEntryWindow, HandTypedNumbersOfTheDay) {
    // The greatest of the day ends in letters: the serial starts over, and saving that number
    // again is refused.
    seedNumbers({"1130515001", "1130515ABC"});
    // As text 1130515ABC is greater than 1130515001, so it is the one the proposal looks at. ABC
    // gives no serial to count on from, which leads back to 001, a number already taken.
    open();
    key(Qt::Key_F1);
    EXPECT_EQ(w->txt單號->text(), "1130515001");
    key(Qt::Key_F8);
    EXPECT_EQ(rec.last().text, "單號重複!");
    EXPECT_EQ(rec.last().title, "儲存錯誤");
    EXPECT_EQ(rec.last().icon, Icon::Critical);
    // A refused save keeps the window in add mode, so the clerk can correct the number and save
    // again.
    EXPECT_EQ(w->畫面模式, 畫面模式::新增);
    EXPECT_EQ(w->txt日期->text(), "1130515");

    // The day's 999th is taken: no number of another day is proposed; the clerk is told at once
    // and types one.
    db.open()->exec("UPDATE 其他收支資料 SET 單號 = '1130515999' WHERE 單號 = '1130515ABC'");
    rec.messages.clear();
    key(Qt::Key_F1);
    EXPECT_EQ(w->txt單號->text(), "");
    EXPECT_EQ(w->txt日期->text(), "1130515");
    ASSERT_EQ(rec.texts(), QStringList{"今天的單號已編到 999 號, 無法再自動編號, 請自行輸入單號!"});
    EXPECT_EQ(rec.last().title, "取得單號流水號錯誤");
    EXPECT_EQ(rec.last().icon, Icon::Critical);
    // X1 does not begin with today's date. Storing it leaves 1130515999 the day's greatest number,
    // which is why the message about 999 comes a second time after the save.
    QTest::keyClicks(w->txt單號, "x1");
    EXPECT_EQ(w->txt單號->text(), "X1");
    rec.messages.clear();
    key(Qt::Key_F8);
    // Saved; the next new record has no number to propose either, and says so.
    EXPECT_EQ(rec.texts(), QStringList({"資料儲存完畢!", "今天的單號已編到 999 號, 無法再自動編號, 請自行輸入單號!"}));
    EXPECT_TRUE(numbers().contains("X1"));
}

TEST_F(OtherEntryWindow, SaveChecksTheBoxesInOrderAndStopsAtTheFirst) {
    // Several rows hold more than one mistake to prove the order: an empty number wins over the
    // date 1130230, and a bad date wins over the due date 11306. The leap day separates two other
    // rows: 1120229 is 29 February 2023 and fails, 1130229 is 29 February 2024 and passes.
    struct Case {
        const char *單號, *日期, *到期日, *現金, *支票;
        const char* message;
        Icon icon;
        // The table is built before open() creates the window, so a box is named by a pointer to
        // member and looked up through w in the loop.
        QLineEdit* frm其他收支作業::*focus;  // nullptr: the focus stays
    } cases[] = {
        {"", "1130230", "", "", "", "「單號」欄位不可為空白!", Icon::Critical, nullptr},
        {"  ", "", "", "", "", "「單號」欄位不可為空白!", Icon::Critical, nullptr},
        {"1130515001", "1130230", "11306", "", "", "「日期」輸入錯誤!", Icon::Warning, &frm其他收支作業::txt日期},
        {"1130515001", "1120229", "", "", "", "「日期」輸入錯誤!", Icon::Warning, &frm其他收支作業::txt日期},
        {"1130515001", "1130229", "11306", "", "", "「到期日」輸入錯誤!", Icon::Warning, &frm其他收支作業::txt到期日},
        {"1130515001", "", "", "1,200", "", "「現金金額」輸入錯誤!", Icon::Warning, &frm其他收支作業::txt現金金額},
        {"1130515001", "", "", "12", "12元", "「支票金額」輸入錯誤!", Icon::Warning, &frm其他收支作業::txt支票金額},
    };
    open();
    for (const Case& k : cases) {
        // A fresh new record for each case, so no value is left over from the one before.
        key(Qt::Key_F1);
        // Setting the text directly sends no key events, so the save's own check is what is
        // tested, not the filtering of typed keys.
        w->txt單號->setText(QString::fromUtf8(k.單號));
        w->txt日期->setText(QString::fromUtf8(k.日期));
        w->txt到期日->setText(QString::fromUtf8(k.到期日));
        w->txt現金金額->setText(QString::fromUtf8(k.現金));
        w->txt支票金額->setText(QString::fromUtf8(k.支票));
        // None of the cases names 內容 as its target, so a focus that moved can be told from one
        // that stayed.
        w->txt內容->setFocus();
        // Exactly one more message per save shows that checking stops at the first mistake.
        const int before = rec.messages.size();
        key(Qt::Key_F8);
        ASSERT_EQ(rec.messages.size(), before + 1) << k.message;
        EXPECT_EQ(rec.last().text, QString::fromUtf8(k.message));
        EXPECT_EQ(rec.last().title, "錯誤");
        EXPECT_EQ(rec.last().icon, k.icon) << k.message;
        EXPECT_EQ(QApplication::focusWidget(), k.focus ? w.data()->*k.focus : w->txt內容) << k.message;
        // The faulty text is selected whole, so that the next typing replaces it.
        if (k.focus) {
            EXPECT_EQ((w.data()->*k.focus)->selectedText(), (w.data()->*k.focus)->text()) << k.message;
        }
        EXPECT_TRUE(numbers().isEmpty()) << k.message;
    }
}

TEST_F(OtherEntryWindow, ABoxTypedEntryIsStoredAndShownBack) {
    open();
    key(Qt::Key_F1);
    key(Qt::Key_Return);
    // The new record had put 1130515 in this box. The result 990101 shows that the typing replaced
    // it and that the letter was dropped.
    QTest::keyClicks(w->txt日期, "99a0101");  // digits only
    EXPECT_EQ(w->txt日期->text(), "990101");
    key(Qt::Key_Return);  // leaving the box completes the six-digit date
    EXPECT_EQ(w->txt日期->text(), "0990101");
    EXPECT_EQ(QApplication::focusWidget(), w->txt內容);
    // The spaces stay in the box while typing but are trimmed by the save: the row below holds 房租
    // without them.
    typeKeys(w->txt內容, " 房租 ");
    key(Qt::Key_Return);
    QTest::keyClicks(w->txt現金金額, "12.5");
    key(Qt::Key_Return);
    key(Qt::Key_Return);  // an empty cheque amount is 0
    // Cheque numbers keep their lower case, unlike the entry number, which is turned into
    // capitals.
    QTest::keyClicks(w->txt支票號碼, "ab12");
    typeKeys(w->txt付款人, "王大明");
    typeKeys(w->txt付款銀行, "台灣銀行");
    typeKeys(w->txt備註, "五月");
    w->txt到期日->setText("990620");  // completed by the save too, not only on leaving
    key(Qt::Key_F8);
    EXPECT_EQ(rec.texts(), (QStringList{"資料庫無任何資料, 請先新增資料!", "資料儲存完畢!"}));
    EXPECT_EQ(row("1130515001"), (QVariantList{"1130515001", "0990101", "房租", 12.5, 0.0, "ab12", "0990620",
                                               "王大明", "台灣銀行", "五月"}));

    tool(工具列鍵::edit);
    EXPECT_EQ(shown(), (QStringList{"1130515001", "0990101", "房租", "12.5", "0", "ab12", "0990620", "王大明",
                                    "台灣銀行", "五月"}));
    // The number is locked in edit mode, and the focus starts in the content box with its text
    // selected.
    EXPECT_EQ(QApplication::focusWidget(), w->txt內容);
    EXPECT_EQ(w->txt內容->selectedText(), "房租");
    EXPECT_TRUE(w->txt單號->isReadOnly());

    // An empty amount column shows as 0.
    db.open()->exec("UPDATE 其他收支資料 SET 現金金額 = NULL");
    // Going to the last entry reads the row again, which brings the changed column to the screen.
    // The update needs no condition because the table has one row.
    tool(工具列鍵::last);
    EXPECT_EQ(w->txt現金金額->text(), "0");
}

TEST_F(OtherEntryWindow, EditAsksThenRewritesTheEntry) {
    seed({{"1130515001", "1130515", "舊", 5}, {"1130515002", "1130515", "二"}});
    open();
    // The window opens on the greatest number, so 1130515001 has to be stepped to before it is
    // changed.
    tool(工具列鍵::first);
    type(w->txt內容, "新");
    type(w->txt現金金額, "7");
    // The No serves one question only. The second save is asked again and goes through without a
    // further answer being queued.
    rec.answer(dialogs::No);
    key(Qt::Key_F8);
    EXPECT_EQ(rec.last().text, "確定更新此筆資料?");
    EXPECT_EQ(rec.last().title, "詢問");
    EXPECT_EQ(rec.last().icon, Icon::Question);
    // Read from the table, not from the box: after the No the typed text is still on screen but
    // must not be stored.
    EXPECT_EQ(row("1130515001")[2], "舊");
    tool(工具列鍵::save);
    EXPECT_EQ(rec.last().text, "資料更新完畢!");
    EXPECT_EQ(rec.last().title, "資料更新");
    EXPECT_EQ(row("1130515001").mid(0, 4), (QVariantList{"1130515001", "1130515", "新", 7.0}));
    EXPECT_EQ(w->目前代號, "1130515001");
    EXPECT_EQ(w->txt內容->text(), "新");
    EXPECT_EQ(panel(2), "1");

    // Deleted on another workstation meanwhile: the save does not bring it back.
    db.open()->exec("DELETE FROM 其他收支資料 WHERE 單號 = '1130515001'");
    key(Qt::Key_F8);
    EXPECT_EQ(rec.last().text, "此筆資料已不存在, 無法更新!");
    EXPECT_EQ(rec.last().title, "更新錯誤");
    EXPECT_EQ(rec.last().icon, Icon::Critical);
    EXPECT_EQ(numbers(), QStringList{"1130515002"});
    // The window goes on to the nearest entry left.
    EXPECT_EQ(w->目前代號, "1130515002");
    EXPECT_EQ(w->txt內容->text(), row("1130515002")[2]);
}

TEST_F(OtherEntryWindow, ANumberIsChangedOnlyAfterTheClerkConfirms) {
    seed({{"1130515001", "1130515", "一", 1}, {"1130515002", "1130515", "二"}, {"1130515003", "1130515", "三"}});
    open();
    EXPECT_EQ(w->目前代號, "1130515003");
    rec.answer(dialogs::No);
    // A press is enough to bring the question, here with the right button and with no release.
    QTest::mousePress(w->txt單號, Qt::RightButton);
    EXPECT_EQ(rec.last().text, "確定修改單號?");
    EXPECT_EQ(rec.last().title, "詢問");
    EXPECT_TRUE(w->txt單號->isReadOnly());
    click(w->txt單號);
    EXPECT_FALSE(w->txt單號->isReadOnly());
    EXPECT_EQ(QApplication::focusWidget(), w->txt單號);

    // To a number that exists: refused, both rows as they were.
    type(w->txt單號, "1130515001");
    key(Qt::Key_F8);
    EXPECT_EQ(rec.last().text, "單號重複!");
    EXPECT_EQ(rec.last().title, "更新錯誤");
    EXPECT_EQ(numbers(), (QStringList{"1130515001", "1130515002", "1130515003"}));
    EXPECT_EQ(row("1130515001")[2], "一");
    // The refused number stays in the box for the clerk to correct.
    EXPECT_EQ(w->txt單號->text(), "1130515001");

    // Typed in lower case and stored as A113. It sorts behind the numbers that start with a digit,
    // so the first entry shown afterwards is 1130515001.
    type(w->txt單號, "a113");
    key(Qt::Key_F8);
    EXPECT_EQ(rec.last().text, "資料更新完畢!");
    EXPECT_EQ(numbers(), (QStringList{"1130515001", "1130515002", "A113"}));
    EXPECT_EQ(row("A113")[2], "三");
    // The entry with the lowest number is shown, the list read again.
    EXPECT_EQ(w->目前代號, "1130515001");
    EXPECT_EQ(panel(2), "1");
    EXPECT_EQ(panel(4), "3");
    EXPECT_TRUE(w->txt單號->isReadOnly());
    // Consent to change a number ends with the save that used it, and the box is locked again.
    EXPECT_FALSE(w->代號修改旗標);

    // In add mode a press asks nothing.
    key(Qt::Key_F1);
    const int asked = rec.messages.size();
    click(w->txt單號);
    EXPECT_EQ(rec.messages.size(), asked);
}

TEST_F(OtherEntryWindow, DeleteAsksAndShowsTheGreatestLeft) {
    seedNumbers({"1130515001", "1130515002"});
    open();
    rec.answer(dialogs::No);
    key(Qt::Key_F3);
    EXPECT_EQ(rec.last().text, "確定要刪除此筆資料?");
    EXPECT_EQ(rec.last().title, "刪除詢問");
    EXPECT_EQ(numbers().size(), 2);
    tool(工具列鍵::first);
    tool(工具列鍵::del);
    // Index 0 is the question answered with No, so the second round starts at 1. The third round
    // starts at 3 in the same way further down.
    EXPECT_EQ(rec.texts().mid(1), (QStringList{"確定要刪除此筆資料?", "資料刪除完畢!"}));
    EXPECT_EQ(rec.last().title, "資料刪除");
    EXPECT_EQ(numbers(), QStringList{"1130515002"});
    EXPECT_EQ(w->txt單號->text(), "1130515002");
    EXPECT_EQ(panel(2), "1");
    EXPECT_EQ(panel(4), "1");
    key(Qt::Key_F3);
    EXPECT_TRUE(numbers().isEmpty());
    EXPECT_EQ(rec.texts().mid(3), (QStringList{"確定要刪除此筆資料?", "資料刪除完畢!", "資料庫無任何資料, 請先新增資料!"}));
    for (QLineEdit* b : boxes()) EXPECT_TRUE(b->isReadOnly());
    EXPECT_FALSE(enabled(工具列鍵::del));
    key(Qt::Key_F1);
    // With the table empty the day's serial begins at 001 again, even though that number was used
    // and deleted before.
    EXPECT_EQ(w->txt單號->text(), "1130515001");
}

TEST_F(OtherEntryWindow, StepsThroughTheListWithPositionAndCount) {
    seedNumbers({"1130513001", "1130514001", "1130515001"});
    open();
    EXPECT_EQ(w->txt單號->text(), "1130515001");
    EXPECT_EQ(w->txt內容->text(), "內容001");
    EXPECT_TRUE(w->按鈕(工具列鍵::edit)->isChecked());
    EXPECT_EQ(panel(1), "目前筆數");
    EXPECT_EQ(panel(2), "3");
    EXPECT_EQ(panel(3), "總筆數");
    EXPECT_EQ(panel(4), "3");
    EXPECT_EQ(panel(6), "系統日期");

    key(Qt::Key_Home, Qt::ControlModifier | Qt::ShiftModifier);  // Ctrl alone only
    EXPECT_EQ(panel(2), "3");
    key(Qt::Key_Home, Qt::ControlModifier);
    EXPECT_EQ(w->目前代號, "1130513001");
    EXPECT_EQ(panel(2), "1");
    key(Qt::Key_PageDown);
    EXPECT_EQ(w->txt單號->text(), "1130514001");
    EXPECT_EQ(panel(2), "2");
    key(Qt::Key_PageUp);
    // The typed text is a marker: if the refused step read the entry again, it would be gone.
    type(w->txt內容, "typed");
    key(Qt::Key_PageUp);
    EXPECT_EQ(rec.last().text, "目前的資料錄位置在第一筆!");
    EXPECT_EQ(rec.last().title, "訊息");
    EXPECT_EQ(rec.last().icon, Icon::Information);
    EXPECT_EQ(w->txt內容->text(), "typed");
    EXPECT_EQ(panel(2), "1");
    key(Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(panel(2), "3");
    tool(工具列鍵::next);
    EXPECT_EQ(rec.last().text, "目前的資料錄位置在最後一筆!");
    EXPECT_EQ(w->目前代號, "1130515001");
    tool(工具列鍵::previous);
    EXPECT_EQ(w->目前代號, "1130514001");
    EXPECT_EQ(rec.messages.size(), 2);

    // The list is a snapshot: an entry of another workstation counts after the next reading;
    // one deleted elsewhere cannot be shown.
    seedNumbers({"1130515002"});
    tool(工具列鍵::last);
    EXPECT_EQ(w->目前代號, "1130515001");
    EXPECT_EQ(panel(4), "3");
    db.open()->exec("DELETE FROM 其他收支資料 WHERE 單號 = '1130514001'");
    // The list still holds 1130514001, so the step goes there, but its row can no longer be read.
    // The boxes are then locked, so nothing can be typed over a missing entry.
    tool(工具列鍵::previous);
    EXPECT_EQ(rec.last().text, "依單號顯示資料發生錯誤!");
    EXPECT_EQ(rec.last().title, "錯誤");
    EXPECT_EQ(rec.last().icon, Icon::Critical);
    for (QLineEdit* b : boxes()) EXPECT_TRUE(b->isReadOnly());
    // Edit mode reads the list again: 1130513001, 1130515001 and 1130515002 are left, and the last
    // of these three is shown.
    tool(工具列鍵::edit);
    EXPECT_EQ(w->目前代號, "1130515002");
    EXPECT_EQ(panel(2), "3");
    EXPECT_EQ(panel(4), "3");
}

TEST_F(OtherEntryWindow, ReloadAsksAndShowsTheStoredEntryAgain) {
    seed({{"1130515001", "1130515", "房租", 2}});
    open();
    type(w->txt內容, "changed");
    // The first question is answered with No and must leave the typed text alone; the second
    // reload brings the stored text back.
    rec.answer(dialogs::No);
    tool(工具列鍵::reload);
    EXPECT_EQ(rec.last().text, "確定要還原此筆資料?");
    EXPECT_EQ(rec.last().title, "還原詢問");
    EXPECT_EQ(w->txt內容->text(), "changed");
    tool(工具列鍵::reload);
    EXPECT_EQ(w->txt內容->text(), "房租");
    EXPECT_EQ(w->txt現金金額->text(), "2");
}

TEST_F(OtherEntryWindow, EscClosesWithoutAQuestion) {
    open();
    key(Qt::Key_F1);
    // Unsaved typing is dropped on Esc: no question is asked and no row is written.
    type(w->txt內容, "half typed");
    const int before = rec.messages.size();
    key(Qt::Key_Escape);
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(rec.messages.size(), before);
    EXPECT_TRUE(numbers().isEmpty());
}

TEST_F(OtherEntryWindow, QueryStartsOnThisQuartersEntriesNewestFirst) {
    // 60 days before 15 March 2024 is 15 January, so the range runs from 1 January to 31 March.
    // The rows dated 1130101 and 1130331 sit on its ends and are found; 1121231 and 1130401 are
    // one day outside.
    clock.set(QDateTime(QDate(2024, 3, 15), QTime(10, 0)));
    seed({{"1121231001", "1121231", "去年"},
          {"1130101001", "1130101", "房租", 12345, 0, "", "", "王", "台銀"},
          {"1130215001", "1130215", "預付房租"},
          {"1130331001", "1130331", "水電", 0, 800, "CK001", "1130420"},
          {"1130401001", "1130401", "下季"}});
    open();
    w->txt內容->setFocus();
    key(Qt::Key_F2);
    EXPECT_EQ(w->畫面模式, 畫面模式::查詢);
    EXPECT_TRUE(w->pic查詢明細表->isVisible());
    EXPECT_EQ(panel(1), "查詢筆數");
    EXPECT_EQ(panel(2), "3");
    EXPECT_TRUE(w->sopt查詢條件[0]->isChecked());
    EXPECT_EQ(w->sopt查詢條件[0]->text(), "單　　號");
    EXPECT_EQ(w->sopt查詢條件[1]->text(), "內　　容");
    EXPECT_EQ(w->lbl查詢名稱[0]->text(), "單　　號:");
    EXPECT_EQ(w->lbl查詢名稱[1]->text(), "起始日期:");
    EXPECT_EQ(w->lbl查詢名稱[2]->text(), "結束日期:");
    EXPECT_EQ(criterion(0)->text(), "");
    EXPECT_EQ(criterion(0)->maxLength(), 10);
    EXPECT_EQ(criterion(1)->text(), "1130101");  // the first of the month 60 days back
    EXPECT_EQ(criterion(2)->text(), "1130331");  // the last of this month
    EXPECT_EQ(criterion(1)->maxLength(), 7);
    // The criterion boxes lie behind the grid: the keys go to the grid.
    EXPECT_EQ(QApplication::focusWidget(), w->MSHFlexGrid1);
    EXPECT_EQ(gridCodes(), (QStringList{"1130331001", "1130215001", "1130101001"}));

    FlexGrid* g = w->MSHFlexGrid1;
    ASSERT_EQ(g->cols(), 9);
    const QStringList heads = {"單號", "內容", "現金金額", "支票金額", "支票號碼", "到期日", "付款人", "付款銀行", "H單號"};
    // A width of 0 hides a column: payer, bank and the last one, H單號, are in the grid but not
    // visible.
    const int widths[] = {1400, 3300, 1200, 1200, 1600, 1200, 0, 0, 0};
    for (int c = 0; c < 9; ++c) {
        EXPECT_EQ(g->textMatrix(0, c), heads[c]);
        EXPECT_EQ(g->colWidth(c), widths[c]) << c;
    }
    // Row 0 holds the headings and the newest entry is row 1, so the oldest of the three found is
    // row 3.
    EXPECT_EQ(g->textMatrix(3, 2), "12345");
    EXPECT_EQ(g->textMatrix(1, 4), "CK001");
    EXPECT_EQ(g->textMatrix(1, 5), "1130420");

    // Down and Enter, straight after F2, open a row on the record pane, with its place in the
    // list.
    key(Qt::Key_Down);
    // Down leads from row 1 to row 2, which is 1130215001. The position shown next is 3 of 5: it
    // counts in the whole list, not in the three rows found.
    key(Qt::Key_Return);
    EXPECT_EQ(w->畫面模式, 畫面模式::修改);
    EXPECT_TRUE(w->pic基本資料->isVisible());
    EXPECT_EQ(w->txt單號->text(), "1130215001");
    EXPECT_EQ(panel(2), "3");
    EXPECT_EQ(panel(4), "5");
    for (工具列鍵 k : 記錄按鈕) EXPECT_TRUE(enabled(k)) << k;
    key(Qt::Key_PageDown);
    EXPECT_EQ(w->txt單號->text(), "1130331001");
}

TEST_F(OtherEntryWindow, QueryFindsByTheStartOfNumberOrContentWithinTheDates) {
    clock.set(QDateTime(QDate(2024, 3, 15), QTime(10, 0)));
    seed({{"1130101001", "1130101", "房租"},
          {"1130215001", "1130215", "預付房租"},
          {"1130215002", "", "房屋稅"},
          {"A130301001", "1130301", "abc"}});
    open();
    key(Qt::Key_F2);
    // Dates are compared as text, where an empty one sorts before any digit. So 1130215002, which
    // has no date, is left out as soon as a start is given: "房" finds 1130101001 but not 房屋稅. 預付房租
    // is missed for another reason, since it does not begin with 房.
    struct Case {
        int option;
        const char *text, *from, *to;
        QStringList found;
    } cases[] = {
        {0, "11302", "1130101", "1130331", {"1130215001"}},
        {0, "a", "1130101", "1130331", {"A130301001"}},  // typed in upper case
        {1, "房", "1130101", "1130331", {"1130101001"}},  // from the start only
        {1, "ABC", "1130101", "1130331", {"A130301001"}},  // LIKE ignores case
        {1, "", "1130201", "1130331", {"A130301001", "1130215001"}},
        {0, "", "1130301", "1130101", {}},               // start after end
        {0, "", "", "", {"1130215002"}},                 // an empty end: only empty dates
        {0, "", "", "1130131", {"1130215002", "1130101001"}},  // an empty start: no lower limit
        {0, "%", "1130101", "1130331", {"A130301001", "1130215001", "1130101001"}},
        {1, "' OR 1=1", "", "9999999", {}},
    };
    for (const Case& k : cases) {
        QTest::mouseClick(w->scmd查詢條件, Qt::LeftButton);
        // The option sets the label and the length limit of the first box, so it is chosen before
        // the text is typed.
        clickOption(w->sopt查詢條件[k.option]);
        EXPECT_EQ(w->lbl查詢名稱[0]->text(), k.option ? "內　　容:" : "單　　號:");
        EXPECT_EQ(criterion(0)->maxLength(), k.option ? 20 : 10);
        EXPECT_EQ(QApplication::focusWidget(), criterion(0));
        retype(criterion(0), QString::fromUtf8(k.text));
        retype(criterion(1), k.from);
        retype(criterion(2), k.to);
        QTest::mouseClick(w->scmd確定, Qt::LeftButton);
        EXPECT_EQ(gridCodes(), k.found) << k.text << " " << k.from << "-" << k.to;
        EXPECT_EQ(panel(2), QString::number(k.found.size()));
        EXPECT_EQ(w->scmd看此資料->isEnabled(), !k.found.isEmpty());
    }

    // An empty result opens nothing.
    w->MSHFlexGrid1->setFocus();
    // The last case left the grid without rows. Neither Enter nor a right press may then switch to
    // the record pane; the press goes to the viewport because that is where a scroll area receives
    // its mouse events.
    key(Qt::Key_Return);
    QTest::mousePress(w->MSHFlexGrid1->viewport(), Qt::RightButton);
    EXPECT_EQ(w->畫面模式, 畫面模式::查詢);
    EXPECT_TRUE(rec.messages.isEmpty());
}

TEST_F(OtherEntryWindow, QueryBoxesTakeDigitsForDatesAndCompleteThem) {
    seedNumbers({"1130515001"});
    open();
    key(Qt::Key_F2);
    QTest::mouseClick(w->scmd查詢條件, Qt::LeftButton);
    type(criterion(1), "99x0101");
    EXPECT_EQ(criterion(1)->text(), "990101");
    // The missing leading 0 is added when the box loses the focus, so the text is still 990101
    // until Tab is pressed.
    key(Qt::Key_Tab);
    EXPECT_EQ(criterion(1)->text(), "0990101");

    // The criteria are remembered until add or edit mode starts the query over.
    type(criterion(0), "113");
    QTest::mouseClick(w->scmd確定, Qt::LeftButton);
    // A detour through the print pane keeps the criteria, whereas the one through edit mode below
    // resets them. 60 days before 15 May is 16 March, hence the start 1130301.
    tool(工具列鍵::print);
    tool(工具列鍵::search);
    EXPECT_EQ(criterion(0)->text(), "113");
    EXPECT_EQ(criterion(1)->text(), "0990101");
    tool(工具列鍵::edit);
    tool(工具列鍵::search);
    EXPECT_EQ(criterion(0)->text(), "");
    EXPECT_EQ(criterion(1)->text(), "1130301");
    EXPECT_EQ(criterion(2)->text(), "1130531");
}

TEST_F(OtherEntryWindow, PrintPaneStartsOnTheEntryOnScreen) {
    seedNumbers({"1130513001", "1130514001", "1130515001"});
    open();
    tool(工具列鍵::first);
    key(Qt::Key_F4);
    EXPECT_TRUE(w->pic列印->isVisible());
    EXPECT_TRUE(w->按鈕(工具列鍵::print)->isChecked());
    for (int p = 1; p <= 4; ++p) EXPECT_EQ(panel(p), "") << p;
    for (工具列鍵 k : 記錄按鈕) EXPECT_FALSE(enabled(k)) << k;
    EXPECT_TRUE(w->sopt條件設定[0]->isChecked());
    EXPECT_EQ(w->lbl列印單筆->text(), "1130513001");
    EXPECT_EQ(range(0)->text(), "1130513001");
    // The upper end is the greatest number stored, not the entry on screen.
    EXPECT_EQ(range(1)->text(), "1130515001");
    EXPECT_EQ(range(0)->maxLength(), 10);
    // While a single entry is chosen, both ends of the range are locked.
    for (int i : {0, 1}) EXPECT_TRUE(range(i)->isReadOnly()) << i;
    // Reading the greatest number leaves the list where it stood.
    tool(工具列鍵::edit);
    tool(工具列鍵::first);
    tool(工具列鍵::print);
    QTest::mouseClick(w->ssc回前畫面_列印, Qt::LeftButton);
    EXPECT_EQ(w->畫面模式, 畫面模式::修改);
    // The list must still stand on the first entry, so one step down reaches the second. Had
    // reading the greatest number moved it, this step would end elsewhere.
    key(Qt::Key_PageDown);
    EXPECT_EQ(w->目前代號, "1130514001");
    EXPECT_EQ(panel(2), "2");
}

TEST_F(OtherEntryWindow, PrintsOneAllOrARangeOfWhatTheCheckFound) {
    seedNumbers({"1130513001", "1130514001", "1130515001"});
    db.open()->exec("INSERT INTO 公司基本資料 (公司名稱) VALUES ('大同文具')");
    open();
    tool(工具列鍵::first);
    // With the middle entry on screen the three choices give different listings: one number for
    // the single entry, three for all, two for the range.
    tool(工具列鍵::next);
    key(Qt::Key_F4);
    QTest::mouseClick(w->ssc列印, Qt::LeftButton);
    EXPECT_EQ(printed(), QStringList{"1130514001"});
    // For a single entry the report's start condition holds the marker 單筆列印碼 in place of a number,
    // and the end condition holds the entry's number.
    EXPECT_EQ(報表條件一起, 單筆列印碼);
    EXPECT_EQ(報表條件一迄, "1130514001");
    EXPECT_EQ(報表公司名稱, "大同文具");
    clickOption(w->sopt條件設定[1]);
    QTest::mouseClick(w->ssc列印, Qt::LeftButton);
    EXPECT_EQ(printed(), (QStringList{"1130513001", "1130514001", "1130515001"}));
    clickOption(w->sopt條件設定[2]);
    EXPECT_EQ(QApplication::focusWidget(), range(0));
    EXPECT_FALSE(range(0)->isReadOnly());
    QTest::mouseClick(w->ssc列印, Qt::LeftButton);  // from the entry on screen to the greatest
    EXPECT_EQ(printed(), (QStringList{"1130514001", "1130515001"}));
    // No number is less than or equal to an empty end, so the check finds nothing and printing
    // stops there.
    range(1)->clear();
    QTest::mouseClick(w->ssc列印, Qt::LeftButton);
    EXPECT_EQ(rec.last().text, "查無任何資料!");
    EXPECT_EQ(rec.last().title, "訊息");
    EXPECT_EQ(rec.last().icon, Icon::Warning);
    EXPECT_EQ(printed(), QStringList{"no listing"});

    // Preview: a modal window, nothing printed.
    rec.messages.clear();
    // The valid end is put back so that entries are found again. The later failure without the
    // company row then has that one cause.
    type(range(1), "1130515001");
    QTest::mouseClick(w->ssc預覽列印, Qt::LeftButton);
    EXPECT_EQ(rec.modalTitles, QStringList{"其他收支明細表"});
    EXPECT_EQ(printed(), QStringList{"no listing"});

    // Without the company's row nothing is printed.
    db.open()->exec("DELETE FROM 公司基本資料");
    QTest::mouseClick(w->ssc列印, Qt::LeftButton);
    EXPECT_EQ(rec.last().title, "印表錯誤");
    EXPECT_EQ(rec.last().icon, Icon::Critical);
    EXPECT_EQ(printed(), QStringList{"no listing"});
}

TEST_F(OtherEntryWindow, PrintingOneWithNoEntryOnScreenFindsNothing) {
    // The company row is present, so the missing entry is the sole reason why nothing is printed.
    db.open()->exec("INSERT INTO 公司基本資料 (公司名稱) VALUES ('大同文具')");
    open();
    key(Qt::Key_F4);
    EXPECT_EQ(w->lbl列印單筆->text(), "");
    QTest::mouseClick(w->ssc列印, Qt::LeftButton);
    EXPECT_EQ(rec.last().text, "查無任何資料!");
    EXPECT_EQ(printed(), QStringList{"no listing"});
}
