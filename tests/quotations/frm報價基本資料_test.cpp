#include "quotations/frm報價基本資料.h"

#include "common/mod一般.h"
#include "platform/flexgrid.h"
#include "platform/windowregistry.h"
#include "support/clerkinput.h"
#include "support/dialogrecorder.h"
#include "support/drawn.h"
#include "support/guards.h"
#include "support/recordwindow.h"
#include "support/testdb.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using dialogs::Icon;

struct Item {
    QString code, text;
    QVariant price;
    QString unit, remark;
};

class CatalogueWindow : public RecordWindowTest<frm報價基本資料> {
protected:
    void seed(const QVector<Item>& items) {
        auto c = db.open();
        for (const Item& i : items)
            c->exec("INSERT INTO 報價資料 (代號, 報價內容, 單價, 單位, 備註) VALUES (?1, ?2, ?3, ?4, ?5)",
                    {i.code, i.text, i.price, i.unit, i.remark});
    }
    void seedCodes(const QStringList& codes) {
        QVector<Item> items;
        for (const QString& c : codes) items.append({c, "項目" + c, 100, "式", ""});
        seed(items);
    }
    void pressKeyBox() { click(w->txt代號); }
    QStringList codes() { return column("SELECT 代號 FROM 報價資料 ORDER BY 代號"); }
    QVariantList row(const QString& code) {
        return firstRow("SELECT 代號, 報價內容, 單價, 單位, 備註 FROM 報價資料 WHERE 代號 = ?1", {code});
    }
    QStringList boxes() {
        return {w->txt代號->text(), w->txt報價內容->text(), w->txt單價->text(), w->txt單位->text(), w->txt備註->text()};
    }
    // Position and count in the status bar.
    QStringList place() { return {panel(2), panel(4)}; }
};

}  // namespace

// The record pane's labels, limits and widths, and the status bar's captions in edit mode.
TEST_F(CatalogueWindow, RecordPaneAndStatusBar) {
    seedCodes({"0001"});
    open();
    EXPECT_EQ(w->windowTitle(), "報價基本資料");
    struct Box {
        QLineEdit* box;
        QString label;
        int limit, width;
    };
    int i = 0;
    for (const Box& b : {Box{w->txt代號, "代　　號:", 4, 615}, Box{w->txt報價內容, "報價內容:", 30, 3735},
                         Box{w->txt單價, "單　　價:", 8, 1155}, Box{w->txt單位, "單　　位:", 4, 795},
                         Box{w->txt備註, "備　　註:", 40, 3735}}) {
        SCOPED_TRACE(b.label.toStdString());
        EXPECT_EQ(w->findChild<QLabel*>(QString("Label1(%1)").arg(i++))->text(), b.label);
        EXPECT_EQ(b.box->maxLength(), b.limit);
        EXPECT_EQ(b.box->width(), b.width / 15);
    }
    EXPECT_TRUE(w->txt單價->alignment() & Qt::AlignRight);
    QStringList panels;
    for (int p = 1; p <= 4; ++p) panels << w->狀態欄(p)->text();
    EXPECT_EQ(panels, QStringList({"目前筆數", "1", "總筆數", "1"}));
    EXPECT_EQ(w->狀態欄(6)->text(), "系統日期");
}

// An empty catalogue opens with every box locked and the record buttons off; F1 proposes
// 0001 with "新增中..." in the status bar.
TEST_F(CatalogueWindow, EmptyCatalogueOpensLockedAndAddStartsAt0001) {
    open();
    EXPECT_EQ(rec.texts(), QStringList{"資料庫無任何資料, 請先新增資料!"});
    EXPECT_EQ(rec.last().icon, Icon::Information);
    EXPECT_EQ(rec.last().title, "訊息");
    EXPECT_TRUE(w->txt報價內容->isReadOnly());
    EXPECT_TRUE(w->txt查詢內容[0]->isReadOnly());
    for (工具列鍵 k : 記錄按鈕) EXPECT_FALSE(w->按鈕(k)->isEnabled()) << k;
    key(Qt::Key_F1);
    EXPECT_EQ(w->txt代號->text(), "0001");
    EXPECT_FALSE(w->txt代號->isReadOnly());
    EXPECT_EQ(place(), QStringList({"新增中...", "0"}));
    EXPECT_TRUE(w->按鈕(工具列鍵::save)->isEnabled());
}

