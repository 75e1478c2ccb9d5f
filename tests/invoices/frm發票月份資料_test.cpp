/*
 * Drives the grid window that edits the table 發票月份資料, mostly through the keyboard. A test fills
 * the table by SQL, opens the window, types into whichever widget has the focus, and reads the
 * table back by SQL. The grid is a working copy: edits and deletions stay in it until F8 or the
 * save action replaces the whole table with its rows. 明細列數 holds how many grid rows are in use,
 * and the total in the status bar follows it. Keys reach the grid only while the window is active,
 * so 開啟 has to come before 輸入 or 按.
 */
#include "invoices/frm發票月份資料.h"

#include "platform/f1book.h"
#include "platform/windowregistry.h"
#include "support/closebox.h"
#include "support/dialogrecorder.h"
#include "support/testdb.h"

#include <QAction>
#include <QApplication>
#include <QInputMethodEvent>
#include <QLabel>
#include <QPushButton>
#include <QStatusBar>
#include <QTest>
#include <QToolBar>
#include <gtest/gtest.h>

namespace {

using Rows = QVector<QStringList>;

// Deferred deletions wait for an event loop that a test does not run by itself. Sending them here
// makes a closed window really disappear, so that the registry can be asked about it.
void 刪除已關閉視窗() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

// Keys go where a person's keys go: to the widget that has the focus.
void 輸入(const QString& s) {
    // The focus widget is looked up again for each character, since the first one can start an
    // edit and move the focus. toLatin1() limits this to Latin-1 text; Chinese input needs an
    // input method event instead.
    for (QChar c : s) QTest::keyClick(QApplication::focusWidget(), c.toLatin1());
}
void 按(Qt::Key key) { QTest::keyClick(QApplication::focusWidget(), key); }

class 發票月份資料視窗 : public testing::Test {
protected:
    // Runs before the fixture's members are destroyed, so a window still open goes away while db
    // and rec exist. A test may have closed its window already, hence the check.
    void TearDown() override {
        if (auto* w = windows::existing<frm發票月份資料>()) delete w;
    }

    frm發票月份資料* 開啟() {
        auto* w = windows::show<frm發票月份資料>();
        EXPECT_TRUE(QTest::qWaitForWindowActive(w));
        return w;
    }

    void 存入(const Rows& rows) {
        auto c = db.open();
        // No column names are given, so this relies on the month being the table's first column
        // and the number its second.
        for (const QStringList& r : rows) c->exec("INSERT INTO 發票月份資料 VALUES (?1, ?2)", {r[0], r[1]});
    }

    // The stored books in the order they were written.
    Rows 存檔() {
        Rows out;
        const sqldb::Rows r = db.open()->query("SELECT 發票月份, 發票號碼 FROM 發票月份資料 ORDER BY rowid");
        for (const QVariantList& row : r.rows) out << QStringList{row[0].toString(), row[1].toString()};
        return out;
    }

    // Grid rows and columns count from 1 and column 0 is left out, but the result counts from 0:
    // grid row 4 is element 3. Asking for one row more than expected shows that a blank one
    // follows.
    static Rows 表格(frm發票月份資料* w, int rows) {
        Rows out;
        for (const QStringList& r : w->fml明細->copyToArray(1, 1, rows, 2)) out << r;
        return out;
    }

    // Moves the cursor and types a row's two cells, each ended with Enter.
    static void 輸入一列(frm發票月份資料* w, int row, const QString& 月份, const QString& 號碼) {
        // Only the first cell is set here. The Enter after the month moves to the second column,
        // and the Enter after the number moves to the next row's first cell.
        w->fml明細->setActiveCell(row, 1);
        輸入(月份);
        按(Qt::Key_Return);
        輸入(號碼);
        按(Qt::Key_Return);
    }

    void 預期訊息(const QString& text, const QString& title, dialogs::Icon icon) {
        // Guards the calls to last() below. A failing ASSERT leaves only this helper, and the
        // calling test goes on.
        ASSERT_FALSE(rec.messages.isEmpty()) << qPrintable(text);
        EXPECT_EQ(rec.last().text, text);
        EXPECT_EQ(rec.last().title, title);
        EXPECT_EQ(rec.last().icon, icon);
        EXPECT_EQ(rec.last().buttons, dialogs::Buttons::Ok);
    }

