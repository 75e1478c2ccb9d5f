#include "common/寫入目標.h"

#include "common/database.h"
#include "common/資料庫壓縮.h"
#include "conversion/frm資料匯出.h"
#include "platform/fileusers.h"
#include "support/dialogrecorder.h"
#include "support/fixtures.h"
#include "support/otherpath.h"
#include "support/testdb.h"

#include <QDir>
#include <QFile>
#include <QMap>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>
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

QString exportTo(const QString& target) {
    DialogRecorder rec;
    rec.chooseFile(target);
    frm資料匯出 w;
    QTest::mouseClick(w.scmd確定, Qt::LeftButton);
    return rec.texts().join(" / ");
}

// The database and every file that the programs keep beside it, each with what the clerk reads of
// it, all there (so that each also has a hard link).
class 寫入目標 : public testing::Test {
protected:
    寫入目標() {
        fileusers::Exclusive{db.path()};  // the lock file, as every program leaves it
        for (const 保留& f : 保留檔)
            if (f.名稱 != "Quillane.db" && f.名稱 != "Quillane.db.lock") write(folder.filePath(f.名稱), f.名稱.toUtf8());
        folder.mkdir("別處");
    }
    // Only the database and its lock file stay, as a program that writes a good target finds them.
    void 只留資料庫() {
        for (const 保留& f : 保留檔)
            if (f.名稱 != "Quillane.db" && f.名稱 != "Quillane.db.lock") QFile::remove(folder.filePath(f.名稱));
    }

    struct 保留 {
        QString 名稱;
        QString 是;
    };
    const QList<保留> 保留檔{
        {"Quillane.db", "資料庫檔案"},
        {"Quillane.db-journal", "資料庫的日誌檔"},
        {"Quillane.db.lock", "資料庫的鎖定檔"},
        {"Quillane.db-upgrading.lock", "資料結構升級的標記檔"},
        {"Tmp.db", "資料重整的暫存檔"},
        {"Tmp.db-journal", "資料重整暫存檔的日誌檔"},
        {"Quillane.db-rebuilt", "資料重整的重建檔"},
        {"Quillane.db-rebuilt.part-1a2b", "資料重整的重建檔"},
        {"Quillane.db-rebuilt.marker", "資料重整的標記檔"},
        {"Quillane.db-rebuilt.marker.part-1a2b", "資料重整的標記檔"},
    };
    TestDb db;
    QDir folder{db.folder()};
};

}  // namespace

// Every file of the database's, by its name, through a symbolic link to it, as another name of it
// in another folder (a hard link) and by its name through another path to its folder, is refused
// by the backup and the export alike, each saying which; nothing is written or removed.
TEST_F(寫入目標, EachOfTheDatabasesFilesIsRefusedByTheBackupAndTheExportHoweverItIsNamed) {
    OtherPath other(db.folder());
    for (const 保留& f : 保留檔) {
        const QString 連結 = folder.filePath("別處/連到-" + f.名稱), 硬連結 = folder.filePath("別處/硬-" + f.名稱);
        ASSERT_TRUE(QFile::link(folder.filePath(f.名稱), 連結));
        ASSERT_EQ(::link(QFile::encodeName(folder.filePath(f.名稱)).constData(), QFile::encodeName(硬連結).constData()), 0);
        const QString 另一路徑 = other.filePath(f.名稱);
        const auto before = snapshot(db.folder()), beforeElsewhere = snapshot(folder.filePath("別處"));
        for (const auto& [目標, 是] : {std::pair{folder.filePath(f.名稱), f.是 + "本身"},
                                       std::pair{連結, "指向" + f.是 + "的連結"},
                                       std::pair{硬連結, f.是 + "的另一個名稱 (硬連結)"},
                                       std::pair{另一路徑, f.是 + "本身"}}) {
            SCOPED_TRACE(目標.toStdString());
            EXPECT_EQ(backUp(db, 目標), "備份檔 " + 目標 + " 是" + 是 + "，不可作為備份檔，請另選檔名。");
            EXPECT_EQ(exportTo(目標), "匯出檔 " + 目標 + " 是" + 是 + "，不可作為匯出檔，請另選檔名。");
            EXPECT_EQ(snapshot(db.folder()), before);
            EXPECT_EQ(snapshot(folder.filePath("別處")), beforeElsewhere);
        }
    }
    // Those that are not there yet are known by their folder and name, also through the other path.
    只留資料庫();
    for (const QString 名稱 : {"Quillane.db-journal", "Tmp.db", "Quillane.db-rebuilt.marker"}) {
        SCOPED_TRACE(名稱.toStdString());
        EXPECT_TRUE(backUp(db, other.filePath(名稱)).startsWith("備份檔 " + other.filePath(名稱) + " 是"));
        EXPECT_TRUE(exportTo(other.filePath(名稱)).startsWith("匯出檔 " + other.filePath(名稱) + " 是"));
        EXPECT_FALSE(QFile::exists(folder.filePath(名稱)));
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

// The scratch file of a write has a name of its own: a file of the clerk's named as the scratch
// files once were, beside the target, is neither read nor removed.
TEST_F(寫入目標, AFileNamedLikeTheScratchFileBesideTheTargetSurvives) {
    只留資料庫();
    const QString 備份 = folder.filePath("別處/備份.db"), 匯出 = folder.filePath("別處/客戶.TXT");
    for (const QString& 目標 : {備份, 匯出})
        for (const QString& 名稱 : {目標 + ".part", 目標 + ".part-journal"}) write(名稱, "the clerk's");
    EXPECT_EQ(backUp(db, 備份), "ok");
    EXPECT_EQ(exportTo(匯出), "資料匯出至檔案完畢!");
    for (const QString& 目標 : {備份, 匯出})
        for (const QString& 名稱 : {目標 + ".part", 目標 + ".part-journal"}) EXPECT_EQ(contents(名稱), "the clerk's") << qPrintable(名稱);
    QStringList left = QDir(folder.filePath("別處")).entryList(QDir::Files), want{"備份.db", "客戶.TXT"};
    for (const QString 名稱 : {"備份.db", "客戶.TXT"}) want << 名稱 + QString(".part") << 名稱 + QString(".part-journal");
    left.sort();
    want.sort();
    EXPECT_EQ(left, want) << "no scratch file left";
}
