#include "common/資料庫壓縮.h"

#include "common/createdb.h"
#include "platform/durablefile.h"
#include "platform/fileusers.h"
#include "platform/ownfiles.h"
#include "platform/sqldb.h"
#include "support/damage.h"
#include "support/dialogrecorder.h"
#include "support/fixtures.h"
#include "support/sqlitewrites.h"
#include "support/workstation.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QThread>
#include <QtEndian>
#include <algorithm>
#include <gtest/gtest.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace {

void write(const QString& path, const QByteArray& data) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(data);
}

const QByteArray kPlainHeader("SQLite format 3\0", 16);

// The leftover kind of a file of the program's name.
ownfiles::Content leftoverOf(const QString& path, const QString& database) {
    for (const ownfiles::Entry& e : ownfiles::all(database, QFileInfo(database).dir().filePath("Tmp.db")))
        if (e.folder == QFileInfo(path).absolutePath() && e.matches(QFileInfo(path).fileName())) return e.leftover;
    ADD_FAILURE() << "no file of the program's: " << path.toStdString();
    return ownfiles::Content::None;
}

// What the program writes into a file of that name of its own (the database's first bytes: its salt
// where it is keyed, the program's mark where it is plain).
QByteArray ownContent(const QString& path, const QString& database) {
    switch (leftoverOf(path, database)) {
    case ownfiles::Content::Database: {
        QByteArray page = contents(database).left(16) + QByteArray(4096 - 16, '\0');
        if (page.startsWith(kPlainHeader)) qToBigEndian(ownfiles::kDatabaseMark, page.data() + 68);
        return page;
    }
    case ownfiles::Content::Journal: return QByteArray::fromHex("d9d505f920a163d7") + QByteArray(504, '\0');
    case ownfiles::Content::Progress: return ownfiles::progressRecord(5);
    case ownfiles::Content::Marker: return "12 " + QByteArray(64, 'a') + "\n";
    case ownfiles::Content::None: break;
    }
    return {};
}

// A clerk's file of that name: where the program's would be a database, a plain SQLite file of
// another program's, whose first bytes are those of every plain database.
QByteArray clerksContent(const QString& path, const QString& database) {
    const QByteArray text = "the clerk's " + QFileInfo(path).fileName().toUtf8();
    if (leftoverOf(path, database) != ownfiles::Content::Database) return text;
    return kPlainHeader + QByteArray(84, '\0') + text + QByteArray(4096, '\0');
}

struct stat statOf(const QString& path) {
    struct stat st {};
    EXPECT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0) << path.toStdString();
    return st;
}

QString integrity(const QString& path, const QString& key) {
    return sqldb::Connection(path, key).scalar("PRAGMA integrity_check").toString();
}

using Action = std::function<void(const QString& database, const QString& other, const QString& key)>;
const Action compact = [](const QString& d, const QString& t, const QString& k) { 重整資料庫(d, t, k); };
const Action repair = [](const QString& d, const QString& t, const QString& k) { 修復資料庫檔案(d, t, k); };
const Action backup = [](const QString& d, const QString& t, const QString& k) { 備份資料庫(d, t, k); };

// A database with a table and its index, most of whose rows were deleted again.
class Compaction : public ::testing::TestWithParam<QString> {
protected:
    void SetUp() override {
        key = GetParam();
        live = dir.filePath("Quillane.db");
        tmp = dir.filePath("Tmp.db");
        sqldb::Connection c(live, key, sqldb::Connection::Mode::Create);
        c.script(資料庫結構());
        c.script(QString("PRAGMA user_version = %1").arg(資料庫結構版本()));
        c.script(ownfiles::markStatement());
        c.exec("INSERT INTO 使用者資料 (使用者, 密碼) VALUES ('demo', NULL)");
        sqldb::Transaction t(c);
        for (int i = 0; i < 20000; ++i)
            c.exec("INSERT INTO 備忘錄 (代號, 摘要) VALUES (?1, ?2)", {QString("k%1").arg(i), QString(200, QChar('x'))});
        c.exec("DELETE FROM 備忘錄 WHERE rowid > 3");
        t.commit();
    }
    // The memos' codes, read through the index of their key.
    QStringList rows(const QString& path) {
        sqldb::Connection c(path, key);
        QStringList out;
        for (const auto& r : c.query("SELECT 代號 FROM 備忘錄 WHERE 代號 >= 'k' ORDER BY 代號").rows) out << r[0].toString();
        return out;
    }

