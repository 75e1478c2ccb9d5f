/*
 * Runs a modal pick-list from first show to choice. The first show event prepares the window and
 * then fills the grid through the instance's query, with the window disabled meanwhile. Grid
 * signals lead either to the selection being pulled back to one row or to the current row being
 * copied into the shared 輔助選取資料, after which the dialog accepts. A free function at the end moves
 * the window aside when enough others are loaded.
 */
#include "templates/輔助選取視窗.h"

#include "common/database.h"
#include "common/mod一般.h"
#include "common/mod顏色.h"
#include "platform/flexgrid.h"
#include "platform/keypreview.h"
#include "platform/twips.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QStatusBar>

const QString 輔助選取視窗::選取提示 = "選取時請按[ENTER]或滑鼠右鍵一下!!";
const QString 輔助選取視窗::篩選中提示 = "篩選資料中, 請稍等...";

輔助選取視窗::輔助選取視窗(版面 設定, QWidget* parent) : QDialog(parent), 設定_(std::move(設定)) {
    setWindowTitle(設定_.標題);
    setFixedSize(twips::sizePx(設定_.大小.width(), 設定_.大小.height()));

    SSPanel1 = new QFrame(this);
    SSPanel1->setObjectName("SSPanel1");
    SSPanel1->setFrameStyle(QFrame::Panel | QFrame::Raised);
    SSPanel1->setGeometry(twips::rectPx(設定_.面板.x(), 設定_.面板.y(), 設定_.面板.width(),
                                        設定_.面板.height()));

    MSHFlexGrid1 = new FlexGrid(SSPanel1);
    MSHFlexGrid1->setObjectName("MSHFlexGrid1");
    MSHFlexGrid1->setGeometry(twips::rectPx(設定_.表格.x(), 設定_.表格.y(), 設定_.表格.width(),
                                            設定_.表格.height()));
    MSHFlexGrid1->setSelectionKind(FlexGrid::Selection::ByRow);

    StatusBar1 = new QStatusBar(this);
    StatusBar1->setObjectName("StatusBar1");
    StatusBar1->setSizeGripEnabled(false);
    StatusBar1->setGeometry(twips::rectPx(0, 設定_.大小.height() - 360, 設定_.大小.width(), 360));
    狀態欄 = new QLabel(選取提示, StatusBar1);
    狀態欄->setObjectName("StatusBar1.Panel1");
    StatusBar1->addWidget(狀態欄, 1);

    connect(MSHFlexGrid1, &FlexGrid::dblClick, this, [this] {
        // Row 0 is the header, so a double-click while it is current chooses nothing.
        if (設定_.雙擊選取 && MSHFlexGrid1->row() > 0) 選取目前列();
    });
    connect(MSHFlexGrid1, &FlexGrid::keyPress, this, [this](int key) {
        if (key == 13 && MSHFlexGrid1->row() > 0) 選取目前列();
    });
    // The right button takes the highlighted row, never the row under the pointer.
    connect(MSHFlexGrid1, &FlexGrid::mouseDown, this, [this](Qt::MouseButton button) {
        if (button == Qt::RightButton && isEnabled()) 選取目前列();
    });
    connect(MSHFlexGrid1, &FlexGrid::selChange, this, [this] { 單列選取(); });
}

輔助選取視窗::~輔助選取視窗() = default;

QString 輔助選取視窗::首次篩選條件() { return 輔助視窗篩選; }

void 輔助選取視窗::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Qt sends a show event each time the window is shown again; the flag keeps the preparation
    // and the fill to the first one.
    if (!首次啟動旗標) return;
    載入();
    啟動();
}

void 輔助選取視窗::載入() {
    清除畫面欄位(this);
    置中視窗(this);
    放置輔助視窗(this);
    清除輔助選取資料();
    套用表格顏色(*MSHFlexGrid1);
    keypreview::install(this, [this](QKeyEvent* e) {
        if (e->key() != Qt::Key_Escape || !isEnabled()) return false;
        reject();
        return true;
    });
}

void 輔助選取視窗::啟動() {
    setEnabled(false);
    // Cleared before the query runs, so a show event arriving during the fill cannot start a
    // second one.
    首次啟動旗標 = false;
    if (設定_.篩選中顯示提示) 狀態欄->setText(篩選中提示);
    篩選資料(首次篩選條件());
    狀態欄->setText(選取提示);
    setEnabled(true);
    MSHFlexGrid1->setFocus();
}

void 輔助選取視窗::篩選資料(const QString& 篩選) {
    FlexGrid& 表格 = *MSHFlexGrid1;
    忙碌執行(設定_.錯誤標題, [&] {
        // The query comes before any change to the grid: if it throws, the old rows and column
        // formats remain.
        const sqldb::Rows 資料 = 查詢資料(*開啟資料庫(), 篩選);
        // An empty result leaves the blank row current: choosing then copies the empty text.
        表格.refill(資料);
        for (int c = 0; c < 設定_.欄位.size(); ++c) {
            const 欄格式& f = 設定_.欄位[c];
            表格.setColWidth(c, f.寬);
            if (f.對齊) 表格.setColAlignment(c, f.對齊);
            if (f.標題對齊) 表格.setFixedAlignment(c, f.標題對齊);
        }
    });
}

void 輔助選取視窗::選取目前列() {
    const int r = MSHFlexGrid1->row();
    // Stops at the shorter of grid and array: with 3 columns and 5 elements, elements 3 and 4 keep
    // what they held before.
    for (int c = 0; c < MSHFlexGrid1->cols() && c < int(輔助選取資料.size()); ++c)
        輔助選取資料[c] = MSHFlexGrid1->textMatrix(r, c);
    accept();
}

// The selection never leaves a single data row.
void 輔助選取視窗::單列選取() {
    FlexGrid& 表格 = *MSHFlexGrid1;
    // Each setter runs only when something differs, so if it raises selChange again, the nested
    // call finds nothing left to correct.
    if (表格.row() == 0 && 表格.rows() > 1) 表格.setRow(1);
    if (表格.rowSel() != 表格.row()) 表格.setRowSel(表格.row());
}

void 輔助選取視窗::keyPressEvent(QKeyEvent* event) {
    // Esc is the key preview's; Enter chooses only in the grid, never a default button.
    QWidget::keyPressEvent(event);
}

void 放置輔助視窗(QWidget* 視窗) {
    int 已載入 = 0;
    // Hidden windows count too, since topLevelWidgets() doesn't look at visibility; popups and
    // tooltips have other types and are passed over.
    for (QWidget* w : QApplication::topLevelWidgets()) {
        const Qt::WindowType t = w->windowType();
        if (t == Qt::Window || t == Qt::Dialog) ++已載入;
    }
    if (已載入 <= 2) return;
    視窗->move(twips::toPx(11858) - 視窗->frameGeometry().width(), twips::toPx(1150));
}
