/*
 * Edits the one row of 公司基本資料 in a window. The first show loads the row into the boxes, and the
 * toolbar button or F8 trims the boxes and writes them back in one transaction. Keys reach 按鍵
 * through the key preview before the boxes act on them, and an event filter on the boxes reacts to
 * focus. Leaving by Escape or by the window's own close button asks for confirmation.
 */
#include "maintenance/frm公司基本資料.h"

#include "common/database.h"
#include "common/mod一般.h"
#include "common/mod顏色.h"
#include "platform/vb.h"
#include "common/工具列.h"
#include "common/狀態列.h"
#include "platform/dialogs.h"
#include "platform/keypreview.h"
#include "platform/lineedit.h"

#include <QCloseEvent>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QStatusBar>
#include <QToolBar>


namespace {
const QString 離開訊息 = "確定離開公司基本資料嗎？";
}

frm公司基本資料::frm公司基本資料() {
    setObjectName("frm公司基本資料");
    setWindowTitle("公司基本資料");

    Toolbar1 = 建立工具列(this, btn離開, btn儲存);
    connect(btn離開, &QAction::triggered, this, [this] { close(); });
    connect(btn儲存, &QAction::triggered, this, [this] { 儲存公司基本資料(); });

    pic基本資料 = new QFrame(this);
    pic基本資料->setObjectName("pic基本資料");
    pic基本資料->setFrameShape(QFrame::StyledPanel);
    auto* grid = new QGridLayout(pic基本資料);
    int row = 0;
    // Adds one captioned box on the next grid row; row advances only here, so the calls run in
    // screen order from top to bottom.
    auto 欄位 = [&](const QString& name, const QString& label, int maxLength) {
        auto* box = new QLineEdit(pic基本資料);
        box->setObjectName(name);
        lineedit::setMaxLength(box, maxLength);
        auto* caption = new QLabel(label, pic基本資料);
        caption->setBuddy(box);
        grid->addWidget(caption, row, 0);
        grid->addWidget(box, row++, 1);
        return box;
    };
    txt公司名稱 = 欄位("txt公司名稱", "公司名稱:", 50);
    // Kept from the row and written back; never shown, nor is its label.
    txt啟用日期 = new QLineEdit(pic基本資料);
    txt啟用日期->setObjectName("txt啟用日期");
    lineedit::setMaxLength(txt啟用日期, 7);
    auto* lbl啟用日期 = new QLabel("啟用日期:", pic基本資料);
    lbl啟用日期->setBuddy(txt啟用日期);
    // Shares row 0 with 公司名稱 in columns 2 and 3, so the hidden pair leaves no gap between the
    // visible rows.
    grid->addWidget(lbl啟用日期, 0, 2);
    grid->addWidget(txt啟用日期, 0, 3);
    lbl啟用日期->hide();
    txt啟用日期->hide();
    txt公司地址 = 欄位("txt公司地址", "公司地址:", 100);
    txt電話 = 欄位("txt電話", "電　　話:", 20);
    txt傳真 = 欄位("txt傳真", "傳　　真:", 20);
    txt統一編號 = 欄位("txt統一編號", "統一編號:", 15);
    txt稅藉編號 = 欄位("txt稅藉編號", "稅籍編號:", 15);
    txt系統設定 = 欄位("txt系統設定", "系統設定:", 80);
    grid->setColumnMinimumWidth(1, 400);

    StatusBar1 = 建立系統日期狀態列(this);

    排列工作視窗(this, Toolbar1, pic基本資料, StatusBar1);

    setTabOrder(txt公司名稱, txt啟用日期);
    setTabOrder(txt啟用日期, txt公司地址);
    setTabOrder(txt公司地址, txt電話);
    setTabOrder(txt電話, txt傳真);
    setTabOrder(txt傳真, txt統一編號);
    setTabOrder(txt統一編號, txt稅藉編號);
    setTabOrder(txt稅藉編號, txt系統設定);

    keypreview::install(this, [this](QKeyEvent* e) { return 按鍵(e); });
    // Only line edits get the filter; the cast in eventFilter relies on that.
    for (QLineEdit* box : pic基本資料->findChildren<QLineEdit*>()) box->installEventFilter(this);

    resize(560, sizeHint().height());
    置中視窗(this);
    清除畫面欄位(this);
}

void frm公司基本資料::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Later shows, such as a restore after minimizing, must not reload the row over text that is
    // still being edited.
    if (!首次啟動旗標) return;
    首次啟動旗標 = false;
    setEnabled(false);
    取得公司基本資料();
    // Enabled again before the focus is set, because a disabled widget cannot take the focus.
    setEnabled(true);
    txt公司名稱->setFocus();
    全選欄位文字(txt公司名稱);
}

