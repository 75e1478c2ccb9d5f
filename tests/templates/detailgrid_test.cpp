#include "templates/detailgrid.h"

#include "support/clerkinput.h"
#include "support/dialogrecorder.h"

#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

using dialogs::Icon;

enum { 代號欄 = 1, 內容欄, 數量欄, 單位欄, 單價欄, 金額欄 };

// A grid of quotation lines: a code completed from a small catalogue (also from the whole
// typed text when the code is cut), a pick on F9, numbers kept as "0.00" text, a line amount.
class DetailGridTest : public ::testing::Test {
protected:
    DialogRecorder rec;
    QWidget window;
    F1Book* grid = nullptr;
    QPushButton* pick = nullptr;
    QPushButton* remove = nullptr;
    short rows = 0;
    std::unique_ptr<DetailGridEditor> editor;

    bool locked = false;
    int picks = 0, selections = 0, rowChanges = 0;
    QStringList lookedUp;
    // The item a pick chooses; none when empty.
    QStringList picked;
    // The look-up of the code column; by default the catalogue's.
    std::function<void(DetailEntry&)> lookUp = [this](DetailEntry& e) { 查目錄(e); };

    void SetUp() override {
        window.resize(700, 300);
        auto* layout = new QVBoxLayout(&window);
        grid = new F1Book(6, 6);
        pick = new QPushButton("輔助(F9)");
        remove = new QPushButton("明細刪除");
        layout->addWidget(grid);
        layout->addWidget(pick);
        layout->addWidget(remove);

        auto 兩位 = [](const QString& t) { return 依格式整理(t, "0.00"); };
        DetailColumn 代號{"代號", 8, CellKind::Text, CellKeys::All, 4, "最多只可輸入4個字!"};
        代號.lookUp = [this](DetailEntry& e) { lookUp(e); };
        代號.pick = [this](int row) {
            ++picks;
            if (picked.isEmpty()) return false;
            grid->setText(row, 代號欄, picked[0]);
            grid->setText(row, 內容欄, picked[1]);
            return true;
        };
        代號.afterPick = 數量欄;
        代號.clearedWith = {內容欄, 單價欄};
        const DetailColumn 內容{"內容", 27.6, CellKind::Text, CellKeys::All, 30, "最多只可輸入30個字!"};
        const DetailColumn 數量{"數量", 10, CellKind::Number, CellKeys::Decimal, 8, "最多只可輸入8個字!", "0", 兩位};
        const DetailColumn 單位{"單位", 6, CellKind::Text, CellKeys::Capitals, 10, "最多只可輸入10個字!"};
        const DetailColumn 單價{"單價", 10, CellKind::Number, CellKeys::Decimal, 8, "最多只可輸入8個字!", "0.00", 兩位};
        const DetailColumn 金額{"金額", 10, CellKind::Number, CellKeys::Digits, 8, "最多只可輸入8個字!", "0",
                                [](const QString& t) { return 依格式整理(t, "0"); }};
        editor = std::make_unique<DetailGridEditor>(*grid, rows, QList{代號, 內容, 數量, 單位, 單價, 金額});
        editor->setButtons(pick, remove);
        editor->setLineAmount(數量欄, 單價欄, 金額欄);
        editor->editable = [this] { return !locked; };
        editor->selected = [this] { ++selections; };
        editor->rowsChanged = [this] { ++rowChanges; };

        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        grid->setFocus();
    }
    void TearDown() override { editor.reset(); }

    // The catalogue: an item is found by its code or its whole content.
    void 查目錄(DetailEntry& e) {
        lookedUp << e.typed;
        const QStringList item = e.typed == "A1" || e.typed == "影印紙張" ? QStringList{"影印紙張", "100"} : QStringList{"", ""};
        grid->setText(e.row, 內容欄, item[0]);
        grid->setText(e.row, 單價欄, item[1]);
        grid->setActiveCell(e.row, 內容欄);
    }

    void key(Qt::Key k) { pressKey(&window, k); }
    void keys(const QString& text) {
        for (QChar c : text) typeKeys(QApplication::focusWidget(), QString(c));
    }
    // Types into a cell and ends the edit with Enter.
    void cell(int row, int col, const QString& text) {
        grid->setFocus();
        grid->setActiveCell(row, col);
        keys(text);
        key(Qt::Key_Return);
    }
    QString text(int row, int col) const { return grid->text(row, col); }
};

}  // namespace

