/*
 * Checks how customer rows become a comma-separated Big5 text file, first through 客戶文字檔行 alone and
 * then through the export window. The export tests put what rows they need in a TestDb and call
 * 匯出, which queues the answer to the file dialog, clicks the start button and leaves its traces in
 * two places: the file on disk and the messages held by rec. The tests then compare both. Messages
 * pile up in rec, so a test that exports twice clears them in between. Failed exports must leave
 * an earlier file as it was.
 */
#include "conversion/frm資料匯出.h"

#include "conversion/客戶文字檔.h"
#include "maintenance/frm系統維護作業.h"
#include "support/dialogrecorder.h"
#include "support/smalldisk.h"
#include "support/testdb.h"
#include "conversion/客戶樣本.h"

#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStringDecoder>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// A file that cannot be opened gives a text no export produces, so a missing file is not mistaken
// for an empty one; NoCustomersWriteAnEmptyFile depends on that difference.
QByteArray 內容(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(missing)");
}

QByteArray big5(const QString& s) { return QStringEncoder("Big5").encode(s); }

class 資料匯出 : public testing::Test {
protected:
    // Runs the export with the file choice answered by 路徑 (empty: cancelled).
    void 匯出(const QString& 路徑) {
        // The answer has to be queued before the click, because the window asks for the file while
        // it handles the click.
        rec.chooseFile(路徑);
        frm資料匯出 w;
        w.show();
        QTest::mouseClick(w.scmd確定, Qt::LeftButton);
        // Both buttons must be usable again however the export ended; the checks stand here so
        // that success, cancelling and failure are all covered.
        EXPECT_TRUE(w.scmd確定->isEnabled());
        EXPECT_TRUE(w.scmd離開->isEnabled());
    }
    TestDb db;
    DialogRecorder rec;
    // Must stay below db: members are initialised in the order of declaration, and this path is
    // built from db.folder().
    QString 檔案 = QDir(db.folder()).filePath("客戶.TXT");
};

}  // namespace

TEST(客戶文字檔, ACustomerBecomesOneLineOfCommaSeparatedFields) {
    struct 例 {
        QVariantList 值;
        QString 行;
    };
    // Covers the last five fields, 16 to 20: the two nulls become ";", the empty string stays
    // empty and the number 0 is written as "0", which gives "X,;,;,,0".
    QVariantList 尾端 = 完整客戶("A1");
    尾端[16] = "X", 尾端[17] = QVariant(), 尾端[18] = QVariant(), 尾端[19] = "", 尾端[20] = 0;
    // Outer spaces are dropped, so "  大同  " gives "大同", and a whole number loses its decimals, so
    // 5.0 gives "5" where the first case keeps 12.5.
    QVariantList 空白 = 完整客戶("A2");
    空白[1] = "  大同  ", 空白[7] = 5.0;
    for (const 例& e : {
             例{完整客戶("A0"),
                "A0,大同,大同股份有限公司,1130507,月結,林大同,王小明,12.5,02-1234567,02-7654321,25,0912345678,"
                "02-1111111,12345678,台北市中山北路一段1號,新竹市光復路二段2號,台中市台灣大道3號,高雄市中正路4號,"
                "abc@example.com,老客戶,1"},
             例{尾端, "A1,大同,大同股份有限公司,1130507,月結,林大同,王小明,12.5,02-1234567,02-7654321,25,"
                      "0912345678,02-1111111,12345678,台北市中山北路一段1號,新竹市光復路二段2號,X,;,;,,0"},
             例{空白, "A2,大同,大同股份有限公司,1130507,月結,林大同,王小明,5,02-1234567,02-7654321,25,"
                      "0912345678,02-1111111,12345678,台北市中山北路一段1號,新竹市光復路二段2號,台中市台灣大道3號,"
                      "高雄市中正路4號,abc@example.com,老客戶,1"},
         })
        EXPECT_EQ(客戶文字檔行(e.值), e.行);
}

