#include "invoices/frm發票月份資料.h"

#include "common/database.h"
#include "templates/detailgrid.h"
#include "common/mod一般.h"
#include "common/mod顏色.h"
#include "platform/vb.h"
#include "common/工具列.h"
#include "common/狀態列.h"
#include "platform/busycursor.h"
#include "platform/dialogs.h"
#include "platform/f1book.h"
#include "platform/keypreview.h"

#include <QAction>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QStatusBar>
#include <QToolBar>
#include <QVBoxLayout>
#include <limits>

namespace {

// The sheet as designed: as many rows as the spreadsheet holds, one column per field.
constexpr int kSheetRows = 16384;

}  // namespace

frm發票月份資料::frm發票月份資料() {
    setObjectName("frm發票月份資料");
    setWindowTitle("發票月份資料");

    Toolbar1 = 建立工具列(this, btn離開, btn儲存);
    connect(Toolbar1, &QToolBar::actionTriggered, this, [this](QAction* a) { 工具列(a); });

    fml明細 = new F1Book(kSheetRows, 2, this);
    fml明細->setObjectName("fml明細");
    套用表格顏色(*fml明細);
    // Keys typed while a cell is being edited reach the grid, not the window's key preview.
    connect(fml明細, &F1Book::keyDown, this, [this](F1KeyDown& k) {
        if (功能鍵(k.key)) k.key = 0;
    });

    cmd刪除 = new QPushButton("明細刪除", this);
    cmd刪除->setObjectName("cmd刪除");

    // A period typed as a shorter run of digits gets its leading zeros.
    DetailColumn 月份{"發票月份", 16, CellKind::Text, CellKeys::Digits, 7, "最多只可輸入7個字!", {},
                      [](const QString& t) { return 依格式整理(t, "0000000"); }};
    DetailColumn 號碼{"發票號碼", 20, CellKind::Text, CellKeys::Capitals, 10, "最多只可輸入10個字!"};
    明細編輯 = std::make_unique<DetailGridEditor>(*fml明細, 明細列數, QList{月份, 號碼});
    明細編輯->setButtons(nullptr, cmd刪除);
    明細編輯->rowsChanged = [this] { 更新明細狀態(); };
    // The delete button follows the count alone, also under a blank row.
    connect(fml明細, &F1Book::selChange, this, [this] { 設定刪除列按鈕(明細列數, *fml明細, *cmd刪除); });

    StatusBar1 = 建立系統日期狀態列(this);
    lbl總筆數 = new QLabel(StatusBar1);
    lbl總筆數->setObjectName("lbl總筆數");
    lbl總筆數->setMinimumWidth(60);
    StatusBar1->insertWidget(0, new QLabel("總筆數", StatusBar1));
    StatusBar1->insertWidget(1, lbl總筆數);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cmd刪除);
    auto* body = new QVBoxLayout;
    body->setContentsMargins(8, 8, 8, 8);
    body->addWidget(fml明細, 1);
    body->addLayout(buttons);
    排列工作視窗(this, Toolbar1, body, StatusBar1);

    keypreview::install(this, [this](QKeyEvent* e) { return 按鍵(e); });

    resize(480, 520);
    置中視窗(this);
    明細列數 = 0;
    清除畫面欄位(this);
    設定表格列高(400, *fml明細);
    清除表格(*fml明細);
}

frm發票月份資料::~frm發票月份資料() = default;

bool frm發票月份資料::event(QEvent* event) {
    const bool handled = QWidget::event(event);
    if (event->type() == QEvent::WindowActivate) {
        setEnabled(false);
        if (首次啟動旗標) {
            首次啟動旗標 = false;
            載入發票月份資料();
        }
        setEnabled(true);
        fml明細->setFocus();
    }
    return handled;
}

void frm發票月份資料::載入發票月份資料() {
    BusyCursor busy;
    明細列數 = 0;
    清除表格(*fml明細);
    清除畫面欄位(this);
    try {
        auto c = 開啟資料庫();
        const sqldb::Rows r =
            c->query("SELECT 發票月份, 發票號碼 FROM 發票月份資料 ORDER BY 發票月份, 發票號碼");
        if (!r.empty()) {
            明細列數 = short(qMin(r.count(), int(std::numeric_limits<short>::max())));
            記錄陣列 陣列(2);
            for (const QVariantList& row : r.rows) {
                陣列[0] << row[0];
                陣列[1] << row[1];
            }
            填入表格陣列(*fml明細, 陣列);
            更新表格列數(明細列數, *fml明細);
        }
        更新明細狀態();
        setEnabled(true);
        fml明細->setFocus();
        if (明細列數 == 0) {
            fml明細->setActiveCell(1, 1);
        } else {
            fml明細->setActiveCell(明細列數, 2);
            // Enter moves on to the first empty row, ready for the next book.
            QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, "\r");
            QCoreApplication::sendEvent(fml明細, &enter);
        }
    } catch (const std::exception& e) {
        busy.release();
        顯示錯誤("錯誤", e);
    }
}

void frm發票月份資料::儲存發票月份資料() {
    fml明細->finishEdit();
    表格陣列 明細陣列;
    取得表格陣列(*fml明細, 明細陣列);
    // Counted rows below the last filled one were emptied (Delete, or an entry typed and taken
    // back): they hold no book and are not written.
    const int 筆數 = qMin(int(明細列數), fml明細->lastDataRow());
    BusyCursor busy;
    try {
        auto c = 開啟資料庫();
        sqldb::Transaction t(*c);
        c->exec("DELETE FROM 發票月份資料");
        sqldb::Statement insert(*c, "INSERT INTO 發票月份資料 (發票月份, 發票號碼) VALUES (?1, ?2)");
        for (int i = 0; i < 筆數; ++i) {
            insert.bindAll({vb::trim(明細陣列[i][0]), vb::trim(明細陣列[i][1])});
            insert.step();
            insert.reset();
        }
        t.commit();
    } catch (const std::exception& e) {
        busy.release();
        顯示錯誤("儲存錯誤", e);
        return;
    }
    busy.release();
    dialogs::info("資料儲存完畢!", "資料儲存");
}

bool frm發票月份資料::功能鍵(int key) {
    if (key == Qt::Key_F8) {
        儲存發票月份資料();
        return true;
    }
    if (key == Qt::Key_Escape) {
        close();
        return true;
    }
    return false;
}

bool frm發票月份資料::按鍵(QKeyEvent* event) {
    if (功能鍵(event->key())) return true;
    // In the grid Enter goes to its own key handling, which turns it into Tab.
    if (keypreview::isEnter(event) && focusWidget() != fml明細) {
        keypreview::moveFocusOn(this);
        return true;
    }
    return false;
}

void frm發票月份資料::工具列(QAction* button) {
    Toolbar1->setEnabled(false);
    if (button == btn儲存) 儲存發票月份資料();
    Toolbar1->setEnabled(true);
    if (button == btn離開) close();
}

// The delete button and the count in the status bar follow the rows.
void frm發票月份資料::更新明細狀態() {
    設定刪除列按鈕(明細列數, *fml明細, *cmd刪除);
    lbl總筆數->setText(QString::number(明細列數));
}
