/*
 * Drives the main window with mouse, timer and toolbar events and checks what the user sees and
 * what stays in SYSUSER. The fixture registers this workstation first, then shows a window over
 * its own test database, while a recorder answers and keeps the dialogs. Work windows are looked
 * up through the shared list in windows, which is emptied around each test so that no test finds
 * another's window. Ending the program goes through a replaceable function, here a counter, so the
 * exit path can run without stopping the test program. The last test needs no fixture and compares
 * the painted window between starts.
 */
#include "app/frm主畫面.h"
#include "accounts/frm其他收支作業.h"
#include "accounts/frm備忘錄及公告.h"

#include "app/frm登入人數.h"
#include "app/frm關於系統.h"
#include "app/登入人數.h"
#include "invoices/frm發票備註預設.h"
#include "invoices/frm發票月份資料.h"
#include "maintenance/frm公司基本資料.h"
#include "maintenance/frm系統維護作業.h"
#include "invoices/frm發票列印作業.h"
#include "listings/frm依單號排發票明細.h"
#include "listings/frm依客戶排發票明細.h"
#include "listings/frm營業額總表.h"
#include "listings/frm統一發票明細.h"
#include "quotations/frm已成交明細表.h"
#include "quotations/frm未成交明細表.h"
#include "masterdata/frm品名基本資料.h"
#include "masterdata/frm客戶管理系統.h"
#include "quotations/frm備註預設值.h"
#include "quotations/frm報價作業系統.h"
#include "quotations/frm報價基本資料.h"
#include "platform/clock.h"
#include "support/closebox.h"
#include "support/dialogrecorder.h"
#include "support/keptpictures.h"
#include "support/testdb.h"

#include <QFile>
#include <QFrame>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QtTest/QTest>
#include <gtest/gtest.h>

