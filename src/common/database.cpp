#include "common/database.h"

#include "common/mod一般.h"
#include "common/資料庫壓縮.h"
#include "platform/busycursor.h"
#include "platform/dialogs.h"
#include "platform/ownfiles.h"
#include "platform/settings.h"

#include <QDir>
#include <QFileInfo>
#include <map>

QString 資料庫檔案路徑() { return QDir(settings::dataDir()).filePath("Quillane.db"); }

QString 暫存資料庫路徑() { return ownfiles::scratchDatabase(settings::dataDir()); }

std::unique_ptr<sqldb::Connection> 開啟資料庫() {
    // A rebuild's copy into the file that a kill or a power cut stopped is finished first.
    完成中斷的重建(資料庫連線字串);
    auto c = std::make_unique<sqldb::Connection>(資料庫連線字串, 資料庫密碼);
    // An empty file, or another program's database, opens without complaint: it cannot be opened
    // as ours.
    確認本系統資料庫(*c);
    // Another workstation's login that upgrades the file holds it for longer than the busy
    // timeout at times: while its marker says so, an action waits for it instead of failing.
    c->waitWhile([](int waitedMs) { return waitedMs < k升級等候上限毫秒 && 結構升級中(); });
    return c;
}

namespace {

struct 共用狀態 {
    int 層數 = 0;
    std::unique_ptr<sqldb::Connection> 連線;
};
thread_local 共用狀態 t共用;

}  // namespace

共用連線::共用連線() { ++t共用.層數; }

共用連線::~共用連線() {
    if (--t共用.層數 == 0) t共用.連線.reset();
}

動作連線::動作連線() {
    if (t共用.層數 == 0) {
        自有_ = 開啟資料庫();
        連線_ = 自有_.get();
        return;
    }
    if (!t共用.連線) t共用.連線 = 開啟資料庫();
    連線_ = t共用.連線.get();
}

int 筆數至多(sqldb::Connection& 連線, const QString& 來源, const QVariantList& 參數, int 上限) {
    return 連線.scalar(QString("SELECT count(*) FROM (SELECT 1 FROM %1 LIMIT %2)").arg(來源).arg(上限), 參數).toInt();
}

QString 升級標記路徑(const QString& 資料庫) { return ownfiles::upgradeMarker(資料庫); }

namespace {

// The marker of the program's database.
QString 升級標記路徑() { return 升級標記路徑(資料庫連線字串.isEmpty() ? 資料庫檔案路徑() : 資料庫連線字串); }

}  // namespace

結構升級標記::結構升級標記() : 鎖_(升級標記路徑()) {
    // Only the program that holds it makes it current: one that ended without removing it left
    // a stale marker, which the next look clears.
    鎖_.setStaleLockTime(0);
    // Another workstation's look at the marker holds it for a moment.
    鎖_.tryLock(1000);
}

結構升級標記::~結構升級標記() = default;

bool 結構升級中() {
    QLockFile 標記(升級標記路徑());
    標記.setStaleLockTime(0);
    if (標記.tryLock(0)) return false;
    return 標記.error() == QLockFile::LockFailedError;
}

QString 錯誤說明(const std::exception& e) {
    const auto* d = dynamic_cast<const sqldb::Error*>(&e);
    if (!d) return QString::fromUtf8(e.what());
    using K = sqldb::Error::Kind;
    if (d->kind() == K::Busy && 結構升級中())
        return "資料庫正由其他工作站的首次登入升級資料結構，請稍候再試一次。\n(" + d->summary() + ")";
    static const std::map<K, QString> 說明 = {
        {K::Busy, "資料庫正由其他程式或其他工作站使用中，請稍後再試一次。"},
        {K::CannotOpen, "無法開啟資料庫檔案，請確認檔案存在，並有讀寫的權限。"},
        {K::NotADatabase, "無法開啟資料庫：檔案不是本系統的資料庫，或資料庫密碼不正確。"},
        {K::Damaged, "資料庫檔案已損壞，請在系統維護作業執行資料重整。"},
        {K::DiskFull, "磁碟空間已滿，資料無法寫入。"},
        {K::ReadOnly, "資料庫檔案是唯讀的，資料無法寫入。"},
        {K::InputOutput, "讀寫資料庫檔案時發生錯誤，請檢查磁碟或網路連線。"},
    };
    // A table or column that the program reads is missing: a database of another version. The
    // second line names it.
    if (d->kind() == K::Other) {
        static const std::pair<const char*, QString> 缺少[] = {{"no such table: ", "缺少資料表"},
                                                              {"no such column: ", "缺少欄位"}};
        for (const auto& [開頭, 名稱] : 缺少)
            if (d->text().startsWith(開頭))
                return "資料庫缺少本系統需要的資料表或欄位，請確認資料庫是本系統這個版本的資料庫。\n(" + 名稱 + "「" +
                       d->text().mid(QString::fromLatin1(開頭).size()) + "」)";
    }
    const auto it = 說明.find(d->kind());
    // Another failure (a row refused by the schema or a trigger) tells its own text.
    if (it == 說明.end()) return d->text();
    return it->second + "\n(" + d->summary() + ")";
}

void 顯示錯誤(const QString& title, const std::exception& e) {
    dialogs::message(錯誤說明(e), dialogs::Buttons::Ok, dialogs::Icon::Critical, title);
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
    return 忙碌執行(title, [&] { work(*動作連線()); });
}

bool 資料庫交易(const QString& title, const std::function<void(sqldb::Connection&)>& work) {
    return 資料庫動作(title, [&](sqldb::Connection& db) {
        sqldb::Transaction t(db);
        work(db);
        t.commit();
    });
}