TEST_F(資料匯出, TheWindowShowsItsLayoutAndAsksForTheFile) {
    frm資料匯出 w;
    EXPECT_EQ(w.windowTitle(), "資料匯出");
    EXPECT_EQ(w.Frame1->title(), "選擇一項欲匯出的資料");
    ASSERT_EQ(w.opt匯出資料.size(), 1);
    EXPECT_EQ(w.opt匯出資料[0]->text(), "客戶資料");
    EXPECT_TRUE(w.opt匯出資料[0]->isChecked());
    EXPECT_EQ(w.scmd確定->text(), "開始匯出");
    EXPECT_EQ(w.scmd離開->text(), "回前畫面");
    // No answer was queued in rec, so the choice counts as cancelled and comes back empty, yet the
    // request itself is recorded and can be examined below.
    EXPECT_EQ(w.選擇匯出檔案(), "");
    ASSERT_EQ(rec.fileRequests.size(), 1);
    const dialogs::FileRequest& r = rec.fileRequests[0];
    EXPECT_TRUE(r.save);  // the save dialog asks before replacing a file
    EXPECT_EQ(r.title, "匯出「客戶資料」至");
    EXPECT_EQ(r.directory, "客戶.TXT");
    EXPECT_EQ(r.filter, "Export Files 匯出檔案(*.txt *.TXT)");
}

TEST_F(資料匯出, ACancelledChoiceWritesNothingAndSaysNothing) {
    // One customer is stored so that there is something to export; otherwise a missing file would
    // prove little about the cancelling.
    存入客戶(*db.open(), 完整客戶("A1"));
    匯出("");
    EXPECT_FALSE(QFile::exists(檔案));
    EXPECT_TRUE(rec.messages.isEmpty());
}

TEST_F(資料匯出, EachCustomerIsOneLineAndTheFileIsReplaced) {
    {
        // A file is already there under the chosen name. The byte-for-byte comparison at the end
        // would fail if the export appended to it.
        QFile f(檔案);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("old contents that are longer than what replaces them ... ... ... ... ... ... ...\r\n");
    }
    auto c = db.open();
    存入客戶(*c, 完整客戶("B2"));
    // Eight values are given and the loop pads the row with nulls to 21, so fields 8 to 20 come
    // out as thirteen ";". Field 3 is an empty string and stays empty between its commas.
    QVariantList 第二位 = {"A1", "甲", QVariant(), "", QVariant(), QVariant(), QVariant(), 0.0};
    while (第二位.size() < 21) 第二位 << QVariant();
    存入客戶(*c, 第二位);
    匯出(檔案);
    EXPECT_EQ(rec.texts(), QStringList{"資料匯出至檔案完畢!"});
    EXPECT_EQ(rec.last().title, "訊息");
    EXPECT_EQ(rec.last().icon, dialogs::Icon::Information);
    // In the order the rows were stored, Big5, CR LF after every line.
    EXPECT_EQ(內容(檔案), big5(客戶文字檔行(完整客戶("B2")) + "\r\n" + "A1,甲,;,,;,;,;,0,;,;,;,;,;,;,;,;,;,;,;,;,;\r\n"));
    // The filter keeps only names that contain 客戶, so the test's other files in this folder do not
    // count.
    EXPECT_EQ(QDir(db.folder()).entryList(QDir::Files).filter("客戶"), QStringList{"客戶.TXT"});  // no leftovers
}

TEST_F(資料匯出, NoCustomersWriteAnEmptyFile) {
    匯出(檔案);
    EXPECT_EQ(內容(檔案), QByteArray());
    EXPECT_EQ(rec.texts(), QStringList{"資料匯出至檔案完畢!"});
}

