/*
 * Asks for the number and date of a copy and leaves the answer in the public fields. The
 * constructor builds the widgets, the first showing fills them, and the copy button writes the
 * trimmed texts back before it accepts. Because the boxes are loaded from 複製新單號 and the kind, the
 * caller must set both before the dialog is shown.
 */
#include "quotations/frm複製資料.h"

#include "common/mod一般.h"
#include "platform/fonts.h"
#include "platform/keypreview.h"
#include "platform/twips.h"
#include "platform/vb.h"
#include "platform/lineedit.h"

#include <QGroupBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

frm複製資料::frm複製資料(QWidget* parent) : QDialog(parent) {
    setObjectName("frm複製資料");
    setWindowTitle("複製資料");
    setFont(QFont(fonts::ming, 12));
    auto* main = new QVBoxLayout(this);
    auto* frame = new QGroupBox(this);
    auto* grid = new QGridLayout(frame);
    lbl代號 = new QLabel(frame);
    lbl代號->setObjectName("lbl代號");
    txt代號 = new QLineEdit(frame);
    txt代號->setObjectName("txt代號");
    txt代號->setMinimumWidth(twips::toPx(1500));
    lbl日期 = new QLabel(frame);
    lbl日期->setObjectName("lbl日期");
    txt日期 = new QLineEdit(frame);
    txt日期->setObjectName("txt日期");
    lineedit::setMaxLength(txt日期, 7);
    grid->addWidget(lbl代號, 0, 0);
    grid->addWidget(txt代號, 0, 1);
    grid->addWidget(lbl日期, 1, 0);
    grid->addWidget(txt日期, 1, 1);
    main->addWidget(frame);
    auto* buttons = new QHBoxLayout;
    scmd複製 = new QPushButton("複 製", this);
    scmd複製->setObjectName("scmd複製");
    scmd取消 = new QPushButton("取 消", this);
    scmd取消->setObjectName("scmd取消");
    // An auto-default button would be pressed by Enter in a text box; with that off, Enter is left
    // to the key preview, which moves the focus on.
    for (QPushButton* b : {scmd複製, scmd取消}) {
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    main->addLayout(buttons);
    setTabOrder(txt代號, txt日期);
    setTabOrder(txt日期, scmd複製);
    setTabOrder(scmd複製, scmd取消);

    設定按鍵過濾(txt代號, 按鍵模式::大寫);
    設定按鍵過濾(txt日期, 按鍵模式::數字);
    for (QLineEdit* box : {txt代號, txt日期}) box->installEventFilter(this);
    connect(txt日期, &QLineEdit::editingFinished, txt日期, [box = txt日期] { 補足日期位數(box, 0); });
    connect(scmd複製, &QPushButton::clicked, this, [this] {
        // Completed again here, so the result does not depend on the date box having ended its
        // editing before the click.
        補足日期位數(txt日期, 0);
        複製新單號 = vb::trim(txt代號->text());
        複製新日期 = vb::trim(txt日期->text());
        複製確認 = true;
        accept();
    });
    // Cancelling leaves the offered 複製新單號 as the caller set it.
    connect(scmd取消, &QPushButton::clicked, this, [this] {
        複製確認 = false;
        reject();
    });
}

// The first showing takes the kind's captions, the offered number and today's date.
void frm複製資料::showEvent(QShowEvent* e) {
    if (首次啟動旗標) {
        首次啟動旗標 = false;
        // Another kind would leave both captions empty. The limit of 9 fits a number of five
        // prefix characters and four digits, such as 113010001, and is set before the text is
        // filled in.
        if (複製資料類別 == "報價") {
            lbl代號->setText("新報價單號:");
            lbl日期->setText("新報價日期:");
            lineedit::setMaxLength(txt代號, 9);
        }
        txt代號->setText(複製新單號);
        txt日期->setText(取得民國日期());
        置中視窗(this);
        keypreview::install(this, [this](QKeyEvent* key) {
            if (!keypreview::isEnter(key)) return false;
            keypreview::moveFocusOn(this);
            return true;
        });
        txt代號->setFocus();
    }
    QDialog::showEvent(e);
}

bool frm複製資料::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusIn)
        if (auto* box = qobject_cast<QLineEdit*>(watched)) 全選欄位文字(box);
    return QDialog::eventFilter(watched, event);
}