    QTemporaryDir tdir;
    QDir dir{tdir.path()};
    QString key, live, tmp;
    const QStringList kept{"k0", "k1", "k2"};
    const QString t_k = "sqlite_autoindex_備忘錄_1";
};

TEST_P(Compaction, BackupIsACompactedKeyedCopyAndTheSourceStaysAsItWas) {
    const QString copy = dir.filePath("backup.db");
    write(copy, "an older backup");
    const QByteArray before = contents(live);
    備份資料庫(live, copy, key);
    EXPECT_EQ(contents(live), before);
    EXPECT_LT(QFileInfo(copy).size(), QFileInfo(live).size() / 10);
    EXPECT_EQ(rows(copy), kept);
    EXPECT_TRUE(dir.entryList({"backup.db.part*"}).isEmpty()) << "no scratch file left";
    if (!key.isEmpty()) {
        EXPECT_THROW(sqldb::Connection(copy, "other"), sqldb::Error);
    }
}

TEST_P(Compaction, CompactionShrinksTheFileInPlace) {
    // What a killed run of the program's left.
    write(tmp, ownContent(tmp, live));
    write(ownfiles::journal(tmp), ownContent(ownfiles::journal(tmp), live));
    const auto oldSize = QFileInfo(live).size();
    const ino_t oldInode = statOf(live).st_ino;
    ASSERT_TRUE(QFile::setPermissions(live, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup));
    重整資料庫(live, tmp, key);
    for (const QString& gone : {tmp, tmp + "-journal", live + "-journal"})
        EXPECT_FALSE(QFile::exists(gone)) << gone.toStdString();
    EXPECT_EQ(statOf(live).st_ino, oldInode);
    EXPECT_EQ(statOf(live).st_mode & 07777, 0640u);
    EXPECT_LT(QFileInfo(live).size(), oldSize / 10);
    EXPECT_EQ(rows(live), kept);
}

// Compaction finds the damage that VACUUM cannot copy and mends it as the repair does, in the
// same file, keeping the damaged original beside it.
TEST_P(Compaction, CompactionAndRepairMendADamagedIndexInPlace) {
    int copiesSoFar = 0;
    for (const Action& run : {compact, repair}) {
        damageIndex(live, key, t_k);
        try {
            rows(live);
            FAIL() << "the damaged index was read";
        } catch (const sqldb::Error& e) {
            EXPECT_TRUE(e.cannotOpen()) << e.text().toStdString();
        }
        const QByteArray damaged = contents(live);
        const ino_t oldInode = statOf(live).st_ino;
        run(live, tmp, key);
        EXPECT_EQ(rows(live), kept);
        EXPECT_EQ(integrity(live, key), "ok");
        EXPECT_EQ(statOf(live).st_ino, oldInode);
        EXPECT_FALSE(QFile::exists(live + "-journal"));
        EXPECT_FALSE(QFile::exists(tmp));
        EXPECT_FALSE(QFile::exists(tmp + "-journal"));
        const QStringList copies = dir.entryList({"Quillane-損壞-*.db"}, QDir::Files, QDir::Time);
        ASSERT_EQ(copies.size(), ++copiesSoFar);
        EXPECT_EQ(contents(dir.filePath(copies.first())), damaged);
    }
}

TEST_P(Compaction, RebuildReportsTheRowsOfEachTable) {
    damageIndex(live, key, t_k);
    const auto rebuilt = 重整資料庫(live, tmp, key);
    ASSERT_TRUE(rebuilt.has_value());
    const auto memos = std::find_if(rebuilt->資料表.begin(), rebuilt->資料表.end(), [](const auto& t) { return t.name == "備忘錄"; });
    ASSERT_NE(memos, rebuilt->資料表.end());
    EXPECT_EQ(memos->copied, 3);
    EXPECT_EQ(memos->unreadable, 0);
    EXPECT_EQ(memos->known, sqldb::Known::Exact);
    EXPECT_FALSE(rebuilt->已取代);
    EXPECT_FALSE(重建有損失(*rebuilt));
    // A healthy file is compacted, not rebuilt.
    EXPECT_FALSE(重整資料庫(live, tmp, key).has_value());
}