// A "," inside a value is written full-width and a line break as a space, so that every line
// keeps its 21 fields; the customers so changed are named, and so are those with a value that is
// the file's mark of a missing value.
TEST_F(資料匯出, CustomersWithNonBig5CharactersCommasLineBreaksOrTheMarkOfNoValueAreNamed) {
    auto c = db.open();
    QVariantList 罕字 = 完整客戶("C1"), 逗號 = 完整客戶("C2"), 換行 = 完整客戶("C3"), 記號 = 完整客戶("C5"),
                 含記號 = 完整客戶("C6");
    罕字[1] = "한記";  // outside Big5
    逗號[14] = "台北市,中山區";
    // Holds both kinds of line break: CR LF must turn into one space, not two, just as the single
    // LF does.
    換行[19] = "第一行\r\n第二行\n第三行";
    // With the outer spaces trimmed this is exactly the mark ";", so C5 has to be named.
    記號[19] = " ; ";
    // Contains the mark but is more than the mark alone, so C6 must not appear in the warning.
    含記號[19] = ";;";
    // C4 is left unchanged between the altered rows and must not be named either.
    for (const auto& v : {罕字, 逗號, 換行, 完整客戶("C4"), 記號, 含記號}) 存入客戶(*c, v);
    匯出(檔案);
    ASSERT_EQ(rec.messages.size(), 2);
    EXPECT_EQ(rec.messages[0].text, "資料匯出至檔案完畢!");
    EXPECT_EQ(rec.messages[1].text,
              "下列客戶的資料含有 Big5 沒有的字元，這些字元在檔案中寫成「?」：\nC1\n\n"
              "下列客戶的資料含有「,」或換行，檔案中「,」寫成全形的「，」，換行寫成空白：\nC2、C3\n\n"
              "下列客戶有資料只是一個「;」，檔案中「;」代表沒有資料，匯入時這些資料會成為空白：\nC5")
        << qPrintable(rec.messages[1].text);
    EXPECT_EQ(rec.messages[1].icon, dialogs::Icon::Warning);
    // Six lines that all end in LF split into seven pieces, the last one empty. The CR stays at
    // the end of the pieces, which is why the check of 行[2] ends in "\r".
    const QList<QByteArray> 行 = 內容(檔案).split('\n');
    ASSERT_EQ(行.size(), 7);
    EXPECT_TRUE(行[0].startsWith("C1,?" + big5("記") + ",")) << 行[0].toHex().constData();
    EXPECT_TRUE(行[1].contains(big5(",台北市，中山區,")));
    EXPECT_TRUE(行[2].endsWith(big5(",第一行 第二行 第三行,1\r")));
    // Twenty commas mean 21 fields. Counting bytes works in Big5 because the second byte of a
    // character is 0x40 or higher and so cannot be a comma, 0x2C.
    for (const QByteArray& l : 行.mid(0, 4)) EXPECT_EQ(l.count(','), 20);
}

TEST_F(資料匯出, ManyChangedCustomersAreNamedByTheirFirstTwentyCodes) {
    auto c = db.open();
    // The codes run from D00 to D24, padded to two digits. With the list cut after twenty, the
    // last code named is D19, while the total still says 25.
    for (int i = 0; i < 25; ++i) {
        QVariantList v = 完整客戶(QString("D%1").arg(i, 2, 10, QChar('0')));
        v[19] = "a,b";
        存入客戶(*c, v);
    }
    匯出(檔案);
    ASSERT_EQ(rec.messages.size(), 2);
    EXPECT_TRUE(rec.messages[1].text.endsWith("D18、D19 等共 25 筆")) << qPrintable(rec.messages[1].text);
}

TEST_F(資料匯出, AFailureIsExplainedAndTheOldFileIsKept) {
    struct 例 {
        const char* 準備;  // SQL run on the database first; empty: the database file is removed
        QString 訊息;
    };
    for (const 例& e : {例{"DROP TABLE 客戶資料", "業務檔路徑錯誤!"},
                        例{"DROP TABLE 客戶資料; CREATE TABLE 客戶資料 (客戶代號 TEXT)", "業務檔格式錯誤!"},
                        例{"", "資料庫路徑錯誤!"}}) {
        // A new database for each case, so that the table dropped or the file removed in one case
        // does not affect the next.
        TestDb 另一個;
        // Tests the first character of the SQL: the empty string of the last case selects the
        // removal of the database file.
        if (*e.準備) 另一個.open()->script(e.準備);
        else ASSERT_TRUE(QFile::remove(另一個.path()));
        const QString 原有 = QDir(另一個.folder()).filePath("客戶.TXT");
        QFile f(原有);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("old");
        // Closing flushes the bytes to disk. f lives until the end of the pass, so without this
        // "old" could still sit in its buffer when the export runs and when the file is compared.
        f.close();
        rec.messages.clear();
        匯出(原有);
        ASSERT_EQ(rec.messages.size(), 1) << e.準備;
        EXPECT_EQ(rec.last().text, e.訊息);
        EXPECT_EQ(rec.last().title, "匯出資料錯誤");
        EXPECT_EQ(rec.last().icon, dialogs::Icon::Critical);
        EXPECT_EQ(內容(原有), "old");
    }
}