    TestDb db;
    DialogRecorder rec;
};

}  // namespace

TEST_F(發票月份資料視窗, TheWindowShowsItsLayout) {
    auto* w = 開啟();
    EXPECT_EQ(w->windowTitle(), "發票月份資料");
    EXPECT_EQ(w->fml明細->maxCol(), 2);
    EXPECT_EQ(w->fml明細->heading(1), "發票月份");
    EXPECT_EQ(w->fml明細->heading(2), "發票號碼");
    EXPECT_GT(w->fml明細->columnWidth(1), w->fml明細->columnWidth(0));
    // At 15 twips to a pixel, 400 twips are 26.67 pixels; rounded to 27 they read back as 405.
    EXPECT_EQ(w->fml明細->rowHeightTwips(5), 405);  // 400 twips, whole pixels
    EXPECT_EQ(w->findChild<QPushButton*>("cmd刪除")->text(), "明細刪除");
    auto* exit = w->findChild<QAction*>("exit");
    auto* save = w->findChild<QAction*>("save");
    EXPECT_EQ(exit->text(), "   離開   ");
    EXPECT_EQ(exit->toolTip(), "離開(ESC)");
    EXPECT_EQ(save->text(), "儲存");
    EXPECT_EQ(save->toolTip(), "儲存(F8)");
    QList<QLabel*> labels = w->StatusBar1->findChildren<QLabel*>();
    // findChildren does not promise the order seen on screen, so the labels are sorted by their x
    // position before the first two are compared.
    std::sort(labels.begin(), labels.end(), [](QLabel* a, QLabel* b) { return a->x() < b->x(); });
    QStringList panels;
    for (auto* l : labels) panels << l->text();
    EXPECT_EQ(panels.mid(0, 2), QStringList({"總筆數", "0"}));
    EXPECT_TRUE(panels.contains("系統日期"));
}

TEST_F(發票月份資料視窗, BooksLoadInPeriodAndNumberOrderWithTheCursorOnTheNextBlankRow) {
    // Stored out of order and with a trailing space on one number, so that sorting by month and
    // then number, and trimming, both show in the grid.
    存入({{"1130304", "CD00000000"}, {"1130102", "AB0000250 "}, {"1130102", "AB00000000"}});
    auto* w = 開啟();
    EXPECT_TRUE(rec.messages.isEmpty());
    EXPECT_EQ(w->明細列數, 3);
    EXPECT_EQ(w->lbl總筆數->text(), "3");
    EXPECT_EQ(表格(w, 4), (Rows{{"1130102", "AB00000000"},
                                {"1130102", "AB0000250"},
                                {"1130304", "CD00000000"},
                                {"", ""}}));
    // Three books are loaded, so the cursor waits in row 4, the first blank one. There is no book
    // to delete there, which is why the button is off until the cursor moves up to row 3.
    EXPECT_EQ(w->fml明細->curRow(), 4);
    EXPECT_EQ(w->fml明細->curCol(), 1);
    EXPECT_EQ(w->focusWidget(), w->fml明細);
    EXPECT_FALSE(w->cmd刪除->isEnabled());
    w->fml明細->setActiveCell(3, 2);
    EXPECT_TRUE(w->cmd刪除->isEnabled());

    // Later activations keep the grid as edited and give it the focus.
    w->fml明細->setText(1, 2, "edited");
    w->cmd刪除->setFocus();
    QWidget other;
    other.show();
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    EXPECT_EQ(w->fml明細->text(1, 2), "edited");
    EXPECT_EQ(w->focusWidget(), w->fml明細);
    EXPECT_TRUE(w->isEnabled());
    EXPECT_TRUE(rec.messages.isEmpty());
}

TEST_F(發票月份資料視窗, AnEmptyTableStartsInTheFirstCell) {
    auto* w = 開啟();
    EXPECT_EQ(w->明細列數, 0);
    EXPECT_EQ(w->fml明細->curRow(), 1);
    EXPECT_EQ(w->fml明細->curCol(), 1);
    EXPECT_FALSE(w->cmd刪除->isEnabled());
    EXPECT_TRUE(rec.messages.isEmpty());
}