// Compaction, repair and backup need the file alone: while another program runs on it, of this
// account or (where the test runs as root) of another, they refuse and change nothing; once it
// has ended, even killed, they run.
TEST_P(Compaction, CompactionRepairAndBackupRefuseWhileAnotherProgramRuns) {
    const QString copy = dir.filePath("backup.db");
    shareWithEveryAccount(live);
    for (const bool otherAccount : {false, true}) {
        SCOPED_TRACE(otherAccount ? "another account" : "this account");
        if (otherAccount && ::geteuid() != 0) continue;
        const QByteArray before = contents(live);
        Workstation other;
        ASSERT_EQ(startProgram(other, live, otherAccount), "ok");
        for (const auto& [run, target] : {std::pair{compact, tmp}, {repair, tmp}, {backup, copy}}) {
            try {
                run(live, target, key);
                FAIL() << "ran while another program runs on the file";
            } catch (const sqldb::Error& e) {
                EXPECT_TRUE(e.busy());
                EXPECT_TRUE(e.text().contains("Quillane.db")) << e.text().toStdString();
                EXPECT_TRUE(e.text().contains("其他程式")) << e.text().toStdString();
            }
        }
        EXPECT_EQ(contents(live), before);
        EXPECT_FALSE(QFile::exists(tmp));
        EXPECT_FALSE(QFile::exists(copy));
        other.kill();
        重整資料庫(live, tmp, key);
        修復資料庫檔案(live, tmp, key);
        備份資料庫(live, copy, key);
        EXPECT_EQ(rows(copy), kept);
        QFile::remove(copy);
    }
}

// A repair stopped after each piece it writes and between its steps, as a kill there stops it;
// then the file is opened as the next login opens it (which finishes an interrupted copy, and
// repairs a file that it cannot read): every time the file ends damaged as it was, or rebuilt,
// and is rebuilt then; never beyond rebuilding.
TEST_P(Compaction, ARepairStoppedAtAnyStepLeavesTheFileDamagedOrRebuilt) {
    damageIndex(live, key, t_k);
    const QByteArray damaged = contents(live);
    // The steps of a whole repair, counted on a copy of the file.
    QStringList steps;
    {
        QTemporaryDir other;
        const QString copy = other.filePath("Quillane.db");
        ASSERT_TRUE(QFile::copy(live, copy));
        durable::setStepObserver([&](const QString& step) { steps << step; });
        修復資料庫檔案(copy, other.filePath("Tmp.db"), key);
        durable::setStepObserver({});
    }
    ASSERT_TRUE(steps.contains("write database")) << steps.join(", ").toStdString();
    ASSERT_TRUE(steps.contains("renamed Quillane.db-rebuilt.marker")) << steps.join(", ").toStdString();
    for (int stop = 1; stop <= steps.size(); ++stop) {
        SCOPED_TRACE(QString("stopped at %1: %2").arg(stop).arg(steps[stop - 1]).toStdString());
        {
            QFile f(live);
            ASSERT_TRUE(f.open(QIODevice::ReadWrite | QIODevice::Truncate));
            f.write(damaged);
        }
        Workstation w;
        ASSERT_EQ(w.run({"stop", QString::number(stop)}), "ok");
        EXPECT_EQ(w.run({"repair", live, tmp, key}), "error: no answer");
        // The next login.
        完成中斷的重建(live);
        EXPECT_FALSE(QFile::exists(重建標記路徑(live)));
        const bool rebuilt = integrity(live, key) == "ok";
        if (!rebuilt) {
            EXPECT_EQ(contents(live), damaged);
            修復資料庫檔案(live, tmp, key);
            EXPECT_EQ(integrity(live, key), "ok");
        }
        EXPECT_EQ(rows(live), kept);
        // A rebuilt file whose marker is gone, or was never written, has gone with it.
        for (const QString& gone : {重建標記路徑(live), 重建檔路徑(live), tmp, live + "-journal"})
            EXPECT_FALSE(QFile::exists(gone)) << gone.toStdString();
        // Nor is a scratch file of the repair's own writes left beside it.
        EXPECT_EQ(dir.entryList({"*.part-*"}, QDir::Files), QStringList());
        for (const QString& copy : dir.entryList({"Quillane-損壞-*.db"})) {
            EXPECT_EQ(contents(dir.filePath(copy)), damaged);
            QFile::remove(dir.filePath(copy));
        }
    }
}