void frm公司基本資料::取得公司基本資料() {
    清除畫面欄位(this);
    設定唯讀欄位(txt系統設定);
    QPalette p = txt系統設定->palette();
    p.setColor(QPalette::Base, 色彩(12632256));
    txt系統設定->setPalette(p);
    資料庫動作("取得公司基本資料錯誤", [this](sqldb::Connection& c) {
        const sqldb::Rows r = c.query(
            "SELECT 公司名稱, 公司地址, 電話, 傳真, 統一編號, 稅藉編號, 啟用日期, 系統設定 "
            "FROM 公司基本資料 LIMIT 1");
        // Without a row the boxes stay empty as cleared above, and the first save inserts one.
        if (r.empty()) return;
        // The boxes stand in the order of the SELECT list, not of the screen; a column added to
        // one must be added to the other at the same place.
        const QList<QLineEdit*> boxes = {txt公司名稱, txt公司地址, txt電話,   txt傳真,
                                         txt統一編號, txt稅藉編號, txt啟用日期, txt系統設定};
        for (int i = 0; i < boxes.size(); ++i) boxes[i]->setText(vb::text(r.rows[0][i]));
    });
}

void frm公司基本資料::儲存公司基本資料() {
    // The order is that of ?1 to ?8 in both statements below: 傳真 comes before 電話, the reverse of
    // the SELECT in 取得公司基本資料.
    const QVariantList 值 = {vb::trim(txt公司名稱->text()), vb::trim(txt公司地址->text()),
                            vb::trim(txt傳真->text()),     vb::trim(txt電話->text()),
                            vb::trim(txt統一編號->text()), vb::trim(txt稅藉編號->text()),
                            vb::trim(txt啟用日期->text()), vb::trim(txt系統設定->text())};
    const bool 成功 = 資料庫交易("儲存錯誤", [&](sqldb::Connection& c) {
        // The one row is rewritten in place, so that the columns this window does not show
        // (請款名稱, 選項, 重整) keep their values; any further rows go.
        const QVariant first = c.scalar("SELECT rowid FROM 公司基本資料 LIMIT 1");
        if (first.isValid()) {
            c.exec("DELETE FROM 公司基本資料 WHERE rowid <> ?1", {first});
            // The rowid is appended to the eight values and so becomes ?9.
            c.exec("UPDATE 公司基本資料 SET 公司名稱 = ?1, 公司地址 = ?2, 傳真 = ?3, 電話 = ?4, "
                   "統一編號 = ?5, 稅藉編號 = ?6, 啟用日期 = ?7, 系統設定 = ?8 WHERE rowid = ?9",
                   值 + QVariantList{first});
        } else {
            c.exec("INSERT INTO 公司基本資料 (公司名稱, 公司地址, 傳真, 電話, 統一編號, 稅藉編號, "
                   "啟用日期, 系統設定) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8)",
                   值);
        }
    });
    if (成功) dialogs::info("資料儲存完畢!", "資料儲存");
}

bool frm公司基本資料::確定離開() {
    return dialogs::askYesNo(離開訊息);
}

// Returns true for a key it has dealt with and false for one that goes on to the focused widget.
bool frm公司基本資料::按鍵(QKeyEvent* event) {
    if (event->key() == Qt::Key_F8) {
        儲存公司基本資料();
        return true;
    }
    if (event->key() == Qt::Key_Escape) {
        // close() sends a close event that is not spontaneous, so closeEvent does not ask a second
        // time.
        if (確定離開()) close();
        return true;
    }
    if (keypreview::isEnter(event)) {
        keypreview::moveFocusOn(this);
        return true;
    }
    return false;
}

void frm公司基本資料::closeEvent(QCloseEvent* event) {
    // Spontaneous events come from the window system, for example the title bar's close button; a
    // close() made by the program passes without a question here.
    if (event->spontaneous() && !確定離開()) {
        event->ignore();
        return;
    }
    QWidget::closeEvent(event);
}

bool frm公司基本資料::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusIn) {
        auto* box = static_cast<QLineEdit*>(watched);
        全選欄位文字(box);
        // Focus replaces the loaded text of this box with 系統設定字樣, and a later save stores what the
        // box then holds.
        if (box == txt系統設定) txt系統設定->setText(系統設定字樣);
    }
    return QWidget::eventFilter(watched, event);
}
