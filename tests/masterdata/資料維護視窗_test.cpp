#include "masterdata/資料維護視窗.h"

#include "support/clerkinput.h"
#include "support/dialogrecorder.h"
#include "support/recordwindow.h"
#include "support/testdb.h"

#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <gtest/gtest.h>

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

}  // namespace
