/*
 * Drives the grid with key, mouse and input method events and checks what its signals let a
 * handler do. A typed character passes keyDown, then keyPress, then startEdit before an editor
 * opens; ending the edit raises endEdit, and recalc follows if contents changed. Handlers get the
 * event by reference and steer the grid by writing to its key, code, text or cancel. The grid's
 * own calls count rows and columns from 1, its Qt model from 0.
 */
#include "platform/f1book.h"

#include "common/mod顏色.h"
#include "platform/dialogs.h"
#include "support/dialogrecorder.h"

#include <QApplication>
#include <QDialog>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

// A window that records the keys that reach it.
class KeyWindow : public QWidget {
public:
    // Qt offers a key to the parent when the focused widget ignores it, so an entry here means
    // that the grid had no use for the key.
    QVector<int> keys;

protected:
    // The base class is not called, so the key stays accepted and ends here.
    void keyPressEvent(QKeyEvent* e) override { keys << e->key(); }
};

// Each test starts with an empty sheet of 10 rows and 3 columns in an active window, the focus on
// the grid and cell (1, 1) active.
class F1BookTest : public ::testing::Test {
protected:
    void SetUp() override {
        window.resize(500, 400);
        auto* layout = new QVBoxLayout(&window);
        book = new F1Book(10, 3);
        other = new QPushButton("other");
        // Adding the widgets to the layout makes them children of window, which deletes them; the
        // fixture must not.
        layout->addWidget(book);
        layout->addWidget(other);
        book->setHeading(1, "品名代號");
        book->setHeading(2, "發票品名");
        book->setHeading(3, "數量");
        window.show();
        window.activateWindow();
        // Without an active window there is no focus widget, and type() and press() would have
        // nowhere to send their keys.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        book->setFocus();
        // Connected last, so the setup is not counted; a test that prepares cells with setText
        // sets recalcs back to 0 afterwards.
        QObject::connect(book, &F1Book::recalc, [this] { ++recalcs; });
    }

    // Keys go where a person's keys go: to the widget that has the focus.
    static QWidget* focus() { return QApplication::focusWidget(); }
    static void type(const QString& s) {
        // The focus is looked up again for each character, because the first one opens the editor
        // and the focus moves there. toLatin1 limits this helper to Latin-1 text; Chinese is
        // entered through QInputMethodEvent instead.
        for (QChar c : s) QTest::keyClick(focus(), c.toLatin1());
    }
    static void press(Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        QTest::keyClick(focus(), key, mods);
    }

    KeyWindow window;
    F1Book* book = nullptr;
    // A second place for the focus, so that a test can take it off the grid.
    QPushButton* other = nullptr;
    int recalcs = 0;
};

TEST_F(F1BookTest, TypingEditsTheCellAndEnterStoresItAndMovesDown) {
    book->setText(1, 1, "old");
    recalcs = 0;
    book->setActiveCell(1, 1);
    type("ab");
    EXPECT_TRUE(book->editing());
    EXPECT_EQ(book->text(1, 1), "old");  // not stored before the edit ends
    press(Qt::Key_Return);
    EXPECT_FALSE(book->editing());
    EXPECT_EQ(book->text(1, 1), "ab");  // typing replaces the cell
    EXPECT_EQ(book->curRow(), 2);
    EXPECT_EQ(book->curCol(), 1);
    EXPECT_EQ(recalcs, 1);
    EXPECT_EQ(focus(), book);
}

TEST_F(F1BookTest, KeysSentToTheGridWhileEditingReachTheEditor) {
    book->setActiveCell(2, 2);
    // All keys go to the grid itself, not to the editor. After "abc", Left puts the caret before
    // c, Backspace removes b and x takes its place, giving "axc"; Tab then stores it and moves on
    // to column 3.
    QTest::keyClicks(book, "abc");
    QTest::keyClick(book, Qt::Key_Left);
    QTest::keyClick(book, Qt::Key_Backspace);
    QTest::keyClick(book, 'x');
    QTest::keyClick(book, Qt::Key_Tab);
    EXPECT_EQ(book->text(2, 2), "axc");
    EXPECT_EQ(book->curCol(), 3);
}

