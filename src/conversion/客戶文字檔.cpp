#include "conversion/客戶文字檔.h"

#include "conversion/rowsource.h"
#include "platform/vb.h"

#include <QDir>
#include <QSaveFile>
#include <QStringDecoder>
#include <QStringEncoder>
#include <stdexcept>

const QStringList 客戶文字檔欄位 = {"客戶代號", "客戶簡稱", "客戶全銜", "建檔日期", "收款方式", "負責人",
                                    "聯絡人",   "發票稅率", "電話1",    "電話2",    "結帳日",   "行動電話",
                                    "傳真號碼", "統一編號", "通訊地址", "送貨地址1", "送貨地址2", "送貨地址3",
                                    "EMAIL",    "備註",     "內稅"};

namespace {

QString 欄位文字(const QVariant& 值) {
    if (!值.isValid() || 值.isNull()) return 空值欄位;
    return vb::trim(vb::text(值));
}

bool 含分隔字元(const QString& 行) {
    return 行.count(',') != 客戶文字檔欄位.size() - 1 || 行.contains('\r') || 行.contains('\n');
}

// A customer line is a few hundred bytes: a larger file is no customer text file.
constexpr qint64 k最大檔案 = qint64(256) << 20;

[[noreturn]] void 寫入失敗(const QSaveFile& 檔案, const QString& 路徑) {
    throw std::runtime_error(
        QString("無法寫入檔案 %1: %2").arg(QDir::toNativeSeparators(路徑), 檔案.errorString()).toStdString());
}

}  // namespace

QString 客戶文字檔行(const QVariantList& 值) {
    QStringList 欄;
    欄.reserve(值.size());
    for (const QVariant& v : 值) 欄 << 欄位文字(v);
    return 欄.join(',');
}

匯出問題 匯出客戶文字檔(sqldb::Connection& 連線, const QString& 路徑, const std::function<void(int, int)>& 進度) {
    const int 總筆數 = 連線.scalar("SELECT count(*) FROM 客戶資料").toInt();
    sqldb::Statement 查詢(連線, "SELECT " + 客戶文字檔欄位.join(", ") + " FROM 客戶資料 ORDER BY rowid");

    QSaveFile 檔案(路徑);
    if (!檔案.open(QIODevice::WriteOnly)) 寫入失敗(檔案, 路徑);
    匯出問題 問題;
    int 已寫 = 0;
    while (查詢.step()) {
        QVariantList 值;
        for (int i = 0; i < 客戶文字檔欄位.size(); ++i) 值 << 查詢.column(i);
        const QString 行 = 客戶文字檔行(值);
        const QString 代號 = 欄位文字(值[0]);
        if (含分隔字元(行)) 問題.破壞格式代號 << 代號;
        // An encoder per line: once it has met a character it cannot write, it keeps saying so.
        QStringEncoder big5("Big5");
        const QByteArray 位元組 = big5.encode(行 + "\r\n");
        if (big5.hasError()) 問題.無法表示代號 << 代號;
        if (檔案.write(位元組) != 位元組.size()) 寫入失敗(檔案, 路徑);
        if (進度 && ++已寫 % 500 == 0) 進度(已寫, 總筆數);
    }
    if (!檔案.commit()) 寫入失敗(檔案, 路徑);
    if (進度) 進度(總筆數, 總筆數);
    return 問題;
}

sqldb::Rows 讀取客戶文字檔(const QString& 路徑) {
    checkFilePath(路徑);
    QFile 檔案(路徑);
    if (!檔案.open(QIODevice::ReadOnly))
        throw SourceError(SourceError::Kind::CannotOpen, "無法開啟檔案 " + QDir::toNativeSeparators(路徑));
    if (檔案.size() > k最大檔案)
        throw SourceError(SourceError::Kind::Damaged, "檔案 " + QDir::toNativeSeparators(路徑) + " 太大，不是客戶文字檔。");
    const QByteArray 位元組 = 檔案.readAll();
    QStringDecoder big5("Big5");
    const QString 文字 = big5.decode(位元組);
    if (big5.hasError() || 位元組.contains('\0'))
        throw SourceError(SourceError::Kind::Damaged,
                          "檔案 " + QDir::toNativeSeparators(路徑) + " 不是 Big5 碼的客戶文字檔。");
    sqldb::Rows 列;
    列.columns = 客戶文字檔欄位;
    const QStringList 行 = 文字.split('\n');
    for (int i = 0; i < 行.size(); ++i) {
        const QString 這行 = 行[i].endsWith('\r') ? 行[i].chopped(1) : 行[i];
        if (這行.isEmpty()) continue;
        const QStringList 欄 = 這行.split(',');
        if (欄.size() < 客戶文字檔欄位.size() - 1 || 欄.size() > 客戶文字檔欄位.size())
            throw SourceError(SourceError::Kind::Damaged,
                              QString("客戶檔格式錯誤!\n第 %1 行有 %2 個欄位，客戶文字檔每行應有 %3 個欄位。")
                                  .arg(i + 1)
                                  .arg(欄.size())
                                  .arg(客戶文字檔欄位.size()));
        QVariantList 值;
        for (const QString& v : 欄) 值 << v;
        if (值.size() < 客戶文字檔欄位.size()) 值 << QVariant();
        列.rows << 值;
    }
    return 列;
}