// The proposed code continues the highest code in text order; a code that would outgrow the
// four-character box is refused under the numbering title and nothing is proposed.
TEST_F(CatalogueWindow, NumberingContinuesTheHighestCode) {
    struct Case {
        QStringList codes;
        QString proposed, message;
    };
    for (const Case& c : {Case{{"0001", "0009"}, "0010", ""}, Case{{"A001", "B005"}, "B006", ""},
                          Case{{"A099"}, "A100", ""}, Case{{"B12"}, "B13", ""}, Case{{"A12X"}, "A013", ""},
                          Case{{"ABCD"}, "ABCD", ""},
                          Case{{"9999"}, "", "代號已編到 5 碼以上, 無法再自動編號, 請自行輸入代號!"}}) {
        SCOPED_TRACE(c.codes.join(",").toStdString());
        db.open()->exec("DELETE FROM 報價資料");
        seedCodes(c.codes);
        open();
        rec.messages.clear();
        key(Qt::Key_F1);
        EXPECT_EQ(w->txt代號->text(), c.proposed);
        EXPECT_EQ(rec.texts(), c.message.isEmpty() ? QStringList() : QStringList{c.message});
        if (!c.message.isEmpty()) {
            EXPECT_EQ(rec.last().title, "取得代號流水號錯誤");
        }
        delete w.data();
    }
}

// A new item is written trimmed, its price as the number the box begins with; the price box
// takes digits and the decimal point only, so a typed "1,200" is 1200. The next item follows
// with the list read again.
TEST_F(CatalogueWindow, NewItemsAreSavedTrimmedAndNumbered) {
    seedCodes({"0001"});
    open();
    struct Case {
        QString text, price, unit, remark;
        QVariantList stored;
        QString shown;
    };
    int n = 2;
    for (const Case& c : {Case{" 海報設計 ", "1,200", " 張 ", " 含稿 ", {"0002", "海報設計", 1200.0, "張", "含稿"}, "1200"},
                          Case{"名片", "12.5", "盒", "", {"0003", "名片", 12.5, "盒", ""}, "12.5"},
                          Case{"打樣", "", "", "", {"0004", "打樣", 0.0, "", ""}, "0"}}) {
        SCOPED_TRACE(c.text.toStdString());
        key(Qt::Key_F1);
        type(w->txt報價內容, c.text);
        type(w->txt單價, c.price);
        type(w->txt單位, c.unit);
        type(w->txt備註, c.remark);
        rec.messages.clear();
        key(Qt::Key_F8);
        EXPECT_EQ(rec.texts(), QStringList{"資料儲存完畢!"});
        EXPECT_EQ(rec.last().title, "資料儲存");
        EXPECT_EQ(row(c.stored[0].toString()), c.stored);
        EXPECT_EQ(place(), QStringList({"新增中...", QString::number(n++)}));
        EXPECT_EQ(w->txt代號->text(), QString("%1").arg(n, 4, 10, QChar('0')));
        tool(工具列鍵::edit);
        EXPECT_EQ(boxes()[2], c.shown);
    }
    // An empty code is refused; a code taken already is refused in the window's words.
    key(Qt::Key_F1);
    type(w->txt代號, "");
    key(Qt::Key_F8);
    EXPECT_EQ(rec.last().text, "「代號」欄位不可為空白!");
    EXPECT_EQ(rec.last().title, "錯誤");
    type(w->txt代號, "0002");
    key(Qt::Key_F8);
    EXPECT_EQ(rec.last().text, "代號重複!");
    EXPECT_EQ(rec.last().title, "儲存錯誤");
    EXPECT_EQ(row("0002")[1], "海報設計");
}

// A price that is no number is refused before anything is written, in a new item and in an
// edit alike; the box gets the focus with its text selected.
TEST_F(CatalogueWindow, APriceThatIsNoNumberIsRefused) {
    seed({{"0001", "海報", 100, "張", ""}});
    open();
    for (const char* price : {"1.2.3", "..", "1..2", "."}) {
        for (bool edit : {false, true}) {
            SCOPED_TRACE(std::string(price) + (edit ? " edit" : " new"));
            if (edit) tool(工具列鍵::edit);
            else key(Qt::Key_F1);
            type(w->txt報價內容, "名片");
            type(w->txt單價, price);
            rec.messages.clear();
            key(Qt::Key_F8);
            ASSERT_EQ(rec.texts(), QStringList{"「單價」輸入錯誤!"});
            EXPECT_EQ(rec.last().icon, Icon::Warning);
            EXPECT_EQ(rec.last().title, "錯誤");
            EXPECT_EQ(QApplication::focusWidget(), w->txt單價);
            EXPECT_EQ(w->txt單價->selectedText(), price);
            EXPECT_EQ(codes(), QStringList{"0001"});
            EXPECT_EQ(row("0001"), (QVariantList{"0001", "海報", 100.0, "張", ""}));
        }
    }
}

