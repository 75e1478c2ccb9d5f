#include "quotations/frm備註預設值.h"

#include "common/database.h"
#include "common/mod一般.h"
#include "common/工具列.h"
#include "common/狀態列.h"
#include "platform/dialogs.h"
#include "platform/firstactivation.h"
#include "platform/keypreview.h"
#include "platform/twips.h"
#include "quotations/備註預設值.h"

#include <QAction>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QStatusBar>
#include <QToolBar>

frm備註預設值::frm備註預設值() {
    setObjectName("frm備註預設值");
    setWindowTitle("備註預設值");

    Toolbar1 = 建立工具列(this, btn離開, btn儲存);
    connect(btn離開, &QAction::triggered, this, [this] { close(); });
    connect(btn儲存, &QAction::triggered, this, [this] { 儲存備註預設值(); });

    pic基本資料 = new QFrame(this);
    pic基本資料->setObjectName("pic基本資料");
    pic基本資料->setFrameShape(QFrame::StyledPanel);
    Label4 = new QLabel("備　　註:", pic基本資料);
    Label4->setObjectName("Label4");
    txt備註 = new QPlainTextEdit(pic基本資料);
    txt備註->setObjectName("txt備註");
    txt備註->setFixedSize(twips::sizePx(8625, 3075));
    txt備註->setTabChangesFocus(true);
    txt備註->setLineWrapMode(QPlainTextEdit::NoWrap);
    Label4->setBuddy(txt備註);
    auto* row = new QHBoxLayout(pic基本資料);
    row->addWidget(Label4, 0, Qt::AlignTop);
    row->addWidget(txt備註);

    StatusBar1 = 建立系統日期狀態列(this);

    排列工作視窗(this, Toolbar1, pic基本資料, StatusBar1);

    keypreview::install(this, [this](QKeyEvent* e) { return 按鍵(e); });
    firstactivation::install(this, [this] {
        setEnabled(false);
        取得備註預設值();
        setEnabled(true);
        return true;
    });

    adjustSize();
    置中視窗(this);
    清除畫面欄位(this);
}

// The stored text as it stands, line breaks and spaces included.
void frm備註預設值::取得備註預設值() {
    清除畫面欄位(this);
    txt備註->clear();
    資料庫動作("取得備註預設值錯誤", [this](sqldb::Connection& db) { txt備註->setPlainText(讀取備註預設值(db)); });
    setEnabled(true);
    txt備註->setFocus();
}

// The box keeps the text as typed; the stored row loses the spaces at its ends.
void frm備註預設值::儲存備註預設值() {
    const QString 備註 = txt備註->toPlainText();
    if (資料庫動作("儲存錯誤", [&](sqldb::Connection& db) { 寫入備註預設值(db, 備註); }))
        dialogs::info("資料儲存完畢!", "資料儲存");
}

// The window sees every key first: F8 saves and Esc leaves wherever the focus is; Enter still
// makes its line break in the box, then moves on as Tab does.
bool frm備註預設值::按鍵(QKeyEvent* event) {
    if (event->key() == Qt::Key_F8) {
        儲存備註預設值();
        return true;
    }
    if (event->key() == Qt::Key_Escape) {
        close();
        return true;
    }
    if (keypreview::isEnter(event)) {
        if (txt備註->hasFocus()) txt備註->insertPlainText("\n");
        keypreview::moveFocusOn(this);
        return true;
    }
    return false;
}
