/*
 * Asks for the database password and reports the outcome through the shared flag 通關確認 rather than
 * the dialog's result. The OK button and Enter both lead to 檢查通關密碼; EXIT closes the prompt and
 * leaves the flag as the caller set it.
 */
#include "conversion/frm通關密碼1.h"

#include "common/mod一般.h"
#include "common/密碼雜湊.h"
#include "platform/dialogs.h"
#include "platform/fonts.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>

frm通關密碼1::frm通關密碼1(QWidget* parent) : QDialog(parent) {
    setObjectName("frm通關密碼1");
    setWindowTitle("QRT (KV)");
    setFont(fonts::application());

    Image1 = new QLabel(this);
    Image1->setObjectName("Image1");
    Image1->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxQuestion).pixmap(32, 32));
    Label1 = new QLabel("KV:", this);
    Label1->setObjectName("Label1");
    txt密碼 = new QLineEdit(this);
    txt密碼->setObjectName("txt密碼");
    txt密碼->setEchoMode(QLineEdit::Password);
    txt密碼->setStyleSheet("lineedit-password-character: 42");  // "*"
    // Keys reach the field directly, without an input method composing them into other characters.
    txt密碼->setAttribute(Qt::WA_InputMethodEnabled, false);
    auto 按鈕 = [this](const QString& name, const QString& caption) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(name);
        // Enter in the field already raises returnPressed. An auto-default button would be pressed
        // by the same key, and a wrong password would be reported twice.
        b->setAutoDefault(false);
        return b;
    };
    cmd確定 = 按鈕("cmd確定", "OK");
    cmd取消 = 按鈕("cmd取消", "EXIT");

    auto* 按鈕列 = new QHBoxLayout;
    按鈕列->addStretch();
    按鈕列->addWidget(cmd確定);
    按鈕列->addWidget(cmd取消);
    auto* layout = new QGridLayout(this);
    layout->addWidget(Image1, 0, 0, 2, 1, Qt::AlignTop);
    layout->addWidget(Label1, 0, 1);
    layout->addWidget(txt密碼, 0, 2);
    layout->addLayout(按鈕列, 1, 1, 1, 2);

    connect(cmd確定, &QPushButton::clicked, this, [this] { 檢查通關密碼(); });
    connect(txt密碼, &QLineEdit::returnPressed, this, [this] { 檢查通關密碼(); });
    connect(cmd取消, &QPushButton::clicked, this, &QDialog::reject);

    resize(320, sizeHint().height());
    置中視窗(this);
    清除畫面欄位(this);
}

void frm通關密碼1::檢查通關密碼() {
    if (!密碼相同(txt密碼->text(), 資料庫密碼)) {
        dialogs::warning("KV Error！", "訊息");
        return;
    }
    // Set before the prompt closes, because the caller reads the flag as soon as the modal call
    // returns.
    通關確認 = true;
    accept();
}
