/*
 * Lets the clerk pick one of two imports and runs the matching window modally, with the chooser
 * staying open behind it. A click on the small corner label takes another path: the event filter
 * hands it to 轉檔, which shows the password prompt and goes on when that prompt has set the shared
 * flag 通關確認.
 */
#include "conversion/frm資料匯入.h"

#include "common/mod一般.h"
#include "conversion/frm客戶基本資料_轉檔.h"
#include "conversion/frm產品基本資料_轉檔.h"
#include "conversion/frm資料轉檔.h"
#include "conversion/frm通關密碼1.h"
#include "platform/dialogs.h"
#include "platform/fonts.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

frm資料匯入::frm資料匯入(QWidget* parent) : QDialog(parent) {
    setObjectName("frm資料匯入");
    setWindowTitle("資料匯入");
    setFont(fonts::application());

    Frame1 = new QGroupBox("選擇一項欲匯入的資料", this);
    Frame1->setObjectName("Frame1");
    auto* 選項列 = new QVBoxLayout(Frame1);
    for (const char* caption : {"客戶資料", "產品資料"}) {
        auto* o = new QRadioButton(caption, Frame1);
        o->setObjectName(QString("opt匯入資料(%1)").arg(opt匯入資料.size()));
        選項列->addWidget(o);
        opt匯入資料 << o;
    }
    // Radio buttons under one parent exclude each other, so with one checked here 確定 finds a
    // choice from the start.
    opt匯入資料[0]->setChecked(true);

    scmd確定 = new QPushButton("確 定", this);
    scmd確定->setObjectName("scmd確定");
    scmd離開 = new QPushButton("回前畫面", this);
    scmd離開->setObjectName("scmd離開");
    for (QPushButton* b : {scmd確定, scmd離開}) b->setAutoDefault(false);
    // The way to the conversion: one character wide, at the lower left corner.
    lbl轉檔 = new QLabel(".", this);
    lbl轉檔->setObjectName("lbl轉檔");
    lbl轉檔->setFixedWidth(lbl轉檔->fontMetrics().averageCharWidth());
    // A QLabel has no clicked signal, so its mouse events are watched through eventFilter instead.
    lbl轉檔->installEventFilter(this);

    auto* 按鈕列 = new QHBoxLayout;
    按鈕列->addWidget(lbl轉檔, 0, Qt::AlignBottom);
    按鈕列->addStretch();
    按鈕列->addWidget(scmd確定);
    按鈕列->addWidget(scmd離開);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Frame1);
    layout->addLayout(按鈕列);

    connect(scmd確定, &QPushButton::clicked, this, [this] { 確定(); });
    connect(scmd離開, &QPushButton::clicked, this, &QDialog::reject);

    resize(320, sizeHint().height());
    置中視窗(this);
}

void frm資料匯入::確定() {
    if (opt匯入資料[0]->isChecked()) {
        frm客戶基本資料_轉檔 匯入(this);
        dialogs::showModal(匯入);
    } else if (opt匯入資料[1]->isChecked()) {
        frm產品基本資料_轉檔 匯入(this);
        dialogs::showModal(匯入);
    }
}

void frm資料匯入::轉檔() {
    // The flag is global and outlives each prompt. Left uncleared, it would still be true from an
    // earlier success, and cancelling this prompt would open the conversion.
    通關確認 = false;
    {
        frm通關密碼1 通關(this);
        dialogs::showModal(通關);
    }
    if (!通關確認) return;
    // The chooser is gone before the conversion shows: closing that leads back to the window
    // that opened the chooser.
    done(QDialog::Accepted);
    // The chooser is hidden by now, so the new window gets the chooser's own parent.
    frm資料轉檔 轉檔(parentWidget());
    dialogs::showModal(轉檔);
}

bool frm資料匯入::eventFilter(QObject* watched, QEvent* event) {
    // The label receives the release even when the pointer was dragged off it, hence the test of
    // the position: dragging away cancels the click, as on a button.
    if (watched == lbl轉檔 && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton &&
        lbl轉檔->rect().contains(static_cast<QMouseEvent*>(event)->position().toPoint())) {
        轉檔();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}
