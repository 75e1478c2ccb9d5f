// Every listing the program prints reads the shared file one way: a slice of rowids at a time
// into a private copy. Its rows and totals are those of one plain statement over the same
// criteria; while another connection changes the rows' order keys, adds rows and deletes rows
// between slices, no row lists twice and every row that stays lists once; no statement on the
// shared file walks more than its slice.
#include "app/登入人數.h"
#include "common/mod一般.h"
#include "support/guards.h"
#include "support/clerkinput.h"
#include "support/dialogrecorder.h"
#include "support/listingtest.h"
#include "support/mainmenu.h"
#include "support/smalldisk.h"
#include "support/statementlog.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <sqlcipher/sqlite3.h>

namespace {

// A listing as a print reads it from the shared file: the window it was printed from, and the
// statement of the print's on the shared file that walked the most, with its steps.
struct Listing {
    QString what;
    ListingSource source;
    std::pair<QString, int> longest = {};
};

// Every print of the program, as a clerk reaches it: each work window the main window's menu
// opens, and in it each report of its print pane over all its records (a record window's scope
// 列印全部; a criteria window's range boxes emptied, open ends; its other boxes as they open),
// handed over with its window and the press of its 列印.
void forEachPrint(const std::function<void(QWidget* window, const std::function<void()>& press)>& visit) {
    EXPECT_EQ(處理登入人數(true), 處理結果::完成);  // as the login leaves it
    const QRegularExpression range("(_起|_末|\\(\\d\\))$");
    forEachWorkWindow([&](QWidget* w) {
        if (auto* print = w->findChild<QAction*>("print"); print && print->isEnabled()) print->trigger();
        if (auto* all = w->findChild<QRadioButton*>("sopt條件設定(1)")) clickOption(all);
        for (QLineEdit* box : w->findChildren<QLineEdit*>(range))
            if (!box->isReadOnly()) box->clear();
        auto* ssc列印 = w->findChild<QPushButton*>("ssc列印");
        if (!ssc列印) return;
        const auto press = [&] { clickOption(ssc列印); };
        const QList<QRadioButton*> reports = w->findChildren<QRadioButton*>(QRegularExpression("^sopt選擇報表"));
        if (reports.isEmpty()) visit(w, press);
        for (QRadioButton* r : reports) {
            clickOption(r);
            visit(w, press);
        }
    });
}

// Every listing the program prints (forEachPrint): what each print reads from the shared file is
// what its copies read there.
QList<Listing> everyListing(const QString& shared) {
    QList<Listing> out;
    QString window;
    ListingCopy::setOnCopy([&](const sqldb::Connection& c, const ListingSource& s) {
        // Not the private copy a print builds its document from.
        if (QFileInfo(c.path()) == QFileInfo(shared)) out << Listing{window, s};
    });
    DialogRecorder rec;
    forEachPrint([&](QWidget* w, const std::function<void()>& press) {
        window = w->windowTitle();
        const qsizetype first = out.size();
        StatementLog log(shared);
        press();
        for (qsizetype i = first; i < out.size(); ++i) out[i].longest = log.longest();
    });
    ListingCopy::setOnCopy({});
    return out;
}

// What another workstation does to a table between two slices (?1 counts the slices): its rows'
// order keys change (codes, numbers, dates, customers, periods), keeping them in the listing's
// range; a row is added; one is deleted (by `deletes`, whose rowid it names).
struct Changes {
    QStringList updates;
    QString insert;
    QString deletes = "SELECT rowid FROM %1 WHERE rowid % 11 = ?1 % 11 ORDER BY rowid LIMIT 1";
};

const QHash<QString, Changes> kChanges = {
    {"客戶資料",
     {{"UPDATE 客戶資料 SET 客戶代號 = CASE WHEN 客戶代號 LIKE 'x%' THEN substr(客戶代號, 2) ELSE 'x' || 客戶代號 END"
       " WHERE rowid % 3 = ?1 % 3"},
      "INSERT INTO 客戶資料 (客戶代號, 客戶簡稱, 通訊地址) VALUES ('n' || ?1, '新', '台北')"}},
    {"品名資料",
     {{"UPDATE 品名資料 SET 品名代號 = CASE WHEN 品名代號 LIKE 'x%' THEN substr(品名代號, 2) ELSE 'x' || 品名代號 END"
       " WHERE rowid % 3 = ?1 % 3"},
      "INSERT INTO 品名資料 (品名代號, 發票品名) VALUES ('n' || ?1, '新')"}},
    {"報價資料",
     {{"UPDATE 報價資料 SET 代號 = CASE WHEN 代號 LIKE 'x%' THEN substr(代號, 2) ELSE 'x' || 代號 END"
       " WHERE rowid % 3 = ?1 % 3"},
      // A code of one character of its own: the codes hold four.
      "INSERT INTO 報價資料 (代號, 報價內容) VALUES (char(19968 + ?1), '新')"}},
    {"備忘錄",
     {{"UPDATE 備忘錄 SET 代號 = CASE WHEN 代號 LIKE 'x%' THEN substr(代號, 2) ELSE 'x' || 代號 END"
       " WHERE rowid % 3 = ?1 % 3"},
      "INSERT INTO 備忘錄 (代號, 日期, 對象, 摘要) VALUES ('n' || ?1, '1130301', '新', '新')"}},
    {"其他收支資料",
     {{"UPDATE 其他收支資料 SET 單號 = CASE WHEN 單號 LIKE 'x%' THEN substr(單號, 2) ELSE 'x' || 單號 END"
       " WHERE rowid % 3 = ?1 % 3"},
      "INSERT INTO 其他收支資料 (單號, 日期, 內容, 現金金額) VALUES ('n' || ?1, '1130315', '新', 1)"}},
    // A quotation renumbered takes its lines along.
    {"報價作業",
     {{"UPDATE 報價明細 SET 報價單號 = CASE WHEN 報價單號 LIKE 'x%' THEN substr(報價單號, 2) ELSE 'x' || 報價單號 END"
       " WHERE 報價單號 IN (SELECT 報價單號 FROM 報價作業 WHERE rowid % 3 = ?1 % 3)",
       "UPDATE 報價作業 SET 報價單號 = CASE WHEN 報價單號 LIKE 'x%' THEN substr(報價單號, 2) ELSE 'x' || 報價單號 END,"
       " 報價日期 = CASE WHEN 報價日期 < '1130302' THEN '1131230' ELSE '1100104' END,"
       " 客戶代號 = CASE 客戶代號 WHEN 'a01' THEN '丁01' ELSE 'a01' END WHERE rowid % 3 = ?1 % 3"},
      "INSERT INTO 報價作業 (報價單號, 報價日期, 成交, 客戶代號) VALUES ('n' || ?1, '1130301', 'N', 'a01')"}},
    // A number moves in the order of numbers (a digit more or less after its letters) and stays
    // on the period list's books; the numbers added are of the same form, apart from the rest.
    {"發票列印作業",
     {{"UPDATE 發票列印作業 SET 發票號碼 = substr(發票號碼, 1, 2) || CASE WHEN length(發票號碼) = 9"
       " THEN substr(發票號碼, 4) ELSE '0' || substr(發票號碼, 3) END,"
       " 建檔日期 = CASE WHEN 建檔日期 < '113-02' THEN '113-12-30' ELSE '110-01-04' END,"
       " 發票月份 = CASE WHEN 發票月份 < '1130304' THEN '1131112' ELSE '1100102' END,"
       " 客戶代號 = CASE 客戶代號 WHEN 'a01' THEN '丁01' ELSE 'a01' END WHERE rowid % 3 = ?1 % 3"},
      "INSERT INTO 發票列印作業 (發票號碼, 建檔日期, 發票月份, 客戶代號, 作廢, 合計, 稅額, 總計)"
      " VALUES (printf('NW%06d', ?1), '113-03-01', '1130304', 'a01', 'N', 1, 1, 2)"}},
};

sqldb::Rows rowsOf(ListingCopy& copy) {
    sqldb::Rows out;
    out.columns = copy.columns();
    sqldb::Statement s = copy.sorted();
    QVariantList row;
    while (s.next(row)) out.rows << row;
    return out;
}

QStringList linesOf(const sqldb::Rows& r) {
    QStringList out;
    for (const QVariantList& row : r.rows) {
        QStringList values;
        for (const QVariant& v : row) values << (v.isNull() ? "NULL" : v.toString());
        out << values.join("|");
    }
    return out;
}

class 清單私有副本 : public ListingTest {
protected:
    void fill(int n) {
        sqldb::Transaction t(*c);
        const QStringList customers = {"a01", "B02", "c03", "D04", "丁01"};
        for (const QString& code : customers)
            c->exec("INSERT INTO 客戶資料 (客戶代號, 客戶簡稱, 通訊地址) VALUES (?1, ?2, '台北市')", {code, "客戶" + code});
        const QVariant 期別[] = {QVariant(), "1130102", "1130102", "1130304"};
        const char* 日期[] = {"113-01-05", "113-01-05", "113-02-01"};
        for (int i = 0; i < n; ++i) {
            c->exec("INSERT INTO 發票列印作業 (發票號碼, 建檔日期, 發票月份, 客戶代號, 課稅別, 作廢, 合計, 稅額, 總計)"
                    " VALUES (?1, ?2, ?3, ?4, '應稅', ?5, ?6, 5, ?7)",
                    {QString("%1%2").arg(i % 7 == 3 ? "ab" : "AB").arg(i, 6, 10, QChar('0')), 日期[i % 3], 期別[i % 4],
                     customers[i % 5], i % 9 == 0 ? "Y" : "N", 100 + i, 105 + i});
            c->exec("INSERT INTO 報價作業 (報價單號, 報價日期, 成交, 客戶代號, 印件名稱, 數量, 成交單價, 成交總價)"
                    " VALUES (?1, ?2, ?3, ?4, '型錄', 10, 1.5, 15)",
                    {QString("%1%2").arg(i % 5 == 1 ? "q" : "Q").arg(i, 6, 10, QChar('0')),
                     QString("11303%1").arg(1 + i % 3, 2, 10, QChar('0')), i % 2 ? "Y" : "N", customers[i % 5]});
            for (int line = 0; line < i % 3; ++line)
                c->exec("INSERT INTO 報價明細 (報價單號, 序, 內容, 數量, 金額) VALUES (?1, ?2, '紙', 1, ?3)",
                        {QString("%1%2").arg(i % 5 == 1 ? "q" : "Q").arg(i, 6, 10, QChar('0')), 2 - line, line});
            c->exec("INSERT INTO 其他收支資料 (單號, 日期, 內容, 現金金額) VALUES (?1, '1130315', '雜支', ?2)",
                    {QString("%1%2").arg(i % 4 == 2 ? "e" : "E").arg(i, 4, 10, QChar('0')), i});
            c->exec("INSERT INTO 客戶資料 (客戶代號, 客戶簡稱, 通訊地址) VALUES (?1, '客', '高雄市')",
                    {QString("k%1").arg(i, 4, 10, QChar('0'))});
            c->exec("INSERT INTO 品名資料 (品名代號, 發票品名) VALUES (?1, '紙')", {QString("P%1").arg(i, 4, 10, QChar('0'))});
            if (i < 900) c->exec("INSERT INTO 報價資料 (代號, 報價內容) VALUES (?1, '裁切')", {QString("%1").arg(i, 3, 10, QChar('0'))});
            c->exec("INSERT INTO 備忘錄 (代號, 日期, 對象, 摘要) VALUES (?1, '1130301', '王', '繳費')",
                    {QString("M%1").arg(i, 6, 10, QChar('0'))});
        }
        // The period's books (this period: today is 7 May of year 113), whose numbers hold every
        // invoice.
        c->exec("INSERT INTO 發票月份資料 VALUES ('1130506', 'AB000000'), ('1130506', 'AB000119')");
        t.commit();
    }
};

// Read in slices of a few rowids, each listing's private copy holds the rows, in order, that one
// plain statement over the same criteria gives; no statement on the shared file, the print's own
// included, walks more than a slice.
TEST_F(清單私有副本, EveryListingCopiesWhatOneStatementGivesInBoundedSlices) {
    fill(120);
    const QList<Listing> listings = [&] {
        ListingSlices rows(4);
        return everyListing(db.path());
    }();
    QSet<QString> windows;
    for (const Listing& l : listings) {
        SCOPED_TRACE(l.what.toStdString() + ": " + l.source.plainSql().toStdString());
        windows << l.what;
        const ListingSource& source = l.source;
        const sqldb::Rows plain = c->query(source.plainSql(), source.params);
        EXPECT_GT(plain.count(), 1);

        // The walk of the whole table at once, and of a slice of 4 rowids.
        auto stepsOf = [&](int slice) {
            ListingSlices rows(slice);
            auto shared = db.open();
            VmSteps steps(*shared);
            ListingCopy copy(*shared, source);
            EXPECT_EQ(linesOf(rowsOf(copy)), linesOf(plain));
            EXPECT_EQ(copy.count(), plain.count());
            return *std::max_element(steps.perStatement.begin(), steps.perStatement.end());
        };
        const int whole = stepsOf(1'000'000), sliced = stepsOf(4);
        EXPECT_LT(sliced * 10, whole) << sliced << " " << whole;
        // Nor does any other statement of the print, its checks included: none walks more than
        // the slice's statement.
        EXPECT_LE(l.longest.second, sliced) << l.longest.first.toStdString();
    }
    // The walk reached at least these windows' listings.
    EXPECT_TRUE(windows.contains(QSet<QString>{"統一發票明細", "依客戶排發票明細", "依單號排發票明細", "報價作業系統",
                                               "報價基本資料", "已成交明細表", "未成交明細表", "客戶管理系統",
                                               "品名基本資料", "營業額總表", "其他收支作業", "備忘錄及公告"}))
        << QStringList(windows.begin(), windows.end()).join(" ").toStdString();
}

// While another connection changes the order keys of the rows (codes, dates, customers,
// periods), adds a row and deletes one between every two slices, no row lists twice, every row
// that stays lists once with its values as one statement read them, and the copy's count is the
// rows it lists.
TEST_F(清單私有副本, RowsChangedBetweenSlicesListOnce) {
    fill(120);
    int slices = 0;  // counts on across the listings: the rows added are new to each
    for (const Listing& l : everyListing(db.path())) {
        SCOPED_TRACE(l.what.toStdString() + ": " + l.source.plainSql().toStdString());
        ListingSource source = l.source;
        if (!source.groupBy.isEmpty()) continue;  // sums per group: no rows of their own to tell apart
        if (source.columns.isEmpty()) source.columns << source.table + ".*";
        if (!source.names().contains("列號")) source.columns << source.table + ".rowid AS 列號";
        // A record with each of its lines: a row is one of its lines (or the record alone).
        const bool lines = source.keepUnmatched;
        if (lines) source.columns << source.join.section(' ', 0, 0) + ".rowid AS 行號";
        const auto identity = [&](const sqldb::Rows& r, const QVariantList& row) {
            return std::pair(row[r.columns.indexOf("列號")].toLongLong(),
                             lines ? row[r.columns.indexOf("行號")].toLongLong() : 0);
        };
        const Changes& changes = kChanges.value(source.table);
        ASSERT_FALSE(changes.insert.isEmpty());

        auto other = db.open();
        QSet<std::pair<qlonglong, qlonglong>> before;
        QSet<qlonglong> deleted;
        const sqldb::Rows atStart = other->query(source.plainSql(), source.params);
        for (const QVariantList& r : atStart.rows) before << identity(atStart, r);
        const int first = slices;
        ListingSlices rows(5);
        ListingCopy::setBetweenSlices([&] {
            ++slices;
            sqldb::Transaction t(*other);
            for (const QString& u : changes.updates) other->exec(u, {slices});
            other->exec(changes.insert, {slices});
            const QVariant gone = other->scalar(changes.deletes.arg(source.table), {slices});
            if (gone.isValid()) {
                deleted << gone.toLongLong();
                other->exec("DELETE FROM " + source.table + " WHERE rowid = ?1", {gone});
            }
            t.commit();
        });
        auto shared = db.open();
        ListingCopy copy(*shared, source);
        const sqldb::Rows listed = rowsOf(copy);
        EXPECT_GT(slices - first, 20);
        EXPECT_EQ(copy.count(), listed.count());
        QHash<std::pair<qlonglong, qlonglong>, int> times;
        for (const QVariantList& r : listed.rows) ++times[identity(listed, r)];
        for (auto it = times.begin(); it != times.end(); ++it) {
            EXPECT_EQ(it.value(), 1) << it.key().first << " " << it.key().second;
            EXPECT_TRUE(before.contains(it.key())) << it.key().first << " " << it.key().second;
        }
        // A deleted row lists if it was read before it went; every other row that was there
        // lists. (The joined listings' rows all keep a customer, a quotation its lines.)
        for (const auto& r : before)
            if (!deleted.contains(r.first)) EXPECT_EQ(times.value(r), 1) << r.first << " " << r.second;
    }
}

}  // namespace

