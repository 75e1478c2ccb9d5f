#include "common/database.h"

#include "common/mod一般.h"
#include "platform/busycursor.h"
#include "platform/dialogs.h"
#include "platform/settings.h"

#include <QDir>

QString 資料庫檔案路徑() { return QDir(settings::dataDir()).filePath("Quillane.db"); }

QString 暫存資料庫路徑() { return QDir(settings::dataDir()).filePath("Tmp.db"); }

std::unique_ptr<sqldb::Connection> 開啟資料庫() {
    return std::make_unique<sqldb::Connection>(資料庫連線字串, 資料庫密碼);
}

void 顯示錯誤(const QString& title, const std::exception& e) {
    QString text;
    if (auto* d = dynamic_cast<const sqldb::Error*>(&e)) text = d->text();
    else text = QString::fromUtf8(e.what());
    dialogs::message(text, dialogs::Buttons::Ok, dialogs::Icon::Critical, title);
}

bool 忙碌執行(const QString& title, const std::function<void()>& work) {
    BusyCursor busy;
    try {
        work();
        return true;
    } catch (const std::exception& e) {
        busy.release();
        顯示錯誤(title, e);
        return false;
    }
}

bool 資料庫動作(const QString& title, const std::function<void(sqldb::Connection&)>& work) {
    return 忙碌執行(title, [&] { work(*開啟資料庫()); });
}

bool 資料庫交易(const QString& title, const std::function<void(sqldb::Connection&)>& work) {
    return 資料庫動作(title, [&](sqldb::Connection& db) {
        sqldb::Transaction t(db);
        work(db);
        t.commit();
    });
}
