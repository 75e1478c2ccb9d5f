#include "templates/資料維護視窗.h"

#include "platform/flexgrid.h"
#include "support/clerkinput.h"
#include "support/dialogrecorder.h"
#include "support/recordwindow.h"
#include "support/testdb.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>
#include <tuple>

namespace {

// The plainest record window over 品名資料; either required setting can be left out.
class 測試視窗 : public 資料維護視窗 {
public:
    測試視窗(bool 有代號欄, bool 有查詢條件) : 資料維護視窗("測試視窗") {
        auto* box = new QLineEdit(pic基本資料);
        box->setMaxLength(20);
        設定.資料表 = "品名資料";
        設定.代號欄名 = "品名代號";
        設定.欄位表 = {{box, "品名代號"}};
        if (有代號欄) 設定.代號欄 = box;
        if (有查詢條件) 設定.查詢條件表 = {{"品名代號", "品名代號:", 20, "品名代號"}};
        設定.查詢欄位 = "品名代號, 品名代號 AS H品名代號";
        設定.查詢欄寬 = {2000, 0};
    }
};

// A window that lacks a required setting says which at load and closes, so that no key
// reaches a half-set window; a complete one opens and F2 shows its query pane.
TEST(RecordWindowSettings, MissingSettingsAreNamedAtLoad) {
    struct 例 {
        bool 代號欄, 查詢條件;
        QString 訊息;
    };
    for (const 例& c : {例{false, true, "視窗設定不完整, 缺少: 代號欄"},
                        例{true, false, "視窗設定不完整, 缺少: 查詢條件表"},
                        例{false, false, "視窗設定不完整, 缺少: 代號欄、查詢條件表"},
                        例{true, true, ""}}) {
        SCOPED_TRACE(c.訊息.toStdString());
        TestDb db;
        DialogRecorder rec;
        auto* w = new 測試視窗(c.代號欄, c.查詢條件);
        QPointer<測試視窗> guard(w);
        w->show();
        if (c.訊息.isEmpty()) {
            ASSERT_TRUE(QTest::qWaitForWindowActive(w));
            pressKey(w, Qt::Key_F2);
            EXPECT_EQ(w->畫面模式, 畫面模式::查詢);
        } else {
            ASSERT_EQ(rec.messages.size(), 1);
            EXPECT_EQ(rec.last().text, c.訊息);
            EXPECT_EQ(rec.last().title, "測試視窗");
            EXPECT_EQ(rec.last().icon, dialogs::Icon::Critical);
            EXPECT_TRUE(QTest::qWaitFor([&] { return !w->isVisible(); }));
            EXPECT_EQ(w->畫面模式, 畫面模式::無);
        }
        delete guard.data();
    }
}

// The plain window with the list navigation.
class 清單視窗 : public 資料維護視窗 {
public:
    QLineEdit* txt品名代號;
    清單視窗() : 資料維護視窗("清單視窗") {
        txt品名代號 = new QLineEdit(pic基本資料);
        txt品名代號->setObjectName("txt品名代號");
        txt品名代號->setMaxLength(20);
        設定.資料表 = "品名資料";
        設定.代號欄名 = "品名代號";
        設定.代號欄 = txt品名代號;
        設定.欄位表 = {{txt品名代號, "品名代號"}};
        設定.瀏覽 = 瀏覽方式::清單式瀏覽;
        設定.設定代號訊息("品名代號");
        設定.查詢條件表 = {{"品名代號", "品名代號:", 20, "品名代號"}};
        設定.查詢欄位 = "品名代號, 品名代號 AS H品名代號";
        設定.查詢欄寬 = {2000, 0};
    }
};

class ListNavigation : public ::testing::Test {
protected:
    TestDb db;
    DialogRecorder rec;
    QPointer<清單視窗> w;