// What a repair killed before its marker was written leaves beside the database (the rebuilt
// file, the scratch files of its writes): the next opener that has the file alone removes those
// whose content is the program's own, and sets aside a clerk's file of such a name with the time
// (never removing it) and says so; one that does not have it alone (a repair may be at work)
// leaves them all. The database stays as it was.
TEST_P(Compaction, WhatARepairLeftWithoutItsMarkerIsRemovedOnlyWhereItIsTheProgramsOwn) {
    DialogRecorder rec;
    fileusers::Exclusive{live};  // the lock file, as every program leaves it
    for (const bool clerks : {false, true}) {
        SCOPED_TRACE(clerks ? "the clerk's" : "the program's");
        QStringList own, clerk;
        for (const ownfiles::Entry& e : ownfiles::all(live, {})) {
            if (e.leftover == ownfiles::Content::None) continue;
            const QString f = QDir(e.folder).filePath(e.example);
            // The rebuilt file itself is either; a family has both.
            if (e.pattern || !clerks) own << f;
            if (e.pattern || clerks) clerk << QDir(e.folder).filePath(e.pattern ? QString(e.example).replace("1a2b3c", "9z9") : e.example);
        }
        ASSERT_TRUE(own.contains(重建檔路徑(live)) != clerks);
        for (const QString& f : own) write(f, ownContent(f, live));
        for (const QString& f : clerk) write(f, clerksContent(f, live));
        const QByteArray before = contents(live);
        const auto folder = [&] { return dir.entryList(QDir::Files | QDir::Hidden); };
        const QStringList all = folder();
        {
            Workstation other;
            ASSERT_EQ(startProgram(other, live), "ok");
            完成中斷的重建(live);
            EXPECT_EQ(folder(), all);
        }
        rec.messages.clear();
        完成中斷的重建(live);
        for (const QString& f : own + clerk) EXPECT_FALSE(QFile::exists(f)) << f.toStdString();
        // Each of the clerk's is there under a name of its own, whole.
        QSet<QByteArray> left;
        for (const QString& f : folder()) left << contents(dir.filePath(f));
        for (const QString& f : clerk) EXPECT_TRUE(left.contains(clerksContent(f, live))) << f.toStdString();
        EXPECT_EQ(folder().size(), all.size() - own.size());
        ASSERT_EQ(rec.messages.size(), 1u);
        EXPECT_TRUE(rec.last().text.startsWith("下列檔案的名稱是本系統的暫存檔，內容卻不是本系統寫的，已改名保留："));
        EXPECT_EQ(contents(live), before);
        for (const QString& f : folder())
            if (f != "Quillane.db" && f != "Quillane.db.lock") QFile::remove(dir.filePath(f));
    }
}

// Two openers find the same bad marker at once: the second to set it aside finds it gone, which is
// no error, and tells the clerk nothing.
TEST_P(Compaction, AMarkerThatAnotherOpenerSetAsideMeanwhileIsNoError) {
    DialogRecorder rec;
    write(重建標記路徑(live), "not a marker");
    const QString aside = ownfiles::setAsideMarker(live, "1151217-093005");
    durable::setStepObserver([&](const QString& step) {
        if (step == "set aside Quillane.db-rebuilt.marker") QFile::rename(重建標記路徑(live), aside);
    });
    完成中斷的重建(live);
    durable::setStepObserver({});
    EXPECT_EQ(rec.texts(), QStringList());
    EXPECT_EQ(contents(aside), "not a marker");
    EXPECT_EQ(dir.entryList({"Quillane.db-rebuilt.marker*"}), QStringList{QFileInfo(aside).fileName()});
}

// The rebuilt file and its marker are written whole and synced before the database changes: a
// write of theirs that fails leaves the database as it was, and nothing of theirs behind.
TEST_P(Compaction, ARebuildWhoseOwnWritesFailLeavesTheDatabaseAsItWas) {
    damageIndex(live, key, t_k);
    const QByteArray damaged = contents(live);
    for (const char* failing : {"write Quillane.db-rebuilt", "synced Quillane.db-rebuilt.marker"}) {
        SCOPED_TRACE(failing);
        durable::setStepObserver([&](const QString& step) {
            if (step == failing) throw sqldb::Error::ioFailure("No space left on device");
        });
        EXPECT_THROW(修復資料庫檔案(live, tmp, key), sqldb::Error);
        durable::setStepObserver({});
        EXPECT_EQ(contents(live), damaged);
        for (const QString& gone : {重建檔路徑(live), 重建標記路徑(live), tmp})
            EXPECT_FALSE(QFile::exists(gone)) << gone.toStdString();
        EXPECT_EQ(dir.entryList({"*.part-*"}, QDir::Files), QStringList());
    }
}

INSTANTIATE_TEST_SUITE_P(PlainAndKeyed, Compaction, ::testing::Values(QString(), QString("金鑰 key")),
                         [](const auto& info) { return info.param.isEmpty() ? "plain" : "keyed"; });