TEST_F(F1BookTest, KeyPressFiltersEveryTypedCharacter) {
    QVector<int> seen;
    // Digits are dropped and letters raised to capitals, so "a1b2" leaves "AB". Backspace and
    // Enter come through as codes 8 and 13 and pass unchanged: Backspace cuts the text to "A", and
    // c makes it "AC".
    QObject::connect(book, &F1Book::keyPress, [&](F1KeyPress& k) {
        seen << k.code;
        if (k.code >= '0' && k.code <= '9') k.code = 0;
        else if (k.code >= 'a' && k.code <= 'z') k.code -= 32;
    });
    type("a1b2");
    press(Qt::Key_Backspace);
    type("c");
    press(Qt::Key_Return);
    EXPECT_EQ(book->text(1, 1), "AC");
    EXPECT_EQ(seen, (QVector<int>{'a', '1', 'b', '2', 8, 'c', 13}));
}

TEST_F(F1BookTest, ASwallowedFirstCharacterStartsNoEdit) {
    int starts = 0;
    QObject::connect(book, &F1Book::startEdit, [&](F1StartEdit&) { ++starts; });
    QObject::connect(book, &F1Book::keyPress, [](F1KeyPress& k) { k.code = 0; });
    type("a");
    EXPECT_FALSE(book->editing());
    // startEdit is raised after keyPress has let the character through, so a dropped one does not
    // even announce an edit.
    EXPECT_EQ(starts, 0);
}

TEST_F(F1BookTest, KeyPressCanTurnEnterIntoTab) {
    QObject::connect(book, &F1Book::keyPress, [](F1KeyPress& k) {
        // The replaced code decides the move: Enter as such would have gone down to (2, 3).
        if (k.code == 13) k.code = 9;
    });
    book->setActiveCell(1, 3);
    type("5");
    press(Qt::Key_Return);
    EXPECT_EQ(book->text(1, 3), "5");
    EXPECT_EQ(book->curRow(), 2);  // Tab from the last column wraps to the next row
    EXPECT_EQ(book->curCol(), 1);
}

TEST_F(F1BookTest, ANegativeShortCodeIsTakenAsItsSixteenBitCharacter) {
    // A key procedure that works on 16-bit codes hands a character above 0x7FFF back negative.
    QObject::connect(book, &F1Book::keyPress, [](F1KeyPress& k) { k.code = short(k.code); });
    QInputMethodEvent ime;
    ime.setCommitString(QString::fromUtf8("鴻"));  // U+9D3B
    // The handler turns 0x9D3B, 40251, into -25285. The low sixteen bits are the same, so the
    // character survives, and the negative value must not be taken for a dropped key.
    QCoreApplication::sendEvent(book, &ime);
    book->finishEdit();
    EXPECT_EQ(book->text(1, 1), QString::fromUtf8("鴻"));
}

TEST_F(F1BookTest, KeyDownSeesEveryKeyAndZeroSwallowsIt) {
    QVector<int> keys;
    int presses = 0;
    QObject::connect(book, &F1Book::keyDown, [&](F1KeyDown& k) {
        keys << k.key;
        // A key set to 0 goes no further: x raises no keyPress and opens no editor, and Down
        // leaves the cursor in row 1.
        if (k.key == Qt::Key_X || k.key == Qt::Key_Down) k.key = 0;
    });
    QObject::connect(book, &F1Book::keyPress, [&](F1KeyPress&) { ++presses; });
    type("x");
    press(Qt::Key_Down);
    EXPECT_FALSE(book->editing());
    EXPECT_EQ(presses, 0);
    EXPECT_EQ(book->curRow(), 1);
    type("y");  // also while editing
    press(Qt::Key_F9);
    EXPECT_TRUE(book->editing());
    EXPECT_EQ(keys, (QVector<int>{Qt::Key_X, Qt::Key_Down, Qt::Key_Y, Qt::Key_F9}));
}