TEST(明細表格規則, NumbersAreRoundedToTheirPatternAndOtherTextIsKeptAsTyped) {
    const struct {
        const char* typed;
        const char* pattern;
        const char* result;
    } cases[] = {
        {"1.5", "0.00", "1.50"}, {"2.675", "0.00", "2.68"}, {"7.5", "0", "8"},   {"12.", "0", "12"},
        {"", "0.00", ""},        {"1.2.3", "0", "1.2.3"},   {"1130102", "0000000", "1130102"},
        {"13", "0000000", "0000013"},
    };
    for (const auto& c : cases) EXPECT_EQ(依格式整理(c.typed, c.pattern), c.result) << c.typed << " " << c.pattern;
}

TEST(明細表格規則, QuantityTimesPriceIsRoundedToAWholeAmount) {
    EXPECT_EQ(計算明細金額(3, 12.345), 37);
    EXPECT_EQ(計算明細金額(2.5, 3), 8);
    EXPECT_EQ(計算明細金額(1.15, 100), 115);  // 114.99999999999999 in binary
    EXPECT_EQ(計算明細金額(2, 0), 0);
    EXPECT_EQ(計算明細金額(0.5, 0.999), 0);
}

TEST_F(DetailGridTest, TheColumnTableSetsHeadingsAndDisplayFormats) {
    const QStringList headings = {"代號", "內容", "數量", "單位", "單價", "金額"};
    for (int c = 1; c <= 6; ++c) EXPECT_EQ(grid->heading(c), headings[c - 1]);
    EXPECT_GT(grid->columnWidth(內容欄 - 1), grid->columnWidth(代號欄 - 1));
    grid->setText(1, 數量欄, "1.50");
    grid->setText(1, 單價欄, "12.345");
    EXPECT_EQ(grid->formattedText(1, 數量欄), "2");
    EXPECT_EQ(grid->formattedText(1, 單價欄), "12.35");
}

TEST_F(DetailGridTest, KeysAreFilteredByColumnAndEnterMovesOnLikeTab) {
    const struct {
        int col;
        const char* typed;
        const char* stored;
    } cases[] = {
        {內容欄, "ab1", "ab1"}, {單位欄, "kg1", "KG1"}, {數量欄, "1a.5-", "1.50"},
        {單價欄, "x2.5", "2.50"}, {金額欄, "12.5", "125"},
    };
    for (const auto& c : cases) {
        cell(1, c.col, c.typed);
        EXPECT_EQ(text(1, c.col), c.stored) << c.typed;
        // Enter moved on as Tab does: to the next cell of the row, not down.
        if (c.col < 金額欄) {
            EXPECT_EQ(grid->curCol(), c.col + 1) << c.typed;
        }
    }
    EXPECT_TRUE(rec.messages.isEmpty());
    // A Chinese character typed through the input method is filtered like a key.
    cell(2, 數量欄, "3三");
    EXPECT_EQ(text(2, 數量欄), "3.00");
}

TEST_F(DetailGridTest, ABlankRowAboveRefusesTypingAndThePicker) {
    cell(1, 內容欄, "紙");
    grid->setActiveCell(3, 代號欄);
    picked = {"A1", "影印紙張"};
    EXPECT_FALSE(pick->isEnabled());
    EXPECT_FALSE(remove->isEnabled());
    keys("a");
    ASSERT_EQ(rec.texts(), QStringList{"前一列資料尚未輸入!"});
    EXPECT_EQ(rec.last().title, "警告");
    EXPECT_EQ(rec.last().icon, Icon::Warning);
    EXPECT_FALSE(grid->editing());
    key(Qt::Key_F9);
    QTest::mouseClick(pick, Qt::LeftButton);
    EXPECT_EQ(picks, 0);
    EXPECT_EQ(text(3, 代號欄), "");
    // Row 2 follows a filled row.
    rec.messages.clear();
    cell(2, 內容欄, "筆");
    EXPECT_EQ(text(2, 內容欄), "筆");
    EXPECT_TRUE(rec.messages.isEmpty());
}

