/*
 * Tests the window that edits the single row of print settings in 印表機設定, and the two functions
 * that read and write that table. The window loads the row while it is being constructed, so a
 * test has to put its rows in first and can look at the controls at once. Rows go in and come back
 * out by plain SQL on the fixture's connection, so the window's own reading and writing are
 * checked against something independent. Tests that leave the window go through 操作, which shows it
 * modally and returns its result, while message boxes end up in the recorder.
 */
#include "invoices/frm發票列印作業_邊界設定.h"
#include "invoices/印表機設定.h"

#include "common/mod一般.h"
#include "platform/dialogs.h"
#include "platform/fonts.h"
#include "support/dialogrecorder.h"
#include "support/testdb.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using Rows = QVector<QStringList>;

// The next control that Tab reaches, labels and frames skipped.
QWidget* 下一個定位點(QWidget* w) {
    // Steps before it tests, so the starting widget is not simply returned as its own successor.
    // The chain is a ring: with no other candidate the walk comes back to the start, and it would
    // not end if no widget in it took Tab.
    do w = w->nextInFocusChain();
    while (!(w->focusPolicy() & Qt::TabFocus));
    return w;
}

class 邊界設定Test : public ::testing::Test {
protected:
    // The order of these members matters: c is opened from db, so db must be declared first, and
    // in destruction the connection then goes before the database it belongs to.
    TestDb db;
    DialogRecorder recorder;
    std::unique_ptr<sqldb::Connection> c = db.open();

    void 存入(const QVariantList& row) {
        c->exec("INSERT INTO 印表機設定 (發票上邊界, 發票左邊界, 作業系統, 不印時間) "
                "VALUES (?, ?, ?, ?)",
                row);
    }
    // Reads in insertion order, so a test can tell which row came first. Values become text, and a
    // NULL therefore looks the same as an empty string here.
    Rows 設定列() {
        Rows out;
        const auto r = c->query(
            "SELECT 發票上邊界, 發票左邊界, 作業系統, 不印時間 FROM 印表機設定 ORDER BY rowid");
        for (const auto& row : r.rows) {
            QStringList texts;
            for (const auto& v : row) texts << v.toString();
            out.push_back(texts);
        }
        return out;
    }
    // Shows the window modally, as the invoice window does, and acts inside it.
    int 操作(std::function<void(frm發票列印作業_邊界設定&)> action) {
        // The handler has to be in place before showModal is called below. Its cast relies on this
        // window being the dialog shown, and the action must close the window itself, by a button,
        // a key or close(), or the visibility check fails.
        recorder.onModal([&](QDialog& d) {
            auto& w = static_cast<frm發票列印作業_邊界設定&>(d);
            EXPECT_TRUE(QTest::qWaitForWindowActive(&w));
            action(w);
            EXPECT_FALSE(w.isVisible());
            return w.result();
        });
        // A new window for each call, so each showing loads what the table holds at that moment.
        frm發票列印作業_邊界設定 w;
        return dialogs::showModal(w);
    }
};

