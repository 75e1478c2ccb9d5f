#include "conversion/客戶文字檔.h"

#include "conversion/rowsource.h"
#include "platform/vb.h"
#include "platform/wholefile.h"

#include <QDir>
#include <QStringDecoder>
#include <QStringEncoder>
#include <algorithm>

const QStringList 客戶文字檔欄位 = {"客戶代號", "客戶簡稱", "客戶全銜", "建檔日期", "收款方式", "負責人",
                                    "聯絡人",   "發票稅率", "電話1",    "電話2",    "結帳日",   "行動電話",
                                    "傳真號碼", "統一編號", "通訊地址", "送貨地址1", "送貨地址2", "送貨地址3",
                                    "EMAIL",    "備註",     "內稅"};

namespace {

// A value as a field of the file: trimmed of spaces, a "," written as "，" and a line break as a
// space, so that the line keeps its fields.
QString 欄位文字(const QVariant& 值, bool& 改寫) {
    if (!值.isValid() || 值.isNull()) return 空值欄位;
    const QString 文字 = vb::trim(vb::text(值));
    QString 欄 = 文字;
    欄.replace("\r\n", " ").replace('\r', ' ').replace('\n', ' ').replace(',', QChar(0xFF0C));
    改寫 = 改寫 || 欄 != 文字;
    return vb::trim(欄);
}

// A customer line is a few hundred bytes: a larger file is no customer text file, and a longer
// line no customer.
constexpr qint64 k最大檔案 = qint64(128) << 20;
constexpr int k最長一行 = 8192;

// A value whose field is the mark of a missing value: it reads back as none.
bool 是空值記號(const QVariant& 值) {
    bool 改寫 = false;
    return 值.isValid() && !值.isNull() && 欄位文字(值, 改寫) == 空值欄位;
}

}  // namespace

QString 客戶文字檔行(const QVariantList& 值, bool* 改寫) {
    bool 有改寫 = false;
    QStringList 欄;
    欄.reserve(值.size());
    for (const QVariant& v : 值) 欄 << 欄位文字(v, 有改寫);
    if (改寫) *改寫 = 有改寫;
    return 欄.join(',');
}

匯出問題 匯出客戶文字檔(sqldb::Connection& 連線, const QString& 路徑, const std::function<void(int, int)>& 進度) {
    const int 總筆數 = 連線.scalar("SELECT count(*) FROM 客戶資料").toInt();
    sqldb::Statement 查詢(連線, "SELECT " + 客戶文字檔欄位.join(", ") + " FROM 客戶資料 ORDER BY rowid");

    wholefile::Writer 檔案(路徑);
    匯出問題 問題;
    int 已寫 = 0;
    while (查詢.step()) {
        QVariantList 值;
        for (int i = 0; i < 客戶文字檔欄位.size(); ++i) 值 << 查詢.column(i);
        bool 改寫 = false;
        const QString 行 = 客戶文字檔行(值, &改寫);
        const QString 代號 = vb::trim(vb::text(值[0]));
        if (改寫) 問題.改寫代號 << 代號;
        if (std::any_of(值.begin(), 值.end(), [](const QVariant& v) { return 是空值記號(v); })) 問題.空值記號代號 << 代號;
        // An encoder per line: once it has met a character it cannot write, it keeps saying so.
        QStringEncoder big5("Big5");
        const QByteArray 位元組 = big5.encode(行 + "\r\n");
        if (big5.hasError()) 問題.無法表示代號 << 代號;
        檔案.write(位元組);
        if (進度 && ++已寫 % 500 == 0) 進度(已寫, 總筆數);
    }
    檔案.commit();
    if (進度) 進度(總筆數, 總筆數);
    return 問題;
}

sqldb::Rows 讀取客戶文字檔(const QString& 路徑) {
    checkFilePath(路徑);
    const QByteArray 位元組 = readSourceFile(路徑, k最大檔案);
    auto 不是客戶文字檔 = [&] {
        return SourceError(SourceError::Kind::Damaged,
                           "檔案 " + QDir::toNativeSeparators(路徑) + " 不是 Big5 碼的客戶文字檔。");
    };
    if (位元組.contains('\0')) throw 不是客戶文字檔();
    sqldb::Rows 列;
    列.columns = 客戶文字檔欄位;
    列.columns << 客戶文字檔行號欄 << 客戶文字檔欄位數欄;
    const int 欄數 = int(客戶文字檔欄位.size());
    QStringDecoder big5("Big5");
    qsizetype 起 = 0;
    // Big5 has no byte 0x0A within a character: the lines can be cut apart before decoding.
    for (int 行號 = 1; 起 < 位元組.size(); ++行號) {
        qsizetype 迄 = 位元組.indexOf('\n', 起);
        if (迄 < 0) 迄 = 位元組.size();
        QByteArrayView 行(位元組.constData() + 起, 迄 - 起);
        起 = 迄 + 1;
        if (行.endsWith('\r')) 行.chop(1);
        if (行.isEmpty()) continue;
        QVariantList 值;
        值.reserve(欄數 + 2);
        int 欄位數 = -1;  // a line too long to be a customer's
        if (行.size() <= k最長一行) {
            big5.resetState();
            const QString 文字 = big5.decode(行);
            if (big5.hasError()) throw 不是客戶文字檔();
            const QStringList 欄 = 文字.split(',');
            欄位數 = int(欄.size());
            for (int i = 0; i < 欄數 && i < 欄位數; ++i) 值 << 欄[i];
        }
        while (值.size() < 欄數) 值 << QVariant();
        值 << 行號 << 欄位數;
        列.rows << 值;
    }
    return 列;
}