// An edit asks, then rewrites the item under its code and stays where it is; a confirmed
// change of code renames the item and shows the first item, and a change to a code taken
// already leaves both items as they were.
TEST_F(CatalogueWindow, EditAndRename) {
    seed({{"0001", "甲", 1, "", ""}, {"0003", "丙", 3, "式", "註"}, {"0005", "戊", 5, "", ""}});
    open();
    key(Qt::Key_PageUp);
    ASSERT_EQ(w->txt代號->text(), "0003");
    type(w->txt報價內容, "丙二");
    rec.answer(dialogs::No);
    key(Qt::Key_F8);
    EXPECT_EQ(rec.last().text, "確定更新此筆資料?");
    EXPECT_EQ(row("0003")[1], "丙");
    key(Qt::Key_F8);
    EXPECT_EQ(rec.last().text, "資料更新完畢!");
    EXPECT_EQ(rec.last().title, "資料更新");
    EXPECT_EQ(row("0003"), (QVariantList{"0003", "丙二", 3.0, "式", "註"}));
    EXPECT_EQ(place(), QStringList({"2", "3"}));

    pressKeyBox();
    EXPECT_EQ(rec.last().text, "確定修改代號?");
    EXPECT_EQ(rec.last().title, "詢問");
    EXPECT_FALSE(w->txt代號->isReadOnly());
    type(w->txt代號, "0005");
    key(Qt::Key_F8);
    EXPECT_EQ(rec.last().text, "代號重複!");
    EXPECT_EQ(rec.last().title, "更新錯誤");
    EXPECT_EQ(codes(), QStringList({"0001", "0003", "0005"}));

    type(w->txt代號, "0012");
    key(Qt::Key_F8);
    EXPECT_EQ(rec.last().text, "資料更新完畢!");
    EXPECT_EQ(codes(), QStringList({"0001", "0005", "0012"}));
    EXPECT_EQ(row("0012"), (QVariantList{"0012", "丙二", 3.0, "式", "註"}));
    EXPECT_EQ(w->txt代號->text(), "0001");
    EXPECT_EQ(place(), QStringList({"1", "3"}));
    EXPECT_TRUE(w->txt代號->isReadOnly());
}

// Page Up on the first item says so, keeps the item on screen and cancels a pending change
// of code; reload puts the stored item back, and shows empty boxes without a message when
// another workstation deleted it.
TEST_F(CatalogueWindow, EndOfListAndReload) {
    seedCodes({"0001", "0002"});
    open();
    key(Qt::Key_Home, Qt::ControlModifier);
    pressKeyBox();
    type(w->txt代號, "0009");
    key(Qt::Key_PageUp);
    EXPECT_EQ(rec.last().text, "目前的資料錄位置在第一筆!");
    EXPECT_TRUE(w->txt代號->isReadOnly());
    EXPECT_FALSE(w->代號修改旗標);
    EXPECT_EQ(place(), QStringList({"1", "2"}));

    type(w->txt報價內容, "改過");
    rec.answer(dialogs::Yes);
    tool(工具列鍵::reload);
    EXPECT_EQ(rec.last().title, "還原詢問");
    EXPECT_EQ(boxes(), QStringList({"0001", "項目0001", "100", "式", ""}));
    db.open()->exec("DELETE FROM 報價資料 WHERE 代號 = '0001'");
    const int before = rec.messages.size();
    tool(工具列鍵::reload);
    EXPECT_EQ(rec.messages.size(), before + 1);  // the question only
    EXPECT_EQ(boxes(), QStringList({"", "", "", "", ""}));
}

// Delete asks, deletes and shows the highest item; deleting the only item ends on the empty
// catalogue's message.
TEST_F(CatalogueWindow, DeleteAsksAndRereadsTheList) {
    seedCodes({"0001", "0002"});
    open();
    rec.answer(dialogs::No);
    key(Qt::Key_F3);
    EXPECT_EQ(rec.last().text, "確定要刪除此筆資料?");
    EXPECT_EQ(rec.last().title, "刪除詢問");
    EXPECT_EQ(codes().size(), 2);
    key(Qt::Key_F3);
    EXPECT_EQ(codes(), QStringList{"0001"});
    EXPECT_EQ(w->txt代號->text(), "0001");
    EXPECT_EQ(place(), QStringList({"1", "1"}));
    rec.messages.clear();
    key(Qt::Key_F3);
    EXPECT_EQ(rec.texts(), QStringList({"確定要刪除此筆資料?", "資料刪除完畢!", "資料庫無任何資料, 請先新增資料!"}));
    EXPECT_TRUE(codes().isEmpty());
    EXPECT_FALSE(w->按鈕(工具列鍵::next)->isEnabled());
}