TEST_F(F1BookTest, AKeyDownHandlerCanEndTheEditAndFillTheRow) {
    // The pick-list key: the typed text is kept, then a pick fills the row.
    DialogRecorder recorder;
    QString typed;
    QObject::connect(book, &F1Book::keyDown, [&](F1KeyDown& k) {
        if (k.key != Qt::Key_F9) return;
        // Zeroed before anything else, so that F9 is used up here and does not go on to the
        // window.
        k.key = 0;
        // The edit must end first: this stores "ab", which activeText() then returns, and leaves
        // the row free for the pick to fill.
        book->finishEdit();
        typed = book->activeText();
        QDialog pick;
        dialogs::showModal(pick);
        book->setText(book->curRow(), 2, "picked");
        book->setActiveCell(book->curRow(), 3);
    });
    type("ab");
    press(Qt::Key_F9);
    EXPECT_EQ(typed, "ab");
    EXPECT_FALSE(book->editing());
    EXPECT_EQ(book->text(1, 2), "picked");
    EXPECT_EQ(book->curCol(), 3);
    // Storing "ab" and writing "picked" happen within one key and are reported together by a
    // single recalc.
    EXPECT_EQ(recalcs, 1);
}

TEST_F(F1BookTest, KeysTheGridDoesNotUseGoOnToTheWindowOnce) {
    press(Qt::Key_F8);
    type("a");
    press(Qt::Key_F9);
    EXPECT_TRUE(book->editing());
    press(Qt::Key_Escape);  // ends the edit
    press(Qt::Key_Escape);  // the window's
    // The a and the first Escape are missing because the grid used them. F9 arrives once although
    // the editor and the grid both stand between the key and the window.
    EXPECT_EQ(window.keys, (QVector<int>{Qt::Key_F8, Qt::Key_F9, Qt::Key_Escape}));
}

TEST_F(F1BookTest, DeleteEmptiesTheCellOutsideAnEditAndACharacterInsideOne) {
    book->setText(1, 1, "abc");
    book->setActiveCell(1, 1);
    recalcs = 0;
    // Outside an edit Delete acts on the whole cell and counts as a change. After F2 and Home
    // below, the caret stands before a, so there Delete takes one character and leaves "bc".
    press(Qt::Key_Delete);
    EXPECT_EQ(book->text(1, 1), "");
    EXPECT_EQ(recalcs, 1);
    book->setText(1, 1, "abc");
    press(Qt::Key_F2);
    press(Qt::Key_Home);
    press(Qt::Key_Delete);
    press(Qt::Key_Return);
    EXPECT_EQ(book->text(1, 1), "bc");
}

TEST_F(F1BookTest, StartEditGivesTheStartText) {
    book->setText(1, 1, "ab");
    book->setText(1, 2, "cd");
    QObject::connect(book, &F1Book::startEdit, [this](F1StartEdit& e) {
        // For a typed character the start text is empty unless a handler fills it. In column 1 the
        // x is added after "ab"; in column 2 nothing is set, so y replaces "cd".
        if (book->curCol() == 1) e.text = book->activeText();
    });
    book->setActiveCell(1, 1);
    type("x");
    press(Qt::Key_Tab);
    type("y");
    press(Qt::Key_Tab);
    EXPECT_EQ(book->text(1, 1), "abx");  // the handler keeps the text
    EXPECT_EQ(book->text(1, 2), "y");    // the default replaces it
}

TEST_F(F1BookTest, F2AndDoubleClickEditTheCellsText) {
    book->setText(2, 2, "12");
    book->setActiveCell(2, 2);
    press(Qt::Key_F2);
    type("3");
    press(Qt::Key_Return);
    EXPECT_EQ(book->text(2, 2), "123");
    book->setText(3, 1, "ab");
    // The model counts from 0, so index(2, 0) is the cell (3, 1).
    const QRect cell = book->visualRect(book->model()->index(2, 0));
    QTest::mouseDClick(book->viewport(), Qt::LeftButton, {}, cell.center());
    ASSERT_TRUE(book->editing());
    type("c");
    press(Qt::Key_Return);
    EXPECT_EQ(book->text(3, 1), "abc");
}

TEST_F(F1BookTest, CancelledStartLeavesTheCellAlone) {
    // Cancelling here also discards the character that would have begun the edit.
    QObject::connect(book, &F1Book::startEdit, [](F1StartEdit& e) { e.cancel = true; });
    type("a");
    EXPECT_FALSE(book->editing());
    EXPECT_EQ(book->text(1, 1), "");
}

