/*
 * Drives the window for the three default remarks of an invoice with simulated keys and clicks and
 * compares the stored rows afterwards. Each test has its own database, a connection c for seeding
 * and checking, and a recorder that takes the message boxes. The window loads its boxes whenever
 * it becomes the active window, so a test seeds rows, opens it and waits for the activation,
 * types, leaves it and then looks at the table. The last test calls the read and write functions
 * without a window.
 */
#include "invoices/frm發票備註預設.h"
#include "invoices/發票備註預設.h"

#include "common/mod一般.h"
#include "support/dialogrecorder.h"
#include "support/testdb.h"

#include <QApplication>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using Rows = QVector<QStringList>;

// The rows come in rowid order. toString turns NULL into an empty text, so a comparison with this
// result does not tell the two apart.
Rows 備註列(sqldb::Connection& db) {
    Rows out;
    const auto r = db.query("SELECT 備註1, 備註2, 備註3 FROM 發票備註預設 ORDER BY rowid");
    for (const auto& row : r.rows) out.push_back({row[0].toString(), row[1].toString(), row[2].toString()});
    return out;
}

class 發票備註預設Test : public ::testing::Test {
protected:
    TestDb db;
    DialogRecorder recorder;
    std::unique_ptr<sqldb::Connection> c = db.open();

    void 存入(const QVariantList& row) {
        c->exec("INSERT INTO 發票備註預設 (備註1, 備註2, 備註3) VALUES (?, ?, ?)", row);
    }
    // Opens the window as the main window does and waits until it is the active window.
    std::unique_ptr<frm發票備註預設> 開啟() {
        auto w = std::make_unique<frm發票備註預設>();
        w->show();
        w->activateWindow();
        // The boxes are filled on activation, so a test that read them before this wait could find
        // them still empty.
        EXPECT_TRUE(QTest::qWaitForWindowActive(w.get()));
        return w;
    }
    static void 輸入(QLineEdit* box, const QString& text) {
        // Typed one key at a time; QTest::keyClicks takes Latin-1 only.
        box->selectAll();
        // Clears the selected text by itself, since an empty text types nothing below and the box
        // would otherwise keep its content.
        QTest::keyClick(box, Qt::Key_Delete);
        // The character travels as the text of the event, which is what the box inserts, so the
        // key code can stay unknown.
        for (QChar ch : text) QTest::sendKeyEvent(QTest::Click, box, Qt::Key_unknown, QString(ch), {});
    }
};

TEST_F(發票備註預設Test, ShowsItsControlsInTabOrder) {
    frm發票備註預設 w;
    EXPECT_EQ(w.windowTitle(), "發票備註預設");
    for (QLineEdit* box : {w.txt備註1, w.txt備註2, w.txt備註3}) {
        EXPECT_EQ(box->maxLength(), 50);
        EXPECT_EQ(box->parentWidget(), w.fra備註);
    }
    EXPECT_EQ(w.findChild<QLineEdit*>("txt備註2"), w.txt備註2);
    EXPECT_EQ(w.findChild<QPushButton*>("scmd確定"), w.scmd確定);
    EXPECT_EQ(w.txt備註1->nextInFocusChain(), w.txt備註2);
    EXPECT_EQ(w.txt備註2->nextInFocusChain(), w.txt備註3);
    EXPECT_EQ(w.txt備註3->nextInFocusChain(), w.scmd確定);
    EXPECT_EQ(w.scmd確定->nextInFocusChain(), w.scmd取消);
}

TEST_F(發票備註預設Test, EmptyTableOpensEmptyAndOkStoresOneRowOfEmptyTexts) {
    auto w = 開啟();
    EXPECT_EQ(w->txt備註1->text(), "");
    EXPECT_EQ(w->txt備註3->text(), "");
    QTest::mouseClick(w->scmd確定, Qt::LeftButton);
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(備註列(*c), Rows({{"", "", ""}}));
    EXPECT_TRUE(recorder.messages.isEmpty());
}