TEST_F(邊界設定Test, ControlsCaptionsAndTabOrder) {
    frm發票列印作業_邊界設定 w;
    EXPECT_EQ(w.windowTitle(), "設定");
    EXPECT_EQ(w.size(), QSize(311, 188));  // 4665 x 2820 twips
    // The label indexes do not follow the layout: 2 is the heading at the far left, 0 and 1 stand
    // before the two boxes.
    EXPECT_EQ(w.lbl代號[2]->text(), "邊界");
    EXPECT_EQ(w.lbl代號[0]->text(), "上:");
    EXPECT_EQ(w.lbl代號[1]->text(), "左:");
    EXPECT_TRUE(w.lbl代號[0]->font().bold());
    EXPECT_EQ(w.findChild<QRadioButton*>("opt作業系統(1)"), w.opt作業系統[1]);
    EXPECT_EQ(w.opt作業系統[0]->text(), "Win 2000");
    EXPECT_EQ(w.opt作業系統[1]->text(), "Win XP");
    EXPECT_EQ(w.chk不印時間->text(), "不印時間");
    EXPECT_EQ(w.scmd確定->text(), " 確 定");
    EXPECT_EQ(w.scmd取消->text(), " 取 消     ");
    EXPECT_EQ(w.txt上->geometry(), QRect(88, 28, 73, 25));
    // Every control in its place (twips, 15 to a pixel): the buttons on the window, the rest
    // in the frame.
    const struct {
        QWidget* 控制項;
        QWidget* 容器;
        QRect 位置;
    } places[] = {
        {w.fra設定, &w, QRect(4, 0, 301, 125)},         {w.lbl代號[2], w.fra設定, QRect(12, 32, 34, 16)},
        {w.lbl代號[0], w.fra設定, QRect(56, 32, 22, 16)}, {w.txt上, w.fra設定, QRect(88, 28, 73, 25)},
        {w.lbl代號[1], w.fra設定, QRect(180, 32, 22, 16)}, {w.txt左, w.fra設定, QRect(212, 28, 73, 25)},
        {w.opt作業系統[0], w.fra設定, QRect(12, 76, 85, 21)}, {w.opt作業系統[1], w.fra設定, QRect(108, 76, 77, 21)},
        {w.chk不印時間, w.fra設定, QRect(196, 76, 85, 21)},   {w.scmd確定, &w, QRect(40, 136, 93, 43)},
        {w.scmd取消, &w, QRect(180, 136, 93, 43)},
    };
    // geometry() is relative to the parent, so the position proves nothing unless the parent is
    // checked as well.
    for (const auto& p : places) {
        SCOPED_TRACE(p.控制項->objectName().toStdString());
        EXPECT_EQ(p.控制項->parentWidget(), p.容器);
        EXPECT_EQ(p.控制項->geometry(), p.位置);
        EXPECT_EQ(p.控制項->font().pointSize(), 12);
    }
    EXPECT_TRUE(w.fra設定->title().isEmpty());
    EXPECT_TRUE(w.lbl代號[1]->font().bold());
    EXPECT_TRUE(w.lbl代號[2]->font().bold());
    EXPECT_EQ(w.txt上->maxLength(), 8);
    EXPECT_EQ(w.txt左->maxLength(), 8);
    EXPECT_EQ(w.txt左->font().family(), fonts::ming);
    EXPECT_EQ(w.txt左->font().pointSize(), 12);
    const QList<QWidget*> order = {w.txt上,        w.txt左,   w.opt作業系統[0], w.opt作業系統[1],
                                   w.chk不印時間, w.scmd確定, w.scmd取消};
    // Seven controls give six steps; the way from the last back to the first is not checked. The
    // chain is read without sending keys, so the window need not be shown.
    for (int i = 0; i + 1 < order.size(); ++i) EXPECT_EQ(下一個定位點(order[i]), order[i + 1]) << i;
}

TEST_F(邊界設定Test, EmptyTableShowsTheDefaults) {
    // Having no row yet is an ordinary state: the defaults appear and no message is raised.
    frm發票列印作業_邊界設定 w;
    EXPECT_EQ(w.txt上->text(), "450");
    EXPECT_EQ(w.txt左->text(), "200");
    EXPECT_TRUE(w.opt作業系統[0]->isChecked());
    EXPECT_FALSE(w.chk不印時間->isChecked());
    EXPECT_TRUE(recorder.messages.isEmpty());
}

TEST_F(邊界設定Test, ShowsTheFirstStoredRow) {
    struct Case {
        QVariantList row;
        QString 上, 左;
        bool xp, 不印;
    };
    // Each field falls back by itself: a margin that is blank after trimming gives 450 or 200. The
    // system is compared as trimmed text, so " 2 " selects the second button but "22" does not.
    // The flag is compared as a rounded number, so "0.6" becomes 1 and ticks the box, while "2"
    // does not.
    const Case cases[] = {
        {{"600", "300", "2", "1"}, "600", "300", true, true},
        {{" 12 ", "", " 2 ", " 1 "}, "12", "200", true, true},
        {{"", " ", "1", "0"}, "450", "200", false, false},
        {{QVariant(), QVariant(), QVariant(), QVariant()}, "450", "200", false, false},
        {{"1", "2", "XP", "2"}, "1", "2", false, false},
        {{"1", "2", "22", "0.6"}, "1", "2", false, true},
    };
    for (const Case& k : cases) {
        c->exec("DELETE FROM 印表機設定");
        存入(k.row);
        存入({"999", "999", "2", "1"});  // only the first row counts
        frm發票列印作業_邊界設定 w;
        const QString at = k.row.value(0).toString() + "|" + k.row.value(2).toString();
        EXPECT_EQ(w.txt上->text(), k.上) << at.toStdString();
        EXPECT_EQ(w.txt左->text(), k.左) << at.toStdString();
        EXPECT_EQ(w.opt作業系統[1]->isChecked(), k.xp) << at.toStdString();
        EXPECT_EQ(w.opt作業系統[0]->isChecked(), !k.xp) << at.toStdString();
        EXPECT_EQ(w.chk不印時間->isChecked(), k.不印) << at.toStdString();
    }
}

