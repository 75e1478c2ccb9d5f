/*
 * Lets the clerk pick products from a grid that can be filtered again while it is open. The base
 * window owns the grid and calls 首次篩選條件 and 查詢資料; this class adds a filter strip above the panel.
 * Enter in the box and the button both run 篩選資料 with the trimmed text.
 */
#include "masterdata/frm品名輔助視窗.h"

#include "common/mod一般.h"
#include "platform/vb.h"
#include "common/代號規則.h"
#include "platform/flexgrid.h"
#include "platform/keypreview.h"
#include "platform/lineedit.h"
#include "platform/twips.h"

#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {
const QString 品名欄位 = "SELECT 品名代號, 發票品名, 單價 FROM 品名資料";
constexpr Qt::Alignment 靠右 = Qt::AlignRight | Qt::AlignVCenter;
}

// Sizes are in twips. The panel starts at 420, which leaves the strip above it for the filter box
// and button, both 375 high. The three columns follow the SELECT list of 品名欄位.
frm品名輔助視窗::frm品名輔助視窗(QWidget* parent)
    : 輔助選取視窗({.標題 = "品名輔助視窗",
                    .大小 = {8610, 6660},
                    .面板 = {0, 420, 8595, 5895},
                    .表格 = {120, 120, 8355, 5655},
                    .欄位 = {{2200}, {4500}, {1300, 靠右, 靠右}},
                    .錯誤標題 = "取得所有品名資料錯誤"},
                   parent) {
    setObjectName("frm品名輔助視窗");

    lbl篩選 = new QLabel("篩選代號或名稱：", this);
    lbl篩選->setObjectName("lbl篩選");
    lbl篩選->setGeometry(twips::rectPx(180, 60, 2055, 255));
    txt篩選 = new QLineEdit(this);
    txt篩選->setObjectName("txt篩選");
    txt篩選->setGeometry(twips::rectPx(2220, 0, 4815, 375));
    // As long as the wider of the two columns it looks into, the invoice name.
    lineedit::setMaxLength(txt篩選, 50);
    lbl篩選->setBuddy(txt篩選);
    scmd確定 = new QPushButton("確定", this);
    scmd確定->setObjectName("scmd確定");
    scmd確定->setGeometry(twips::rectPx(7080, 0, 615, 375));
    // In a dialog an auto-default button also answers Enter pressed in a box, which would run the
    // filter a second time after returnPressed.
    scmd確定->setAutoDefault(false);
    setTabOrder(txt篩選, scmd確定);
    setTabOrder(scmd確定, MSHFlexGrid1);

    auto 重新篩選 = [this] { 篩選資料(vb::trim(txt篩選->text())); };
    connect(txt篩選, &QLineEdit::returnPressed, this, 重新篩選);
    connect(scmd確定, &QPushButton::clicked, this, 重新篩選);
    txt篩選->installEventFilter(this);
    scmd確定->installEventFilter(this);
}

QString frm品名輔助視窗::首次篩選條件() {
    txt篩選->setText(輔助視窗篩選);
    // Read back from the box, so that the first query uses exactly the text the clerk sees.
    return txt篩選->text();
}

sqldb::Rows frm品名輔助視窗::查詢資料(sqldb::Connection& 連線, const QString& 篩選) {
    // ?1 appears twice but is bound once, so code and name are searched for the same pattern.
    sqldb::Rows 資料 = 連線.query(品名欄位 + " WHERE 品名代號 LIKE ?1 OR 發票品名 LIKE ?1 ORDER BY 品名代號",
                                   {比對樣式(vb::trim(篩選), 比對方式::包含)});
    // A filter without a match falls back to the whole table, so an empty result means that there
    // are no products at all.
    if (資料.empty()) 資料 = 連線.query(品名欄位 + " ORDER BY 品名代號");
    return 資料;
}

bool frm品名輔助視窗::eventFilter(QObject* watched, QEvent* event) {
    if (watched == txt篩選 && event->type() == QEvent::FocusIn) 全選欄位文字(txt篩選);
    // Enter on the focused button presses it, as Space does.
    if (watched == scmd確定 && event->type() == QEvent::KeyPress &&
        keypreview::isEnter(static_cast<QKeyEvent*>(event))) {
        scmd確定->click();
        return true;
    }
    return 輔助選取視窗::eventFilter(watched, event);
}
