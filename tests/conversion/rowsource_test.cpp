/*
 * Checks the readers that turn Access files, dBase files and the customer text file into rows.
 * Intact samples must give known tables, columns and values, while bad input must end in a
 * SourceError whose kind tells the cause. Crafted or damaged input is written to a temporary
 * folder with 寫入 and then opened by path like a real file. In the tests for bad input, ADD_FAILURE
 * directly after the call is reached only if nothing was thrown. The last test feeds randomly
 * altered copies from 變造 and accepts either rows or a SourceError.
 */
#include "conversion/rowsource.h"

#include "conversion/accessreader.h"
#include "conversion/dbase樣本.h"
#include "conversion/客戶文字檔.h"
#include "support/fixtures.h"
#include "support/guards.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

QString 範例(const QString& 名稱) { return 樣本檔(名稱); }

// An unreadable file gives the same empty array as an empty one, and 變造 hands an empty array back
// unchanged.
QByteArray 內容(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Returns void because ASSERT_TRUE needs that; when it fails it leaves this function only, and the
// calling test goes on. The file is closed on return, so the reader finds all the bytes.
void 寫入(const QString& path, const QByteArray& data) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(data);
}

// With no rows, value(0) gives an empty list, so a comparison fails normally instead of reading
// out of range. Nulls become empty strings.
QStringList 第一列(const sqldb::Rows& rows) {
    QStringList out;
    for (const QVariant& v : rows.rows.value(0)) out << v.toString();
    return out;
}

// A copy of data with a few bytes changed, cut short or with a block repeated.
QByteArray 變造(const QByteArray& data, QRandomGenerator& random) {
    QByteArray out = data;
    // An empty array has no position to change, and writing to out[0] below would go past its end.
    if (out.isEmpty()) return out;
    switch (random.bounded(3)) {
    case 0:
        // Changes 1 to 8 bytes. A position can come up twice and a new byte can equal the old one,
        // so the copy may even stay the same.
        for (int i = 0, n = 1 + random.bounded(8); i < n; ++i) out[random.bounded(int(out.size()))] = char(random.bounded(256));
        break;
    // The new length lies between 0 and size - 1, so at least one byte is lost and the result can
    // be empty.
    case 1: out.truncate(random.bounded(int(out.size()))); break;
    default: {
        const int at = random.bounded(int(out.size()));
        // Inserts a copy of 1 to 4096 bytes, fewer if the block starts near the end, since mid
        // stops there. What follows the position moves back, so offsets stored in the file no
        // longer fit.
        out.insert(at, out.mid(random.bounded(int(out.size())), 1 + random.bounded(4096)));
    }
    }
    return out;
}

}  // namespace

TEST(Access檔, TheTablesAndRowsOfBothSampleDatabasesAreRead) {
    auto jet3 = openAccessFile(範例("access97-sample.mdb"));
    EXPECT_EQ(jet3->tables(), QStringList({"Table1", "Table2", "Table3", "Table4"}));
    const sqldb::Rows t1 = jet3->read("Table1");
    EXPECT_EQ(t1.columns, QStringList({"A", "B", "C", "D", "E", "F", "G", "H", "I"}));
    EXPECT_EQ(t1.count(), 2);
    EXPECT_EQ(t1.rows[0].size(), 9);
    // A table that exists but has no rows gives zero rows and no error, unlike the missing table
    // in the next test.
    EXPECT_EQ(jet3->read("Table2").count(), 0);

    // No password is passed for this file, and its rows are expected all the same.
    auto jet4 = openAccessFile(範例("access2000-password.mdb"));
    EXPECT_EQ(jet4->tables(), QStringList{"Table1"});
    const sqldb::Rows rows = jet4->read("Table1");
    EXPECT_EQ(rows.columns, QStringList({"ID", "Data"}));
    // Hides the helper function 內容 for the rest of this test.
    QStringList 內容;
    for (const auto& r : rows.rows) 內容 << r[0].toString() + " " + r[1].toString();
    EXPECT_EQ(內容, QStringList({"1 One", "2 Two", "3 Three"}));
}

