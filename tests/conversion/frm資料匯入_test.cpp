/*
 * Tests the window that chooses what to import, and the password prompt behind its label lbl轉檔,
 * which leads on to the conversion window. Dialogs opened by a click are handled by functions
 * given to rec.onModal beforehand, one for each dialog in the order given, and the click returns
 * after they have run. The handlers act as the user and return the dialog's result. The outcome is
 * read from the recorded titles and messages, the windows' visibility and the shared flag 通關確認.
 */
#include "conversion/frm資料匯入.h"

#include "conversion/frm資料轉檔.h"
#include "conversion/frm通關密碼1.h"
#include "maintenance/frm系統維護作業.h"
#include "support/closebox.h"
#include "support/dialogrecorder.h"
#include "support/guards.h"
#include "support/testdb.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Contains capitals and a blank, so that changing the case or adding a blank makes a different
// text. The fixture creates its database with it, and the prompt accepts it.
const QString k密碼 = "Kv-Secret 9";

class 資料匯入 : public testing::Test {
protected:
    資料匯入() : db(k密碼) {}

    // In the access prompt: types the text, presses Enter or OK, and leaves the prompt as it is.
    static std::function<int(QDialog&)> 輸入(const QString& 密碼, bool 按Enter = false) {
        // Captures by value because the handler runs after 輸入 has returned, when its parameters
        // are gone. The cast to a reference throws if another dialog opens in place of the prompt.
        return [=](QDialog& d) {
            auto& p = dynamic_cast<frm通關密碼1&>(d);
            EXPECT_EQ(p.txt密碼->text(), "") << "a fresh prompt";
            QTest::keyClicks(p.txt密碼, 密碼);
            if (按Enter) QTest::keyClick(p.txt密碼, Qt::Key_Return);
            else QTest::mouseClick(p.cmd確定, Qt::LeftButton);
            return p.result();
        };
    }

    TestDb db;
    DialogRecorder rec;
    // The last test leaves this shared flag true, and the wrong-password test expects it false, so
    // its value must not pass from one test to another.
    Restore<bool> keep{通關確認};
};

}  // namespace

TEST_F(資料匯入, TheWindowAndThePasswordPromptShowTheirLayout) {
    frm資料匯入 w;
    EXPECT_EQ(w.windowTitle(), "資料匯入");
    EXPECT_EQ(w.Frame1->title(), "選擇一項欲匯入的資料");
    // An assertion that ends the test, since the next lines index the list.
    ASSERT_EQ(w.opt匯入資料.size(), 2);
    EXPECT_EQ(w.opt匯入資料[0]->text(), "客戶資料");
    EXPECT_EQ(w.opt匯入資料[1]->text(), "產品資料");
    EXPECT_TRUE(w.opt匯入資料[0]->isChecked());
    EXPECT_EQ(w.scmd確定->text(), "確 定");
    EXPECT_EQ(w.scmd離開->text(), "回前畫面");
    EXPECT_EQ(w.lbl轉檔->text(), ".");

    frm通關密碼1 p;
    EXPECT_EQ(p.windowTitle(), "QRT (KV)");
    EXPECT_EQ(p.Label1->text(), "KV:");
    EXPECT_EQ(p.txt密碼->echoMode(), QLineEdit::Password);
    EXPECT_EQ(p.cmd確定->text(), "OK");
    EXPECT_EQ(p.cmd取消->text(), "EXIT");
    EXPECT_FALSE(p.Image1->pixmap().isNull());
}

TEST_F(資料匯入, OkOpensTheChosenImportWindowAndTheChoiceStaysOpen) {
    frm資料匯入 w;
    w.show();
    // No handler is set here: the recorder only notes the title of the import window, and the
    // click returns.
    QTest::mouseClick(w.scmd確定, Qt::LeftButton);
    EXPECT_EQ(rec.modalTitles, QStringList{"匯入「客戶基本資料」"});
    EXPECT_TRUE(w.isVisible());
    w.opt匯入資料[1]->setChecked(true);
    QTest::mouseClick(w.scmd確定, Qt::LeftButton);
    EXPECT_EQ(rec.modalTitles, QStringList({"匯入「客戶基本資料」", "匯入「產品基本資料」"}));
    EXPECT_TRUE(w.isVisible());
    QTest::mouseClick(w.scmd離開, Qt::LeftButton);
    EXPECT_FALSE(w.isVisible());
    EXPECT_TRUE(rec.messages.isEmpty());
}

