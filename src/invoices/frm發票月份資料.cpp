#include "invoices/frm發票月份資料.h"

#include "common/database.h"
#include "common/modFml.h"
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

const QString 欄發票月份 = "發票月份";
const QString 欄發票號碼 = "發票號碼";

// The sheet as designed: as many rows as the spreadsheet holds, one column per field.
constexpr int kSheetRows = 16384;

// A period typed as a shorter run of digits gets its leading zeros; empty text stays empty.
QString 補足發票月份(const QString& 文字) {
    return vb::isNumeric(文字) ? vb::format(vb::val(文字), "0000000") : 文字;
}

}  // namespace

frm發票月份資料::frm發票月份資料() {
    setObjectName("frm發票月份資料");
    setWindowTitle("發票月份資料");

    Toolbar1 = 建立工具列(this, btn離開, btn儲存);
    connect(Toolbar1, &QToolBar::actionTriggered, this, [this](QAction* a) { 工具列(a); });

    fml明細 = new F1Book(kSheetRows, 2, this);
    fml明細->setObjectName("fml明細");
    fml明細->setHeading(1, 欄發票月份);
    fml明細->setHeading(2, 欄發票號碼);
    fml明細->setColumnWidthChars(1, 16);
    fml明細->setColumnWidthChars(2, 20);
    套用表格顏色(*fml明細);
    connect(fml明細, &F1Book::startEdit, this, [this](F1StartEdit& e) { 編輯開始(e); });
    connect(fml明細, &F1Book::endEdit, this, [this](F1EndEdit& e) { 編輯結束(e); });
    connect(fml明細, &F1Book::keyPress, this, [this](F1KeyPress& k) { 表格按鍵(k); });
    // Keys typed while a cell is being edited reach the grid, not the window's key preview.
    connect(fml明細, &F1Book::keyDown, this, [this](F1KeyDown& k) {
        if (功能鍵(k.key)) k.key = 0;
    });
    connect(fml明細, &F1Book::selChange, this, [this] { 設定刪除列按鈕(明細列數, *fml明細, *cmd刪除); });

    cmd刪除 = new QPushButton("明細刪除", this);
    cmd刪除->setObjectName("cmd刪除");
    connect(cmd刪除, &QPushButton::clicked, this, [this] { 刪除明細(); });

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
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(Toolbar1);
    layout->addLayout(body, 1);
    layout->addWidget(StatusBar1);

    keypreview::install(this, [this](QKeyEvent* e) { return 按鍵(e); });

    resize(480, 520);
    置中視窗(this);
    明細列數 = 0;
    清除畫面欄位(this);
    設定表格列高(400, *fml明細);
    清除表格(*fml明細);
}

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

void frm發票月份資料::編輯開始(F1StartEdit& edit) {
    const QString 欄名 = fml明細->heading(fml明細->curCol());
    if (欄名 == 欄發票月份 || 欄名 == 欄發票號碼) edit.text = fml明細->activeText();
}

void frm發票月份資料::編輯結束(F1EndEdit& edit) {
    fml明細->cancelEdit();
    const int 列 = fml明細->curRow(), 欄 = fml明細->curCol();
    const QString 欄名 = fml明細->heading(欄);
    auto 限長 = [&](short 位元組數, const QString& 未超過) {
        if (Big5位元組數(edit.text) > 位元組數) {
            fml明細->setText(列, 欄, 依位元組截字(edit.text, 位元組數));
            dialogs::warning(QString("最多只可輸入%1個字!").arg(位元組數), "訊息");
        } else {
            fml明細->setText(列, 欄, 未超過);
        }
    };
    if (欄名 == 欄發票月份)
        限長(7, 補足發票月份(edit.text));
    else if (欄名 == 欄發票號碼)
        限長(10, edit.text);
    fml明細->setFocus();
    更新表格列數(明細列數, *fml明細);
    更新明細狀態();
}

void frm發票月份資料::表格按鍵(F1KeyPress& press) {
    if (!檢查前列資料(*fml明細)) {
        press.code = 0;
        dialogs::warning("前一列資料尚未輸入!", "警告");
        return;
    }
    const QString 欄名 = fml明細->heading(fml明細->curCol());
    // The key procedures take 16-bit codes; no character beyond them is a digit or a letter.
    const bool 單字元 = press.code >= 0 && press.code <= 0xFFFF;
    if (欄名 == 欄發票月份)
        press.code = 單字元 ? 過濾輸入字元(short(press.code), 1) : 0;
    else if (欄名 == 欄發票號碼 && 單字元)
        press.code = 轉換大寫字元(short(press.code));
    // Enter moves to the next cell.
    if (press.code == 13) press.code = 9;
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

void frm發票月份資料::刪除明細() {
    刪除表格列(*fml明細, 0);
    明細列數 = short(明細列數 - 1);
    更新明細狀態();
    fml明細->setFocus();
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