TEST_F(發票月份資料視窗, EachColumnFiltersAndCutsWhatIsTyped) {
    struct 例 {
        int 欄;
        const char* 輸入;
        const char* 結果;
        const char* 訊息;  // empty: none
    };
    // Column 1 keeps digits only, cuts at seven and fills shorter entries with zeros on the left:
    // "1a3-0b" leaves 130 and becomes 0000130. Column 2 turns letters to capitals, cuts at ten and
    // is not filled up. Only cutting raises a message, and just one for the entry.
    const 例 cases[] = {
        {1, "113012", "0113012", ""},
        {1, "1130102", "1130102", ""},
        {1, "11301023", "1130102", "最多只可輸入7個字!"},  // cut, no zeros added
        {1, "1a3-0b", "0000130", ""},                      // only digits pass
        {2, "ab12345678", "AB12345678", ""},
        {2, "ab123456789", "AB12345678", "最多只可輸入10個字!"},
        {2, "x-1", "X-1", ""},
    };
    auto* w = 開啟();
    for (const 例& c : cases) {
        rec.messages.clear();
        // An edit continues from the text already in the cell, so the result of the previous case
        // has to be cleared first.
        w->fml明細->setText(1, c.欄, QString());
        w->fml明細->setActiveCell(1, c.欄);
        輸入(c.輸入);
        按(Qt::Key_Return);
        EXPECT_EQ(w->fml明細->text(1, c.欄), c.結果) << c.輸入;
        if (*c.訊息) {
            預期訊息(c.訊息, "訊息", dialogs::Icon::Warning);
            EXPECT_EQ(rec.messages.size(), 1);
        } else {
            EXPECT_TRUE(rec.messages.isEmpty()) << c.輸入;
        }
    }
    // Chinese text from an input method counts two bytes a character.
    rec.messages.clear();
    w->fml明細->setText(1, 2, QString());
    w->fml明細->setActiveCell(1, 2);
    QInputMethodEvent commit;
    // Six characters make twelve bytes against a limit of ten, so the last one is cut and five
    // remain.
    commit.setCommitString("發票號碼測試");
    QCoreApplication::sendEvent(QApplication::focusWidget(), &commit);
    按(Qt::Key_Return);
    EXPECT_EQ(w->fml明細->text(1, 2), "發票號碼測");
    預期訊息("最多只可輸入10個字!", "訊息", dialogs::Icon::Warning);
}

TEST_F(發票月份資料視窗, EnterMovesToTheNextCellAndCountsTheRows) {
    auto* w = 開啟();
    輸入("1130102");
    按(Qt::Key_Return);
    EXPECT_EQ(w->fml明細->curRow(), 1);
    EXPECT_EQ(w->fml明細->curCol(), 2);
    // A row counts as soon as one of its cells has been entered; the number is still missing here.
    EXPECT_EQ(w->明細列數, 1);
    EXPECT_EQ(w->lbl總筆數->text(), "1");
    輸入("ab00000000");
    按(Qt::Key_Return);
    EXPECT_EQ(w->fml明細->curRow(), 2);
    EXPECT_EQ(w->fml明細->curCol(), 1);
    // The cursor already stands in row 2, but being there does not count it. Only an edit does, as
    // the Enter on the empty cell further down confirms.
    EXPECT_EQ(w->明細列數, 1);
    EXPECT_FALSE(w->cmd刪除->isEnabled());
    // An empty cell is passed over with Enter without an edit.
    按(Qt::Key_Return);
    EXPECT_EQ(w->fml明細->curCol(), 2);
    EXPECT_EQ(w->明細列數, 1);
}

