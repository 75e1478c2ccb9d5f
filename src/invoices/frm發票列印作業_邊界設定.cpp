/*
 * Edits the stored invoice margins, the layout choice and the no-time mark in one small dialog.
 * The constructor builds the controls, blanks them and then loads the stored values through 取得資料.
 * 確定 hands all four values to 儲存資料 and closes the dialog, while 取消 closes it without writing.
 * Reading and writing each run inside 資料庫動作 under their own error title.
 */
#include "invoices/frm發票列印作業_邊界設定.h"

#include "common/database.h"
#include "common/mod一般.h"
#include "platform/vb.h"
#include "invoices/印表機設定.h"
#include "platform/busycursor.h"
#include "platform/fonts.h"
#include "platform/keypreview.h"
#include "platform/twips.h"
#include "platform/lineedit.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>

namespace {
// Shown when the stored margin is blank or there is no settings record; kept as text because they
// go straight into the boxes.
const QString 預設上邊界 = "450";
const QString 預設左邊界 = "200";
}  // namespace

// Rounding comes before the comparison, so "0.6" and "1.4" both tick the box, while "0" and "2" do
// not.
bool 不印時間勾選(const QString& 不印時間) { return vb::round(vb::val(不印時間), 0) == 1; }

frm發票列印作業_邊界設定::frm發票列印作業_邊界設定(QWidget* parent) : QDialog(parent) {
    setObjectName("frm發票列印作業_邊界設定");
    setWindowTitle("設定");
    setFont(fonts::application());
    setFixedSize(twips::sizePx(4665, 2820));

    fra設定 = new QGroupBox(this);
    fra設定->setObjectName("fra設定");
    fra設定->setGeometry(twips::rectPx(60, 0, 4515, 1875));

    // The index is both the number in the object name and the slot in lbl代號, so it must stay
    // within 0 to 2; the order of the calls does not matter.
    auto 標籤 = [&](int index, const QString& caption, QRect geometry) {
        auto* label = new QLabel(caption, fra設定);
        label->setObjectName(QString("lbl代號(%1)").arg(index));
        QFont bold = label->font();
        bold.setBold(true);
        label->setFont(bold);
        label->setGeometry(geometry);
        lbl代號[size_t(index)] = label;
    };
    auto 邊界欄 = [&](const QString& name, QRect geometry) {
        auto* box = new QLineEdit(fra設定);
        box->setObjectName(name);
        lineedit::setMaxLength(box, 8);
        box->setGeometry(geometry);
        設定按鍵過濾(box, 按鍵模式::數字);
        // Routes the box's events through eventFilter, which selects its text on focus.
        box->installEventFilter(this);
        return box;
    };
    標籤(2, "邊界", twips::rectPx(180, 480, 510, 240));
    標籤(0, "上:", twips::rectPx(840, 480, 330, 240));
    txt上 = 邊界欄("txt上", twips::rectPx(1320, 420, 1095, 375));
    標籤(1, "左:", twips::rectPx(2700, 480, 330, 240));
    txt左 = 邊界欄("txt左", twips::rectPx(3180, 420, 1095, 375));

    auto 選項 = [&](int index, const QString& caption, QRect geometry) {
        auto* option = new QRadioButton(caption, fra設定);
        option->setObjectName(QString("opt作業系統(%1)").arg(index));
        option->setGeometry(geometry);
        opt作業系統[size_t(index)] = option;
    };
    選項(0, "Win 2000", twips::rectPx(180, 1140, 1275, 315));
    選項(1, "Win XP", twips::rectPx(1620, 1140, 1155, 315));
    chk不印時間 = new QCheckBox("不印時間", fra設定);
    chk不印時間->setObjectName("chk不印時間");
    chk不印時間->setGeometry(twips::rectPx(2940, 1140, 1275, 315));

    auto 按鈕 = [&](const QString& name, const QString& caption, QStyle::StandardPixmap icon,
                    QRect geometry) {
        auto* button = new QPushButton(style()->standardIcon(icon), caption, this);
        button->setObjectName(name);
        // A QDialog would otherwise let Enter press a button, but here Enter moves the focus.
        button->setAutoDefault(false);
        button->setGeometry(geometry);
        return button;
    };
    scmd確定 = 按鈕("scmd確定", " 確 定", QStyle::SP_DialogOkButton, twips::rectPx(600, 2040, 1395, 645));
    scmd取消 = 按鈕("scmd取消", " 取 消     ", QStyle::SP_DialogCancelButton,
                     twips::rectPx(2700, 2040, 1395, 645));
    connect(scmd確定, &QPushButton::clicked, this, [this] {
        儲存資料();
        accept();
    });
    connect(scmd取消, &QPushButton::clicked, this, [this] { reject(); });

    setTabOrder(txt上, txt左);
    setTabOrder(txt左, opt作業系統[0]);
    setTabOrder(opt作業系統[0], opt作業系統[1]);
    setTabOrder(opt作業系統[1], chk不印時間);
    setTabOrder(chk不印時間, scmd確定);
    setTabOrder(scmd確定, scmd取消);

    // Returning true consumes Enter; other keys return false and keep their usual handling, such
    // as Escape closing the dialog.
    keypreview::install(this, [this](QKeyEvent* e) {
        if (!keypreview::isEnter(e)) return false;
        keypreview::moveFocusOn(this);
        return true;
    });

    // Clearing must precede loading, or it would wipe the values just read.
    清除畫面欄位(this);
    置中視窗(this);
    取得資料();
}

bool frm發票列印作業_邊界設定::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusIn && (watched == txt上 || watched == txt左))
        全選欄位文字(static_cast<QLineEdit*>(watched));
    return QDialog::eventFilter(watched, event);
}

void frm發票列印作業_邊界設定::取得資料() {
    // These states remain when no settings record exists; a stored "2" then selects the second
    // option, and any other value leaves the first.
    opt作業系統[0]->setChecked(true);
    chk不印時間->setChecked(false);
    資料庫動作("取得資料錯誤", [this](sqldb::Connection& db) {
        if (const auto 設定 = 讀取印表機設定(db)) {
            txt上->setText(vb::trim(設定->發票上邊界));
            txt左->setText(vb::trim(設定->發票左邊界));
            if (vb::trim(設定->作業系統) == "2") opt作業系統[1]->setChecked(true);
            chk不印時間->setChecked(不印時間勾選(設定->不印時間));
        }
        // Also reached without a record, when the cleared boxes receive 450 and 200.
        if (vb::trim(txt上->text()).isEmpty()) txt上->setText(預設上邊界);
        if (vb::trim(txt左->text()).isEmpty()) txt左->setText(預設左邊界);
    });
}

void frm發票列印作業_邊界設定::儲存資料() {
    資料庫動作("儲存資料錯誤", [this](sqldb::Connection& db) {
        // Mirrors 取得資料: the second option is written as "2" and the first as "1", a ticked box as
        // "1" and an unticked one as "0".
        寫入印表機設定(db, {vb::trim(txt上->text()), vb::trim(txt左->text()),
                            opt作業系統[1]->isChecked() ? "2" : "1", chk不印時間->isChecked() ? "1" : "0"});
    });
}