// A print whose scratch file cannot be made (the temporary folder not a folder, or on a full
// disk) tells the clerk so, naming that folder (never the database as the cause), and leaves
// nothing there.
TEST_F(清單私有副本, APrintWhoseScratchFileCannotBeMadeSaysWhereAndLeavesNothing) {
    fill(3);
    const QTemporaryDir parent;
    QFile notAFolder(parent.filePath("暫存"));
    ASSERT_TRUE(notAFolder.open(QIODevice::WriteOnly));
    QStringList folders = {notAFolder.fileName()};
    SmallDisk disk(256);
    if (disk.mounted()) {
        disk.fill();
        folders << disk.path();
    }
    for (const QString& folder : folders) {
        DialogRecorder rec;
        int prints = 0;
        forEachPrint([&](QWidget* w, const std::function<void()>& press) {
            const QString window = w->windowTitle();
            SCOPED_TRACE((window + " / " + folder).toStdString());
            const qsizetype before = rec.messages.size();
            {
                const EnvVar tmp("TMPDIR", QFile::encodeName(folder));
                press();
            }
            // The invoice window prints the invoice on screen, from the file itself.
            if (window == "發票列印作業") return;
            ++prints;
            ASSERT_EQ(rec.messages.size(), before + 1);
            EXPECT_TRUE(rec.last().text.contains(folder)) << rec.last().text.toStdString();
        });
        EXPECT_GT(prints, 10);
    }
    if (disk.mounted()) EXPECT_EQ(QDir(disk.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{"filler"});
}

// A customer box that holds a short name which many customers share names the first of them by
// its code: the print's check of the box reads that one customer, no more than a box holding the
// code itself, however many customers share the name (120 are "客" here).
TEST_F(清單私有副本, ACustomerBoxHoldingAShortNameThatManyShareReadsOneCustomer) {
    fill(120);
    ListingSlices rows(4);
    DialogRecorder rec;
    int boxes = 0;
    forEachPrint([&](QWidget* w, const std::function<void()>& press) {
        auto* box = w->findChild<QLineEdit*>("txt客戶代號(0)");
        if (!box) return;
        SCOPED_TRACE(w->windowTitle().toStdString());
        ++boxes;
        const auto longest = [&](const QString& text) {
            box->setText(text);
            StatementLog log(db.path());
            press();
            EXPECT_EQ(box->text(), "k0000");
            return log.longest();
        };
        const auto [byCode, codeSteps] = longest("k0000");
        const auto [byName, nameSteps] = longest("客");
        EXPECT_LE(nameSteps, codeSteps) << byName.toStdString();
    });
    EXPECT_GE(boxes, 4);
}