TEST_F(DetailGridTest, TextOverTheByteLimitIsCutWithTheColumnsMessage) {
    const struct {
        int col;
        QString typed, stored, message;
    } cases[] = {
        {內容欄, QString(31, 'x'), QString(30, 'x'), "最多只可輸入30個字!"},
        // A double-byte character is never cut in half.
        {單位欄, "a公斤公斤公斤", "A公斤公斤", "最多只可輸入10個字!"},
        {金額欄, "123456789", "12345678", "最多只可輸入8個字!"},
        {數量欄, "123456789", "12345678", "最多只可輸入8個字!"},
    };
    for (const auto& c : cases) {
        rec.messages.clear();
        cell(1, c.col, c.typed);
        EXPECT_EQ(text(1, c.col), c.stored) << c.col;
        ASSERT_EQ(rec.texts(), QStringList{c.message}) << c.col;
        EXPECT_EQ(rec.last().title, "訊息");
        EXPECT_EQ(rec.last().icon, Icon::Warning);
    }
    // A cut quantity is neither formatted nor multiplied: the typed amount stands.
    EXPECT_EQ(text(1, 金額欄), "12345678");
    EXPECT_EQ(rows, 1);
}

TEST_F(DetailGridTest, ATypedAmountStaysUntilTheQuantityOrPriceChanges) {
    cell(1, 數量欄, "1.5");
    EXPECT_EQ(text(1, 數量欄), "1.50");
    EXPECT_EQ(text(1, 金額欄), "0");  // no price yet
    cell(1, 單價欄, "100");
    EXPECT_EQ(text(1, 金額欄), "150");
    cell(1, 金額欄, "0120");
    EXPECT_EQ(text(1, 金額欄), "120");
    cell(1, 內容欄, "紙");
    EXPECT_EQ(text(1, 金額欄), "120");
    cell(1, 單價欄, "2.5");
    EXPECT_EQ(text(1, 金額欄), "4");  // 1.5 × 2.5 = 3.75
    // An emptied quantity stays empty and the amount follows it to 0.
    grid->setActiveCell(1, 數量欄);
    key(Qt::Key_Delete);
    key(Qt::Key_F2);
    key(Qt::Key_Return);
    EXPECT_EQ(text(1, 數量欄), "");
    EXPECT_EQ(text(1, 金額欄), "0");
}

TEST_F(DetailGridTest, TypingAppendsToTextCellsAndReplacesNumberCells) {
    cell(1, 內容欄, "紙");
    cell(1, 數量欄, "3");
    cell(1, 內容欄, "a");
    EXPECT_EQ(text(1, 內容欄), "紙a");
    cell(1, 數量欄, "4");
    EXPECT_EQ(text(1, 數量欄), "4.00");
    // F2 opens a number cell on its text.
    grid->setActiveCell(1, 數量欄);
    key(Qt::Key_F2);
    keys("6");
    key(Qt::Key_Return);
    EXPECT_EQ(text(1, 數量欄), "4.01");  // 4.006 rounded
}

TEST_F(DetailGridTest, TheLookUpSeesTheWholeInputEvenWhenTheCodeIsCut) {
    cell(1, 代號欄, "A1");
    EXPECT_EQ(text(1, 代號欄), "A1");
    EXPECT_EQ(text(1, 內容欄), "影印紙張");
    EXPECT_EQ(text(1, 單價欄), "100");
    EXPECT_EQ(grid->curCol(), 內容欄);  // the look-up moved the cursor; Enter did not move it on
    EXPECT_EQ(text(1, 金額欄), "");    // the amount waits for the quantity or the price

    // The item's whole content typed as the code: found, the code cut to 4 bytes.
    cell(2, 代號欄, "影印紙張");
    EXPECT_EQ(lookedUp.last(), "影印紙張");
    EXPECT_EQ(text(2, 代號欄), "影印");
    EXPECT_EQ(text(2, 內容欄), "影印紙張");
    EXPECT_EQ(rec.texts(), QStringList{"最多只可輸入4個字!"});

    // An unknown code stays as typed and empties the item's cells.
    grid->setText(3, 內容欄, "舊");
    grid->setText(3, 單價欄, "9");
    cell(3, 代號欄, "zz");
    EXPECT_EQ(text(3, 代號欄), "zz");
    EXPECT_EQ(text(3, 內容欄), "");
    EXPECT_EQ(text(3, 單價欄), "");
    EXPECT_EQ(rows, 3);
}

TEST_F(DetailGridTest, ARefusedInputLeavesTheCellAndTheRowCountAlone) {
    grid->setText(1, 代號欄, "ol");
    lookUp = [](DetailEntry& e) { e.refused = !e.typed.endsWith("ok"); };
    cell(1, 代號欄, "no");  // typed after the cell's text
    EXPECT_EQ(text(1, 代號欄), "ol");
    EXPECT_EQ(rows, 0);
    EXPECT_EQ(rowChanges, 0);
    EXPECT_FALSE(remove->isEnabled());
    cell(1, 代號欄, "ok");
    EXPECT_EQ(text(1, 代號欄), "olok");
    EXPECT_EQ(rows, 1);
}

