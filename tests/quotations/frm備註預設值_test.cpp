#include "quotations/frm備註預設值.h"
#include "quotations/備註預設值.h"

#include "support/clerkinput.h"
#include "support/dialogrecorder.h"
#include "support/testdb.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTest>
#include <gtest/gtest.h>

namespace {

class RemarkDefault : public ::testing::Test {
protected:
    TestDb db;
    DialogRecorder rec;
    std::unique_ptr<sqldb::Connection> c = db.open();
    QPointer<frm備註預設值> w;

    void TearDown() override { delete w.data(); }
    void store(const QVariantList& remarks) {
        for (const QVariant& r : remarks) c->exec("INSERT INTO 備註預設值 (備註) VALUES (?1)", {r});
    }
    QVariantList stored() {
        QVariantList out;
        for (const auto& r : c->query("SELECT 備註 FROM 備註預設值 ORDER BY rowid").rows) out << r[0];
        return out;
    }
    void open() {
        w = new frm備註預設值;
        w->setAttribute(Qt::WA_DeleteOnClose);
        w->show();
        w->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    }
    void typeInBox(const QString& text) {
        w->txt備註->setFocus();
        w->txt備註->selectAll();
        typeKeys(w->txt備註, text);
    }
};

// A save keeps the line breaks, inside and at the ends, and drops only the spaces at the ends;
// whatever the table held, one row is left. A new quotation starts with the stored remark
// without its end spaces, or empty.
TEST_F(RemarkDefault, SaveKeepsLineBreaksTrimsSpacesAndLeavesOneRow) {
    struct Case {
        QVariantList before;
        QString typed;
        QString stored;
    };
    for (const Case& k : {Case{{}, "  第一行\n第二行\n第三行  ", "第一行\n第二行\n第三行"},
                          Case{{"甲", "乙", QVariant()}, "\n 前後換行 \n", "\n 前後換行 \n"},
                          Case{{"甲"}, "", ""},
                          Case{{}, "\t全形　空白\u3000", "\t全形　空白\u3000"}}) {
        SCOPED_TRACE(k.typed.toStdString());
        c->exec("DELETE FROM 備註預設值");
        store(k.before);
        寫入備註預設值(*c, k.typed);
        EXPECT_EQ(stored(), QVariantList{k.stored});
    }
    struct Read {
        QVariantList rows;
        QString remark;
    };
    for (const Read& r : {Read{{}, ""}, Read{{QVariant()}, ""}, Read{{"  兩行\n備註  ", "第二列"}, "兩行\n備註"}}) {
        c->exec("DELETE FROM 備註預設值");
        store(r.rows);
        EXPECT_EQ(取得報價預設備註(*c), r.remark);
    }
}

// The window opens on the stored text as it stands; F8 saves from inside the box, Enter makes
// a line break there and the focus stays in the only box; the box keeps the spaces typed.
TEST_F(RemarkDefault, WindowShowsTheStoredTextAndSavesWithF8) {
    store({"  保留空白  \n第二行"});
    open();
    EXPECT_EQ(w->windowTitle(), "備註預設值");
    EXPECT_EQ(w->Label4->text(), "備　　註:");
    EXPECT_EQ(w->btn儲存->toolTip(), "儲存(F8)");
    EXPECT_EQ(w->btn離開->toolTip(), "離開(ESC)");
    EXPECT_EQ(w->txt備註->toPlainText(), "  保留空白  \n第二行");
    EXPECT_TRUE(w->txt備註->hasFocus());

    typeInBox(" 一");
    pressKey(w, Qt::Key_Return);
    typeKeys(w->txt備註, "二 ");
    EXPECT_TRUE(w->txt備註->hasFocus());
    pressKey(w, Qt::Key_F8);
    EXPECT_EQ(rec.texts(), QStringList({"資料儲存完畢!"}));
    EXPECT_EQ(rec.last().title, "資料儲存");
    EXPECT_EQ(rec.last().icon, dialogs::Icon::Information);
    EXPECT_EQ(stored(), QVariantList{"一\n二"});
    EXPECT_EQ(w->txt備註->toPlainText(), " 一\n二 ");
    EXPECT_TRUE(w->isVisible());
}

// Esc and the exit button close at once, without a question and without saving.
TEST_F(RemarkDefault, LeavingAsksNothingAndSavesNothing) {
    store({"舊"});
    for (bool esc : {true, false}) {
        open();
        typeInBox("未存");
        if (esc) pressKey(w, Qt::Key_Escape);
        else w->btn離開->trigger();
        EXPECT_TRUE(QTest::qWaitFor([&] { return w.isNull(); }));
        EXPECT_TRUE(rec.messages.isEmpty());
        EXPECT_EQ(stored(), QVariantList{"舊"});
    }
}

// A refused save says why under "儲存錯誤" and leaves the stored remark and the box as they
// were; a failed read leaves the box empty under "取得備註預設值錯誤".
TEST_F(RemarkDefault, FailuresLeaveTheStoredRemarkAsItWas) {
    store({"舊"});
    c->script("CREATE TRIGGER 拒寫 BEFORE INSERT ON 備註預設值 BEGIN SELECT RAISE(ABORT, '寫入被拒'); END;");
    open();
    typeInBox("新");
    w->btn儲存->trigger();
    ASSERT_EQ(rec.messages.size(), 1);
    EXPECT_EQ(rec.last().text, "寫入被拒");
    EXPECT_EQ(rec.last().title, "儲存錯誤");
    EXPECT_EQ(rec.last().icon, dialogs::Icon::Critical);
    EXPECT_EQ(stored(), QVariantList{"舊"});
    EXPECT_EQ(w->txt備註->toPlainText(), "新");
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    delete w.data();

    rec.messages.clear();
    c->script("DROP TABLE 備註預設值; CREATE VIEW 備註預設值 AS SELECT 1/0 AS 備註 WHERE abs(-9223372036854775807 - 1);");
    open();
    ASSERT_EQ(rec.messages.size(), 1);
    EXPECT_EQ(rec.last().title, "取得備註預設值錯誤");
    EXPECT_TRUE(w->txt備註->toPlainText().isEmpty());
}

}  // namespace
