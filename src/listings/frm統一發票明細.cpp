#include "listings/frm統一發票明細.h"

#include "common/database.h"
#include "common/mod一般.h"
#include "common/報表列印.h"
#include "invoices/frm發票月份輔助視窗.h"
#include "listings/rpt統一發票明細.h"
#include "listings/發票明細資料.h"
#include "platform/busycursor.h"
#include "platform/dialogs.h"
#include "platform/vb.h"

#include <QLineEdit>
#include <QPushButton>

frm統一發票明細::frm統一發票明細() : 報表條件視窗外框("統一發票明細") {
    setObjectName("frm統一發票明細");
    txt發票月份 = 建立七碼欄位("txt發票月份");
    txt發票號碼 = 建立欄位("txt發票號碼", 10, 1275);
    設定按鍵過濾(txt發票號碼, 按鍵模式::大寫);  // letters in upper case
    scmd發票號碼 = new QPushButton("...");
    scmd發票號碼->setObjectName("scmd發票號碼");
    scmd發票號碼->setAutoDefault(false);
    加入欄位列("發票月份:", txt發票月份);
    加入欄位列("發票號碼:", txt發票號碼, scmd發票號碼);
    // A book belongs to its period: another period forgets it.
    connect(txt發票月份, &QLineEdit::textChanged, txt發票號碼, &QLineEdit::clear);
    connect(scmd發票號碼, &QPushButton::clicked, this, [this] { 選取發票本(); });
}

void frm統一發票明細::設定預設值() { txt發票月份->setText(取得本期發票月份()); }

// The period pick-list on the period typed; a chosen book sets the period, then its number.
void frm統一發票明細::選取發票本() {
    報表條件一起 = vb::trim(txt發票月份->text());
    報表條件一迄.clear();
    {
        frm發票月份輔助視窗 pick(this);
        dialogs::showModal(pick);
    }
    if (未選取資料()) return;
    txt發票月份->setText(vb::trim(vb::text(輔助選取資料[0])));
    txt發票號碼->setText(vb::trim(vb::text(輔助選取資料[1])));
}

void frm統一發票明細::列印報表(bool 預覽) {
    補足七碼欄位();
    發票明細資料 資料;
    處理結果 結果 = 處理結果::失敗;
    try {
        BusyCursor busy;
        結果 = 產生發票明細資料(*動作連線(), txt發票月份->text(), txt發票號碼->text(), 資料);
    } catch (const std::exception& e) {
        顯示列印錯誤("查詢錯誤", e);
    }
    if (結果 == 處理結果::查無資料) dialogs::info("查無任何符合資料!", "訊息");
    if (結果 != 處理結果::完成) return;

    // The hand-over: the company's row, then the report on the lines just read.
    try {
        BusyCursor busy;
        rpt統一發票明細 報表;
        報表.取得欲列印陣列資料(std::move(資料), 取得發票明細表公司列(*開啟資料庫()));
        busy.release();
        if (預覽) 報表.preview();
        else 報表.print(true);
    } catch (const std::exception& e) {
        顯示列印錯誤("錯誤", e);
    }
}