TEST_F(DetailGridTest, TheRowCountGrowsWithInputAndTheDeleteButtonFollowsTheCursor) {
    cell(1, 內容欄, "紙");
    EXPECT_EQ(rows, 1);
    // A row whose edit left it blank counts too.
    grid->setActiveCell(2, 內容欄);
    key(Qt::Key_F2);
    key(Qt::Key_Return);
    EXPECT_EQ(rows, 2);
    cell(3, 內容欄, "筆");
    EXPECT_EQ(rows, 2);  // row 2 is blank: the row above row 3 refuses typing
    grid->setActiveCell(2, 單位欄);
    EXPECT_TRUE(remove->isEnabled());
    grid->setActiveCell(3, 單位欄);
    EXPECT_FALSE(remove->isEnabled());

    // The delete button removes the current row: the rows below move up.
    cell(2, 內容欄, "墨");
    cell(3, 內容欄, "筆");
    EXPECT_EQ(rows, 3);
    grid->setActiveCell(2, 單位欄);
    const int changes = rowChanges;
    QTest::mouseClick(remove, Qt::LeftButton);
    EXPECT_EQ(rows, 2);
    EXPECT_EQ(rowChanges, changes + 1);
    EXPECT_EQ(text(2, 內容欄), "筆");
    EXPECT_EQ(text(3, 內容欄), "");
    EXPECT_EQ(QApplication::focusWidget(), grid);
}

TEST_F(DetailGridTest, F9AndThePickButtonFillTheCodeCellAndMoveOnToTheQuantity) {
    cell(1, 內容欄, "紙");
    grid->setActiveCell(1, 內容欄);
    EXPECT_FALSE(pick->isEnabled());
    key(Qt::Key_F9);
    EXPECT_EQ(picks, 0);

    grid->setActiveCell(2, 代號欄);
    EXPECT_TRUE(pick->isEnabled());
    EXPECT_GT(selections, 0);
    key(Qt::Key_F9);  // nothing chosen: nothing changes
    EXPECT_EQ(picks, 1);
    EXPECT_EQ(rows, 1);
    EXPECT_EQ(grid->curCol(), 代號欄);

    picked = {"B2", "碳粉"};
    QTest::mouseClick(pick, Qt::LeftButton);
    EXPECT_EQ(picks, 2);
    EXPECT_EQ(text(2, 代號欄), "B2");
    EXPECT_EQ(text(2, 內容欄), "碳粉");
    EXPECT_EQ(rows, 2);
    EXPECT_EQ(grid->curRow(), 2);
    EXPECT_EQ(grid->curCol(), 數量欄);
    EXPECT_EQ(QApplication::focusWidget(), grid);
}

TEST_F(DetailGridTest, DeleteInTheCodeCellAlsoEmptiesItsPairedCells) {
    cell(1, 代號欄, "A1");
    cell(1, 數量欄, "2");
    grid->setActiveCell(1, 代號欄);
    key(Qt::Key_Delete);
    EXPECT_EQ(text(1, 代號欄), "");
    EXPECT_EQ(text(1, 內容欄), "");
    EXPECT_EQ(text(1, 單價欄), "");
    EXPECT_EQ(text(1, 數量欄), "2.00");
    EXPECT_EQ(text(1, 金額欄), "200");
    // Elsewhere Delete empties its own cell only.
    grid->setActiveCell(1, 數量欄);
    key(Qt::Key_Delete);
    EXPECT_EQ(text(1, 數量欄), "");
    EXPECT_EQ(text(1, 金額欄), "200");
    EXPECT_EQ(rows, 1);
}

TEST_F(DetailGridTest, ALockedGridIgnoresKeysAndDisablesItsButtons) {
    cell(1, 代號欄, "A1");
    locked = true;
    const int seen = selections;
    grid->setActiveCell(1, 代號欄);
    EXPECT_FALSE(pick->isEnabled());
    EXPECT_FALSE(remove->isEnabled());
    EXPECT_EQ(selections, seen);
    picked = {"B2", "碳粉"};
    keys("x9");
    key(Qt::Key_Delete);
    key(Qt::Key_F9);
    EXPECT_FALSE(grid->editing());
    EXPECT_EQ(text(1, 代號欄), "A1");
    EXPECT_EQ(text(1, 內容欄), "影印紙張");
    EXPECT_EQ(picks, 0);
    EXPECT_TRUE(rec.messages.isEmpty());
}