TEST_F(F1BookTest, EndEditSeesTheEditedCellAndCanReplaceTheEntry) {
    int row = 0, col = 0;
    QObject::connect(book, &F1Book::endEdit, [&](F1EndEdit& e) {
        row = book->curRow();
        col = book->curCol();
        e.text = e.text.toUpper() + "!";
    });
    book->setActiveCell(2, 2);
    type("ab");
    // A click on another cell ends the edit before the cursor moves.
    const QRect cell = book->visualRect(book->model()->index(4, 0));
    // The click falls on cell (5, 1). While endEdit runs, curRow() and curCol() must still say (2,
    // 2), because handlers use them to find the cell being stored.
    QTest::mouseClick(book->viewport(), Qt::LeftButton, {}, cell.center());
    EXPECT_EQ(row, 2);
    EXPECT_EQ(col, 2);
    EXPECT_EQ(book->text(2, 2), "AB!");
    EXPECT_EQ(book->curRow(), 5);
}

TEST_F(F1BookTest, ARefusedEntryLeavesTheCellAsItWas) {
    book->setText(1, 1, "old");
    recalcs = 0;
    // Refusing the entry still closes the editor; only the storing is left out, and with no change
    // to the contents there is no recalc.
    QObject::connect(book, &F1Book::endEdit, [](F1EndEdit& e) { e.cancel = true; });
    type("new");
    press(Qt::Key_Return);
    EXPECT_FALSE(book->editing());
    EXPECT_EQ(book->text(1, 1), "old");
    EXPECT_EQ(recalcs, 0);
}

TEST_F(F1BookTest, WhatTheHandlerWritesIntoTheEditedCellStands) {
    // Each case pits the typed text against what the handler does. A write to the cell beats the
    // typed text, a changed e.text beats that write, and cancelEdit() drops the typed text while
    // leaving later writes in force.
    struct Case {
        const char* name;
        std::function<void(F1Book&, F1EndEdit&)> handler;
        const char* stored;
    };
    const Case cases[] = {
        {"cut through the active cell",
         [](F1Book& b, F1EndEdit& e) { b.setActiveText(e.text.left(3)); }, "abc"},
        {"cancelled storing, then written",
         [](F1Book& b, F1EndEdit& e) {
             b.cancelEdit();
             b.setText(1, 1, e.text + "0");
         },
         "abcdef0"},
        {"cancelled storing, nothing written", [](F1Book& b, F1EndEdit&) { b.cancelEdit(); }, "old"},
        {"written, and the entry replaced too",
         [](F1Book& b, F1EndEdit& e) {
             b.setActiveText("x");
             e.text = "y";
         },
         "y"},
    };
    for (const auto& c : cases) {
        // Each case has a grid of its own, so that handlers do not pile up on one object. It is
        // never shown, so the keys are sent to it directly and not by way of the focus.
        F1Book b(5, 2);
        b.setText(1, 1, "old");
        int ends = 0;
        QObject::connect(&b, &F1Book::endEdit, [&](F1EndEdit& e) {
            ++ends;
            c.handler(b, e);
        });
        QTest::keyClicks(&b, "abcdef");
        b.finishEdit();
        EXPECT_FALSE(b.editing()) << c.name;
        // Calling cancelEdit() or writing the cell from inside the handler must not raise endEdit
        // a second time.
        EXPECT_EQ(ends, 1) << c.name;
        EXPECT_EQ(b.text(1, 1), c.stored) << c.name;
    }
}

TEST_F(F1BookTest, AHandlerThatMovesTheCursorKeepsTheKeyFromMovingItFurther) {
    QObject::connect(book, &F1Book::endEdit, [this](F1EndEdit&) {
        // The handler's move replaces the key's. Tab ends in column 2 and not 3, and the Return
        // below goes to column 3 of row 1 and not down to row 2.
        book->setActiveCell(book->curRow(), book->curCol() + 1);
    });
    book->setActiveCell(1, 1);
    type("a");
    press(Qt::Key_Tab);
    EXPECT_EQ(book->text(1, 1), "a");
    EXPECT_EQ(book->curRow(), 1);
    EXPECT_EQ(book->curCol(), 2);
    type("b");
    press(Qt::Key_Return);
    EXPECT_EQ(book->text(1, 2), "b");
    EXPECT_EQ(book->curRow(), 1);
    EXPECT_EQ(book->curCol(), 3);
}

