/*
 * Starts the helper program for the check and the salvage of a database file and turns its exit
 * code and output into a result or an exception. The key and the pages to avoid go out as one
 * QDataStream block, and outcomes and failures come back in the same stream version. The check is
 * a single run, while the salvage is a loop in which a run that ends without an outcome adds a
 * page to the list that the next run gets.
 */
#include "common/資料庫救援.h"

#include "platform/helperprogram.h"
#include "platform/ownfiles.h"

#include <QFile>
#include <QList>
#include <stdexcept>

namespace {

// What the helper may hand over at most: the outcome of a salvage is a few lines.
constexpr qint64 kMaxOutput = 16 << 20;
// The pages stepped over before the salvage gives up.
constexpr int kMaxAvoided = 64;

// The key travels in this block and not in the argument list. The check passes no pages, so an
// empty list follows its key and both commands get the same layout.
QByteArray 輸入(const QString& 密碼, const QList<qint64>& 避開 = {}) {
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setVersion(救援程式::k版本);
    out << 密碼 << 避開;
    return bytes;
}

}  // namespace

QString 遺失資料檔(const QString& 來源) { return ownfiles::lostAndFound(來源); }

QDataStream& operator<<(QDataStream& out, const sqldb::Salvage& s) {
    out << qint32(s.tables.size());
    // The stream carries no field names, so types and order here must match operator>> exactly.
    for (const auto& t : s.tables) out << t.name << t.copied << t.unreadable << qint8(t.known) << t.changed;
    return out << s.schemaRebuilt << s.unreadablePages << s.lostAndFound << s.rowsFound << s.complete;
}

QDataStream& operator>>(QDataStream& in, sqldb::Salvage& s) {
    qint32 tables = 0;
    in >> tables;
    // A count larger than the tables that follow stops at the first failed read. The half-read
    // table is still appended, so a caller must check the stream's status before using the result.
    for (qint32 i = 0; i < tables && in.status() == QDataStream::Ok; ++i) {
        sqldb::SalvagedTable t;
        qint8 known = 0;
        in >> t.name >> t.copied >> t.unreadable >> known >> t.changed;
        // A number that matches neither constant becomes Unknown, the value that promises least.
        t.known = known == qint8(sqldb::Known::AtLeast) ? sqldb::Known::AtLeast
                  : known == qint8(sqldb::Known::Exact) ? sqldb::Known::Exact
                                                        : sqldb::Known::Unknown;
        s.tables << t;
    }
    return in >> s.schemaRebuilt >> s.unreadablePages >> s.lostAndFound >> s.rowsFound >> s.complete;
}

QDataStream& operator<<(QDataStream& out, const sqldb::Error& e) {
    return out << e.text() << qint32(e.code()) << qint32(e.extendedCode());
}

void 拋出救援程式的錯誤(QByteArray 輸出) {
    QDataStream in(&輸出, QIODevice::ReadOnly);
    in.setVersion(救援程式::k版本);
    QString text;
    qint32 code = 0, extended = 0;
    in >> text >> code >> extended;
    if (in.status() != QDataStream::Ok) throw sqldb::Error::damaged("讀取程式的輸出無法讀取");
    // Code 0 means a failure without an SQLite code; any other keeps both codes, so that the
    // caller can still tell busy from damaged.
    if (code == 0) throw std::runtime_error(text.toStdString());
    throw sqldb::Error(text, code, extended);
}

檔案狀態 檢查資料庫檔案(const QString& 資料庫, const QString& 密碼, bool 完整, int 逾時毫秒) {
    const HelperRun run =
        runHelper(救援程式::k程式, {"check", 資料庫, 完整 ? "full" : "open"}, 輸入(密碼), 逾時毫秒, kMaxOutput);
    if (run.end != HelperRun::End::Exited) return 檔案狀態::損壞;
    switch (run.exitCode) {
    case 救援程式::完成: return 檔案狀態::完好;
    case 救援程式::非本系統: return 檔案狀態::非本系統;
    // This call never returns, so the case cannot fall through to the default.
    case 救援程式::失敗: 拋出救援程式的錯誤(run.output);
    default: return 檔案狀態::損壞;
    }
}

sqldb::Salvage 救回資料(const QString& 來源, const QString& 密碼, const QString& 目標, const QString& 頁暫存檔,
                        int 逾時毫秒) {
    // The page that SQLite reads, as the helper writes it before each: where a run ends without
    // its outcome, the next steps over that page.
    const QString 進度檔 = ownfiles::pageProgress(目標);
    QList<qint64> 避開;
    // Each further run needs a new page in 避開, so there are at most 65 runs (64 pages avoided,
    // then the last try), and 逾時毫秒 applies to each one separately.
    for (;;) {
        const HelperRun run =
            runHelper(救援程式::k程式, {"salvage", 來源, 目標, 頁暫存檔, 進度檔}, 輸入(密碼, 避開), 逾時毫秒, kMaxOutput);
        if (run.end == HelperRun::End::Exited && run.exitCode == 救援程式::完成) {
            QFile::remove(進度檔);
            QByteArray bytes = run.output;
            QDataStream in(&bytes, QIODevice::ReadOnly);
            in.setVersion(救援程式::k版本);
            sqldb::Salvage s;
            in >> s;
            if (in.status() != QDataStream::Ok) throw sqldb::Error::damaged("讀取程式的輸出無法讀取");
            return s;
        }
        // A failure that the helper reports itself is passed on at once; only a run that ended
        // without word is tried again.
        if (run.end == HelperRun::End::Exited && run.exitCode == 救援程式::失敗) {
            QFile::remove(進度檔);
            拋出救援程式的錯誤(run.output);
        }
        // What the run that ended made: none of these was there when it began (the helper refuses
        // to write over any of them).
        for (const QString& f : {目標, ownfiles::journal(目標), 頁暫存檔, ownfiles::journal(頁暫存檔), 遺失資料檔(來源),
                                 ownfiles::journal(遺失資料檔(來源))})
            QFile::remove(f);
        QFile 進度(進度檔);
        const qint64 n = ownfiles::progressPage(進度.open(QIODevice::ReadOnly) ? 進度.read(64) : QByteArray());
        進度.close();
        QFile::remove(進度檔);
        // Another run helps only if it avoids something new. After runs that ended at pages 7 and
        // 12 the next avoids both; ending at 7 again gives up.
        if (n <= 0 || 避開.contains(n) || 避開.size() >= kMaxAvoided)
            throw sqldb::Error::damaged(run.end == HelperRun::End::TimedOut ? "讀取損壞的資料庫逾時，讀取程式已停止"
                                                                            : "讀取損壞的資料庫時，讀取程式意外結束");
        避開 << n;
    }
}