TEST_F(資料匯入, AWrongPasswordOrACancelNeverOpensTheConversion) {
    frm資料匯入 w;
    w.show();
    // Exactly as typed: an added space, another letter case, nothing at all.
    for (const QString& 錯的 : {k密碼 + " ", " " + k密碼, k密碼.toLower(), QString()}) {
        rec.messages.clear();
        rec.onModal([&](QDialog& d) {
            auto& p = dynamic_cast<frm通關密碼1&>(d);
            QTest::keyClicks(p.txt密碼, 錯的);
            QTest::mouseClick(p.cmd確定, Qt::LeftButton);
            // The refused text stays in the box, so Enter submits it a second time. That makes two
            // messages a pass, one for the button and one for the key; the cancel adds none.
            QTest::keyClick(p.txt密碼, Qt::Key_Return);
            EXPECT_TRUE(p.isVisible());
            EXPECT_EQ(p.txt密碼->text(), 錯的);
            QTest::mouseClick(p.cmd取消, Qt::LeftButton);
            EXPECT_FALSE(p.isVisible());
            return p.result();
        });
        QTest::mouseClick(w.lbl轉檔, Qt::LeftButton);
        EXPECT_EQ(rec.texts(), QStringList({"KV Error！", "KV Error！"})) << qPrintable(錯的);
        EXPECT_EQ(rec.last().title, "訊息");
        EXPECT_EQ(rec.last().icon, dialogs::Icon::Warning);
        EXPECT_FALSE(通關確認);
        EXPECT_TRUE(w.isVisible());
    }
    // The close box of a fresh prompt.
    rec.onModal([](QDialog& d) {
        EXPECT_EQ(dynamic_cast<frm通關密碼1&>(d).txt密碼->text(), "");
        clickCloseBox(&d);
        return d.result();
    });
    QTest::mouseClick(w.lbl轉檔, Qt::LeftButton);
    // The titles are not cleared between passes: four wrong passwords and the closed prompt make
    // five.
    EXPECT_EQ(rec.modalTitles, QStringList(5, "QRT (KV)"));
    EXPECT_FALSE(通關確認);
    EXPECT_TRUE(w.isVisible());
}

TEST_F(資料匯入, TheRightPasswordClosesTheChoiceAndOpensTheConversionOverMaintenance) {
    frm系統維護作業 m;
    m.show();
    // Declared outside the handlers because the nested ones need the choice window too. It is
    // valid only while that dialog is open.
    frm資料匯入* 選擇 = nullptr;
    rec.onModal([&](QDialog& d) {
        選擇 = &dynamic_cast<frm資料匯入&>(d);
        EXPECT_EQ(選擇->parentWidget(), &m);
        // A prompt closed without the password first; then the right one with Enter.
        rec.onModal([](QDialog& p) {
            p.reject();
            return p.result();
        });
        QTest::mouseClick(選擇->lbl轉檔, Qt::LeftButton);
        EXPECT_TRUE(選擇->isVisible());
        // Both handlers are set before the one click that uses them: the first answers the prompt,
        // the second the conversion window that opens once the password is accepted.
        rec.onModal(輸入(k密碼, true));
        rec.onModal([&](QDialog& 轉檔) {
            EXPECT_NE(dynamic_cast<frm資料轉檔*>(&轉檔), nullptr);
            // The choice must be hidden before the conversion opens, and the conversion belongs to
            // the maintenance window, not to the choice.
            EXPECT_FALSE(選擇->isVisible());
            EXPECT_EQ(轉檔.parentWidget(), &m);
            EXPECT_TRUE(通關確認);
            QTest::mouseClick(dynamic_cast<frm資料轉檔&>(轉檔).scmd離開, Qt::LeftButton);
            return 轉檔.result();
        });
        QTest::mouseClick(選擇->lbl轉檔, Qt::LeftButton);
        EXPECT_FALSE(選擇->isVisible());
        return 選擇->result();
    });
    // Everything above runs inside this click, so the titles appear in the order of opening, with
    // the rejected prompt before the accepted one.
    QTest::mouseClick(m.scmd資料匯入, Qt::LeftButton);
    EXPECT_EQ(rec.modalTitles, QStringList({"資料匯入", "QRT (KV)", "QRT (KV)", "資料轉檔"}));
    EXPECT_TRUE(rec.messages.isEmpty());
    EXPECT_TRUE(m.isVisible());
}