TEST_F(資料匯出, AnUnwritableFileIsExplained) {
    存入客戶(*db.open(), 完整客戶("A1"));
    // The folder in this path is not created, so the error comes from writing the file while the
    // database itself is in order.
    const QString 路徑 = QDir(db.folder()).filePath("沒有這個資料夾/客戶.TXT");
    匯出(路徑);
    ASSERT_EQ(rec.messages.size(), 1);
    EXPECT_EQ(rec.last().text, "找不到檔案 " + 路徑 + " 所在的資料夾，無法寫入。\n(No such file or directory)");
    EXPECT_EQ(rec.last().title, "匯出資料錯誤");
}

// The file system tells a full disk only when the last bytes are written: the failure is told,
// and the export of the same name from before stays as it was, byte for byte.
TEST_F(資料匯出, AFullDiskIsToldAndTheEarlierExportStaysWhole) {
    SmallDisk disk(64);
    if (!disk.mounted()) GTEST_SKIP() << "only root mounts a small disk";
    const QString 路徑 = disk.filePath("客戶.TXT");
    auto c = db.open();
    for (int i = 0; i < 4; ++i) 存入客戶(*c, 完整客戶(QString("A%1").arg(i)));
    匯出(路徑);
    ASSERT_EQ(rec.texts(), QStringList{"資料匯出至檔案完畢!"});
    const QByteArray 先前 = 內容(路徑);
    // Makes sure the first export really has content, more than 200 bytes a line on average over
    // four lines. Neither an empty file nor the "(missing)" of 內容 would pass, so the later
    // comparison means something.
    ASSERT_GT(先前.size(), 800);
    // With a fifth customer a completed export would differ from the first one, so equal bytes
    // afterwards show that the old file was kept and not written anew.
    存入客戶(*c, 完整客戶("A9"));
    disk.fill();
    rec.messages.clear();
    匯出(路徑);
    ASSERT_EQ(rec.messages.size(), 1);
    EXPECT_EQ(rec.last().text, "磁碟空間已滿，無法寫入檔案 " + 路徑 + "。\n(No space left on device)");
    EXPECT_EQ(rec.last().title, "匯出資料錯誤");
    EXPECT_EQ(rec.last().icon, dialogs::Icon::Critical);
    EXPECT_EQ(內容(路徑), 先前);
    // Besides the file that fills the disk only the earlier export may remain; a half-written file
    // left under another name would show up here.
    EXPECT_EQ(QDir(disk.path()).entryList(QDir::Files), QStringList({"filler", "客戶.TXT"}));
}

TEST_F(資料匯出, TheMaintenanceExportButtonOpensThisWindow) {
    frm系統維護作業 w;
    // The handler is set before the click because it runs in place of the dialog, checks its type
    // and closes it by returning Rejected.
    rec.onModal([](QDialog& d) {
        EXPECT_NE(dynamic_cast<frm資料匯出*>(&d), nullptr);
        return int(QDialog::Rejected);
    });
    QTest::mouseClick(w.scmd資料匯出, Qt::LeftButton);
    // Also proves that a dialog was opened at all: if the handler were not called, its own check
    // could not fail.
    EXPECT_EQ(rec.modalTitles, QStringList{"資料匯出"});
}
