/*
 * Lets the user edit the three default remark lines. Activating the window loads them through
 * 填入發票備註預設; the OK button writes the boxes back and closes, while the cancel button and Escape
 * close without writing. A flag shared by the activation handler and the load keeps a failed load
 * from repeating when its error box closes.
 */
#include "invoices/frm發票備註預設.h"

#include "common/database.h"
#include "common/mod一般.h"
#include "invoices/發票備註預設.h"
#include "platform/keypreview.h"
#include "platform/lineedit.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace {
const QString 錯誤標題 = "錯誤";
}

frm發票備註預設::frm發票備註預設(QWidget* parent) : QWidget(parent) {
    setObjectName("frm發票備註預設");
    setWindowTitle("發票備註預設");

    fra備註 = new QGroupBox(this);
    fra備註->setObjectName("fra備註");
    auto* boxes = new QVBoxLayout(fra備註);
    auto 備註欄 = [&](const QString& name) {
        auto* box = new QLineEdit(fra備註);
        box->setObjectName(name);
        lineedit::setMaxLength(box, 50);
        box->setMinimumWidth(box->fontMetrics().averageCharWidth() * 60);
        boxes->addWidget(box);
        return box;
    };
    txt備註1 = 備註欄("txt備註1");
    txt備註2 = 備註欄("txt備註2");
    txt備註3 = 備註欄("txt備註3");

    auto 按鈕 = [&](const QString& name, const QString& caption, QStyle::StandardPixmap icon) {
        auto* button = new QPushButton(style()->standardIcon(icon), caption, this);
        button->setObjectName(name);
        button->setAutoDefault(false);
        return button;
    };
    scmd確定 = 按鈕("scmd確定", "確 定", QStyle::SP_DialogOkButton);
    scmd取消 = 按鈕("scmd取消", "取 消", QStyle::SP_DialogCancelButton);
    connect(scmd確定, &QPushButton::clicked, this, [this] {
        儲存發票備註預設();
        close();
    });
    connect(scmd取消, &QPushButton::clicked, this, [this] { close(); });

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(scmd確定);
    buttons->addWidget(scmd取消);
    buttons->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(fra備註);
    layout->addLayout(buttons);

    setTabOrder(txt備註1, txt備註2);
    setTabOrder(txt備註2, txt備註3);
    setTabOrder(txt備註3, scmd確定);
    setTabOrder(scmd確定, scmd取消);

    keypreview::install(this, [this](QKeyEvent* e) { return 按鍵(e); });

    adjustSize();
    置中視窗(this);
    清除畫面欄位(this);
}

// An activation reads the stored remarks into the boxes again, unless the flag is set; a set flag
// is used up by that one activation, so the following one loads as usual.
bool frm發票備註預設::event(QEvent* event) {
    if (event->type() == QEvent::WindowActivate) {
        if (略過下次啟動) 略過下次啟動 = false;
        else 取得發票備註預設();
    }
    return QWidget::event(event);
}

// True for the two keys dealt with here, false for the rest. Enter only moves the focus on, so it
// does not save.
bool frm發票備註預設::按鍵(QKeyEvent* event) {
    if (keypreview::isEnter(event)) {
        keypreview::moveFocusOn(this);
        return true;
    }
    if (event->key() == Qt::Key_Escape) {
        close();
        return true;
    }
    return false;
}

void 填入發票備註預設(QLineEdit* 備註1, QLineEdit* 備註2, QLineEdit* 備註3) {
    動作連線 db;
    if (const auto 備註 = 讀取發票備註預設(*db)) {
        備註1->setText((*備註)[0]);
        備註2->setText((*備註)[1]);
        備註3->setText((*備註)[2]);
    }
}

// An error box takes the activation away; the activation that comes back with its closing
// does not read again.
void frm發票備註預設::取得發票備註預設() {
    // Set before the load, not after a failure: the error box opens and closes inside 忙碌執行, so the
    // returning activation can reach event() before the result is known.
    略過下次啟動 = true;
    const bool 成功 = 忙碌執行(錯誤標題, [this] { 填入發票備註預設(txt備註1, txt備註2, txt備註3); });
    // The box never took the activation away (or it has been given back already).
    if (成功 || isActiveWindow()) 略過下次啟動 = false;
}

void frm發票備註預設::儲存發票備註預設() {
    資料庫動作(錯誤標題, [this](sqldb::Connection& db) {
        // Boxes 1, 2 and 3 go in the order in which 填入發票備註預設 takes elements 0, 1 and 2 back out.
        寫入發票備註預設(db, {txt備註1->text(), txt備註2->text(), txt備註3->text()});
    });
}
