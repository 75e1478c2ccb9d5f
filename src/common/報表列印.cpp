/*
 * Runs a listing from building its report to preview or print, and words the errors of failed
 * prints. An exception from any step ends in one message box. The company name is stored before
 * the report is shown.
 */
#include "common/報表列印.h"

#include "common/database.h"
#include "common/mod一般.h"
#include "platform/vb.h"
#include "platform/busycursor.h"
#include "platform/dialogs.h"
#include "platform/report.h"

#include <QDir>
#include <stdexcept>

void 檢查後列印報表(bool 預覽, const std::function<std::unique_ptr<Report>()>& 建立報表) {
    try {
        BusyCursor busy;
        std::unique_ptr<Report> report = 建立報表();
        if (!report->hasRows()) {
            // The hourglass is released before the message box waits for the clerk, and likewise
            // before the preview or printer dialog below.
            busy.release();
            dialogs::message("查無任何資料!", dialogs::Buttons::Ok, dialogs::Icon::Warning, "訊息");
            return;
        }
        const sqldb::Rows company = 開啟資料庫()->query("SELECT 公司名稱 FROM 公司基本資料 ORDER BY rowid LIMIT 1");
        // Thrown to reach the handler below, which shows it like any other print failure.
        if (company.empty()) throw std::runtime_error("公司基本資料沒有任何資料!");
        報表公司名稱 = vb::trim(vb::text(company.value(0, "公司名稱")));
        busy.release();
        if (預覽) report->preview();
        else report->print(true);
    } catch (const std::exception& e) {
        顯示列印錯誤("印表錯誤", e);
    }
}

QString 列印錯誤說明(const std::exception& e) {
    const auto* d = dynamic_cast<const sqldb::Error*>(&e);
    // The cast gives null for an exception that is no sqldb::Error; that and every kind but
    // DiskFull keep the general wording.
    if (!d || d->kind() != sqldb::Error::Kind::DiskFull) return 錯誤說明(e);
    return QString("暫存資料夾 %1 的磁碟空間已滿，無法列印。\n(%2)")
        .arg(QDir::toNativeSeparators(QDir::tempPath()), d->summary());
}

void 顯示列印錯誤(const QString& title, const std::exception& e) {
    dialogs::message(列印錯誤說明(e), dialogs::Buttons::Ok, dialogs::Icon::Critical, title);
}
