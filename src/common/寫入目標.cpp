#include "common/寫入目標.h"

#include "common/database.h"
#include "common/資料庫壓縮.h"
#include "platform/fileusers.h"
#include "platform/wholefile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <optional>
#include <stdexcept>
#include <sys/stat.h>

namespace {

// The file that a name leads to, links followed, where it is there.
QString 實際檔(const QString& 路徑) {
    const QString 實際 = QFileInfo(路徑).canonicalFilePath();
    return 實際.isEmpty() ? 路徑 : 實際;
}

// The files that nothing written under a name from outside may take the place of, each with what
// the clerk reads of it. A journal is named after the path SQLite opens: the database's link or
// the file it leads to. 含暫存: the scratch files that the file is written through are its too.
struct 保留檔 {
    QString (*路徑)(const QString& 資料庫);
    const char* 名稱;
    bool 含暫存 = false;
};
const 保留檔 k保留檔[] = {
    {[](const QString& 資料庫) { return 資料庫; }, "資料庫檔案"},
    {[](const QString& 資料庫) { return 資料庫 + "-journal"; }, "資料庫的日誌檔"},
    {[](const QString& 資料庫) { return 實際檔(資料庫) + "-journal"; }, "資料庫的日誌檔"},
    {fileusers::lockFile, "資料庫的鎖定檔"},
    {升級標記路徑, "資料結構升級的標記檔"},
    {[](const QString&) { return 暫存資料庫路徑(); }, "資料重整的暫存檔"},
    {[](const QString&) { return 暫存資料庫路徑() + "-journal"; }, "資料重整暫存檔的日誌檔"},
    {重建檔路徑, "資料重整的重建檔", true},
    {重建標記路徑, "資料重整的標記檔", true},
};

// Where a name puts a file, whether it is there or not: its folder's device and inode, and its own
// name in that folder. A symbolic link leads to the name it holds.
struct 位置 {
    dev_t 裝置;
    ino_t 節點;
    QString 名稱;
    bool operator==(const 位置&) const = default;
};

std::optional<位置> 所在(QString 路徑) {
    for (int n = 0; n < 40 && QFileInfo(路徑).isSymLink(); ++n) 路徑 = QFileInfo(路徑).symLinkTarget();
    const QFileInfo f(路徑);
    struct stat 夾;
    if (::stat(QFile::encodeName(f.absolutePath()).constData(), &夾) != 0) return std::nullopt;
    return 位置{夾.st_dev, 夾.st_ino, f.fileName()};
}

bool 同一檔案(const QString& a, const QString& b) {
    struct stat sa, sb;
    return ::stat(QFile::encodeName(a).constData(), &sa) == 0 && ::stat(QFile::encodeName(b).constData(), &sb) == 0 &&
           sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

[[noreturn]] void 拒絕(const QString& 句) { throw std::runtime_error(句.toStdString()); }

}  // namespace

void 確認寫入目標(const QString& 資料庫, const QString& 目標, const QString& 用途) {
    if (目標.trimmed().isEmpty()) 拒絕(QString("沒有輸入%1的檔名，請輸入%1的檔名。").arg(用途));
    const QString 檔名 = QDir::toNativeSeparators(目標);
    if (QFileInfo(目標).isDir()) 拒絕(QString("%1 %2 是資料夾，請在資料夾之後加上%1的檔名。").arg(用途, 檔名));
    const std::optional<位置> 目標位置 = 所在(目標);
    for (const 保留檔& 檔 : k保留檔) {
        const QString 路徑 = 檔.路徑(資料庫);
        const std::optional<位置> 它 = 所在(路徑);
        const bool 同名 = 目標位置 && 它 &&
                          (目標位置 == 它 || (檔.含暫存 && 目標位置->裝置 == 它->裝置 && 目標位置->節點 == 它->節點 &&
                                             QDir::match(wholefile::scratchPattern(它->名稱), 目標位置->名稱)));
        QStringList 同檔{路徑};
        if (檔.含暫存) {
            const QDir 夾 = QFileInfo(路徑).dir();
            for (const QString& 名稱 : 夾.entryList({wholefile::scratchPattern(路徑)}, QDir::Files | QDir::Hidden | QDir::System))
                同檔 << 夾.filePath(名稱);
        }
        if (!同名 && std::none_of(同檔.begin(), 同檔.end(), [&](const QString& p) { return 同一檔案(目標, p); })) continue;
        const QString 是 = QFileInfo(目標).isSymLink() ? QString("指向%1的連結").arg(檔.名稱)
                           : 同名                      ? QString("%1本身").arg(檔.名稱)
                                                       : QString("%1的另一個名稱 (硬連結)").arg(檔.名稱);
        拒絕(QString("%1 %2 是%3，不可作為%1，請另選檔名。").arg(用途, 檔名, 是));
    }
}
