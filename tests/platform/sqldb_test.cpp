#include "common/createdb.h"
#include "platform/sqldb.h"
#include "support/damage.h"
#include "support/testdb.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>

using sqldb::Connection;

TEST(Sqldb, KeyedDatabaseNeedsItsKey) {
    TestDb db("s3cret");
    QFile f(db.path());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_FALSE(f.read(16).startsWith("SQLite format 3"));
    EXPECT_NO_THROW(Connection(db.path(), "s3cret"));
    for (const QString& wrong : {QString(), QString("other")}) {
        try {
            Connection c(db.path(), wrong);
            FAIL() << "opened with a wrong key";
        } catch (const sqldb::Error& e) {
            EXPECT_TRUE(e.cannotOpen()) << e.code();
        }
    }
}

TEST(Sqldb, EmptyPasswordMakesAPlainFile) {
    TestDb db;
    QFile f(db.path());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(f.read(16).startsWith("SQLite format 3"));
}

TEST(Sqldb, MissingFileIsNotCreated) {
    TestDb db;
    const QString missing = db.folder() + "/none.db";
    try {
        Connection c(missing, {});
        FAIL();
    } catch (const sqldb::Error& e) {
        EXPECT_TRUE(e.cannotOpen());
    }
    EXPECT_FALSE(QFile::exists(missing));
}

TEST(Sqldb, GarbageFileCannotBeOpened) {
    TestDb db;
    const QString junk = db.folder() + "/junk.db";
    QFile f(junk);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray(4096, 'x'));
    f.close();
    try {
        Connection c(junk, "k");
        FAIL();
    } catch (const sqldb::Error& e) {
        EXPECT_TRUE(e.cannotOpen());
    }
}

TEST(Sqldb, TransactionRollsBackUnlessCommitted) {
    TestDb db;
    auto c = db.open();
    c->script("CREATE TABLE t (k TEXT PRIMARY KEY, v TEXT)");
    {
        sqldb::Transaction t(*c);
        c->exec("INSERT INTO t VALUES (?1, ?2)", {"a", "1"});
    }
    EXPECT_EQ(c->scalar("SELECT count(*) FROM t").toInt(), 0);
    {
        sqldb::Transaction t(*c);
        c->exec("INSERT INTO t VALUES (?1, ?2)", {"a", "1"});
        t.commit();
    }
    EXPECT_EQ(c->scalar("SELECT count(*) FROM t").toInt(), 1);
}

TEST(Sqldb, DuplicateKeyIsRecognised) {
    TestDb db;
    auto c = db.open();
    c->script("CREATE TABLE t (k TEXT PRIMARY KEY); CREATE TABLE u (k TEXT UNIQUE)");
    for (const char* table : {"t", "u"}) {
        c->exec(QString("INSERT INTO %1 VALUES ('x')").arg(table));
        try {
            c->exec(QString("INSERT INTO %1 VALUES (?1)").arg(table), {"x"});
            FAIL();
        } catch (const sqldb::Error& e) {
            EXPECT_TRUE(e.duplicateKey()) << table;
            EXPECT_FALSE(e.cannotOpen());
        }
    }
}

TEST(Sqldb, OurOwnFailuresFallIntoTheCasesWindowsTellApart) {
    struct Case {
        sqldb::Error error;
        bool cannotOpen, busy;
    };
    const Case cases[] = {
        {sqldb::Error::openFailure("a"), true, false},
        {sqldb::Error::inUse("b"), false, true},
        {sqldb::Error::ioFailure("c"), false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.error.text().toStdString());
        EXPECT_EQ(c.error.cannotOpen(), c.cannotOpen);
        EXPECT_EQ(c.error.busy(), c.busy);
        EXPECT_FALSE(c.error.duplicateKey());
        EXPECT_STREQ(c.error.what(), c.error.text().toUtf8().constData());
    }
}