TEST_F(發票備註預設Test, LoadsTheFirstRowTrimmedWithNullAsEmpty) {
    存入({"  貨款請匯入本公司帳戶 ", QVariant(), "謝謝"});
    存入({"第二列", "不讀", "不讀"});
    auto w = 開啟();
    EXPECT_EQ(w->txt備註1->text(), "貨款請匯入本公司帳戶");
    EXPECT_EQ(w->txt備註2->text(), "");
    EXPECT_EQ(w->txt備註3->text(), "謝謝");
}

TEST_F(發票備註預設Test, OkStoresTrimmedTextsAndSavingTwiceLeavesOneRow) {
    存入({"舊1", "舊2", "舊3"});
    存入({"多餘", "多餘", "多餘"});
    auto w = 開啟();
    輸入(w->txt備註1, "  新的備註  ");
    輸入(w->txt備註2, "");
    輸入(w->txt備註3, "　定 ");  // only blanks are trimmed, not the ideographic space
    QTest::mouseClick(w->scmd確定, Qt::LeftButton);
    // QString::trimmed would strip the ideographic space as well. Both earlier rows are gone: a
    // save replaces the whole table with one row.
    EXPECT_EQ(備註列(*c), Rows({{"新的備註", "", "　定"}}));

    auto again = 開啟();
    EXPECT_EQ(again->txt備註1->text(), "新的備註");
    QTest::mouseClick(again->scmd確定, Qt::LeftButton);
    EXPECT_EQ(備註列(*c), Rows({{"新的備註", "", "　定"}}));
}

TEST_F(發票備註預設Test, BoxesTakeAtMostFiftyCharacters) {
    auto w = 開啟();
    輸入(w->txt備註1, QString(55, QChar(u'字')));
    EXPECT_EQ(w->txt備註1->text(), QString(50, QChar(u'字')));
    QTest::mouseClick(w->scmd確定, Qt::LeftButton);
    EXPECT_EQ(備註列(*c).value(0).value(0), QString(50, QChar(u'字')));
}

// Cancel, Esc and the close box all leave without saving.
TEST_F(發票備註預設Test, LeavingWithoutOkSavesNothing) {
    const std::vector<std::function<void(frm發票備註預設&)>> ways = {
        [](frm發票備註預設& w) { QTest::mouseClick(w.scmd取消, Qt::LeftButton); },
        [](frm發票備註預設& w) { QTest::keyClick(w.txt備註2, Qt::Key_Escape); },
        [](frm發票備註預設& w) { w.close(); },
    };
    存入({"甲", "乙", "丙"});
    for (size_t i = 0; i < ways.size(); ++i) {
        auto w = 開啟();
        輸入(w->txt備註1, "改過");
        ways[i](*w);
        EXPECT_FALSE(w->isVisible()) << i;
        EXPECT_EQ(備註列(*c), Rows({{"甲", "乙", "丙"}})) << i;
        auto next = 開啟();
        EXPECT_EQ(next->txt備註1->text(), "甲") << i;
    }
}

TEST_F(發票備註預設Test, EnterMovesOnAsTabEvenOnTheButtons) {
    auto w = 開啟();
    w->txt備註1->setFocus();
    // Four presses go to txt備註1, txt備註2, txt備註3 and scmd確定 in turn, each to whatever has the focus
    // by then; the last one leaves it on scmd取消.
    const QList<QWidget*> order = {w->txt備註2, w->txt備註3, w->scmd確定, w->scmd取消};
    for (QWidget* next : order) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        EXPECT_EQ(QApplication::focusWidget(), next);
    }
    // Enter on the buttons moved on: nothing was saved, the window is still open.
    EXPECT_TRUE(w->isVisible());
    EXPECT_TRUE(備註列(*c).isEmpty());
}

