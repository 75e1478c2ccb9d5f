/*
 * Exercises the shared helpers behind the input forms: key filtering, Big5 byte limits, number
 * formatting, the search that fills the global pick buffer, and the locking, clearing, colouring
 * and centring of controls. The plain functions are checked through tables of input and result.
 * The widget tests build real Qt controls, call a helper, and then read properties back or send
 * key, mouse and input method events to see what the user would get. Locking and opening are
 * tested as pairs on the same controls, so the order of the calls within a test matters.
 */
#include "common/mod一般.h"
#include "support/dialogrecorder.h"
#include "support/guards.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDialog>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QSpinBox>
#include <QTest>
#include <QTextEdit>
#include <gtest/gtest.h>

namespace {

TEST(KeyFilter, ModesTable) {
    // Columns: the key, then its result in modes 1 to 6.
    struct Case { short key; short out[6]; };
    // A result of 0 means the key is dropped. Backspace (8) and Enter (13) pass in all six modes,
    // so a filtered box can still be corrected and left. Mode 2 raises lower-case letters, while
    // mode 6 takes only capital Y and N and drops y and n.
    const Case cases[] = {
        {'0', {'0', 0, '0', '0', '0', 0}},   {'9', {'9', 0, '9', '9', '9', 0}},
        {'.', {0, 0, '.', '.', '.', '.'}},   {'*', {0, 0, 0, '*', 0, '*'}},
        {'+', {0, 0, 0, 0, '+', 0}},         {'-', {0, 0, 0, 0, 0, 0}},
        {'A', {0, 'A', 0, 0, 0, 0}},         {'b', {0, 'B', 0, 0, 0, 0}},
        {'z', {0, 'Z', 0, 0, 0, 0}},         {'Y', {0, 'Y', 0, 0, 0, 'Y'}},
        {'N', {0, 'N', 0, 0, 0, 'N'}},       {'y', {0, 'Y', 0, 0, 0, 0}},
        {'n', {0, 'N', 0, 0, 0, 0}},         {8, {8, 8, 8, 8, 8, 8}},
        {13, {13, 13, 13, 13, 13, 13}},      {9, {0, 0, 0, 0, 0, 0}},
        {27, {0, 0, 0, 0, 0, 0}},            {' ', {0, 0, 0, 0, 0, 0}},
        {3, {0, 0, 0, 0, 0, 0}},             {22, {0, 0, 0, 0, 0, 0}},
        {'@', {0, 0, 0, 0, 0, 0}},           {'[', {0, 0, 0, 0, 0, 0}},
        {short(0xA4A4), {0, 0, 0, 0, 0, 0}}, {-1, {0, 0, 0, 0, 0, 0}},
    };
    for (const auto& c : cases)
        for (short mode = 1; mode <= 6; ++mode)
            EXPECT_EQ(過濾輸入字元(c.key, mode), c.out[mode - 1]) << "key " << c.key << " mode " << mode;
    // A mode outside 1 to 6 filters nothing: even Tab, Escape and Ctrl+V (22), which the six modes
    // drop, come back unchanged.
    for (short mode : {short(0), short(7), short(-1), short(100)})
        for (short key : {short(9), short(27), short('a'), short('-'), short(22), short(0xA4A4)})
            EXPECT_EQ(過濾輸入字元(key, mode), key) << "key " << key << " mode " << mode;
}

TEST(KeyFilter, UpperCase) {
    // The backquote and the brace stand just before a and just after z in ASCII, so they catch a
    // range that is one too wide at either end.
    const short cases[][2] = {{'a', 'A'}, {'z', 'Z'}, {'m', 'M'}, {'A', 'A'}, {'5', '5'}, {'{', '{'},
                              {'`', '`'}, {8, 8},     {13, 13},   {short(0xA4A4), short(0xA4A4)}};
    for (const auto& c : cases) EXPECT_EQ(轉換大寫字元(c[0]), c[1]) << c[0];
}

TEST(Big5Bytes, CountsAndCuts) {
    EXPECT_EQ(Big5位元組數(""), 0);
    EXPECT_EQ(Big5位元組數("abc"), 3);
    // Three Latin letters take one byte each and two Chinese characters two each: 3 + 4 = 7.
    EXPECT_EQ(Big5位元組數("abc中文"), 7);
    // é and an emoji are not in Big5: one byte each.
    EXPECT_EQ(Big5位元組數(QString::fromUtf8("é😀中")), 4);

    struct Case { const char* text; short n; const char* out; };
    // A character that does not fit whole is left out: with 4 bytes, abc leaves one byte, too
    // little for 中, so the result is abc. A negative limit gives the empty text.
    const Case cases[] = {
        {"abc中文", 4, "abc"},  {"abc中文", 5, "abc中"}, {"abc中文", 6, "abc中"},
        {"abc中文", 7, "abc中文"}, {"abc中文", 0, ""},   {"abc中文", -2, ""},
        {"ab", 10, "ab"},       {"中a", 1, ""},           {"中a", 2, "中"},
        {"", 3, ""},            {"é😀中", 2, "é😀"},     {"é😀中", 1, "é"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(依位元組截字(QString::fromUtf8(c.text), c.n), QString::fromUtf8(c.out))
            << c.text << " " << c.n;
}

TEST(NumberFormat, Table) {
    struct Case { const char* in; const char* out; };
    // Up to four decimals are kept, without trailing zeros; a longer fraction is reduced to two,
    // so 0.0625 stays but 0.123456 becomes 0.12. Text that is not a plain number, such as abc or
    // 1E5, comes back unchanged. The last row is beyond the range of a 64-bit integer, so the
    // grouping cannot go through one.
    const Case cases[] = {
        {"", ""},
        {"abc", "abc"},
        {"1234", "1,234"},
        {"1234.50", "1,234.5"},
        {"3.00", "3"},
        {"0.25", "0.25"},
        {"12.125", "12.125"},
        {"0.0625", "0.0625"},
        {"0.123456", "0.12"},
        {"3.14159", "3.14"},
        {"2.675", "2.675"},
        {"0.00005", "0.00"},
        {"-5", "-5"},
        {"-1234.5", "-1,234.5"},
        {"1000000", "1,000,000"},
        {"1234567890", "1,234,567,890"},
        {".5", "0.5"},
        {" 42 ", "42"},
        {"1,234", "1,234"},
        {"1E5", "1E5"},
        {"0.0000001", "0.00"},
        {"150000000000000000000", "150,000,000,000,000,000,000"},
    };
    for (const auto& c : cases) EXPECT_EQ(格式化數字(c.in), c.out) << c.in;
}

// A customer list as it comes from the database: field 0 code, field 1 short name, field 2 phone.
記錄陣列 customers() {
    // The outer index is the field and the inner one the record, so record 1 is "C001  ", "乙公司 "
    // and a null phone. The blanks and nulls are there to test trimming and missing values.
    return {
        {"C002", "C001  ", "c001", QVariant()},
        {"甲公司", "乙公司 ", "丙公司", "丁公司"},
        {"02-1", QVariant(), " 03-3 ", "04"},
    };
}

TEST(ArraySearch, FindsTheFirstRecordByCodeOrName) {
    KeepPickList pickList;
    DialogRecorder dialogs;
    struct Case { const char* key; const char* code; };
    // The stored field is compared without its outer blanks, but the key is taken as typed: C001
    // finds "C001  ", while the key "C001  " finds nothing. Case counts, and an empty key does not
    // match the record whose code is null. A nullptr marks a search without a match.
    const Case cases[] = {
        {"C001", "C001"}, {"c001", "c001"}, {"乙公司", "C001"}, {"丁公司", ""},
        {" C001", nullptr}, {"C001  ", nullptr}, {"c00", nullptr}, {"", nullptr},
    };
    for (const auto& c : cases) {
        依條件搜尋陣列(customers(), QString::fromUtf8(c.key));
        if (c.code) EXPECT_EQ(輔助選取資料[0], QVariant(QString(c.code))) << c.key;
        else EXPECT_FALSE(輔助選取資料[0].isValid()) << c.key;
        // The list has three fields, so the buffer's element 3 must stay unset even after a match.
        EXPECT_FALSE(輔助選取資料[3].isValid()) << c.key;
    }
    依條件搜尋陣列(customers(), "C001");
    EXPECT_EQ(輔助選取資料[1], QVariant(QString::fromUtf8("乙公司")));
    // A null field is copied as the empty text, not left empty.
    EXPECT_TRUE(輔助選取資料[2].isValid());
    EXPECT_EQ(輔助選取資料[2].toString(), "");
    依條件搜尋陣列(customers(), "c001");
    EXPECT_EQ(輔助選取資料[2], QVariant(QString("03-3")));
    EXPECT_TRUE(dialogs.messages.isEmpty());
}

TEST(ArraySearch, OneFieldArrayIsAnEmptyListAndErasesTheBuffer) {
    DialogRecorder dialogs;
    // This search finds a record and fills the buffer, so that the next one has something to
    // erase.
    依條件搜尋陣列(customers(), "C002");
    依條件搜尋陣列({{"C002", "C003"}}, "C002");
    for (const auto& v : 輔助選取資料) EXPECT_FALSE(v.isValid());
    EXPECT_TRUE(dialogs.messages.isEmpty());
}

TEST(ArraySearch, ErrorsAreReported) {
    DialogRecorder dialogs;
    // 22 fields: elements 0 to 20 are copied, then the error.
    記錄陣列 wide;
    for (int f = 0; f < 22; ++f) wide.push_back({QString("F%1").arg(f)});
    依條件搜尋陣列(wide, "F0");
    // An assertion that stops the test, because the lines below read the last message and need one
    // to exist.
    ASSERT_EQ(dialogs.messages.size(), 1);
    EXPECT_EQ(dialogs.last().title, QString::fromUtf8("依條件搜尋陣列錯誤"));
    EXPECT_EQ(dialogs.last().icon, dialogs::Icon::Critical);
    EXPECT_FALSE(dialogs.last().text.isEmpty());
    EXPECT_EQ(輔助選取資料[0].toString(), "F0");
    EXPECT_EQ(輔助選取資料[20].toString(), "F20");

    // No field at all, and fields of unequal length.
    依條件搜尋陣列({}, "C001");
    依條件搜尋陣列({{"C001", "C002"}, {"甲"}}, "C002");
    // The count runs on from the wide array: one message there and one for each of the two calls
    // above.
    EXPECT_EQ(dialogs.messages.size(), 3);
    // The second record matched; its name is missing.
    EXPECT_EQ(輔助選取資料[0].toString(), "C002");
    EXPECT_FALSE(輔助選取資料[1].isValid());
}

// A small window: two line edits (one tagged "-1"), a text edit, a plain text edit, an editable
// and a fixed combo box, and controls the procedures leave alone.
struct Window {
    // Declared first because the controls below take its address as their parent. The parent also
    // deletes them, so the raw pointers need no cleanup and must not be used after the window is
    // gone.
    QWidget w;
    QLineEdit* code = new QLineEdit("C001", &w);
    QLineEdit* kept = new QLineEdit("keep", &w);
    QTextEdit* note = new QTextEdit("note", &w);
    QPlainTextEdit* memo = new QPlainTextEdit("memo", &w);
    QComboBox* kind = new QComboBox(&w);
    QComboBox* pick = new QComboBox(&w);
    QLabel* label = new QLabel("label", &w);
    QCheckBox* check = new QCheckBox("check", &w);
    QSpinBox* spin = new QSpinBox(&w);
    QDialog* dialog = new QDialog(&w);
    QLineEdit* dialogBox = new QLineEdit("dialog", dialog);
    Window() {
        kept->setProperty(kTagProperty, "-1");
        // This gives the combo box an inner line edit, which the lock tests reach through
        // lineEdit(); the fixed one below has none.
        kind->setEditable(true);
        kind->addItems({"A", "B", "C"});
        pick->addItems({"X", "Y", "Z"});
        spin->setValue(5);
    }
};

TEST(WholeWindow, ClearSkipsTaggedBoxesAndOtherControls) {
    Window f;
    清除畫面欄位(&f.w);
    EXPECT_EQ(f.code->text(), "");
    EXPECT_EQ(f.kept->text(), "keep");
    EXPECT_EQ(f.note->toPlainText(), "");
    EXPECT_EQ(f.memo->toPlainText(), "");
    // Clearing removes the list entries as well as the choice, so a form has to fill its combo
    // boxes again afterwards.
    EXPECT_EQ(f.kind->count(), 0);
    EXPECT_EQ(f.kind->currentText(), "");
    EXPECT_EQ(f.pick->count(), 0);
    EXPECT_EQ(f.label->text(), "label");
    EXPECT_EQ(f.check->text(), "check");
    EXPECT_EQ(f.spin->value(), 5);
    // The box belongs to a dialog nested in the window, and clearing the window does not reach
    // into it.
    EXPECT_EQ(f.dialogBox->text(), "dialog");
}

TEST(WholeWindow, LockLocksEveryBoxUnlockSkipsTaggedOnes) {
    Window f;
    f.kept->setReadOnly(true);
    鎖定畫面欄位(&f.w);
    for (QLineEdit* e : {f.code, f.kept}) EXPECT_TRUE(e->isReadOnly()) << e->text().toStdString();
    EXPECT_TRUE(f.note->isReadOnly());
    EXPECT_TRUE(f.memo->isReadOnly());
    EXPECT_TRUE(f.kind->lineEdit()->isReadOnly());
    EXPECT_TRUE(f.kind->isEditable());
    // A fixed combo box has no text part to make read-only, so its lock is kept as a property on
    // the widget.
    EXPECT_TRUE(f.pick->property(kLockedProperty).toBool());
    // A spin box holds a QLineEdit of its own, which a search through all descendants would also
    // find; the lock must leave it alone.
    EXPECT_FALSE(f.spin->findChild<QLineEdit*>()->isReadOnly());
    EXPECT_TRUE(f.code->isEnabled());

    解鎖畫面欄位(&f.w);
    EXPECT_FALSE(f.code->isReadOnly());
    // Locking ignores the tag but unlocking respects it, so a tagged box is still read-only after
    // a lock and unlock pair.
    EXPECT_TRUE(f.kept->isReadOnly());
    EXPECT_FALSE(f.note->isReadOnly());
    EXPECT_FALSE(f.memo->isReadOnly());
    EXPECT_FALSE(f.kind->lineEdit()->isReadOnly());
    EXPECT_FALSE(f.pick->property(kLockedProperty).toBool());
}

TEST(WholeWindow, ALockedComboBoxKeepsItsChoice) {
    Window f;
    f.w.show();
    // Keyboard focus and the popup list need a window that is really on screen, so the test stops
    // here if it does not appear.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f.w));
    鎖定畫面欄位(&f.w);
    for (QComboBox* c : {f.kind, f.pick}) {
        c->setFocus();
        // Each of these could change the choice or open the list of an unlocked box: Down and End
        // move through the entries, F4 opens the list, Z searches for an entry by its letter, and
        // the click lands near the right edge, on the arrow.
        QTest::keyClick(c, Qt::Key_Down);
        QTest::keyClick(c, Qt::Key_End);
        QTest::keyClick(c, Qt::Key_F4);
        QTest::keyClick(c, Qt::Key_Z);
        QTest::mouseClick(c, Qt::LeftButton, {}, QPoint(c->width() - 5, c->height() / 2));
        EXPECT_EQ(c->currentIndex(), 0);
        EXPECT_FALSE(c->view()->isVisible());
    }
    EXPECT_EQ(f.kind->currentText(), "A");

    解鎖畫面欄位(&f.w);
    f.pick->setFocus();
    // The same key now moves the choice from 0 to 1, which shows that the lock, and not a lost key
    // press, held it before.
    QTest::keyClick(f.pick, Qt::Key_Down);
    EXPECT_EQ(f.pick->currentIndex(), 1);
}

TEST(SingleField, LockAndOpen) {
    QWidget w;
    auto* box = new QLineEdit(&w);
    auto* combo = new QComboBox(&w);
    auto* button = new QPushButton("ok", &w);
    auto* label = new QLabel("l", &w);

    鎖定欄位(box);
    EXPECT_TRUE(box->isReadOnly());
    // A locked box drops out of the tab order but still takes focus from a click, so its text can
    // be selected and copied.
    EXPECT_EQ(box->focusPolicy(), Qt::ClickFocus);
    // Disabled on purpose: opening a field must enable it as well as lift the read-only state.
    box->setEnabled(false);
    開放欄位(box);
    EXPECT_TRUE(box->isEnabled());
    EXPECT_FALSE(box->isReadOnly());
    EXPECT_EQ(box->focusPolicy(), Qt::StrongFocus);

    鎖定欄位(combo);
    EXPECT_TRUE(combo->property(kLockedProperty).toBool());
    EXPECT_FALSE(combo->focusPolicy() & Qt::TabFocus);
    開放欄位(combo);
    EXPECT_FALSE(combo->property(kLockedProperty).toBool());
    EXPECT_TRUE(combo->focusPolicy() & Qt::TabFocus);

    // A button has no read-only setting; it still gets the others.
    button->setEnabled(false);
    鎖定欄位(button);
    EXPECT_FALSE(button->focusPolicy() & Qt::TabFocus);
    開放欄位(button);
    EXPECT_TRUE(button->isEnabled());
    EXPECT_TRUE(button->focusPolicy() & Qt::TabFocus);

    // A box taken out of the tab order with no focus at all comes back into it.
    auto* hidden = new QLineEdit(&w);
    hidden->setFocusPolicy(Qt::NoFocus);
    開放欄位(hidden);
    EXPECT_EQ(hidden->focusPolicy(), Qt::StrongFocus);
    hidden->setFocusPolicy(Qt::NoFocus);
    設定輸入欄位(hidden);
    EXPECT_EQ(hidden->focusPolicy(), Qt::StrongFocus);

    // Unlike the line edit above, a label stays without focus when opened, so the result depends
    // on the kind of control and not just on its earlier focus policy.
    label->setEnabled(false);
    開放欄位(label);
    EXPECT_TRUE(label->isEnabled());
    EXPECT_EQ(label->focusPolicy(), Qt::NoFocus);
}

TEST(SingleField, ReadOnlyInputAndMarkedColours) {
    QLineEdit box;
    設定唯讀欄位(&box);
    EXPECT_TRUE(box.isReadOnly());
    EXPECT_FALSE(box.focusPolicy() & Qt::TabFocus);
    EXPECT_EQ(box.palette().color(QPalette::Base), QColor(255, 255, 192));

    // Marking changes only the background; the read-only state set before it must survive.
    標示欄位底色(&box);
    EXPECT_EQ(box.palette().color(QPalette::Base), QColor(255, 224, 192));
    EXPECT_TRUE(box.isReadOnly());

    設定輸入欄位(&box);
    EXPECT_FALSE(box.isReadOnly());
    EXPECT_TRUE(box.focusPolicy() & Qt::TabFocus);
    // The expected colour is the application's own for this kind of widget, so the test does not
    // depend on the desktop theme.
    EXPECT_EQ(box.palette().color(QPalette::Base), QApplication::palette(&box).color(QPalette::Base));
}

TEST(SingleField, SelectAllSelectsTheWholeText) {
    QLineEdit box(QString::fromUtf8("甲乙 abc"));
    // The cursor starts in the middle, so a selection made only from the cursor to the end would
    // be noticed.
    box.setCursorPosition(2);
    全選欄位文字(&box);
    EXPECT_EQ(box.selectedText(), box.text());
    EXPECT_EQ(box.selectionStart(), 0);
}

TEST(CentreWindow, TwipsArithmetic) {
    QWidget w;
    // The whole screen, as the old Screen object measured it.
    const QRect area = w.screen()->geometry();
    // The 28 pixels are taken off before halving, so they raise the window by 14.
    w.resize(400, 300);
    置中視窗(&w);
    EXPECT_EQ(w.x(), area.left() + (area.width() - 400) / 2);
    // 420 twips (28 pixels) above the centre.
    EXPECT_EQ(w.y(), area.top() + (area.height() - 300 - 28) / 2);

    // A window larger than the screen is not pushed back onto it: 100 pixels too wide puts its
    // left edge at -100 / 2 = -50, and a full-height one starts at -28 / 2 = -14.
    w.resize(area.width() + 100, area.height());
    置中視窗(&w);
    EXPECT_EQ(w.x(), area.left() - 50);
    EXPECT_EQ(w.y(), area.top() - 14);
}

TEST(TypedKeys, FilterOfABox) {
    using M = 按鍵模式;
    struct Case { M mode; const char* typed; const char* text; };
    // Characters are filtered one at a time and the rest kept: 12a-3. becomes 123 in the digits
    // mode. The value 7 is no named mode and lets everything through.
    const Case cases[] = {
        {M::數字, "12a-3.", "123"},      {M::字母, "ab5C", "ABC"},   {M::小數, "1.5x", "1.5"},
        {M::小數星號, "2*3.", "2*3."},  {M::小數加號, "1+2-", "1+2"}, {M::是否, "YyNn*", "YN*"},
        {M::大寫, "ab1-c", "AB1-C"},    {M(7), "ab1-", "ab1-"},
    };
    for (const auto& c : cases) {
        QLineEdit box;
        設定按鍵過濾(&box, c.mode);
        QTest::keyClicks(&box, c.typed);
        EXPECT_EQ(box.text(), c.text) << "mode " << short(c.mode) << " " << c.typed;
    }
}

TEST(TypedKeys, EditingKeysAndPaste) {
    QLineEdit box;
    設定按鍵過濾(&box, 按鍵模式::數字);
    QTest::keyClicks(&box, "123");
    // Backspace leaves 12, Left puts the cursor between the digits, and Delete removes the 2. Left
    // and Delete type no character, yet they must still get past the filter.
    QTest::keyClick(&box, Qt::Key_Backspace);
    QTest::keyClick(&box, Qt::Key_Left);
    QTest::keyClick(&box, Qt::Key_Delete);
    EXPECT_EQ(box.text(), "1");
    // Ctrl+V is a typed key like any other: a digits-only box takes no paste from the keyboard.
    QGuiApplication::clipboard()->setText("abc");
    QTest::keyClick(&box, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(box.text(), "1");

    // A second call changes the mode of the one filter.
    設定按鍵過濾(&box, 按鍵模式::大寫);
    QTest::keyClicks(&box, "x9");
    EXPECT_EQ(box.text(), "1X9");
}

TEST(TypedKeys, UpperCaseInATextEdit) {
    QPlainTextEdit memo;
    設定按鍵過濾(&memo, 按鍵模式::大寫);
    QTest::keyClicks(&memo, "ab");
    EXPECT_EQ(memo.toPlainText(), "AB");
}

TEST(TypedKeys, InputMethodTextIsFiltered) {
    using M = 按鍵模式;
    struct Case { M mode; const char* commit; const char* text; };
    // Committed text can hold several characters, and each is judged by itself: 1a中2 leaves 12.
    // The upper-case mode keeps Chinese characters, while the digits and Y/N modes drop them.
    const Case cases[] = {
        {M::數字, "1a中2", "12"}, {M::大寫, "ab中", "AB中"}, {M::是否, "中", ""}, {M(7), "中a", "中a"},
    };
    for (const auto& c : cases) {
        QLineEdit box;
        設定按鍵過濾(&box, c.mode);
        // An input method first shows its composition and then commits the result, so both events
        // are sent in that order; only the committed text may end up in the box.
        QInputMethodEvent preedit(QString::fromUtf8("ㄓㄨㄥ"), {});
        QCoreApplication::sendEvent(&box, &preedit);
        QInputMethodEvent commit;
        commit.setCommitString(QString::fromUtf8(c.commit));
        QCoreApplication::sendEvent(&box, &commit);
        EXPECT_EQ(box.text(), QString::fromUtf8(c.text)) << "mode " << short(c.mode) << " " << c.commit;
    }
}

}  // namespace