TEST(Sqldb, WholeNumbersOfEveryWidthBindAsIntegers) {
    TestDb db;
    auto c = db.open();
    for (const QVariant& v : {QVariant(int(7)), QVariant(qint64(7)), QVariant(uint(7)), QVariant(quint64(7)),
                              QVariant::fromValue(short(7)), QVariant::fromValue(ushort(7)),
                              QVariant::fromValue(long(7)), QVariant::fromValue(ulong(7))}) {
        EXPECT_EQ(c->scalar("SELECT typeof(?1)", {v}).toString(), "integer") << v.typeName();
        EXPECT_EQ(c->scalar("SELECT ?1 + 1", {v}).toLongLong(), 8) << v.typeName();
    }
}

TEST(Sqldb, BoundTextIsNeverSql) {
    TestDb db;
    auto c = db.open();
    c->script("CREATE TABLE t (k TEXT)");
    const QString evil = "x'); DROP TABLE t; --";
    c->exec("INSERT INTO t VALUES (?1)", {evil});
    EXPECT_EQ(c->scalar("SELECT k FROM t").toString(), evil);
}

TEST(Sqldb, NullReadsAsInvalidVariant) {
    TestDb db;
    auto c = db.open();
    const auto rows = c->query("SELECT NULL AS a, 'x' AS b, 2 AS c");
    ASSERT_EQ(rows.count(), 1);
    EXPECT_FALSE(rows.value(0, "a").isValid());
    EXPECT_EQ(rows.value(0, "b").toString(), "x");
    EXPECT_EQ(rows.value(0, "c").toInt(), 2);
    EXPECT_FALSE(c->scalar("SELECT 1 WHERE 0").isValid());
}

TEST(Sqldb, ExportCopyKeepsKeyAndRows) {
    TestDb db("pw");
    auto c = db.open();
    c->exec("INSERT INTO 使用者資料 (使用者) VALUES ('second')");
    const QString copy = db.folder() + "/copy.db";
    sqldb::exportCopy(*c, copy, "pw");
    Connection k(copy, "pw");
    EXPECT_EQ(k.scalar("SELECT count(*) FROM 使用者資料").toInt(), 2);
    EXPECT_THROW(Connection(copy, "other"), sqldb::Error);
    // An existing target is refused, and left alone.
    EXPECT_THROW(sqldb::exportCopy(*c, copy, "pw"), sqldb::Error);
    EXPECT_TRUE(QFile::exists(copy));
}