TEST_F(F1BookTest, HandlerChangesAndTheCountAreReportedByOneRecalcAfterTheEdit) {
    short count = 0;
    QVector<short> countAtRecalc;
    QObject::connect(book, &F1Book::recalc, [&] { countAtRecalc << count; });
    QObject::connect(book, &F1Book::endEdit, [&](F1EndEdit& e) {
        book->cancelEdit();
        book->setActiveText(e.text);
        book->setNumber(book->curRow(), 3, 42);
        // Raised after both cell writes, so a recalc sent from within the handler would have noted
        // 0. The single 1 shows that the report waits until the handler has returned.
        ++count;
    });
    type("a");
    press(Qt::Key_Return);
    EXPECT_EQ(countAtRecalc, QVector<short>{1});
}

TEST_F(F1BookTest, EscAbandonsTheEdit) {
    book->setText(1, 1, "old");
    int ends = 0;
    QObject::connect(book, &F1Book::endEdit, [&](F1EndEdit&) { ++ends; });
    type("new");
    press(Qt::Key_Escape);
    EXPECT_FALSE(book->editing());
    EXPECT_EQ(book->text(1, 1), "old");
    // Unlike a refused entry, an abandoned one is never offered to endEdit.
    EXPECT_EQ(ends, 0);
    EXPECT_EQ(focus(), book);
}

TEST_F(F1BookTest, TabAndBacktabWrapAtTheSheetsEdges) {
    // Tab from (1, 3) goes to (2, 1) and Backtab takes the same way back. At the last cell going
    // forward, and at the first going back, the cursor stays put.
    struct Case { int row, col; bool forward; int toRow, toCol; };
    const Case cases[] = {
        {1, 1, true, 1, 2}, {1, 3, true, 2, 1}, {10, 3, true, 10, 3},
        {2, 1, false, 1, 3}, {1, 1, false, 1, 1},
    };
    for (const auto& c : cases) {
        book->setActiveCell(c.row, c.col);
        press(c.forward ? Qt::Key_Tab : Qt::Key_Backtab, c.forward ? Qt::NoModifier : Qt::ShiftModifier);
        EXPECT_EQ(book->curRow(), c.toRow) << c.row << "," << c.col;
        EXPECT_EQ(book->curCol(), c.toCol) << c.row << "," << c.col;
    }
    book->setActiveCell(10, 2);
    press(Qt::Key_Return);
    // Enter does not wrap or add a row: in the last row the cursor stays.
    EXPECT_EQ(book->curRow(), 10);
}

TEST_F(F1BookTest, InputMethodTextGoesThroughKeyPress) {
    QObject::connect(book, &F1Book::keyPress, [](F1KeyPress& k) {
        // The filter is applied to each character of a committed text, not to the text as a whole:
        // "中1文" leaves "中文", and "2字" adds "字".
        if (k.code >= '0' && k.code <= '9') k.code = 0;
    });
    // Committed text on a cell that is not being edited starts the edit.
    QInputMethodEvent commit;
    commit.setCommitString(QString::fromUtf8("中1文"));
    QCoreApplication::sendEvent(book, &commit);
    ASSERT_TRUE(book->editing());
    // Composition and commit inside the editor.
    QInputMethodEvent compose(QString::fromUtf8("ㄗ"), {});
    QCoreApplication::sendEvent(focus(), &compose);
    QInputMethodEvent commit2;
    commit2.setCommitString(QString::fromUtf8("2字"));
    // The focus is on the editor by now. The commit takes the place of the composed ㄗ, which must
    // not end up in the cell.
    QCoreApplication::sendEvent(focus(), &commit2);
    press(Qt::Key_Return);
    EXPECT_EQ(book->text(1, 1), QString::fromUtf8("中文字"));
}

TEST_F(F1BookTest, ACompositionWhoseTextIsAllDroppedLeavesNoEdit) {
    int ends = 0;
    QObject::connect(book, &F1Book::endEdit, [&](F1EndEdit&) { ++ends; });
    QObject::connect(book, &F1Book::keyPress, [](F1KeyPress& k) { k.code = 0; });
    QInputMethodEvent commit;
    commit.setCommitString(QString::fromUtf8("中"));
    QCoreApplication::sendEvent(book, &commit);
    // Without a composition the commit is filtered before an editor is opened, so nothing has to
    // be closed again.
    EXPECT_FALSE(book->editing());

    QInputMethodEvent compose(QString::fromUtf8("ㄓ"), {});
    QCoreApplication::sendEvent(book, &compose);
    EXPECT_TRUE(book->editing());  // the composition shows in the cell
    QInputMethodEvent commit2;
    commit2.setCommitString(QString::fromUtf8("中"));
    QCoreApplication::sendEvent(focus(), &commit2);
    // Here the editor was already open for the composition. When the whole commit is dropped it
    // closes by itself, without endEdit, so a handler is not offered an entry that was never made.
    EXPECT_FALSE(book->editing());
    EXPECT_EQ(ends, 0);
    EXPECT_EQ(book->text(1, 1), "");
}