TEST(Access檔, AnUnopenableFileAndAMissingTableAreReported) {
    QTemporaryDir dir;
    寫入(dir.filePath("空的.mdb"), QByteArray(4096, '\0'));
    // Three different causes, a missing file, 4096 zero bytes and a folder, must all be told as
    // CannotOpen.
    for (const QString& path : {dir.filePath("沒有.mdb"), dir.filePath("空的.mdb"), dir.path()}) {
        try {
            // Opening and listing are both inside the try, so the test holds whichever of the two
            // steps reports the error.
            openAccessFile(path)->tables();
            ADD_FAILURE() << qPrintable(path);
        } catch (const SourceError& e) {
            EXPECT_EQ(e.kind(), SourceError::Kind::CannotOpen) << qPrintable(path);
        }
    }
    try {
        // The file itself is good, so the kind must be NoTable, which lets a caller tell a missing
        // table from a file that cannot be opened.
        openAccessFile(範例("access97-sample.mdb"))->read("客戶資料");
        ADD_FAILURE();
    } catch (const SourceError& e) {
        EXPECT_EQ(e.kind(), SourceError::Kind::NoTable);
    }
}

// A reading that reaches the reader's memory cap (here one smaller than the reader takes from its
// start) ends at once and is told as a file that cannot be read.
TEST(Access檔, AReadingThatReachesTheMemoryCapIsStopped) {
#ifdef __SANITIZE_ADDRESS__
    GTEST_SKIP() << "a build with AddressSanitizer keeps no memory cap";
#endif
    // Set before the source is opened, so that the cap is in place when the reader starts.
    EnvVar cap(accessreader::kMemoryVariable, "8");
    // The empty name stands for listing the tables, "Table1" for reading rows; both ways into the
    // reader have to respect the cap.
    for (const QString& table : {QString(), QString("Table1")}) {
        SCOPED_TRACE(qPrintable(table));
        auto source = openAccessFile(範例("access97-sample.mdb"));
        try {
            // The casts give both branches the type void; a QStringList and a Rows could not stand
            // in one conditional expression.
            table.isEmpty() ? void(source->tables()) : void(source->read(table));
            ADD_FAILURE() << "read within the cap";
        } catch (const SourceError& e) {
            EXPECT_EQ(e.kind(), SourceError::Kind::Unreadable);
            EXPECT_EQ(QString::fromUtf8(e.what()), "資料庫檔案 " + 範例("access97-sample.mdb") +
                                                       " 讀取時用盡了讀取程式可用的記憶體，無法讀取，檔案可能已損毀。");
        }
    }
}

TEST(dBase檔, TheSampleFilesAreReadAndDeletedRecordsSkipped) {
    auto people = openDbaseFile(範例("dbase3-people.dbf"));
    EXPECT_EQ(people->tables(), QStringList{"dbase3-people.dbf"});
    // The single table is named after its file, and asking for it in capitals must find it too.
    const sqldb::Rows rows = people->read("DBASE3-PEOPLE.DBF");
    EXPECT_EQ(rows.columns, QStringList({"NAME", "BIRTHDATE"}));
    EXPECT_EQ(rows.count(), 2);
    // The date comes as text in the order year, month, day: 19870301.
    EXPECT_EQ(第一列(rows), QStringList({"Alice", "19870301"}));

    const sqldb::Rows sample = openDbaseFile(範例("dbase3-sample.dbf"))->read("dbase3-sample.dbf");
    EXPECT_EQ(sample.columns.size(), 31);
    EXPECT_EQ(sample.count(), 14);
    // The leading zero shows that the value is kept as text; read as a number it would become
    // 507121.
    EXPECT_EQ(第一列(sample).value(0), "0507121");
}

