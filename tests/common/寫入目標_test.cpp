#include "common/寫入目標.h"

#include "common/createdb.h"
#include "common/database.h"
#include "common/資料庫壓縮.h"
#include "conversion/frm資料匯出.h"
#include "platform/fileusers.h"
#include "platform/ownfiles.h"
#include "support/dialogrecorder.h"
#include "support/fixtures.h"
#include "support/otherpath.h"
#include "support/smalldisk.h"
#include "support/testdb.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QPushButton>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>
#include <tuple>
#include <unistd.h>

namespace {

void write(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// Every file of a folder and what it holds.
QMap<QString, QByteArray> snapshot(const QString& folder) {
    QMap<QString, QByteArray> out;
    for (const QString& name : QDir(folder).entryList(QDir::Files | QDir::System | QDir::Hidden))
        out[name] = contents(QDir(folder).filePath(name));
    return out;
}

// The two writers of a file under a name from outside; each returns what the clerk read.
QString backUp(const TestDb& db, const QString& target) {
    try {
        備份資料庫(db.path(), target, db.password());
        return "ok";
    } catch (const std::exception& e) {
        return QString::fromStdString(e.what());
    }
}

QString integrity(const TestDb& db) {
    return sqldb::Connection(db.path(), db.password()).scalar("PRAGMA integrity_check").toString();
}

QString exportTo(const QString& target) {
    DialogRecorder rec;
    rec.chooseFile(target);
    frm資料匯出 w;
    QTest::mouseClick(w.scmd確定, Qt::LeftButton);
    return rec.texts().join(" / ");
}

// The database and every file that the program makes beside it or in its data folder (one of
// each family), each with what the clerk reads of it, all there (so that each also has a hard
// link).
class 寫入目標 : public testing::Test {
protected:
    寫入目標() {
        fileusers::Exclusive{db.path()};  // the lock file, as every program leaves it
        for (const ownfiles::Entry& f : 保留檔)
            if (!QFile::exists(檔案(f))) write(檔案(f), f.example.toUtf8());
        folder.mkdir("別處");
    }
    static QString 檔案(const ownfiles::Entry& f) { return QDir(f.folder).filePath(f.example); }
    // Only the database and its lock file stay, as a program that writes a good target finds them.
    void 只留資料庫() {
        for (const ownfiles::Entry& f : 保留檔)
            if (檔案(f) != db.path() && 檔案(f) != fileusers::lockFile(db.path())) QFile::remove(檔案(f));
    }

    TestDb db;
    QDir folder{db.folder()};
    const QVector<ownfiles::Entry> 保留檔 = ownfiles::all(db.path(), 暫存資料庫路徑());
};

}  // namespace

// Every file of the program's, by its name, through a symbolic link to it, as another name of it
// in another folder (a hard link) and by its name through another path to its folder, is refused
// by the backup and the export alike, each saying which; nothing is written or removed.
TEST_F(寫入目標, EachOfTheProgramsFilesIsRefusedByTheBackupAndTheExportHoweverItIsNamed) {
    OtherPath other(db.folder());
    ASSERT_FALSE(保留檔.isEmpty());
    for (const ownfiles::Entry& f : 保留檔) {
        const QString 連結 = folder.filePath("別處/連到-" + f.example), 硬連結 = folder.filePath("別處/硬-" + f.example);
        if (!QFile::exists(連結)) {
            ASSERT_TRUE(QFile::link(檔案(f), 連結));
            ASSERT_EQ(::link(QFile::encodeName(檔案(f)).constData(), QFile::encodeName(硬連結).constData()), 0);
        }
        const QString 另一路徑 = other.filePath(QDir(db.folder()).relativeFilePath(檔案(f)));
        const auto before = snapshot(db.folder()), beforeElsewhere = snapshot(folder.filePath("別處"));
        for (const auto& [目標, 是] : {std::pair{檔案(f), f.what + "本身"},
                                       std::pair{連結, "指向" + f.what + "的連結"},
                                       std::pair{硬連結, f.what + "的另一個名稱 (硬連結)"},
                                       std::pair{另一路徑, f.what + "本身"}}) {
            SCOPED_TRACE(目標.toStdString());
            EXPECT_EQ(backUp(db, 目標).toStdString(), ("備份檔 " + 目標 + " 是" + 是 + "，不可作為備份檔，請另選檔名。").toStdString());
            EXPECT_EQ(exportTo(目標).toStdString(), ("匯出檔 " + 目標 + " 是" + 是 + "，不可作為匯出檔，請另選檔名。").toStdString());
            EXPECT_EQ(snapshot(db.folder()), before);
            EXPECT_EQ(snapshot(folder.filePath("別處")), beforeElsewhere);
        }
    }
    // Those that are not there yet are known by their folder and name, also through the other path,
    // and in any case of the name (which a shared Windows folder takes for the same file).
    只留資料庫();
    for (const ownfiles::Entry& f : 保留檔) {
        if (QFile::exists(檔案(f))) continue;
        const QString 大寫 = QDir(f.folder).filePath(f.example.toUpper());
        for (const QString& 目標 : {檔案(f), other.filePath(QDir(db.folder()).relativeFilePath(檔案(f))), 大寫}) {
            SCOPED_TRACE(目標.toStdString());
            EXPECT_EQ(backUp(db, 目標).toStdString(), ("備份檔 " + 目標 + " 是" + f.what + "本身，不可作為備份檔，請另選檔名。").toStdString());
            EXPECT_EQ(exportTo(目標).toStdString(), ("匯出檔 " + 目標 + " 是" + f.what + "本身，不可作為匯出檔，請另選檔名。").toStdString());
            EXPECT_FALSE(QFile::exists(檔案(f)));
            EXPECT_EQ(QDir(db.folder()).entryList({"*.part-*"}, QDir::Files | QDir::Hidden), QStringList());
        }
    }
}

// A file of another name, through a link or the other path, is written; so is the older backup
// that a link names, the link kept.
TEST_F(寫入目標, AGoodTargetThroughALinkOrTheOtherPathIsWritten) {
    只留資料庫();
    OtherPath other(db.folder());
    write(folder.filePath("別處/舊.db"), "older");
    ASSERT_TRUE(QFile::link(folder.filePath("別處/舊.db"), folder.filePath("捷徑.db")));
    EXPECT_EQ(backUp(db, folder.filePath("捷徑.db")), "ok");
    EXPECT_EQ(sqldb::Connection(folder.filePath("別處/舊.db"), "").scalar("SELECT count(*) FROM 使用者資料").toInt(), 1);
    EXPECT_EQ(backUp(db, other.filePath("備份.db")), "ok");
    EXPECT_TRUE(QFile::exists(folder.filePath("備份.db")));
    EXPECT_EQ(exportTo(other.filePath("客戶.TXT")), "資料匯出至檔案完畢!");
    EXPECT_TRUE(QFile::exists(folder.filePath("客戶.TXT")));
}

// The scratch file of a write has a name of its own, made unique when it is made: a clerk's files
// beside the target, named as a scratch file of that target and its journal are named, are
// neither read nor removed, and no scratch file of the write is left.
TEST_F(寫入目標, AFileNamedLikeTheScratchFileBesideTheTargetSurvives) {
    只留資料庫();
    const QString 備份 = folder.filePath("別處/備份.db"), 匯出 = folder.filePath("別處/客戶.TXT");
    const auto 同名 = [](const QString& 目標) {
        const QString 暫存 = ownfiles::writerScratch(目標, "9z9");
        return QStringList{暫存, 暫存 + "-journal"};
    };
    for (const QString& 目標 : {備份, 匯出})
        for (const QString& 名稱 : 同名(目標)) write(名稱, "the clerk's");
    EXPECT_EQ(backUp(db, 備份), "ok");
    EXPECT_EQ(exportTo(匯出), "資料匯出至檔案完畢!");
    QStringList left = QDir(folder.filePath("別處")).entryList(QDir::Files), want{"備份.db", "客戶.TXT"};
    for (const QString& 目標 : {備份, 匯出})
        for (const QString& 名稱 : 同名(目標)) {
            EXPECT_EQ(contents(名稱), "the clerk's") << qPrintable(名稱);
            want << QFileInfo(名稱).fileName();
        }
    left.sort();
    want.sort();
    EXPECT_EQ(left, want) << "no scratch file left";
}

// A clerk's files of every name that the program makes for its scratch files and leftovers beside
// the database and in its data folder (the repair's included) survive a repair, a compaction, an
// upgrade, a backup and an export: each stays as it is, or is set aside under the time with what
// it holds, and the clerk is told of it.
TEST_F(寫入目標, AClerksFilesOfTheProgramsScratchNamesSurviveEveryRun) {
    只留資料庫();
    DialogRecorder rec;
    // Not the database, its journal, its lock file or the upgrade's marker, which the program (and
    // SQLite) keep as they find them.
    const QStringList 本身{"資料庫檔案", "資料庫的日誌檔", "資料庫的鎖定檔", "資料結構升級的標記檔"};
    QMap<QString, QByteArray> 文件;
    for (const ownfiles::Entry& f : 保留檔)
        if (!本身.contains(f.what)) 文件[檔案(f)] = "the clerk's " + f.example.toUtf8();
    ASSERT_FALSE(文件.isEmpty());
    const auto 都在 = [&] {
        QList<QByteArray> 留下 = snapshot(db.folder()).values();
        for (const QByteArray& 內容 : 文件) EXPECT_TRUE(留下.contains(內容)) << 內容.toStdString();
    };
    const QList<std::pair<const char*, std::function<void()>>> 作業{
        {"repair", [&] { 修復資料庫檔案(db.path(), 暫存資料庫路徑(), db.password()); }},
        {"compaction", [&] { 重整資料庫(db.path(), 暫存資料庫路徑(), db.password()); }},
        {"upgrade",
         [&] {
             結構升級標記 upgrading;
             升級資料庫結構(*開啟資料庫());
         }},
        {"backup", [&] { EXPECT_EQ(backUp(db, folder.filePath("別處/備份.db")), "ok"); }},
        {"export", [&] { EXPECT_TRUE(exportTo(folder.filePath("別處/客戶.TXT")).endsWith("資料匯出至檔案完畢!")); }},
    };
    for (const auto& [名稱, 做] : 作業) {
        SCOPED_TRACE(名稱);
        for (auto it = 文件.begin(); it != 文件.end(); ++it)
            if (!QFile::exists(it.key())) write(it.key(), it.value());
        做();
        都在();
        EXPECT_EQ(integrity(db), "ok");
    }
    EXPECT_FALSE(rec.texts().filter("已改名保留").isEmpty()) << rec.texts().join(" / ").toStdString();
}

// A target name as long as the folder takes (255 bytes: 83 CJK characters and six more) is written
// by the backup and the export; a longer one is told before anything is written.
TEST_F(寫入目標, ATargetNameAsLongAsTheFolderTakesIsWrittenALongerOneIsTold) {
    只留資料庫();
    const QString 客 = QString(83, QChar(0x5BA2));
    for (const auto& [備份名, 匯出名, 可以] : {std::tuple{客 + "abc.db", 客 + "ab.TXT", true},
                                               std::tuple{客 + "abcd.db", 客 + "abc.TXT", false}}) {
        SCOPED_TRACE(備份名.toStdString());
        ASSERT_EQ(QFile::encodeName(備份名).size(), 可以 ? 255 : 256);
        ASSERT_EQ(QFile::encodeName(匯出名).size(), 可以 ? 255 : 256);
        const QString 備份 = folder.filePath("別處/" + 備份名), 匯出 = folder.filePath("別處/" + 匯出名);
        const auto before = snapshot(folder.filePath("別處"));
        if (可以) {
            EXPECT_EQ(backUp(db, 備份), "ok");
            EXPECT_EQ(exportTo(匯出), "資料匯出至檔案完畢!");
            EXPECT_EQ(QDir(folder.filePath("別處")).entryList(QDir::Files).size(), 2);
            continue;
        }
        EXPECT_EQ(backUp(db, 備份), "檔案 " + 備份 + " 的檔名太長，無法寫入，請改用較短的檔名。\n(File name too long)");
        EXPECT_EQ(exportTo(匯出), "檔案 " + 匯出 + " 的檔名太長，無法寫入，請改用較短的檔名。\n(File name too long)");
        EXPECT_EQ(snapshot(folder.filePath("別處")), before);
    }
}

// A backup that fails names its target and the cause, a full disk too.
TEST_F(寫入目標, AFailedBackupNamesItsTargetAndTheCause) {
    只留資料庫();
    SmallDisk disk(256);
    if (!disk.mounted()) GTEST_SKIP() << "only root mounts a small disk";
    disk.fill();
    const QString 備份 = disk.filePath("備份.db");
    EXPECT_EQ(backUp(db, 備份), "磁碟空間已滿，無法寫入檔案 " + 備份 + "。\n(No space left on device)");
    EXPECT_EQ(QDir(disk.path()).entryList(QDir::Files), QStringList{"filler"});
    const QString 無夾 = folder.filePath("沒有這個資料夾/備份.db");
    EXPECT_EQ(backUp(db, 無夾), "找不到檔案 " + 無夾 + " 所在的資料夾，無法寫入。\n(No such file or directory)");
}