// The backup interface rewrites the target in place: the same file, its own key, and a
// connection that had it open before reads the new content afterwards.
TEST(Sqldb, CopyPagesReplacesTheTargetInPlace) {
    TestDb db("pw");
    auto source = db.open();
    source->exec("INSERT INTO 使用者資料 (使用者) VALUES ('second')");
    const QString target = db.folder() + "/target.db";
    {
        Connection t(target, "pw", Connection::Mode::Create);
        t.script("CREATE TABLE other (x); INSERT INTO other VALUES (1);");
    }
    struct stat before {}, after {};
    ASSERT_EQ(::stat(QFile::encodeName(target).constData(), &before), 0);
    Connection earlier(target, "pw");
    {
        Connection t(target, "pw");
        sqldb::copyPages(*source, t);
    }
    EXPECT_EQ(earlier.scalar("SELECT count(*) FROM 使用者資料").toInt(), 2);
    EXPECT_FALSE(earlier.scalar("SELECT 1 FROM sqlite_master WHERE name = 'other'").isValid());
    ASSERT_EQ(::stat(QFile::encodeName(target).constData(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_THROW(Connection(target, "other"), sqldb::Error);
    EXPECT_FALSE(QFile::exists(target + "-journal"));
}

// Opening a keyed connection must not drop the locks another connection of this process holds:
// a second program must still find the database locked.
TEST(Sqldb, OpeningAKeyedConnectionKeepsTheLocksOfOthers) {
    if (QStandardPaths::findExecutable("sqlcipher").isEmpty()) GTEST_SKIP() << "no sqlcipher shell";
    TestDb db("pw");
    auto writer = db.open();
    sqldb::Transaction t(*writer);
    writer->exec("INSERT INTO 使用者資料 (使用者) VALUES ('x')");
    { Connection reader(db.path(), "pw"); }

    QProcess other;
    other.start("sqlcipher", {"-bail", db.path()});
    ASSERT_TRUE(other.waitForStarted());
    other.write("PRAGMA key = 'pw';\nPRAGMA busy_timeout = 0;\nBEGIN IMMEDIATE;\nSELECT 'got-lock';\n");
    other.closeWriteChannel();
    ASSERT_TRUE(other.waitForFinished(10000));
    const QString out = QString::fromUtf8(other.readAllStandardOutput() + other.readAllStandardError());
    EXPECT_FALSE(out.contains("got-lock")) << out.toStdString();
    EXPECT_TRUE(out.contains("locked")) << out.toStdString();
}

// The password is a passphrase byte for byte: one shaped like SQLCipher's raw key keys a file
// that opens again with it, and bytes that are not UTF-8 are kept, so that two passwords that
// differ only there key different files.
TEST(SqldbPassword, AlwaysAPassphraseByteForByte) {
    for (const QByteArray& bytes : {QByteArray("金鑰"), QByteArray("a\xff"), QByteArray("\xe9t\xe9"), QByteArray("\xed\xa0\x80"),
                                    QByteArray("\xe6\x97"), QByteArray("x\x80\xc0\xafy")})
        EXPECT_EQ(sqldb::passwordBytes(sqldb::passwordFromBytes(bytes)), bytes) << bytes.toHex().toStdString();
    EXPECT_EQ(sqldb::passwordFromBytes("金鑰"), QString("金鑰"));

    QTemporaryDir dir;
    const QString rawShaped = "x'" + QString(64, QChar('a')) + "'";
    const QString path = dir.filePath("raw.db");
    Connection(path, rawShaped, Connection::Mode::Create).script("CREATE TABLE t (v); INSERT INTO t VALUES (1);");
    EXPECT_EQ(Connection(path, rawShaped).scalar("SELECT v FROM t").toInt(), 1);

    const QString one = sqldb::passwordFromBytes("pw\xff"), other = sqldb::passwordFromBytes("pw\xfe");
    ASSERT_NE(one, other);
    const QString keyed = dir.filePath("bytes.db");
    Connection(keyed, one, Connection::Mode::Create).script("CREATE TABLE t (v)");
    EXPECT_NO_THROW(Connection(keyed, one));
    EXPECT_THROW(Connection(keyed, other), sqldb::Error);
}

namespace {

QByteArray head(const QString& path, int bytes) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.read(bytes) : QByteArray();
}

// Rows of a fifth of a page in a table whose pages follow each other from its root (page 2, then
// some eighty leaves), its index built after them: a damaged leaf loses only its own rows.
class Salvage : public ::testing::TestWithParam<QString> {
protected:
    void SetUp() override {
        key = GetParam();
        source = dir.filePath("source.db");
        copy = dir.filePath("copy.db");
        Connection c(source, key, Connection::Mode::Create);
        c.script("CREATE TABLE t (k TEXT, v TEXT)");
        rowBytes = c.scalar("PRAGMA page_size").toInt() / 5;
        sqldb::Transaction t(c);
        for (int i = 0; i < kRows; ++i) c.exec("INSERT INTO t VALUES (?1, ?2)", {name(i), value(i)});
        t.commit();
        tablePages = c.scalar("PRAGMA page_count").toLongLong();
        c.script("CREATE INDEX t_k ON t (k); PRAGMA user_version = 7;");
    }
    static QString name(int i) { return QString("k%1").arg(i, 4, 10, QChar('0')); }
    // The schema that the file was made with, at every version up to its own.
    static sqldb::ProgramSchema schema() {
        return {7, [](int) { return QString("CREATE TABLE t (k TEXT, v TEXT); CREATE INDEX t_k ON t (k);"); }};
    }
    QString value(int i) const { return QString(rowBytes, QChar('a' + i % 26)); }
    void damage(qint64 page) { damagePage(source, key, page); }
    // The copy's rows, each checked against what was written.
    QList<int> copiedRows() {
        Connection c(copy, key);
        EXPECT_EQ(c.scalar("PRAGMA integrity_check").toString(), "ok");
        EXPECT_EQ(c.scalar("PRAGMA user_version").toInt(), 7);
        QList<int> out;
        for (const auto& r : c.query("SELECT rowid, k, v FROM t INDEXED BY t_k ORDER BY k").rows) {
            const int i = r[0].toInt() - 1;
            EXPECT_EQ(r[1].toString(), name(i));
            EXPECT_EQ(r[2].toString(), value(i));
            out << i;
        }
        return out;
    }
    sqldb::SalvagedTable salvage() {
        const QString scratch = dir.filePath("scratch.db");
        const sqldb::Salvage s = sqldb::salvageFile(source, key, copy, scratch, {}, schema(), {});
        EXPECT_FALSE(s.schemaRebuilt);
        EXPECT_FALSE(QFile::exists(scratch));
        EXPECT_EQ(s.tables.size(), 1);
        return s.tables.value(0);
    }

    static constexpr int kRows = 320;
    QTemporaryDir tdir;
    QDir dir{tdir.path()};
    QString key, source, copy;
    qint64 tablePages = 0;
    int rowBytes = 0;
};

// The table's root, an interior page, is damaged: every leaf below it is still found.
TEST_P(Salvage, LeavesBelowADamagedInteriorPageAreFound) {
    ASSERT_EQ(rootPage(source, key, "t"), 2);
    damage(2);
    const QByteArray before = head(source, 1 << 30);
    const sqldb::SalvagedTable t = salvage();
    EXPECT_EQ(t.copied, kRows);
    EXPECT_EQ(t.unreadable, 0);
    EXPECT_EQ(copiedRows().size(), kRows);
    EXPECT_EQ(head(source, 1 << 30), before);
}

TEST_P(Salvage, UnreadablePagesAreSteppedOverAndTheirRowsCounted) {
    ASSERT_GT(tablePages, 60);
    ASSERT_LT(tablePages, 120);
    damage(tablePages / 2);
    damage(tablePages / 2 + 10);
    const sqldb::SalvagedTable t = salvage();
    EXPECT_EQ(t.name, "t");
    const QList<int> rows = copiedRows();
    EXPECT_EQ(t.copied, rows.size());
    EXPECT_EQ(t.copied + t.unreadable, kRows);
    // Two leaves' rows, no more: both ends and the rows between the two leaves are kept.
    EXPECT_GT(t.unreadable, 1);
    EXPECT_LT(t.unreadable, kRows / 10);
    EXPECT_TRUE(rows.contains(0) && rows.contains(kRows - 1));
    if (!key.isEmpty()) {
        // The copy's pages are encrypted as the source's: same key, same salt.
        EXPECT_EQ(head(copy, 16), head(source, 16));
        EXPECT_THROW(Connection(copy, "other"), sqldb::Error);
    }
}

// The rebuilt bytes written into the damaged file: the same inode, and a connection that had
// the file open before, its schema read, reads and writes the new content (whose tables lie on
// other pages) as soon as the lock is let go.
TEST_P(Salvage, OverwrittenFileStaysTheSameFileForItsConnections) {
    Connection earlier(source, key);
    ASSERT_EQ(earlier.scalar("SELECT count(*) FROM t").toInt(), kRows);
    damage(tablePages / 2);
    struct stat before {}, after {};
    ASSERT_EQ(::stat(QFile::encodeName(source).constData(), &before), 0);
    {
        const sqldb::SalvagedTable t = salvage();
        ASSERT_GT(t.unreadable, 0);
        sqldb::RawFile f(source);
        f.lockExclusive();
        f.overwriteWith(copy);
        // The other connection waits for the lock meanwhile.
        earlier.script("PRAGMA busy_timeout = 0");
        EXPECT_THROW(earlier.scalar("SELECT count(*) FROM t"), sqldb::Error);
    }
    ASSERT_EQ(::stat(QFile::encodeName(source).constData(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(QFile(source).size(), QFile(copy).size());
    const int kept = Connection(copy, key).scalar("SELECT count(*) FROM t").toInt();
    EXPECT_EQ(earlier.scalar("SELECT count(*) FROM t").toInt(), kept);
    earlier.exec("INSERT INTO t VALUES ('new', 'row')");
    Connection later(source, key);
    EXPECT_EQ(later.scalar("PRAGMA integrity_check").toString(), "ok");
    EXPECT_EQ(later.scalar("SELECT count(*) FROM t").toInt(), kept + 1);
}

// The pages that the header counts but a file cut short lacks are lost pages: the rows on them
// are counted as lost, the schema that reads is kept, and the salvage never says all is back.
TEST_P(Salvage, ACutFileCountsThePagesItLacks) {
    truncatePages(source, key, tablePages * 2 / 3);
    const sqldb::SalvagedTable t = salvage();
    EXPECT_EQ(t.name, "t");
    const QList<int> rows = copiedRows();
    EXPECT_EQ(t.copied, rows.size());
    EXPECT_GT(t.copied, kRows / 2);
    EXPECT_LT(t.copied, kRows);
    EXPECT_TRUE(t.unreadable > 0 || t.known != sqldb::Known::Exact);
    EXPECT_FALSE(sqldb::salvageFile(source, key, dir.filePath("again.db"), dir.filePath("scratch.db"), {}, schema(), {}).complete);
}

// A text that is not UTF-8 is made of damaged bytes: its row is refused and counted, the others
// of its page kept.
TEST_P(Salvage, ARowWithATextThatIsNotUtf8IsRefusedAndCounted) {
    if (!key.isEmpty()) GTEST_SKIP() << "a keyed page fails its check as a whole";
    const QByteArray value = name(100).toUtf8();
    QFile f(source);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray all = f.readAll();
    f.close();
    // The table's pages come before its index's.
    const qsizetype at = all.indexOf(value);
    ASSERT_GT(at, 0);
    overwrite(source, at + 1, QByteArray(2, '\xff'));
    const sqldb::SalvagedTable t = salvage();
    EXPECT_EQ(t.copied, kRows - 1);
    EXPECT_EQ(t.unreadable, 1);
    EXPECT_FALSE(copiedRows().isEmpty());
}

// A wrong key, or no key for a keyed file, opens no page: it is told apart from a file whose
// first page is damaged while its other pages open.
TEST(SalvageKey, AWrongKeyIsToldApartFromDamage) {
    QTemporaryDir tdir;
    const QString plain = tdir.filePath("plain.db"), keyed = tdir.filePath("keyed.db"), empty = tdir.filePath("empty.db"),
                  other = tdir.filePath("other.db");
    for (const auto& [path, key] : {std::pair{plain, QString()}, std::pair{keyed, QString("金鑰")}}) {
        Connection c(path, key, Connection::Mode::Create);
        c.script("CREATE TABLE t (k TEXT, v TEXT)");
        for (int i = 0; i < 200; ++i) c.exec("INSERT INTO t VALUES (?1, ?2)", {i, QString(300, QChar('a' + i % 26))});
    }
    QFile(empty).open(QIODevice::WriteOnly);
    {
        QFile f(other);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        for (int i = 0; i < 64 * 1024; ++i) f.putChar(char(QRandomGenerator::global()->bounded(256)));
    }
    const struct {
        QString path, key;
        bool opens;
    } cases[] = {
        {plain, {}, true}, {plain, "金鑰", false}, {keyed, "金鑰", true}, {keyed, {}, false},
        {keyed, "別的", false}, {empty, {}, false}, {empty, "金鑰", false}, {other, {}, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(sqldb::keyOpens(c.path, c.key), c.opens) << c.path.toStdString() << " / " << c.key.toStdString();
    // The first page damaged (the header's text of the plain one, beyond the salt of the keyed
    // one): the other pages still open.
    overwrite(plain, 0, QByteArray(200, '\xA5'));
    overwrite(keyed, 100, QByteArray(200, '\xA5'));
    EXPECT_TRUE(sqldb::keyOpens(plain, {}));
    EXPECT_TRUE(sqldb::keyOpens(keyed, "金鑰"));
    EXPECT_FALSE(sqldb::keyOpens(keyed, {}));
}

INSTANTIATE_TEST_SUITE_P(PlainAndKeyed, Salvage, ::testing::Values(QString(), QString("金鑰 key")),
                         [](const auto& info) { return info.param.isEmpty() ? "plain" : "keyed"; });

}  // namespace