TEST(CompactionFailures, MissingDatabaseCannotBeOpenedAndNothingIsCreated) {
    QTemporaryDir d;
    const QString live = d.filePath("Quillane.db"), tmp = d.filePath("Tmp.db");
    for (const Action& run : {compact, repair, backup}) {
        try {
            run(live, tmp, "");
            FAIL();
        } catch (const sqldb::Error& e) {
            EXPECT_TRUE(e.cannotOpen());
        }
        EXPECT_TRUE(QDir(d.path()).entryList(QDir::Files).isEmpty());
    }
}

TEST(CompactionFailures, ScratchFileThatIsTheDatabaseItselfIsRefused) {
    QTemporaryDir d;
    const QString live = d.filePath("Quillane.db");
    { sqldb::Connection c(live, "", sqldb::Connection::Mode::Create); c.script("CREATE TABLE 使用者資料 (x)"); }
    const QByteArray before = contents(live);
    for (const Action& run : {compact, repair}) {
        EXPECT_THROW(run(live, d.path() + "/./Quillane.db", ""), sqldb::Error);
        EXPECT_EQ(contents(live), before);
    }
}

// An empty file or another program's database opens, but it is no database of ours: the repair
// refuses it as one that cannot be opened, and leaves it as it was.
TEST(CompactionFailures, RepairRefusesAFileThatIsNotTheProgramsDatabase) {
    QTemporaryDir d;
    const QString live = d.filePath("Quillane.db"), tmp = d.filePath("Tmp.db");
    const auto empty = [&] { write(live, {}); };
    const auto foreign = [&] {
        QFile::remove(live);
        sqldb::Connection c(live, "", sqldb::Connection::Mode::Create);
        c.script("CREATE TABLE 其他 (x)");
    };
    for (const auto& make : {std::function<void()>(empty), std::function<void()>(foreign)}) {
        make();
        const QByteArray before = contents(live);
        try {
            修復資料庫檔案(live, tmp, "");
            FAIL() << "repaired a file that is not the program's database";
        } catch (const sqldb::Error& e) {
            EXPECT_TRUE(e.cannotOpen());
            EXPECT_EQ(e.kind(), sqldb::Error::Kind::NotADatabase);
        }
        EXPECT_EQ(contents(live), before);
        EXPECT_FALSE(QFile::exists(tmp));
    }
}

// The program's database shared by two workstations: Quillane.db of this workstation is a
// symbolic link to the shared file, with its own owner, group and mode. Where the test runs as
// root, the workstations run under two other system accounts of the file's group; otherwise
// under this one. The other workstation only has the file open, as a tool would: it does not run
// the program.
class SharedFile : public ::testing::Test {
protected:
    static constexpr uid_t kOwner = 3, kCompacting = 1, kSaving = 2;
    static constexpr gid_t kGroup = 4242;
    static bool root() { return ::geteuid() == 0; }

    void SetUp() override {
        QDir top(tdir.path());
        ASSERT_TRUE(top.mkpath("shared") && top.mkpath("ws"));
        建立資料庫(top.filePath("shared"), key);
        shared = top.filePath("shared/Quillane.db");
        live = top.filePath("ws/Quillane.db");
        tmp = top.filePath("ws/Tmp.db");
        ASSERT_TRUE(QFile::link(shared, live));
        {
            sqldb::Connection c(shared, key);
            c.script("CREATE TABLE 填充 (x); WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n "
                     "WHERE i < 300) INSERT INTO 填充 SELECT randomblob(4000) FROM n; DELETE FROM 填充 WHERE x > 0;");
        }
        ASSERT_EQ(::chmod(QFile::encodeName(shared).constData(), 0660), 0);
        if (root()) {
            ASSERT_EQ(::chmod(QFile::encodeName(tdir.path()).constData(), 0755), 0);
            for (const char* folder : {"shared", "ws"}) {
                const QByteArray f = QFile::encodeName(top.filePath(folder));
                ASSERT_EQ(::chown(f.constData(), 0, kGroup), 0);
                ASSERT_EQ(::chmod(f.constData(), 02770), 0);
            }
            ASSERT_EQ(::chown(QFile::encodeName(shared).constData(), kOwner, kGroup), 0);
        }
        before = statOf(shared);
    }
    // Another workstation, under its own account where there can be one.
    void join(Workstation& w, uid_t account) {
        if (root()) {
            ASSERT_EQ(w.run({"as", QString::number(account), QString::number(kGroup)}), "ok");
        }
    }
    int invoices() { return sqldb::Connection(live, key).scalar("SELECT count(*) FROM 發票列印作業").toInt(); }
    void expectTheSameSharedFile() {
        struct stat link {};
        ASSERT_EQ(::lstat(QFile::encodeName(live).constData(), &link), 0);
        EXPECT_TRUE(S_ISLNK(link.st_mode)) << "the link was replaced by a file";
        const struct stat now = statOf(shared);
        EXPECT_EQ(now.st_ino, before.st_ino);
        EXPECT_EQ(now.st_uid, before.st_uid);
        EXPECT_EQ(now.st_gid, before.st_gid);
        EXPECT_EQ(now.st_mode, before.st_mode);
        EXPECT_EQ(integrity(live, key), "ok");
        for (const QString& gone : {tmp, tmp + "-journal", live + "-journal", shared + "-journal"})
            EXPECT_FALSE(QFile::exists(gone)) << gone.toStdString();
    }

