/*
 * Refuses a target for an export or backup by throwing: first a blank name, then a folder, then a
 * file that ownfiles::all lists for the database. Each listed file is compared by its folder's
 * device and inode plus its name, which also catches a file not there yet; failing that, by the
 * device and inode of the files present, which catches hard links.
 */
#include "common/寫入目標.h"

#include "common/database.h"
#include "platform/ownfiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <optional>
#include <stdexcept>
#include <sys/stat.h>

namespace {

// Where a name puts a file, whether it is there or not: its folder's device and inode, and its own
// name in that folder. A symbolic link leads to the name it holds.
struct 位置 {
    dev_t 裝置;
    ino_t 節點;
    QString 名稱;
};

std::optional<位置> 所在(QString 路徑) {
    // A link may lead to another link; the bound of 40 ends a loop of links.
    for (int n = 0; n < 40 && QFileInfo(路徑).isSymLink(); ++n) 路徑 = QFileInfo(路徑).symLinkTarget();
    const QFileInfo f(路徑);
    struct stat 夾;
    // The folder must exist, the file need not. Without a folder there is no place to compare, and
    // only the comparison of existing files is left.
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
    for (const ownfiles::Entry& 檔 : ownfiles::all(資料庫, 暫存資料庫路徑())) {
        struct stat 夾;
        // Case is ignored, so "DATA.DB" also meets a listed "data.db".
        const bool 同名 = 目標位置 && ::stat(QFile::encodeName(檔.folder).constData(), &夾) == 0 &&
                          目標位置->裝置 == 夾.st_dev && 目標位置->節點 == 夾.st_ino && 檔.matches(目標位置->名稱, Qt::CaseInsensitive);
        const QStringList 同檔 = 同名 ? QStringList() : 檔.present();
        if (!同名 && std::none_of(同檔.begin(), 同檔.end(), [&](const QString& p) { return 同一檔案(目標, p); })) continue;
        const QString 是 = QFileInfo(目標).isSymLink() ? QString("指向%1的連結").arg(檔.what)
                           : 同名                      ? QString("%1本身").arg(檔.what)
                                                       : QString("%1的另一個名稱 (硬連結)").arg(檔.what);
        拒絕(QString("%1 %2 是%3，不可作為%1，請另選檔名。").arg(用途, 檔名, 是));
    }
}