    void TearDown() override { delete w.data(); }
    void seed(const QStringList& codes) {
        auto c = db.open();
        for (const QString& code : codes) c->exec("INSERT INTO 品名資料 (品名代號) VALUES (?1)", {code});
    }
    void open() {
        w = new 清單視窗;
        w->show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    }
    void key(Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier) { pressKey(w, k, m); }
    void tool(工具列鍵 k) { w->按鈕(k)->trigger(); }
    // Status panels 1 to 4 and the code on screen.
    QStringList status() {
        QStringList out;
        for (int p = 1; p <= 4; ++p) out << w->狀態欄(p)->text();
        return out << w->txt品名代號->text();
    }
};

// The window opens on the last code of the list with its place and the count; the moves step
// within the list, and a step past either end says so, stays on the record shown and puts the
// list back on that end.
TEST_F(ListNavigation, StepsThroughTheListWithPlaceAndCount) {
    seed({"0002", "0001", "0003"});
    open();
    struct Step {
        Qt::Key key;
        Qt::KeyboardModifiers mods;
        QString place, code, message;
    };
    EXPECT_EQ(status(), QStringList({"目前筆數", "3", "總筆數", "3", "0003"}));
    for (const Step& s : {Step{Qt::Key_PageUp, {}, "2", "0002", ""},
                          Step{Qt::Key_Home, Qt::ControlModifier, "1", "0001", ""},
                          Step{Qt::Key_PageUp, {}, "1", "0001", "目前的資料錄位置在第一筆!"},
                          Step{Qt::Key_PageDown, {}, "2", "0002", ""},
                          Step{Qt::Key_End, Qt::ControlModifier, "3", "0003", ""},
                          Step{Qt::Key_PageDown, {}, "3", "0003", "目前的資料錄位置在最後一筆!"},
                          Step{Qt::Key_PageUp, {}, "2", "0002", ""}}) {
        SCOPED_TRACE(s.code.toStdString() + " " + s.message.toStdString());
        rec.messages.clear();
        key(s.key, s.mods);
        EXPECT_EQ(status(), QStringList({"目前筆數", s.place, "總筆數", "3", s.code}));
        EXPECT_EQ(w->目前代號, s.code);
        EXPECT_EQ(rec.texts(), s.message.isEmpty() ? QStringList() : QStringList{s.message});
    }
}

// The list is a snapshot: records added or deleted elsewhere take part only after the next
// reading (edit mode, a new record saved), and a step onto a code deleted meanwhile says
// that the record cannot be shown.
TEST_F(ListNavigation, ListIsReadAgainOnlyAtItsSetMoments) {
    seed({"0001", "0002", "0003"});
    open();
    {
        auto c = db.open();
        c->exec("DELETE FROM 品名資料 WHERE 品名代號 = '0002'");
        c->exec("INSERT INTO 品名資料 (品名代號) VALUES ('0004')");
    }
    key(Qt::Key_PageUp);
    EXPECT_EQ(rec.texts(), QStringList({"依品名代號顯示資料發生錯誤!"}));
    EXPECT_EQ(w->狀態欄(4)->text(), "3");
    key(Qt::Key_F1);
    EXPECT_EQ(status(), QStringList({"目前筆數", "新增中...", "總筆數", "3", "0005"}));
    key(Qt::Key_F8);
    EXPECT_EQ(status(), QStringList({"目前筆數", "新增中...", "總筆數", "4", "0006"}));
    tool(工具列鍵::edit);
    EXPECT_EQ(status(), QStringList({"目前筆數", "4", "總筆數", "4", "0005"}));
    EXPECT_EQ(w->代號清單.current(), "0005");
}

// A record opened from the query grid places the list on it, so that the moves go on from
// there; a code that the list does not hold (added elsewhere) places it on its last code.
TEST_F(ListNavigation, OpeningFromTheGridPlacesTheList) {
    seed({"0001", "0002", "0003"});
    open();
    db.open()->exec("INSERT INTO 品名資料 (品名代號) VALUES ('0000')");
    for (const auto& [row, place, next] : {std::tuple{3, "2", "0003"}, std::tuple{1, "3", "最後一筆"}}) {
        rec.messages.clear();
        key(Qt::Key_F2);
        w->MSHFlexGrid1->setRow(row);
        w->scmd看此資料->click();
        EXPECT_EQ(w->狀態欄(2)->text(), place);
        key(Qt::Key_PageDown);
        if (QString(next) == "最後一筆") EXPECT_EQ(rec.texts(), QStringList({"目前的資料錄位置在最後一筆!"}));
        else EXPECT_EQ(w->txt品名代號->text(), next);
    }
}

// The print pane's range ends at the list's last code, with both range boxes locked until
// the range is chosen, whichever scope was chosen before.
TEST_F(ListNavigation, PrintRangeEndsAtTheListsLastCodeWithItsBoxesLocked) {
    seed({"0001", "0002", "0003"});
    open();
    key(Qt::Key_PageUp);
    key(Qt::Key_F4);
    EXPECT_EQ(w->lbl列印單筆->text(), "0002");
    EXPECT_EQ(w->txt列印範圍[0]->text(), "0002");
    EXPECT_EQ(w->txt列印範圍[1]->text(), "0003");
    clickOption(w->sopt條件設定[2]);
    EXPECT_FALSE(w->txt列印範圍[0]->isReadOnly());
    key(Qt::Key_F4);
    EXPECT_TRUE(w->txt列印範圍[0]->isReadOnly());
    EXPECT_TRUE(w->txt列印範圍[1]->isReadOnly());
    EXPECT_TRUE(w->sopt條件設定[2]->isChecked());
}

}  // namespace