TEST_F(F1BookTest, LeavingTheGridEndsTheEditOnceEvenWhenTheHandlerOpensAModalWindow) {
    DialogRecorder recorder;
    int ends = 0, focusIns = 0;
    QObject::connect(book, &F1Book::gotFocus, [&] { ++focusIns; });
    QObject::connect(book, &F1Book::endEdit, [&](F1EndEdit& e) {
        ++ends;
        QDialog pick;
        pick.setWindowTitle("pick");
        // The dialog opens while the focus is already on its way out of the grid. That must not
        // end the same edit again, and what the handler adds after the dialog closes must still be
        // stored.
        dialogs::showModal(pick);
        e.text += "!";
    });
    type("ab");
    other->setFocus(Qt::MouseFocusReason);
    EXPECT_EQ(ends, 1);
    EXPECT_FALSE(book->editing());
    EXPECT_EQ(book->text(1, 1), "ab!");
    EXPECT_EQ(recorder.modalTitles, QStringList{"pick"});
    EXPECT_EQ(focusIns, 0);  // the editor coming and going is no new focus
    book->setFocus(Qt::MouseFocusReason);
    EXPECT_EQ(focusIns, 1);
}

TEST_F(F1BookTest, SelChangeFollowsTheActiveCell) {
    int changes = 0;
    QObject::connect(book, &F1Book::selChange, [&] { ++changes; });
    book->setActiveCell(3, 2);
    book->setActiveCell(3, 2);
    press(Qt::Key_Down);
    // Setting the same cell again is no change; the first move and the Down key make the two.
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(book->curRow(), 4);
}

TEST_F(F1BookTest, CellsHoldTextAndReadAsNumbers) {
    book->setNumber(1, 3, 2.5);
    book->setNumber(2, 3, 37);
    book->setText(3, 3, "12abc");
    EXPECT_EQ(book->text(1, 3), "2.5");
    EXPECT_EQ(book->text(2, 3), "37");
    // The leading digits are read and the rest is ignored, so "12abc" counts as 12.
    EXPECT_EQ(book->number(3, 3), 12);
    EXPECT_EQ(book->number(4, 3), 0);  // empty
    EXPECT_EQ(book->number(0, 9), 0);  // outside the sheet
    book->setColumnFormat(3, "0.00");
    book->setText(4, 3, "12.3456");
    // The format rounds only what is shown; the stored text keeps all its decimals.
    EXPECT_EQ(book->formattedText(4, 3), "12.35");
    EXPECT_EQ(book->text(4, 3), "12.3456");
    EXPECT_EQ(book->formattedText(3, 3), "12abc");  // not a number: as stored
    EXPECT_EQ(book->formattedText(5, 3), "");
}

TEST_F(F1BookTest, RecalcFollowsEveryChangeOfContentsOnce) {
    book->setText(1, 1, "a");
    book->setText(1, 1, "a");  // no change
    book->copyFromArray(1, 1, {{"x", "y"}, {"z"}});
    book->clearRange(1, 1, 10, 3);
    book->clearRange(1, 1, 10, 3);  // nothing left to clear
    // One each for the first setText, the whole copied array and the first clearRange. Calls that
    // alter nothing are silent.
    EXPECT_EQ(recalcs, 3);
}