TEST(dBase檔, Big5TextIsReadAndDamagedFilesAreReported) {
    QTemporaryDir dir;
    const QString path = dir.filePath("cust.dbf");
    ASSERT_TRUE(寫dBase檔(path, {{"NAME", 'C', 20}}, {{{"客戶甲"}}, {{""}}}));
    const sqldb::Rows rows = openDbaseFile(path)->read("cust.dbf");
    ASSERT_EQ(rows.count(), 2);
    EXPECT_EQ(rows.rows[0][0], "客戶甲");
    // A blank text field is read as null, not as an empty string.
    EXPECT_FALSE(rows.rows[1][0].isValid());

    // A text in another code page (UTF-8, as long as the Big5 text), a file that is no dBase
    // file, a file cut short.
    QByteArray 其他碼 = 內容(path);
    // Three Big5 characters of 2 bytes and two UTF-8 characters of 3 bytes both take 6 bytes, so
    // the record layout stays intact and only the encoding can cause the error.
    其他碼.replace(QByteArray(QStringEncoder("Big5").encode("客戶甲")), QString("台北").toUtf8());
    QByteArray 截短 = 內容(範例("dbase3-sample.dbf"));
    // Only the end is cut off; the header at the start still gives the former number of records.
    截短.chop(600);
    for (const QByteArray& data : {其他碼, QByteArray("plain text, not a table"), 截短}) {
        寫入(path, data);
        try {
            openDbaseFile(path)->read("cust.dbf");
            ADD_FAILURE() << data.left(40).constData();
        } catch (const SourceError& e) {
            EXPECT_EQ(e.kind(), SourceError::Kind::Damaged) << data.left(40).constData();
        }
    }
}

TEST(客戶文字檔, AFileThatIsNotBig5TextIsDamaged) {
    QTemporaryDir dir;
    const QString path = dir.filePath("客戶.txt");
    // The first text has 1 + 1 + 18 = 20 commas and so the right 21 fields; what has to be refused
    // is its UTF-8 text.
    for (const QByteArray& data : {"A1," + QString("台北市中山區").toUtf8() + ",b" + QByteArray(18, ',') + "\r\n",
                                   QByteArray("A1\0,b" + QByteArray(19, ','), 22)}) {
        寫入(path, data);
        try {
            讀取客戶文字檔(path);
            ADD_FAILURE() << data.toHex().constData();
        } catch (const SourceError& e) {
            EXPECT_EQ(e.kind(), SourceError::Kind::Damaged);
        }
    }
}

// Damaged copies of the sample files end in a SourceError or in rows, never in a crash or hang.
TEST(來源檔, DamagedFilesNeverCrashOrHang) {
    QTemporaryDir dir;
    // The fixed seed gives the same random sequence on each run, so a failure can be repeated.
    QRandomGenerator random(20240507);
    const QByteArray dbf = 內容(範例("dbase3-sample.dbf")), people = 內容(範例("dbase3-people.dbf"));
    for (int i = 0; i < 300; ++i) {
        const QString path = dir.filePath("cust.dbf");
        寫入(path, 變造(i % 2 ? dbf : people, random));
        // Rows are as good a result as a SourceError, since some changes leave a file readable. An
        // exception of another type is not caught here and fails the test.
        try {
            openDbaseFile(path)->read("cust.dbf");
        } catch (const SourceError&) {
        }
    }
    const QByteArray jet3 = 內容(範例("access97-sample.mdb")), jet4 = 內容(範例("access2000-password.mdb"));
    for (int i = 0; i < 16; ++i) {
        const QString path = dir.filePath("old.mdb");
        寫入(path, 變造(i % 2 ? jet3 : jet4, random));
        try {
            auto source = openAccessFile(path, {}, 3000);
            // Reads all tables listed, because damage may show only in the rows; the first
            // SourceError ends this pass.
            for (const QString& table : source->tables()) source->read(table);
        } catch (const SourceError&) {
        }
    }
    // The undamaged text is 20 equal lines of 21 fields, encoded before it is repeated, so faults
    // come only from 變造.
    const QByteArray text = QByteArray(QStringEncoder("Big5").encode(客戶文字檔行(QVariantList(21, "甲乙")) + "\r\n")).repeated(20);
    for (int i = 0; i < 200; ++i) {
        const QString path = dir.filePath("客戶.txt");
        寫入(path, 變造(text, random));
        try {
            讀取客戶文字檔(path);
        } catch (const SourceError&) {
        }
    }
}