// Every activation reloads the boxes: unsaved text is lost when the clerk comes back.
TEST_F(發票備註預設Test, EveryActivationReloadsFromTheTable) {
    存入({"甲", "乙", "丙"});
    auto w = 開啟();
    輸入(w->txt備註1, "未存");
    // Another window has to take the activation first, because a window that is already active
    // gets no new activation to reload on.
    QWidget other;
    other.show();
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
    EXPECT_EQ(w->txt備註1->text(), "甲");
}

TEST_F(發票備註預設Test, FailedSaveLeavesTheTableAsItWasAndStillCloses) {
    存入({"甲", "乙", "丙"});
    // The trigger stops inserts only. If the same save has removed the old row by then, that
    // removal must be undone too for the final comparison to hold.
    c->script("CREATE TRIGGER 拒寫 BEFORE INSERT ON 發票備註預設 "
              "BEGIN SELECT RAISE(ABORT, '寫入被拒'); END;");
    auto w = 開啟();
    輸入(w->txt備註1, "新");
    QTest::mouseClick(w->scmd確定, Qt::LeftButton);
    ASSERT_EQ(recorder.messages.size(), 1);
    EXPECT_EQ(recorder.last().text, "寫入被拒");
    EXPECT_EQ(recorder.last().title, "錯誤");
    EXPECT_EQ(recorder.last().icon, dialogs::Icon::Critical);
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(備註列(*c), Rows({{"甲", "乙", "丙"}}));
    // A null override cursor means that no wait cursor is left behind after the failure.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

// A message box that takes the activation away and gives it back, as the real one does.
class ActivatingBox : public DialogRecorder {
public:
    int message(const dialogs::Message& m) override {
        DialogRecorder::message(m);
        QWidget* before = QApplication::activeWindow();
        {
            QWidget box;
            box.show();
            box.activateWindow();
            EXPECT_TRUE(QTest::qWaitForWindowActive(&box));
        }
        // Closed: the desktop hands the activation back to the window that had it.
        if (before) {
            before->activateWindow();
            EXPECT_TRUE(QTest::qWaitForWindowActive(before));
        }
        return dialogs::Ok;
    }
};

TEST_F(發票備註預設Test, LoadFailureIsReportedOnceAndKeepsTheBoxes) {
    auto w = 開啟();
    輸入(w->txt備註1, "手打");
    QWidget other;
    const auto 切換回來 = [&] {
        other.show();
        other.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&other));
        w->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(w.get()));
        // Gives a second load, set off by the activation coming back from the message box, time to
        // run and be counted.
        QTest::qWait(50);
    };
    // From here on messages are recorded by box and no longer by the fixture's recorder.
    ActivatingBox box;
    // Only the window's next load is sent to a file that does not exist; c stays connected to the
    // real one and can still add rows below.
    資料庫連線字串 = db.folder() + "/不存在.db";
    切換回來();
    // Coming back from the message box does not load (and fail) again.
    ASSERT_EQ(box.messages.size(), 1);
    EXPECT_EQ(box.last().title, "錯誤");
    EXPECT_EQ(box.last().icon, dialogs::Icon::Critical);
    EXPECT_EQ(w->txt備註1->text(), "手打");
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);

    // A later activation loads again.
    資料庫連線字串 = db.path();
    存入({"甲", "乙", "丙"});
    切換回來();
    EXPECT_EQ(w->txt備註1->text(), "甲");
}

TEST(發票備註預設資料, ReadAndWriteRoundTrip) {
    TestDb db;
    auto c = db.open();
    EXPECT_FALSE(讀取發票備註預設(*c).has_value());
    // The blanks around a and x are gone after the round trip, and the second write replaces the
    // first, so one row is left.
    寫入發票備註預設(*c, {" a ", "b", ""});
    寫入發票備註預設(*c, {" x ", "", "z"});
    const auto r = 讀取發票備註預設(*c);
    ASSERT_TRUE(r.has_value());
    EXPECT_EQ(*r, (發票備註{"x", "", "z"}));
    EXPECT_EQ(c->scalar("SELECT count(*) FROM 發票備註預設").toInt(), 1);
}

}  // namespace