TEST_F(F1BookTest, RangesCopyClearAndDelete) {
    // The array is laid down from column 2 of a sheet with three columns, so its third value has
    // no column and is left out. Blanks around a text are kept.
    book->copyFromArray(2, 2, {{" a ", "b", "dropped"}, {"c", ""}});
    EXPECT_EQ(book->text(2, 2), " a ");
    EXPECT_EQ(book->text(2, 3), "b");
    EXPECT_EQ(book->text(3, 2), "c");
    EXPECT_EQ(book->lastDataRow(), 3);
    EXPECT_EQ(book->copyToArray(2, 1, 3, 3), (SheetArray{{"", " a ", "b"}, {"", "c", ""}}));

    book->copyFromArray(9, 1, {{"9"}, {"10"}, {"11"}, {"12"}});
    // Rows behave differently from columns: four values from row 9 on need row 12, so the sheet
    // grows from 10 rows to 12.
    EXPECT_EQ(book->maxRow(), 12);  // nothing handed over is lost
    EXPECT_EQ(book->text(12, 1), "12");

    book->deleteRange(9, 1, 10, 1);
    // Deleting closes the gap, where clearing would leave it: the values of rows 11 and 12 move up
    // to 9 and 10, and lastDataRow() falls with them.
    EXPECT_EQ(book->text(9, 1), "11");
    EXPECT_EQ(book->text(10, 1), "12");
    EXPECT_EQ(book->text(11, 1), "");
    EXPECT_EQ(book->lastDataRow(), 10);

    book->clearRange(1, 1, 12, 3);
    EXPECT_EQ(book->lastDataRow(), 0);
    EXPECT_EQ(book->heading(2), "發票品名");
}

TEST_F(F1BookTest, ABulkChangeAbandonsTheEditInProgress) {
    type("abc");
    book->clearRange(1, 1, 10, 3);
    EXPECT_FALSE(book->editing());
    // The typed "abc" is discarded with the edit; stored after the clearing, it would put text
    // back into an emptied cell.
    EXPECT_EQ(book->text(1, 1), "");
}

TEST_F(F1BookTest, RowHeightHoldsForEveryRowAlsoRowsAddedLater) {
    book->setRowHeightTwips(500);
    book->setMaxRow(30);
    // Heights are kept in whole pixels of 15 twips: 500 / 15 is 33.3, so 33 pixels, which read
    // back as 495. Below, 400 / 15 is 26.7 and rounds up to 27.
    for (int r : {1, 10, 30}) EXPECT_EQ(book->rowHeightTwips(r), 495) << r;  // 33 pixels
    book->setRowHeightTwips(400);
    EXPECT_EQ(book->rowHeight(29), 27);
}

TEST_F(F1BookTest, TopLeftOfTheView) {
    book->setMaxRow(200);
    book->setTopLeft(50, 1);
    EXPECT_EQ(book->topRow(), 50);
    // rowAt() is Qt's own call and counts from 0, so 49 is the sheet's row 50.
    EXPECT_EQ(book->rowAt(0), 49);
    book->setTopLeft(1, 1);
    EXPECT_EQ(book->topRow(), 1);
    EXPECT_EQ(book->leftCol(), 1);
}

TEST_F(F1BookTest, ShowsTheGridColourSettings) {
    設定表格顏色();
    表格背景色 = "255";        // red in the low byte
    表格底色 = "65280";        // green
    表格標題底色 = "16711680";  // blue
    // 65535 is 0x00FFFF, red and green both full, which gives yellow.
    表格選取底色 = "65535";    // yellow
    套用表格顏色(*book);
    // These settings live outside the test, so they are set up afresh once the grid has taken its
    // colours; the checks below read the grid alone.
    設定表格顏色();
    EXPECT_EQ(book->colours().headerText, QColor(255, 255, 255));
    // With two columns, part of the view lies to the right of the sheet, where the background
    // colour can be sampled.
    book->setMaxCol(2);
    book->setActiveCell(1, 1);
    const QImage shot = book->viewport()->grab().toImage();
    const auto at = [&](int row, int col) {
        // The cells are empty, so the pixel in the middle shows the fill and not a piece of text.
        return QColor(shot.pixel(book->visualRect(book->model()->index(row - 1, col - 1)).center()));
    };
    EXPECT_EQ(at(2, 2), QColor(0, 255, 0));
    const QColor selected = at(1, 1);  // the style shades the selection slightly
    EXPECT_TRUE(selected.red() > 240 && selected.green() > 240 && selected.blue() < 40) << selected.name().toStdString();
    EXPECT_EQ(QColor(shot.pixel(shot.width() - 3, 5)), QColor(255, 0, 0));  // beyond the last column
    const QImage header = book->horizontalHeader()->grab().toImage();
    EXPECT_EQ(QColor(header.pixel(10, header.height() / 2)), QColor(0, 0, 255));
}

}  // namespace