TEST(不印時間勾選, TicksWhenTheRoundedNumberIsOne) {
    // Text is read as a leading number and halves round away from zero: "0.5" and "1.4" both give
    // 1 and tick, "1.5" gives 2 and does not. Text without a number counts as 0.
    const std::pair<const char*, bool> cases[] = {
        {"1", true}, {" 1 ", true}, {"1.4", true}, {"0.5", true}, {"1abc", true},
        {"0", false}, {"", false},  {"2", false},  {"1.5", false}, {"-1", false}, {"是", false},
    };
    for (const auto& [text, ticked] : cases) EXPECT_EQ(不印時間勾選(text), ticked) << text;
}

TEST_F(邊界設定Test, LoadingLeavesAStoredRowWithEmptyMarginsAlone) {
    // With empty margins the window shows its defaults, but those belong to the display only;
    // Cancel must leave the empty texts in the table.
    存入({"", "", "2", "1"});
    EXPECT_EQ(操作([](auto& w) { QTest::mouseClick(w.scmd取消, Qt::LeftButton); }),
              QDialog::Rejected);
    EXPECT_EQ(設定列(), Rows({{"", "", "2", "1"}}));
}

TEST_F(邊界設定Test, OkReplacesTheTableByOneRow) {
    存入({"1", "1", "1", "0"});
    存入({"2", "2", "1", "0"});
    EXPECT_EQ(操作([](auto& w) {
                  // The spaces are trimmed on saving, which is why the table holds "520" below.
                  w.txt上->setText(" 520 ");
                  w.txt左->clear();  // an emptied margin is saved as empty text
                  w.opt作業系統[1]->setChecked(true);
                  w.chk不印時間->setChecked(true);
                  QTest::mouseClick(w.scmd確定, Qt::LeftButton);
              }),
              QDialog::Accepted);
    // The second system button is stored as "2" and the first as "1"; the tick is stored as "1" or
    // "0".
    EXPECT_EQ(設定列(), Rows({{"520", "", "2", "1"}}));

    // The next showing starts from the stored row; saving again still leaves one row.
    操作([](auto& w) {
        EXPECT_EQ(w.txt上->text(), "520");
        // The margin saved as empty comes up as the default, and the OK below writes that 200 to
        // the table although nobody touched the box.
        EXPECT_EQ(w.txt左->text(), "200");
        EXPECT_TRUE(w.opt作業系統[1]->isChecked());
        w.opt作業系統[0]->setChecked(true);
        w.chk不印時間->setChecked(false);
        QTest::mouseClick(w.scmd確定, Qt::LeftButton);
    });
    EXPECT_EQ(設定列(), Rows({{"520", "200", "1", "0"}}));
    EXPECT_TRUE(recorder.messages.isEmpty());
}

// Cancel, Esc and the close box all leave without saving.
TEST_F(邊界設定Test, LeavingWithoutOkSavesNothing) {
    const std::vector<std::function<void(frm發票列印作業_邊界設定&)>> ways = {
        [](auto& w) { QTest::mouseClick(w.scmd取消, Qt::LeftButton); },
        [](auto& w) { QTest::keyClick(w.txt左, Qt::Key_Escape); },
        [](auto& w) { w.close(); },
    };
    存入({"600", "300", "1", "0"});
    for (size_t i = 0; i < ways.size(); ++i) {
        EXPECT_EQ(操作([&](auto& w) {
                      // Both controls are changed before leaving, so an unwanted save would show
                      // up as a different row.
                      w.txt上->setText("1");
                      w.chk不印時間->setChecked(true);
                      ways[i](w);
                  }),
                  QDialog::Rejected)
            << i;
        EXPECT_EQ(設定列(), Rows({{"600", "300", "1", "0"}})) << i;
    }
}