// The query finds by code prefix or by a fragment of the text, in code order; a query that
// finds nothing shows 0 and disables 看此資料; a row opened from the grid places the list.
TEST_F(CatalogueWindow, QueryByCodeOrTextAndOpen) {
    seed({{"A001", "彩色海報", 1, "", ""}, {"A002", "名片", 2, "", ""}, {"B001", "大型海報輸出", 3, "", ""}});
    open();
    key(Qt::Key_F2);
    EXPECT_EQ(w->lbl查詢名稱[0]->text(), "代　　號:");
    EXPECT_EQ(w->txt查詢內容[0]->maxLength(), 4);
    EXPECT_EQ(gridCodes(), QStringList({"A001", "A002", "B001"}));
    EXPECT_EQ(w->狀態欄(1)->text(), "查詢筆數");
    struct Case {
        int option;
        QString text;
        QStringList found;
    };
    for (const Case& c : {Case{0, "a", {"A001", "A002"}}, Case{1, "海報", {"A001", "B001"}}, Case{1, "C", {}}}) {
        SCOPED_TRACE(c.text.toStdString());
        w->scmd查詢條件->click();
        clickOption(w->sopt查詢條件[c.option]);
        type(w->txt查詢內容[0], c.text);
        w->scmd確定->click();
        EXPECT_EQ(gridCodes(), c.found);
        EXPECT_EQ(w->狀態欄(2)->text(), QString::number(c.found.size()));
        EXPECT_EQ(w->scmd看此資料->isEnabled(), !c.found.isEmpty());
    }
    EXPECT_EQ(w->lbl查詢名稱[0]->text(), "報價內容:");
    EXPECT_EQ(w->txt查詢內容[0]->maxLength(), 20);
    w->scmd查詢條件->click();
    type(w->txt查詢內容[0], "海報");
    w->scmd確定->click();
    w->MSHFlexGrid1->setRow(2);
    w->scmd看此資料->click();
    EXPECT_EQ(w->畫面模式, 畫面模式::修改);
    EXPECT_EQ(boxes()[0], "B001");
    EXPECT_EQ(place(), QStringList({"3", "3"}));
    key(Qt::Key_PageUp);
    EXPECT_EQ(boxes()[0], "A002");
}

// The print pane: one item, all, or a range, printed into the PDF folder; a reversed range
// finds nothing.
TEST_F(CatalogueWindow, PrintsOneItemAllOrARange) {
    seedCodes({"0001", "0002", "0003", "0004", "0005", "0006"});
    db.open()->exec("INSERT INTO 公司基本資料 (公司名稱) VALUES ('大同印刷')");
    open();
    key(Qt::Key_F4);
    EXPECT_EQ(w->lbl列印單筆->text(), "0006");
    EXPECT_EQ(w->txt列印範圍[1]->text(), "0006");
    auto printed = [&] { return RecordWindowTest::printed("rpt報價名冊資料表", codes(), "大同印刷"); };
    w->ssc列印->click();
    EXPECT_EQ(printed(), codes());
    clickOption(w->sopt條件設定[0]);
    w->ssc列印->click();
    EXPECT_EQ(printed(), QStringList{"0006"});
    clickOption(w->sopt條件設定[2]);
    type(w->txt列印範圍[0], "0002");
    type(w->txt列印範圍[1], "0005");
    w->ssc列印->click();
    EXPECT_EQ(printed(), QStringList({"0002", "0003", "0004", "0005"}));
    EXPECT_TRUE(rec.messages.isEmpty());
    w->ssc預覽列印->click();
    EXPECT_EQ(rec.modalTitles, QStringList{"報價名冊資料表"});

    type(w->txt列印範圍[0], "0005");
    type(w->txt列印範圍[1], "0002");
    w->ssc列印->click();
    EXPECT_EQ(rec.texts(), QStringList{"查無任何資料!"});
    EXPECT_EQ(rec.last().icon, Icon::Warning);
    EXPECT_EQ(rec.last().title, "訊息");
    EXPECT_EQ(printed(), QStringList{"no listing"});
}