namespace {

// The plain delete of the template, in either navigation.
class 拒刪視窗 : public 清單視窗 {
public:
    explicit 拒刪視窗(瀏覽方式 瀏覽) { 設定.瀏覽 = 瀏覽; }
};

}  // namespace

// A delete refused because another workstation deleted the record on screen meanwhile says so
// and moves the window on to the record after it, else the one before it; with none left, the empty table is
// said. So in either navigation.
TEST(VanishedRecord, ARefusedDeleteShowsTheNearestRecordLeft) {
    const QString 已不存在 = "此筆資料已不存在, 無法刪除!";
    const struct {
        const char* name;
        QStringList codes;
        int stepsBack;  // from the newest record to the one deleted elsewhere
        QString shown;  // after the refused delete
        QString message;
    } cases[] = {
        {"one in the middle", {"0001", "0002", "0003"}, 1, "0003", ""},
        {"the last", {"0001", "0002", "0003"}, 0, "0002", ""},
        {"the only one", {"0001"}, 0, "", "資料庫無任何資料, 請先新增資料!"},
    };
    for (瀏覽方式 瀏覽 : {瀏覽方式::查找式瀏覽, 瀏覽方式::清單式瀏覽})
        for (const auto& k : cases) {
            SCOPED_TRACE(std::string(k.name) + (瀏覽 == 瀏覽方式::清單式瀏覽 ? ", list" : ", look-up"));
            TestDb db;
            DialogRecorder rec;
            for (const QString& code : k.codes) db.open()->exec("INSERT INTO 品名資料 (品名代號) VALUES (?1)", {code});
            拒刪視窗 w(瀏覽);
            w.show();
            ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
            for (int i = 0; i < k.stepsBack; ++i) pressKey(&w, Qt::Key_PageUp);
            const QString gone = w.txt品名代號->text();
            db.open()->exec("DELETE FROM 品名資料 WHERE 品名代號 = ?1", {gone});
            rec.messages.clear();
            rec.answer(dialogs::Yes);
            pressKey(&w, Qt::Key_F3);
            QStringList expected = {"確定要刪除此筆資料?", 已不存在};
            if (!k.message.isEmpty()) expected << k.message;
            EXPECT_EQ(rec.texts(), expected);
            EXPECT_EQ(w.txt品名代號->text(), k.shown);
            EXPECT_EQ(w.畫面模式, 畫面模式::修改);
            if (!k.shown.isEmpty()) {
                EXPECT_EQ(w.目前代號, k.shown);
            }
        }
}