TEST_F(發票月份資料視窗, ABlankRowAboveRefusesTyping) {
    auto* w = 開啟();
    輸入一列(w, 1, "1130102", "AB00000000");
    // Row 2 is still blank, so typing in row 3 is refused at the first key: no edit opens and the
    // count stays at 1.
    w->fml明細->setActiveCell(3, 2);
    輸入("c");
    預期訊息("前一列資料尚未輸入!", "警告", dialogs::Icon::Warning);
    EXPECT_FALSE(w->fml明細->editing());
    EXPECT_EQ(w->fml明細->text(3, 2), "");
    EXPECT_EQ(w->明細列數, 1);
    // Row 2 may be typed into; then row 3.
    輸入一列(w, 2, "1130304", "cd00000000");
    輸入一列(w, 3, "1130506", "ef00000000");
    EXPECT_EQ(w->明細列數, 3);
    // The single message is the refusal above; filling the rows in turn raised no other.
    EXPECT_EQ(rec.messages.size(), 1);
}

TEST_F(發票月份資料視窗, EditingStartsFromTheCellsText) {
    存入({{"1130102", "AB00000000"}});
    auto* w = 開啟();
    w->fml明細->setActiveCell(1, 2);
    // The 9 is added at the end, giving eleven characters, and cutting to ten removes it again.
    // The cell looks untouched afterwards, so the message is the proof that an edit took place.
    輸入("9");
    EXPECT_TRUE(w->fml明細->editing());
    按(Qt::Key_Return);
    EXPECT_EQ(w->fml明細->text(1, 2), "AB00000000");  // eleven characters cut back to ten
    預期訊息("最多只可輸入10個字!", "訊息", dialogs::Icon::Warning);
    w->fml明細->setActiveCell(1, 1);
    // F2 opens the cell with its text. Two characters removed from 1130102 leave 11301, which is
    // filled up to 0011301.
    按(Qt::Key_F2);
    按(Qt::Key_Backspace);
    按(Qt::Key_Backspace);
    按(Qt::Key_Return);
    EXPECT_EQ(w->fml明細->text(1, 1), "0011301");
}