    QTemporaryDir tdir;
    const QString key = "共用金鑰";
    QString shared, live, tmp;
    struct stat before {};
};

// Not a test: the other workstation's program, which the tests start and drive.
TEST(SharedFileHelper, DISABLED_OtherWorkstation) { serveWorkstation(); }

TEST_F(SharedFile, CompactionAndRepairKeepTheFileAndTheOtherWorkstationsConnection) {
    for (const char* what : {"compact", "repair"}) {
        SCOPED_TRACE(what);
        Workstation saving, compacting;
        join(saving, kSaving);
        join(compacting, kCompacting);
        ASSERT_EQ(saving.run({"open", live, key}), "ok");
        ASSERT_EQ(saving.run({"save"}), "ok");
        const int saved = invoices();
        const auto oldSize = QFileInfo(shared).size();
        ASSERT_EQ(compacting.run({what, live, tmp, key}), "ok");
        EXPECT_EQ(saving.run({"save"}), "ok");
        EXPECT_EQ(invoices(), saved + 1);
        expectTheSameSharedFile();
        if (QString(what) == "compact") {
            EXPECT_LT(QFileInfo(shared).size(), oldSize / 2);
        }
    }
}

// The login's repair of a damaged keyed file, run by a third account: the rebuilt database is
// written into the shared file itself, which keeps its inode, owner, group, mode and both of
// its names, and the other account's open connection saves on.
TEST_F(SharedFile, RepairOfADamagedKeyedFileUnderAnotherAccountKeepsTheSharedFile) {
    if (!root()) GTEST_SKIP() << "needs root, to run the workstations under accounts of their own";
    const QString second = QDir(tdir.path()).filePath("shared/second-name.db");
    ASSERT_EQ(::link(QFile::encodeName(shared).constData(), QFile::encodeName(second).constData()), 0);
    before = statOf(shared);
    ASSERT_EQ(before.st_nlink, 2u);
    Workstation saving, repairing;
    join(saving, kSaving);
    join(repairing, kCompacting);
    ASSERT_EQ(saving.run({"open", live, key}), "ok");
    ASSERT_EQ(saving.run({"save"}), "ok");
    const int saved = invoices();
    damageIndex(shared, key, "發票列印作業_發票月份");
    ASSERT_EQ(repairing.run({"repair", live, tmp, key}), "ok");
    EXPECT_EQ(statOf(shared).st_nlink, 2u);
    EXPECT_EQ(statOf(second).st_ino, before.st_ino);
    expectTheSameSharedFile();
    EXPECT_EQ(saving.run({"save"}), "ok");
    EXPECT_EQ(invoices(), saved + 1);
    EXPECT_EQ(sqldb::Connection(second, key).scalar("PRAGMA integrity_check").toString(), "ok");
}

// Only a file that the repairing account may not write is replaced: the rebuilt copy takes its
// name, as a file of that account with the old file's mode, and the repair says so.
TEST_F(SharedFile, RepairOfAFileThatCannotBeWrittenReplacesItAndSaysSo) {
    if (!root()) GTEST_SKIP() << "needs root, to run the workstation under an account that may only read the file";
    ASSERT_EQ(::chmod(QFile::encodeName(shared).constData(), 0640), 0);
    damageIndex(shared, key, "發票列印作業_發票月份");
    Workstation repairing;
    join(repairing, kCompacting);
    ASSERT_EQ(repairing.run({"repair", live, tmp, key}), "ok replaced");
    const struct stat now = statOf(shared);
    EXPECT_NE(now.st_ino, before.st_ino);
    EXPECT_EQ(now.st_uid, kCompacting);
    EXPECT_EQ(now.st_mode & 07777, 0640u);
    struct stat link {};
    ASSERT_EQ(::lstat(QFile::encodeName(live).constData(), &link), 0);
    EXPECT_TRUE(S_ISLNK(link.st_mode));
    EXPECT_EQ(integrity(live, key), "ok");
    EXPECT_FALSE(QFile::exists(tmp));
}

