// Every length-limited box of the windows keeps whole characters: a pasted text that the limit
// cuts between the two halves of a character outside the basic plane loses the character, never
// half of it (which would be stored as "?").
#include "accounts/frm備忘錄及公告.h"
#include "accounts/frm其他收支作業.h"
#include "masterdata/frm客戶管理系統.h"
#include "platform/windowregistry.h"
#include "quotations/frm報價作業系統.h"
#include "support/clerkinput.h"
#include "support/dialogrecorder.h"
#include "support/testdb.h"

#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>

namespace {

template <class W>
QWidget* show() {
    return windows::show<W>();
}

// The memo window's search box, as the clerk reaches it: search, the criteria, "對象".
QWidget* memoSearch() {
    auto* w = windows::show<frm備忘錄及公告>();
    pressKey(w, Qt::Key_F2);
    QTest::mouseClick(w->scmd查詢條件, Qt::LeftButton);
    clickOption(w->sopt查詢條件[1]);
    return w;
}

TEST(TextBoxLimits, APastedTextIsCutBeforeACharacterThatWouldBeHalved) {
    TestDb db;
    DialogRecorder rec;
    const QString emoji = QString::fromUcs4(U"\U0001F600");
    const struct {
        const char* window;
        std::function<QWidget*()> open;
        QString box;
    } cases[] = {
        {"customer", show<frm客戶管理系統>, "txt客戶簡稱"},
        {"customer", show<frm客戶管理系統>, "txt客戶全銜"},
        {"quotation", show<frm報價作業系統>, "txt聯絡人"},
        {"quotation", show<frm報價作業系統>, "txt印件名稱"},
        {"other income", show<frm其他收支作業>, "txt內容"},
        {"other income", show<frm其他收支作業>, "txt付款人"},
        {"other income", show<frm其他收支作業>, "txt備註"},
        {"memo search", memoSearch, "txt查詢內容(0)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.window + (" " + c.box.toStdString()));
        QPointer<QWidget> w = c.open();
        auto* box = w->findChild<QLineEdit*>(c.box);
        ASSERT_NE(box, nullptr);
        const int limit = box->maxLength();
        ASSERT_LT(limit, 1000);
        box->clear();
        // The clerk pastes one character less than the limit, then a character of two halves.
        box->insert(QString(limit - 1, QChar(u'字')) + emoji);
        EXPECT_EQ(box->text(), QString(limit - 1, QChar(u'字')));
        delete w.data();
    }
}

}  // namespace