TEST_F(發票月份資料視窗, SavingReplacesTheWholeTable) {
    存入({{"1120102", "ZZ00000000"}});
    auto* w = 開啟();
    // Row 1 holds the book loaded from the table, so typing starts in row 2. The rows are written
    // in grid order, not sorted: the smallest month, typed last, is also stored last.
    輸入一列(w, 2, "1130304", "cd00000000");
    輸入一列(w, 3, "1130304", "cd00000000");  // the same book twice is kept twice
    輸入一列(w, 4, "113010", "ab00000000");
    QTest::keyClick(w->fml明細, Qt::Key_F8);
    預期訊息("資料儲存完畢!", "資料儲存", dialogs::Icon::Information);
    EXPECT_EQ(存檔(), (Rows{{"1120102", "ZZ00000000"},
                            {"1130304", "CD00000000"},
                            {"1130304", "CD00000000"},
                            {"0113010", "AB00000000"}}));
    // The grid is left as it was; the table is not read back.
    EXPECT_EQ(w->fml明細->curRow(), 5);
    EXPECT_EQ(w->明細列數, 4);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(發票月份資料視窗, AnEmptiedMiddleRowIsSavedBlank) {
    存入({{"1130102", "AB00000000"}, {"1130304", "CD00000000"}, {"1130506", "EF00000000"}});
    auto* w = 開啟();
    // Both cells of the row are emptied but a filled row follows, so the blank row keeps its place
    // and is written as two empty texts. Blank rows at the end are treated differently and are
    // left out.
    w->fml明細->setActiveCell(2, 1);
    按(Qt::Key_Delete);
    w->fml明細->setActiveCell(2, 2);
    按(Qt::Key_Delete);
    w->findChild<QAction*>("save")->trigger();
    EXPECT_EQ(存檔(), (Rows{{"1130102", "AB00000000"}, {"", ""}, {"1130506", "EF00000000"}}));
}

TEST_F(發票月份資料視窗, SavingNoRowsEmptiesTheTable) {
    存入({{"1130102", "AB00000000"}});
    auto* w = 開啟();
    w->fml明細->setActiveCell(1, 1);
    // Deleting the only book leaves no rows to write. Saving that is still a success and leaves
    // the table empty.
    w->cmd刪除->click();
    EXPECT_EQ(w->明細列數, 0);
    EXPECT_EQ(w->lbl總筆數->text(), "0");
    QTest::keyClick(w->fml明細, Qt::Key_F8);
    預期訊息("資料儲存完畢!", "資料儲存", dialogs::Icon::Information);
    EXPECT_TRUE(存檔().isEmpty());
}

TEST_F(發票月份資料視窗, F8WhileEditingAppliesTheInputRulesBeforeSaving) {
    auto* w = 開啟();
    輸入("113010");
    EXPECT_TRUE(w->fml明細->editing());
    // The key arrives while the cell is still being edited. The edit has to end first, with its
    // zeros added, or the table would get 113010 or nothing. A row without a number is saved as it
    // stands.
    按(Qt::Key_F8);
    EXPECT_FALSE(w->fml明細->editing());
    EXPECT_EQ(w->fml明細->text(1, 1), "0113010");
    EXPECT_EQ(rec.texts(), QStringList{"資料儲存完畢!"});
    EXPECT_EQ(存檔(), (Rows{{"0113010", ""}}));
}

TEST_F(發票月份資料視窗, DeletingARowChangesOnlyTheGridUntilSaved) {
    存入({{"1130102", "AB00000000"}, {"1130304", "CD00000000"}, {"1130506", "EF00000000"}});
    auto* w = 開啟();
    w->fml明細->setActiveCell(2, 2);
    ASSERT_TRUE(w->cmd刪除->isEnabled());
    QTest::mouseClick(w->cmd刪除, Qt::LeftButton);
    EXPECT_TRUE(rec.messages.isEmpty());  // nothing is asked
    // The rows below move up to close the gap, which leaves row 3 blank and, further down,
    // switches the button off there.
    EXPECT_EQ(表格(w, 3), (Rows{{"1130102", "AB00000000"}, {"1130506", "EF00000000"}, {"", ""}}));
    EXPECT_EQ(w->明細列數, 2);
    EXPECT_EQ(w->lbl總筆數->text(), "2");
    EXPECT_EQ(w->focusWidget(), w->fml明細);
    EXPECT_EQ(存檔().size(), 3);
    w->fml明細->setActiveCell(3, 1);
    EXPECT_FALSE(w->cmd刪除->isEnabled());
    QTest::keyClick(w->fml明細, Qt::Key_F8);
    EXPECT_EQ(存檔(), (Rows{{"1130102", "AB00000000"}, {"1130506", "EF00000000"}}));
}

TEST_F(發票月份資料視窗, LeavingAsksNothingAndSavesNothing) {
    for (const char* how : {"esc", "esc-editing", "exit", "closebox"}) {
        // A recorder for each round, so its message list starts empty and belongs to one way of
        // leaving.
        DialogRecorder r;
        auto* w = 開啟();
        const QString h = how;
        // Here the cell is left open, to show that Esc closes the window during an edit too and
        // does not merely end the edit.
        if (h == "esc-editing") {
            輸入("1130102");
            ASSERT_TRUE(w->fml明細->editing());
        } else {
            輸入一列(w, 1, "1130102", "AB00000000");
        }
        if (h.startsWith("esc")) 按(Qt::Key_Escape);
        else if (h == "exit") w->findChild<QAction*>("exit")->trigger();
        else clickCloseBox(w);
        // Has to come before the registry is asked, because the closed window may still be waiting
        // for its deletion.
        刪除已關閉視窗();
        EXPECT_EQ(windows::existing<frm發票月份資料>(), nullptr) << how;
        EXPECT_TRUE(r.messages.isEmpty()) << how;
        EXPECT_TRUE(存檔().isEmpty()) << how;
    }
}

TEST_F(發票月份資料視窗, AFailedSaveLeavesTheTableAsItWas) {
    存入({{"1120102", "OL00000000"}, {"1120304", "OM00000000"}});
    // Only the number ZZ00000000 is refused, so the save fails on its last row, after the other
    // rows have been accepted. Finding the old books unchanged shows that the deletion and the
    // earlier inserts were undone together.
    db.open()->script(
        "CREATE TRIGGER 擋住 BEFORE INSERT ON 發票月份資料 WHEN NEW.發票號碼 = 'ZZ00000000' "
        "BEGIN SELECT RAISE(ABORT, '擋住了'); END");
    auto* w = 開啟();
    輸入一列(w, 3, "1130102", "AB00000000");
    輸入一列(w, 4, "1130304", "zz00000000");
    QTest::keyClick(w->fml明細, Qt::Key_F8);
    預期訊息("擋住了", "儲存錯誤", dialogs::Icon::Critical);
    EXPECT_EQ(rec.messages.size(), 1);
    EXPECT_EQ(存檔(), (Rows{{"1120102", "OL00000000"}, {"1120304", "OM00000000"}}));
    // Element 3 is grid row 4, the refused book. It stays in the grid with its letters already
    // turned to capitals, so the entry is not lost.
    EXPECT_EQ(表格(w, 4)[3], (QStringList{"1130304", "ZZ00000000"}));
    EXPECT_EQ(w->明細列數, 4);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(發票月份資料視窗, EmptiedRowsBelowTheLastBookAreNotSaved) {
    // Rows still counted but below the last filled row hold no book: the save writes the
    // books above them and reports success.
    const struct {
        const char* 方式;
        Rows 原有;
        std::function<void(frm發票月份資料*)> act;
        Rows 結果;
    } cases[] = {
        {"last row emptied with Delete",
         {{"1130102", "AB00000000"}, {"1130304", "CD00000000"}, {"1130506", "EF00000000"}},
         [](frm發票月份資料* w) {
             w->fml明細->setActiveCell(3, 1);
             按(Qt::Key_Delete);
             w->fml明細->setActiveCell(3, 2);
             按(Qt::Key_Delete);
         },
         {{"1130102", "AB00000000"}, {"1130304", "CD00000000"}}},
        {"entry in the next row taken back",
         {{"1130102", "AB00000000"}},
         [](frm發票月份資料* w) {
             ASSERT_EQ(w->fml明細->curRow(), 2);
             // Typing and taking back one character leaves an empty cell, yet ending that edit
             // with Enter still counts the row: 明細列數 goes from 1 to 2 with nothing in row 2.
             輸入("1");
             按(Qt::Key_Backspace);
             按(Qt::Key_Return);
             ASSERT_EQ(w->明細列數, 2);
         },
         {{"1130102", "AB00000000"}}},
        {"every row emptied",
         {{"1130102", "AB00000000"}},
         [](frm發票月份資料* w) {
             w->fml明細->setActiveCell(1, 1);
             按(Qt::Key_Delete);
             w->fml明細->setActiveCell(1, 2);
             按(Qt::Key_Delete);
         },
         {}},
    };
    for (const auto& t : cases) {
        db.open()->exec("DELETE FROM 發票月份資料");
        存入(t.原有);
        rec.messages.clear();
        auto* w = 開啟();
        const short 列數 = w->明細列數;
        t.act(w);
        QTest::keyClick(w->fml明細, Qt::Key_F8);
        EXPECT_EQ(rec.texts(), QStringList{"資料儲存完畢!"}) << t.方式;
        EXPECT_EQ(存檔(), t.結果) << t.方式;
        // Emptying cells does not lower the count, and the case with the entry taken back raises
        // it from 1 to 2, so the check is for at least the old value.
        EXPECT_GE(w->明細列數, 列數) << t.方式;  // the grid is left as it was
        // Without this the next round would meet the same window, which keeps its grid and would
        // not load the new rows.
        delete w;
    }
}

TEST_F(發票月份資料視窗, AFailedLoadLeavesTheWindowUsable) {
    // The table has to be gone before the window opens, since the books are loaded then. The
    // message's text is not compared, only its title and icon.
    db.open()->script("DROP TABLE 發票月份資料");
    auto* w = 開啟();
    ASSERT_EQ(rec.messages.size(), 1);
    EXPECT_EQ(rec.last().title, "錯誤");
    EXPECT_EQ(rec.last().icon, dialogs::Icon::Critical);
    EXPECT_TRUE(w->isEnabled());
    EXPECT_EQ(w->focusWidget(), w->fml明細);
    EXPECT_EQ(w->明細列數, 0);
    // The failed load, too, must leave no override cursor behind.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}