// A backup of a 100 MB database while the other workstation saves an invoice every 100 ms:
// the saves may wait for the backup, none fails.
TEST_F(SharedFile, BackupOfALargeFileLetsTheOtherWorkstationSave) {
    sqldb::Connection(shared, key)
        .script("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 1600) "
                "INSERT INTO 填充 SELECT randomblob(65536) FROM n;");
    ASSERT_GT(QFileInfo(shared).size(), 100'000'000);
    Workstation saving;
    join(saving, kSaving);
    saving.start({"saves", live, key, "40", "100"});
    // The backup starts once the first invoices are in (a loaded machine starts the other
    // program slowly).
    QSet<QString> committed;
    QElapsedTimer waited;
    waited.start();
    while (committed.isEmpty() && waited.elapsed() < 30'000) {
        QThread::msleep(200);
        for (const auto& r : sqldb::Connection(live, key).query("SELECT 發票號碼 FROM 發票列印作業").rows)
            committed << r[0].toString();
    }
    ASSERT_FALSE(committed.isEmpty());
    const QString copy = QDir(tdir.path()).filePath("backup.db");
    備份資料庫(live, copy, key);
    EXPECT_EQ(saving.answer(), "ok 40 0");
    QSet<QString> copied;
    for (const auto& r : sqldb::Connection(copy, key).query("SELECT 發票號碼 FROM 發票列印作業").rows)
        copied << r[0].toString();
    EXPECT_TRUE(copied.contains(committed));
    expectTheSameSharedFile();
}