TEST_F(邊界設定Test, MarginBoxesTakeDigitsOnlyAndAtMostEight) {
    frm發票列印作業_邊界設定 w;
    w.show();
    for (QLineEdit* box : {w.txt上, w.txt左}) {
        box->clear();
        QTest::keyClicks(box, "1a2.B-3 ");
        // keyClicks works with Latin-1 characters, so the Chinese digit is sent as the text of a
        // bare key event. It must be dropped like the letters and signs before it.
        QTest::sendKeyEvent(QTest::Click, box, Qt::Key_unknown, "四", {});
        EXPECT_EQ(box->text(), "123");
        QTest::keyClick(box, Qt::Key_Backspace);
        EXPECT_EQ(box->text(), "12");
        // Two digits are already there and seven more arrive, so the ninth, the 9, is lost at the
        // limit of eight.
        QTest::keyClicks(box, "3456789");
        EXPECT_EQ(box->text(), "12345678");
    }
}

TEST_F(邊界設定Test, EnterMovesOnAndAMarginBoxSelectsItsTextOnEntry) {
    存入({"600", "300", "1", "0"});
    frm發票列印作業_邊界設定 w;
    w.show();
    w.activateWindow();
    // QApplication::focusWidget() is null while no window of the program is active, so the focus
    // checks below depend on this wait.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    w.txt上->setFocus();
    EXPECT_EQ(w.txt上->selectedText(), "600");
    QTest::keyClick(w.txt上, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), w.txt左);
    EXPECT_EQ(w.txt左->selectedText(), "300");
    // Qt::Key_Enter is the keypad key and Qt::Key_Return the main one; both have to move the
    // focus.
    QTest::keyClick(w.txt左, Qt::Key_Enter);
    EXPECT_EQ(QApplication::focusWidget(), w.opt作業系統[0]);
    w.chk不印時間->setFocus();
    QTest::keyClick(w.chk不印時間, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), w.scmd確定);
    // Enter on a button moves on too: nothing is saved, the window stays.
    QTest::keyClick(w.scmd確定, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), w.scmd取消);
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(設定列(), Rows({{"600", "300", "1", "0"}}));
}

TEST_F(邊界設定Test, FailedSaveLeavesTheTableAsItWasAndStillCloses) {
    存入({"600", "300", "2", "1"});
    // The trigger lets the old row be deleted and then refuses the new one. The old row can only
    // survive if both steps are undone together. That the window closes anyway is checked inside
    // 操作.
    c->script("CREATE TRIGGER 拒寫 BEFORE INSERT ON 印表機設定 "
              "BEGIN SELECT RAISE(ABORT, '寫入被拒'); END;");
    操作([](auto& w) {
        w.txt上->setText("1");
        QTest::mouseClick(w.scmd確定, Qt::LeftButton);
    });
    ASSERT_EQ(recorder.messages.size(), 1);
    EXPECT_EQ(recorder.last().text, "寫入被拒");
    EXPECT_EQ(recorder.last().title, "儲存資料錯誤");
    EXPECT_EQ(recorder.last().icon, dialogs::Icon::Critical);
    EXPECT_EQ(設定列(), Rows({{"600", "300", "2", "1"}}));
    // Null means that no override cursor is left over after the error path.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(邊界設定Test, FailedLoadIsReportedAndTheWindowStays) {
    // Must be set before the window is constructed, because loading happens there. The fixture's
    // own connection was opened earlier.
    資料庫連線字串 = db.folder() + "/不存在.db";
    frm發票列印作業_邊界設定 w;
    ASSERT_EQ(recorder.messages.size(), 1);
    EXPECT_EQ(recorder.last().title, "取得資料錯誤");
    EXPECT_EQ(recorder.last().icon, dialogs::Icon::Critical);
    EXPECT_FALSE(recorder.last().text.isEmpty());
    EXPECT_TRUE(w.opt作業系統[0]->isChecked());
    EXPECT_FALSE(w.chk不印時間->isChecked());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST(印表機設定資料, ReadAndWriteRoundTrip) {
    TestDb db;
    auto c = db.open();
    EXPECT_FALSE(讀取印表機設定(*c).has_value());
    寫入印表機設定(*c, {"1", "2", "1", "0"});
    // The second write replaces the first instead of adding a row. The leading space survives the
    // round trip, so these functions do not trim; the window does that.
    寫入印表機設定(*c, {" 450", "", "2", "1"});
    const auto r = 讀取印表機設定(*c);
    ASSERT_TRUE(r.has_value());
    EXPECT_EQ(r->發票上邊界, " 450");
    EXPECT_EQ(r->發票左邊界, "");
    EXPECT_EQ(r->作業系統, "2");
    EXPECT_EQ(r->不印時間, "1");
    EXPECT_EQ(c->scalar("SELECT count(*) FROM 印表機設定").toInt(), 1);
}

}  // namespace