namespace {

// A work window of the kind the items open.
class WorkWindow : public QWidget {};

// A work window whose database cannot be read.
class FailingWindow : public QWidget {
public:
    // Throws while the object is being built, so no window ever exists and 開啟作業視窗 has nothing to
    // show or register. The text comes back as the message of the error dialog.
    FailingWindow() { throw std::runtime_error("無法開啟資料庫"); }
};

class MainWindow : public ::testing::Test {
protected:
    void SetUp() override {
        windows::registry().clear();
        // The window counts the SYSUSER rows as soon as it is shown, so this row must be there
        // before the window is built. A failed assertion here also keeps the test body from
        // running.
        ASSERT_EQ(處理登入人數(true), 處理結果::完成);  // as the login left it
        // The function is static and captures this fixture, so TearDown must replace it before the
        // fixture goes away.
        frm主畫面::結束程式 = [this] { ++ended; };
        w = std::make_unique<frm主畫面>();
        w->show();
    }
    void TearDown() override {
        frm主畫面::結束程式 = [] { QCoreApplication::exit(0); };
        // Work windows have no owner in the fixture and may still be open at the end of a test.
        // They are deleted here, while db and rec still exist; entries whose window has already
        // gone test false and are skipped.
        for (const auto& win : windows::registry())
            if (win) delete win.data();
        windows::registry().clear();
    }
    QLabel* picture(const char* name) { return w->findChild<QLabel*>(name); }
    // Counts panels from 1 while 狀態格 counts from 0: panel(2) reads 狀態格[1], the number of
    // workstations.
    QString panel(int i) { return w->狀態格[i - 1]->text(); }
    // Counts the rows of this workstation alone, so rows added for other workstations do not
    // change the result: 1 while registered, 0 after the exit.
    int ownRows() {
        return db.open()->scalar("SELECT count(*) FROM SYSUSER WHERE ID = ?1", {工作站代號()}).toInt();
    }
    // Writes the row straight into the table, past the window, which learns of it only at its next
    // count.
    void addWorkstation(const QString& id) {
        db.open()->exec("INSERT INTO SYSUSER VALUES (?1, '1130507', 'AM 09:00:00')", {id});
    }
    // Sends a move with no button held straight to the widget, so the test depends neither on the
    // real pointer nor on mouse tracking being switched on.
    void moveOver(QWidget* widget) {
        QMouseEvent move(QEvent::MouseMove, QPointF(3, 3), widget->mapToGlobal(QPointF(3, 3)), Qt::NoButton,
                         Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(widget, &move);
    }
    // Returns the one panel in view, or null if there is none. It looks through all seven even
    // after a hit, so that a second visible panel is reported as a failure. isVisible also needs
    // the main window itself to be shown.
    QFrame* front() {
        QFrame* shown = nullptr;
        for (QFrame* f : {w->Pic主畫面, w->pic基本資料, w->Pic發票作業, w->Pic帳務管理, w->Pic報價作業,
                          w->Pic其它作業, w->Pic系統維護})
            if (f->isVisible()) {
                EXPECT_EQ(shown, nullptr) << "two panels shown";
                shown = f;
            }
        return shown;
    }

    // Members are destroyed in reverse order, so the main window goes before the recorder and the
    // database it may still use. Keep db and rec declared ahead of w.
    TestDb db;
    DialogRecorder rec;
    std::unique_ptr<frm主畫面> w;
    int ended = 0;
};

TEST_F(MainWindow, AsLoadedAndFirstActivated) {
    EXPECT_EQ(w->windowTitle(), "Ostrevia");
    EXPECT_EQ(panel(1), "登入人數");
    EXPECT_EQ(panel(2), "1");  // counted at once, without waiting for the timer
    EXPECT_EQ(panel(3), "  v100.4.8  ");
    EXPECT_EQ(panel(4), "系統日期");
    EXPECT_EQ(panel(5), clock_::today().toString("yyyy/MM/dd"));
    // These are raw indexes from 0: the version panel is compared with the date panel, which
    // panel() would call 3 and 5.
    EXPECT_GT(w->狀態格[2]->width(), w->狀態格[4]->width());
    EXPECT_TRUE(w->Timer1->isActive());
    EXPECT_EQ(w->Timer1->interval(), 10000);
    EXPECT_EQ(front(), w->Pic主畫面);
    EXPECT_TRUE(w->Image2->isVisible());
    EXPECT_EQ(w->btn離開系統->objectName(), "exit");
    EXPECT_EQ(w->btn離開系統->text(), "離開系統");
    EXPECT_EQ(w->btn離開系統->toolTip(), "離開系統");
    EXPECT_EQ(w->btn關於系統->objectName(), "about");
    EXPECT_EQ(w->btn關於系統->text(), "關於系統");
    EXPECT_EQ(w->btn關於系統->toolTip(), "關於系統");
    EXPECT_TRUE(w->isEnabled());
}

TEST_F(MainWindow, MenuButtonsSitInTwoColumnsWithTheirCaptionsBelow) {
    const QPushButton* left[] = {w->cmd發票作業, w->cmd報價作業, w->cmd基本資料};
    const QPushButton* right[] = {w->cmd帳務管理, w->cmd其它作業, w->cmd系統維護};
    for (int i = 0; i < 3; ++i) {
        EXPECT_LT(left[i]->x(), w->Pic主畫面->x());
        // QRect::right() is the last column inside the rectangle, so a larger x lies wholly
        // outside the home panel.
        EXPECT_GT(right[i]->x(), w->Pic主畫面->geometry().right());
        if (i > 0) {
            EXPECT_GT(left[i]->y(), left[i - 1]->y());
            EXPECT_GT(right[i]->y(), right[i - 1]->y());
        }
    }
    for (const QPushButton* b : left) {
        // Drops the three letters cmd, so that cmd發票作業 leads to the label lbl發票作業, whose text must
        // be the rest of the name.
        const QString caption = b->objectName().mid(3);
        auto* label = w->findChild<QLabel*>("lbl" + caption);
        ASSERT_NE(label, nullptr) << caption.toStdString();
        EXPECT_EQ(label->text(), caption);
        // bottom() is y plus height minus 1, and one more pixel is allowed: for a button at y 100
        // with height 50 it is 149, so the label may start at 149, the button's last row, or
        // lower.
        EXPECT_GT(label->y(), b->geometry().bottom() - 1);
    }
}

TEST_F(MainWindow, EachButtonBringsItsPanelOfItemsAndTheExitPictureTheHomePanel) {
    struct Panel {
        QPushButton* button;
        QFrame* panel;
        std::vector<std::pair<const char*, const char*>> items;  // control, caption
        const char* exit;
    } panels[] = {
        {w->cmd基本資料, w->pic基本資料, {{"Img客戶管理系統1", "客戶管理系統"}, {"img品名基本資料1", "品名基本資料"}},
         "Img基本資料離開1"},
        {w->cmd發票作業, w->Pic發票作業,
         {{"Img發票列印作業1", "發票列印作業"}, {"img發票月份資料1", "發票月份資料"},
          {"img統一發票明細1", "統一發票明細"}, {"img依客戶排發票明細1", "依客戶排發票明細"},
          {"img依單號排發票明細1", "依單號排發票明細"}, {"img發票備註預設1", "發票備註預設"}},
         "Img發票作業離開1"},
        {w->cmd帳務管理, w->Pic帳務管理, {{"Img營業額總表1", "營業額總表"}}, "Img帳務管理離開1"},
        {w->cmd報價作業, w->Pic報價作業,
         {{"img報價作業系統1", "報價作業系統"}, {"Img報價基本資料1", "報價基本資料"}, {"img備註預設值1", "備註預設值"},
          {"img已成交明細表1", "已成交明細表"}, {"img未成交明細表1", "未成交明細表"}},
         "Img報價作業離開1"},
        {w->cmd其它作業, w->Pic其它作業, {{"img其他收支作業1", "其他收支作業"}, {"img備忘錄及公告1", "備忘錄及公告"}},
         "Img其它作業離開1"},
        {w->cmd系統維護, w->Pic系統維護, {{"Img公司資料設定1", "系統參數設定"}, {"Img系統維護設定1", "系統維護設定"}},
         "Img系統維護離開1"},
    };
    for (const Panel& p : panels) {
        QTest::mouseClick(p.button, Qt::LeftButton);
        EXPECT_EQ(front(), p.panel) << p.button->objectName().toStdString();
        EXPECT_EQ(p.panel->geometry(), w->Pic主畫面->geometry());
        EXPECT_EQ(p.panel->size(), QSize(449, 481));
        // Items are 40 high and 60 apart from 28 down, so their order in the table above is their
        // order on the panel. The longest panel has six, at 28, 88, 148, 208, 268 and 328; the
        // last ends at 368, clear of the exit picture at 408.
        int top = 28;
        for (const auto& [control, caption] : p.items) {
            QLabel* item = picture(control);
            ASSERT_NE(item, nullptr) << control;
            EXPECT_EQ(item->parent(), p.panel) << control;
            EXPECT_EQ(item->geometry(), QRect(120, top, 220, 40)) << control;
            EXPECT_EQ(item->cursor().shape(), Qt::PointingHandCursor) << control;
            EXPECT_TRUE(item->isVisible() && item->isEnabled()) << control;
            top += 60;
        }
        QLabel* exit = picture(p.exit);
        ASSERT_NE(exit, nullptr) << p.exit;
        EXPECT_EQ(exit->geometry(), QRect(120, 408, 220, 40));
        QTest::mouseClick(exit, Qt::LeftButton);
        EXPECT_EQ(front(), w->Pic主畫面);
    }
    EXPECT_TRUE(rec.messages.isEmpty());
}

TEST_F(MainWindow, TheTouchedPictureKeepsTheOnlyBorderAndAMenuPanelHidesTheTitlePicture) {
    QTest::mouseClick(w->cmd發票作業, Qt::LeftButton);
    QLabel* a = picture("Img發票列印作業1");
    QLabel* b = picture("img發票月份資料1");
    moveOver(a);
    EXPECT_EQ(a->frameShape(), QFrame::Box);
    EXPECT_EQ(b->frameShape(), QFrame::NoFrame);
    moveOver(b);
    EXPECT_EQ(a->frameShape(), QFrame::NoFrame);
    EXPECT_EQ(b->frameShape(), QFrame::Box);
    // isHidden reads the picture's own flag. isVisible would not do here, as it is also false when
    // only a parent is hidden.
    EXPECT_FALSE(w->Image2->isHidden());  // pictures do not hide the title
    // Touching the panel's bare ground takes the border from no item, but it does hide the title
    // picture, which stays hidden after the return to the home panel.
    moveOver(w->Pic發票作業);
    EXPECT_EQ(b->frameShape(), QFrame::Box);
    QTest::mouseClick(picture("Img發票作業離開1"), Qt::LeftButton);
    EXPECT_EQ(front(), w->Pic主畫面);
    EXPECT_TRUE(w->Image2->isHidden());
}

TEST_F(MainWindow, WorkWindowHasOneInstanceBroughtToTheFront) {
    w->開啟作業視窗<WorkWindow>();
    WorkWindow* first = windows::existing<WorkWindow>();
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->isVisible());
    EXPECT_TRUE(w->isEnabled());
    w->開啟作業視窗<WorkWindow>();
    EXPECT_EQ(windows::existing<WorkWindow>(), first);
    first->close();
    // A window deleted on closing is only queued for deletion, and no event loop runs here to
    // carry that out. Without this line the lookup could still find the closed window, and the
    // third opening would not prove that a new one is made.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(windows::existing<WorkWindow>(), nullptr);
    w->開啟作業視窗<WorkWindow>();
    EXPECT_NE(windows::existing<WorkWindow>(), nullptr);
}

TEST_F(MainWindow, WorkWindowThatFailsToOpenSaysWhyAndTheMainWindowGoesOn) {
    w->開啟作業視窗<FailingWindow>();
    ASSERT_EQ(rec.texts(), QStringList{"無法開啟資料庫"});
    EXPECT_EQ(rec.last().title, "錯誤");
    EXPECT_EQ(rec.last().icon, dialogs::Icon::Critical);
    // An override cursor applies to the whole application, so one left behind by the failed
    // opening would stay over every window.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(windows::existing<FailingWindow>(), nullptr);
    EXPECT_TRUE(w->isEnabled());
}

TEST_F(MainWindow, ItemsOpenTheirWorkWindowsOnce) {
    struct Item {
        QPushButton* button;
        const char* control;
        // The lookup goes by type at compile time, so each row wraps its own call, and the loop
        // can treat the different windows alike as QWidget pointers.
        std::function<QWidget*()> window;
    } items[] = {
        {w->cmd發票作業, "Img發票列印作業1", [] { return windows::existing<frm發票列印作業>(); }},
        {w->cmd發票作業, "img發票月份資料1", [] { return windows::existing<frm發票月份資料>(); }},
        {w->cmd發票作業, "img發票備註預設1", [] { return windows::existing<frm發票備註預設>(); }},
        {w->cmd發票作業, "img統一發票明細1", [] { return windows::existing<frm統一發票明細>(); }},
        {w->cmd發票作業, "img依客戶排發票明細1", [] { return windows::existing<frm依客戶排發票明細>(); }},
        {w->cmd發票作業, "img依單號排發票明細1", [] { return windows::existing<frm依單號排發票明細>(); }},
        {w->cmd報價作業, "img報價作業系統1", [] { return windows::existing<frm報價作業系統>(); }},
        {w->cmd報價作業, "Img報價基本資料1", [] { return windows::existing<frm報價基本資料>(); }},
        {w->cmd報價作業, "img備註預設值1", [] { return windows::existing<frm備註預設值>(); }},
        {w->cmd帳務管理, "Img營業額總表1", [] { return windows::existing<frm營業額總表>(); }},
        {w->cmd報價作業, "img已成交明細表1", [] { return windows::existing<frm已成交明細表>(); }},
        {w->cmd報價作業, "img未成交明細表1", [] { return windows::existing<frm未成交明細表>(); }},
        {w->cmd其它作業, "img其他收支作業1", [] { return windows::existing<frm其他收支作業>(); }},
        {w->cmd基本資料, "Img客戶管理系統1", [] { return windows::existing<frm客戶管理系統>(); }},
        {w->cmd基本資料, "img品名基本資料1", [] { return windows::existing<frm品名基本資料>(); }},
        {w->cmd其它作業, "img備忘錄及公告1", [] { return windows::existing<frm備忘錄及公告>(); }},
        {w->cmd系統維護, "Img公司資料設定1", [] { return windows::existing<frm公司基本資料>(); }},
        {w->cmd系統維護, "Img系統維護設定1", [] { return windows::existing<frm系統維護作業>(); }},
    };
    for (const Item& item : items) {
        QTest::mouseClick(item.button, Qt::LeftButton);
        QTest::mouseClick(picture(item.control), Qt::LeftButton);
        QWidget* opened = item.window();
        ASSERT_NE(opened, nullptr) << item.control;
        EXPECT_TRUE(opened->isVisible()) << item.control;
        // The second click must find the window already open: the same pointer comes back, not a
        // second instance. The windows stay open from row to row and are deleted in TearDown.
        QTest::mouseClick(picture(item.control), Qt::LeftButton);
        EXPECT_EQ(item.window(), opened) << item.control;
        EXPECT_TRUE(w->isEnabled());
    }
}

TEST_F(MainWindow, TimerFollowsOtherWorkstationsAndKeepsTheLastCountOnFailure) {
    addWorkstation("PC02\\clerk");
    addWorkstation("PC03\\clerk");
    EXPECT_EQ(panel(2), "1");
    // Emits the timer's signal by name, which runs the connected count at once instead of after
    // the ten-second interval. The count goes from 1 to 3 with the two added rows, then to 2 after
    // one is deleted.
    QMetaObject::invokeMethod(w->Timer1, "timeout");
    EXPECT_EQ(panel(2), "3");
    db.open()->exec("DELETE FROM SYSUSER WHERE ID = 'PC02\\clerk'");
    QMetaObject::invokeMethod(w->Timer1, "timeout");
    EXPECT_EQ(panel(2), "2");
    // With the file moved away the count cannot be read. The panel must keep its 2, and no dialog
    // may appear, since the timer would bring it up again at each tick.
    QFile::rename(db.path(), db.path() + ".away");
    QMetaObject::invokeMethod(w->Timer1, "timeout");
    EXPECT_EQ(panel(2), "2");
    EXPECT_TRUE(rec.messages.isEmpty());
}

TEST_F(MainWindow, DoubleClickOnTheCountOpensTheListOfWorkstations) {
    // Every panel but the count is tried first, to show that a double click there opens nothing.
    for (int i : {0, 2, 3, 4}) QTest::mouseDClick(w->狀態格[i], Qt::LeftButton);
    EXPECT_EQ(windows::existing<frm登入人數>(), nullptr);
    QTest::mouseDClick(w->狀態格[1], Qt::LeftButton);
    frm登入人數* list = windows::existing<frm登入人數>();
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(list->isVisible());
    EXPECT_EQ(list->lstUser->count(), 1);
}

TEST_F(MainWindow, AboutButtonShowsTheAboutBoxModally) {
    rec.onModal([](QDialog& d) {
        // The cast to a reference throws if some other dialog comes up, so the handler cannot go
        // on with the wrong one.
        auto& about = dynamic_cast<frm關於系統&>(d);
        EXPECT_EQ(about.lbl版本號碼->text(), "100.4.8");
        QTest::mouseClick(about.cmdOK, Qt::LeftButton);
        EXPECT_FALSE(about.isVisible());
        return int(QDialog::Rejected);
    });
    w->btn關於系統->trigger();
    EXPECT_EQ(rec.modalTitles, QStringList{"關於本系統"});
}

TEST_F(MainWindow, ExitButtonAsksThenRemovesTheWorkstationAndEndsTheProgram) {
    rec.answer(dialogs::No);
    w->btn離開系統->trigger();
    ASSERT_EQ(rec.messages.size(), 1);
    // The toolbar's question ends in a half-width mark and the close box's in a full-width one;
    // the two texts are compared exactly and must not be merged.
    EXPECT_EQ(rec.last().text, "確定離開系統嗎?");
    EXPECT_EQ(rec.last().icon, dialogs::Icon::Question);
    EXPECT_EQ(rec.last().buttons, dialogs::Buttons::YesNo);
    EXPECT_EQ(rec.last().title, "Quillane");
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(ownRows(), 1);
    EXPECT_EQ(ended, 0);

    rec.answer(dialogs::Yes);
    w->btn離開系統->trigger();
    EXPECT_EQ(rec.messages.size(), 2);  // no second question from the closing
    EXPECT_FALSE(w->isVisible());
    EXPECT_FALSE(w->Timer1->isActive());
    EXPECT_EQ(ownRows(), 0);
    // Only the toolbar's exit ends the program. The close box, tested next, removes the row too
    // but leaves this count at 0.
    EXPECT_EQ(ended, 1);
}

TEST_F(MainWindow, CloseBoxAsksWithTheFullWidthMarkAndLeavesWorkWindowsOpen) {
    addWorkstation("PC02\\clerk");
    w->開啟作業視窗<WorkWindow>();
    rec.answer(dialogs::No);
    EXPECT_FALSE(clickCloseBox(w.get()));
    EXPECT_EQ(rec.last().text, "確定離開系統嗎？");
    EXPECT_EQ(rec.last().icon, dialogs::Icon::Question);
    EXPECT_EQ(rec.last().buttons, dialogs::Buttons::YesNo);
    EXPECT_EQ(rec.last().title, "Quillane");
    EXPECT_TRUE(w->isVisible());
    EXPECT_TRUE(w->Timer1->isActive());
    EXPECT_EQ(ownRows(), 1);

    rec.answer(dialogs::Yes);
    EXPECT_TRUE(clickCloseBox(w.get()));
    EXPECT_EQ(rec.messages.size(), 2);
    EXPECT_FALSE(w->isVisible());
    EXPECT_FALSE(w->Timer1->isActive());
    EXPECT_EQ(ownRows(), 0);
    // The one row left is that of PC02, so the removal goes by this workstation's ID and does not
    // empty the table.
    EXPECT_EQ(db.open()->scalar("SELECT count(*) FROM SYSUSER").toInt(), 1);  // others stay
    EXPECT_TRUE(windows::existing<WorkWindow>()->isVisible());
    EXPECT_EQ(ended, 0);
}

TEST_F(MainWindow, ClosingInAnyOtherWayAsksNothingAndKeepsTheWorkstation) {
    // A close() from code sends a close event that does not come from the window system. It brings
    // no question and leaves the row in SYSUSER, unlike the close box.
    w->close();
    EXPECT_FALSE(w->isVisible());
    EXPECT_TRUE(rec.messages.isEmpty());
    EXPECT_EQ(ownRows(), 1);
}

TEST_F(MainWindow, FailedRemovalIsShownAndTheWindowStillCloses) {
    db.open()->exec("DROP TABLE SYSUSER");
    rec.answer(dialogs::Yes);
    EXPECT_TRUE(clickCloseBox(w.get()));
    // The first message is the question, the second the error from the removal; the failure does
    // not hold the window open.
    ASSERT_EQ(rec.messages.size(), 2);
    EXPECT_EQ(rec.last().title, "處理登入人數錯誤");
}

}  // namespace

// The title's, the menu buttons' and the toolbar's pictures are drawn at the first start and
// read from their files at the next: the window looks the same either way, enabled or not (an
// opening work window disables it), and damaged files are drawn again.
TEST(MainWindowPictures, KeptBetweenRunsTheWindowLooksTheSame) {
    keptpictures::expectSameLookKept("main-", 9, [] {
        frm主畫面 w;
        const QImage enabled = w.grab().toImage();
        w.setEnabled(false);
        // Both states go into one image of double height, enabled above and disabled below, so a
        // single comparison covers both.
        QImage both(enabled.width(), enabled.height() * 2, enabled.format());
        QPainter p(&both);
        p.drawImage(0, 0, enabled);
        p.drawImage(0, enabled.height(), w.grab().toImage());
        return both;
    });
}