// A compaction, repair or backup killed while it works leaves the live file whole, once the next
// program that opens it has finished a repair's interrupted copy or rolled back SQLite's journal;
// the next run clears what the killed one left of its own and leaves no journal behind, and a
// clerk's files of every name the program makes beside the database, in its data folder and
// beside the backup survive them all. Each is killed at every step of a whole run: a repair at
// each piece of its writes and between its steps; a compaction and a backup, which SQLite writes
// under its journal, at SQLite's writes of the database, the backup's scratch file and their
// journals (the first and the last write of each run of writes, each truncation and removal),
// and a backup once its copy has taken the backup's name.
TEST_F(SharedFile, KilledRunsNeverDamageTheLiveFile) {
    DialogRecorder rec;
    const QString copy = QDir(tdir.path()).filePath("ws/backup.db");
    QMap<QString, QByteArray> clerks;
    for (const ownfiles::Entry& e : ownfiles::all(live, tmp))
        if (e.leftover != ownfiles::Content::None) {
            const QString f = QDir(e.folder).filePath(e.pattern ? QString(e.example).replace("1a2b3c", "9z9") : e.example);
            clerks[f] = clerksContent(f, live);
        }
    const QString backupScratch = ownfiles::writerScratch(copy, "9z9");
    clerks[backupScratch] = "the clerk's " + QFileInfo(backupScratch).fileName().toUtf8();
    for (auto it = clerks.begin(); it != clerks.end(); ++it) write(it.key(), it.value());
    // What is left in the two folders, but the clerk's files, wherever they were set aside.
    const auto left = [&] {
        QStringList out;
        for (const QString& folder : {QFileInfo(shared).absolutePath(), QFileInfo(live).absolutePath()})
            for (const QString& f : QDir(folder).entryList(QDir::Files | QDir::Hidden))
                if (!QList<QByteArray>(clerks.begin(), clerks.end()).contains(contents(QDir(folder).filePath(f))))
                    out << f;
        out.sort();
        return out;
    };
    // What the runs keep on purpose: the damaged originals (with the rows of theirs that proved
    // no table), and the scratch files of killed backups, which no run removes.
    const QRegularExpression kept("^Quillane-損壞-[0-9-]+\\.db(-遺失資料)?$"),
        killedBackup(QRegularExpression::anchoredPattern(ownfiles::writerScratchPattern(copy) + "(-journal)?"));
    const auto removeKept = [&](const QList<QRegularExpression>& which) {
        for (const QString& folder : {QFileInfo(shared).absolutePath(), QFileInfo(live).absolutePath()})
            for (const QString& f : QDir(folder).entryList(QDir::Files | QDir::Hidden))
                if (std::any_of(which.begin(), which.end(), [&](const auto& e) { return e.match(f).hasMatch(); }) &&
                    !QList<QByteArray>(clerks.begin(), clerks.end()).contains(contents(QDir(folder).filePath(f))))
                    QFile::remove(QDir(folder).filePath(f));
    };
    const struct {
        const char* what;
        Action run;
        // Steps that a whole run takes, among others, by how they begin.
        QStringList some;
    } runs[] = {
        {"compact", compact,
         {"sqlite wrote Quillane.db-journal", "sqlite write Quillane.db", "sqlite wrote Quillane.db",
          "sqlite delete Quillane.db-journal", "sqlite truncate Quillane.db"}},
        {"repair", repair, {"write database", "renamed Quillane.db-rebuilt.marker", "removed Quillane.db-rebuilt"}},
        {"backup", backup, {"sqlite wrote backup.db.part-", "sqlite delete backup.db.part-", "renamed backup.db"}},
    };
    for (const auto& r : runs) {
        SCOPED_TRACE(r.what);
        const QString what = r.what, target = what == "backup" ? copy : tmp;
        const bool sqliteWrites = what != "repair";
        const int saved = invoices();
        // The file as every later run finds it: compacted, rebuilt, backed up once; for a
        // compaction, with every other row's pages free again, which it gives back, moving the
        // pages of the rows between.
        ASSERT_EQ(Workstation().run({what, live, target, key}), "ok");
        if (what == "compact")
            sqldb::Connection(live, key)
                .script("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 10) "
                        "INSERT INTO 填充 SELECT randomblob(4000) FROM n; DELETE FROM 填充 WHERE rowid % 2 = 0;");
        const QByteArray start = contents(shared);
        // Each run finds it so (a repair not finding the original that another kept).
        const auto asFound = [&] {
            removeKept({kept});
            QFile f(shared);
            ASSERT_TRUE(f.open(QIODevice::ReadWrite | QIODevice::Truncate));
            ASSERT_EQ(f.write(start), start.size());
        };
        // The steps of a whole run on it.
        QStringList steps;
        {
            std::optional<SqliteWriteSteps> sqlite;
            if (sqliteWrites) sqlite.emplace();
            durable::setStepObserver([&](const QString& step) { steps << step; });
            r.run(live, target, key);
            durable::setStepObserver({});
        }
        for (const QString& step : r.some)
            ASSERT_TRUE(std::any_of(steps.begin(), steps.end(), [&](const QString& s) { return s.startsWith(step); }))
                << step.toStdString() << ": " << steps.join(", ").toStdString();
        for (int stop = 1; stop <= steps.size(); ++stop) {
            SCOPED_TRACE(QString("stopped at %1: %2").arg(stop).arg(steps[stop - 1]).toStdString());
            asFound();
            Workstation w;
            QStringList stopAt{"stop", QString::number(stop)};
            if (sqliteWrites) stopAt << "sqlite";
            ASSERT_EQ(w.run(stopAt), "ok");
            EXPECT_EQ(w.run({what, live, target, key}), "error: no answer");
            完成中斷的重建(live);
            EXPECT_EQ(integrity(live, key), "ok");
            EXPECT_EQ(invoices(), saved);
        }
        Workstation w;
        ASSERT_EQ(w.run({what, live, target, key}), "ok");
        expectTheSameSharedFile();
        // Nothing of the killed runs' own is left, but the backup and the damaged originals kept
        // (with the rows of theirs that proved no table), and the scratch files of killed backups,
        // which no run removes.
        QStringList own;
        for (const QString& f : left())
            if (f != "backup.db" && !kept.match(f).hasMatch() && !killedBackup.match(f).hasMatch()) own << f;
        EXPECT_EQ(own, QStringList({"Quillane.db", "Quillane.db", "Quillane.db.lock"}));
        removeKept({kept, killedBackup});
    }
    const QList<QByteArray> everything = [&] {
        QList<QByteArray> out;
        for (const QString& folder : {QFileInfo(shared).absolutePath(), QFileInfo(live).absolutePath()})
            for (const QString& f : QDir(folder).entryList(QDir::Files | QDir::Hidden)) out << contents(QDir(folder).filePath(f));
        return out;
    }();
    for (auto it = clerks.begin(); it != clerks.end(); ++it) EXPECT_TRUE(everything.contains(it.value())) << it.key().toStdString();
}

}  // namespace
