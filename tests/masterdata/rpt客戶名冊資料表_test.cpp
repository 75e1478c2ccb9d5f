/*
 * Checks two reports over the same customer table: a landscape listing with one line per customer,
 * and a portrait one with a card per customer. Each test inserts customers, sets four global
 * criteria (a code range, a name fragment and an address fragment), then records the report and
 * compares texts and positions. The criteria must be set before recording, and page counts are
 * read from the report afterwards. Two tests go on to a real PDF and read its text back, one of
 * them also checking where the words stand.
 */
#include "masterdata/rpt客戶名冊資料表.h"
#include "masterdata/rpt客戶名冊資料表_簡表.h"

#include "common/mod一般.h"
#include "platform/clock.h"
#include "support/drawn.h"
#include "support/drawnat.h"
#include "support/listingtest.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class CustomerListing : public ListingTest {
protected:
    CustomerListing() : ListingTest(" 大同文具有限公司 ") {}

    // The defaults suit tests that care only about codes; a null QVariant stores no short name or
    // address. The full name is built from the code, so C001 becomes C001有限公司. Columns left out
    // here are filled by an UPDATE in the tests that need them.
    void addCustomer(const QString& code, const QVariant& shortName = "簡稱",
                     const QVariant& address = "台北市") {
        c->exec("INSERT INTO 客戶資料 (客戶代號, 客戶簡稱, 客戶全銜, 建檔日期, 發票稅率, 電話1, "
                "結帳日, 通訊地址) VALUES (?, ?, ?, '1130507', 5, '02-1234', '31', ?)",
                {code, shortName, code + "有限公司", address});
    }
    void addCustomers(int n) {
        // Three padded digits keep text order equal to number order, so the n-th customer printed
        // is the n-th one added.
        for (int i = 1; i <= n; ++i) addCustomer(QString("C%1").arg(i, 3, 10, QChar('0')));
    }

    // Sets all four globals on each call, so a fragment left out is cleared and nothing stays over
    // from an earlier case.
    static void setCriteria(const QString& from, const QString& to, const QString& name = {},
                            const QString& address = {}) {
        報表條件一起 = from;
        報表條件一迄 = to;
        報表條件三起 = name;
        報表條件三迄 = address;
    }
    // Builds a new report for each call, which lets one set of criteria run through both report
    // classes.
    template <class R>
    QVector<DrawnText> print() {
        R r;
        return record(r);
    }
    static QStringList codes(const QVector<DrawnText>& drawn) { return texts(drawn, "txt客戶代號"); }
};

}  // namespace

TEST_F(CustomerListing, SimpleListingIsOneLinePerCustomerOnLandscapePaper) {
    addCustomer("C001");
    addCustomer("C002");
    c->exec("UPDATE 客戶資料 SET 傳真號碼 = '02-9999', 統一編號 = '12345678', 聯絡人 = '王小明' "
            "WHERE 客戶代號 = 'C001'");
    // An empty "from" sorts before the codes used here and the row of z's after them, so this
    // range takes in each customer.
    setCriteria("", "zzzzzzzzzz");
    rpt客戶名冊資料表_簡表 r;
    EXPECT_EQ(r.orientation(), QPageLayout::Landscape);
    EXPECT_EQ(r.paper(), Report::PrinterDefault);
    EXPECT_EQ(r.margins(), QMarginsF(400, 400, 200, 500));
    const auto drawn = r.record();
    // Margins: left 400, top 400; the header is 1275 high, each customer 375.
    expectDrawnAt(drawn, {
        {"txt公司名稱", "大同文具有限公司 客戶名冊資料表", {490, 400, 14670, 540}},
        {"印表日期：", "印表日期：", {490, 1030, 990, 270}},
        {"txt印表日期", "113/5/7", {1480, 1030, 990, 270}},
        {"頁　　次：", "頁　　次：", {13360, 1030, 1080, 270}},
        {"txt頁次", "1", {14440, 1030, 720, 270}},
        {"客戶代號", "客戶代號", {490, 1375, 945, 270}},
        {"客　　戶　　名　　稱", "客　　戶　　名　　稱", {1480, 1375, 3780, 270}},
        {"聯  絡  電  話", "聯  絡  電  話", {5305, 1375, 1440, 270}},
        {"傳  真  號  碼", "傳  真  號  碼", {6790, 1375, 1440, 270}},
        {"統一編號", "統一編號", {8275, 1375, 900, 270}},
        {"聯 絡 人", "聯 絡 人", {9220, 1375, 1035, 270}},
        {"通　　　　訊　　　　地　　　　址", "通　　　　訊　　　　地　　　　址", {10300, 1375, 4860, 270}},
        {"C001", "C001", {490, 1735, 990, 270}},
        {"C001有限公司", "C001有限公司", {1480, 1735, 3780, 270}},
        {"02-9999", "02-9999", {6790, 1735, 1440, 270}},
        {"12345678", "12345678", {8275, 1735, 900, 270}},
        {"王小明", "王小明", {9220, 1735, 1035, 270}},
        {"C002", "C002", {490, 2110, 990, 270}},
        {"合　　計：", "合　　計：", {490, 2515, 1080, 270}},
        {"txt筆數", "2", {1570, 2515, 540, 270}},
        {"件", "件", {2110, 2515, 360, 270}},
    });
    // Only the first phone is listed, once per customer.
    int phones = 0;
    for (const auto& t : drawn) phones += t.text == "02-1234";
    EXPECT_EQ(phones, 2);
    // The rectangles compared above are the boxes, not the extent of the text in them, so centring
    // has to be read from the report's items.
    for (const char* centred : {"txt公司名稱", "txt筆數"})
        EXPECT_EQ(r.item(centred).alignment, Qt::AlignHCenter) << centred;

    QVector<QRectF> lines;
    for (const auto& s : r.recordShapes()) lines << s.rect;
    // Only a sample of the lines is compared by position; the total below catches extra or lost
    // ones. C001's line lies 360 under its row's start: 1675 + 360 = 2035.
    for (const QRectF& l : {QRectF(QPointF(490, 1300), QPointF(15160, 1300)),    // under the date
                            QRectF(QPointF(490, 1660), QPointF(1435, 1660)),     // under 客戶代號
                            QRectF(QPointF(10300, 1660), QPointF(15160, 1660)),  // under 通訊地址
                            QRectF(QPointF(490, 2035), QPointF(15160, 2035)),    // under C001
                            QRectF(QPointF(490, 2875), QPointF(15160, 2875))})   // the footer's
        EXPECT_TRUE(lines.contains(l)) << l.top() << " " << l.left();
    // One line under the date, seven under the captions, one for each of the two customers and one
    // in the footer.
    EXPECT_EQ(lines.size(), 1 + 7 + 2 + 1);
}

TEST_F(CustomerListing, DetailedListingIsOneCardPerCustomer) {
    addCustomer("C001");
    c->exec("UPDATE 客戶資料 SET 收款方式 = '月結', 負責人 = '王大明', 聯絡人 = '王小明', "
            "電話2 = '02-5678', 行動電話 = '0912', 傳真號碼 = '02-9999', 統一編號 = '12345678', "
            "送貨地址1 = '送一', 送貨地址2 = '送二', 送貨地址3 = '送三', EMAIL = 'a@b.tw', 備註 = '備' "
            "WHERE 客戶代號 = 'C001'");
    setCriteria("", "zzzzzzzzzz");
    rpt客戶名冊資料表 r;
    EXPECT_EQ(r.orientation(), QPageLayout::Portrait);
    EXPECT_EQ(r.paper(), Report::PrinterDefault);
    EXPECT_EQ(r.margins(), QMarginsF(400, 400, 200, 300));
    const auto drawn = r.record();
    // Margins: left 400, top 400; the page header is 1650 high, so the card starts at 2050.
    expectDrawnAt(drawn, {
        {"txt公司名稱", "大同文具有限公司", {580, 400, 10530, 540}},
        {"Label1", "客戶名冊資料表", {4270, 940, 3150, 480}},
        {"印表日期：", "印表日期：", {580, 1705, 1170, 270}},
        {"txt印表日期", "113/5/7", {1750, 1705, 1350, 270}},
        {"頁　　次：", "頁　　次：", {8140, 1705, 1170, 270}},
        {"txt頁次", "1", {9310, 1705, 720, 270}},
        {"客戶代號：", "客戶代號：", {580, 2140, 1170, 270}},
        {"txt客戶代號", "C001", {1750, 2140, 2610, 270}},
        {"客戶簡稱：", "客戶簡稱：", {4360, 2140, 1170, 270}},
        {"txt客戶簡稱", "簡稱", {5530, 2140, 2610, 270}},
        {"建檔日期：", "建檔日期：", {8140, 2140, 1170, 270}},
        {"txt建檔日期", "113 年 5 月 7 日", {9310, 2140, 1800, 270}},
        {"txt客戶全銜", "C001有限公司", {1750, 2410, 6390, 270}},
        {"txt收款方式", "月結", {9310, 2410, 1800, 270}},
        {"負  責  人：", "負  責  人：", {580, 2680, 1170, 270}},
        {"txt負責人", "王大明", {1750, 2680, 2610, 270}},
        {"txt聯絡人", "王小明", {5530, 2680, 2610, 270}},
        {"txt發票稅率", "5", {9310, 2680, 540, 270}},
        {"%", "%", {9850, 2680, 270, 270}},
        {"電話 (一)：", "電話 (一)：", {580, 2950, 1170, 270}},
        {"txt電話1", "02-1234", {1750, 2950, 2610, 270}},
        {"txt電話2", "02-5678", {5530, 2950, 2610, 270}},
        {"結  帳  日：", "結  帳  日：", {8140, 2950, 1170, 270}},
        {"txt結帳日", "31", {9310, 2950, 1800, 270}},
        {"txt行動電話", "0912", {1750, 3220, 2610, 270}},
        {"txt傳真號碼", "02-9999", {5530, 3220, 2610, 270}},
        {"txt統一編號", "12345678", {9310, 3220, 1800, 270}},
        {"txt通訊地址", "台北市", {1750, 3490, 9360, 270}},
        {"送貨地址：", "送貨地址：", {580, 3760, 1170, 270}},
        {"txt送貨地址1", "送一", {1750, 3760, 9360, 270}},
        {"txt送貨地址2", "送二", {1750, 4030, 9360, 270}},
        {"txt送貨地址3", "送三", {1750, 4300, 9360, 270}},
        {" E - MAIL：", " E - MAIL：", {580, 4570, 1170, 270}},
        {"txtEMAIL", "a@b.tw", {1750, 4570, 9360, 270}},
        {"備　　註：", "備　　註：", {580, 4840, 1170, 270}},
        {"txt備註", "備", {1750, 4840, 9360, 270}},
    });
    for (const char* centred : {"txt公司名稱", "Label1", "txt發票稅率"})
        EXPECT_EQ(r.item(centred).alignment, Qt::AlignHCenter) << centred;
    EXPECT_EQ(r.item("txt備註").alignment, Qt::AlignLeft);
    // No total line.
    for (const auto& t : drawn) EXPECT_NE(t.text, "合　　計：");

    QVector<QRectF> lines;
    for (const auto& s : r.recordShapes()) lines << s.rect;
    // The two lines have different tops, so sorting by top alone gives a fixed order.
    std::sort(lines.begin(), lines.end(), [](const QRectF& a, const QRectF& b) { return a.top() < b.top(); });
    // The first line closes the page header, 30 above the card's start; the second closes the
    // card, at 2050 + 3150 = 5200.
    EXPECT_EQ(lines, QVector<QRectF>({QRectF(QPointF(580, 2020), QPointF(11110, 2020)),
                                      QRectF(QPointF(580, 5200), QPointF(11110, 5200))}));
}

TEST_F(CustomerListing, CardShowsAnEmptyDateAsZeros) {
    addCustomer("C001");
    // An empty string and NULL are separate cases in the database, and both must give the same
    // zeros. The units 年, 月 and 日 still print, unlike the product listing, where an empty date
    // draws nothing.
    c->exec("UPDATE 客戶資料 SET 建檔日期 = '' WHERE 客戶代號 = 'C001'");
    addCustomer("C002");
    c->exec("UPDATE 客戶資料 SET 建檔日期 = NULL WHERE 客戶代號 = 'C002'");
    setCriteria("", "zzzzzzzzzz");
    QStringList dates;
    for (const auto& t : print<rpt客戶名冊資料表>())
        if (t.name == "txt建檔日期") dates << t.text;
    EXPECT_EQ(dates, QStringList({"0 年 0 月 0 日", "0 年 0 月 0 日"}));
}

TEST_F(CustomerListing, CardPrintsALongDateWholeOnItsLine) {
    addCustomer("C001");
    // Month and day both have two digits here, which makes the text longer than the 113 年 5 月 7 日
    // of the other tests, and it must still fit its box.
    c->exec("UPDATE 客戶資料 SET 建檔日期 = '1151216' WHERE 客戶代號 = 'C001'");
    setCriteria("", "zzzzzzzzzz");
    rpt客戶名冊資料表 r;
    // The folder and the PDF in it are deleted when dir goes out of scope, so the file is read
    // within this test.
    QTemporaryDir dir;
    r.exportPdf(dir.filePath("card.pdf"));
    const PrintedPdf pdf = readPdf(dir.filePath("card.pdf"));
    ASSERT_EQ(pdf.pages.size(), 1);
    // Compares the recorded texts with the characters found in the PDF; an empty result means that
    // none was lost.
    EXPECT_EQ(missingCharacters(r.record(), pdf), "");
    // Each word's box must lie wholly on the page, so text running past the paper's edge fails
    // even if its characters are in the file.
    for (const auto& w : pdf.words)
        EXPECT_TRUE(QRectF(QPointF(0, 0), pdf.pages[0]).contains(w.rect)) << w.text.toStdString();
    // The card's first line (margin 400, page header 1650, line at 90) ends with the date.
    EXPECT_TRUE(printedLine(pdf, 400 + 1650 + 90).endsWith("建檔日期：115年12月16日"))
        << printedLine(pdf, 400 + 1650 + 90).toStdString();
}

TEST_F(CustomerListing, CodeRangeAndFragmentsChooseTheCustomers) {
    addCustomer("A001", "大明", "台北市中山路");
    addCustomer("B001", "大華", "新竹市光復路");
    addCustomer("B002", "小明", "台北市信義路");
    addCustomer("C001", QVariant(), "台北市");      // no short name
    addCustomer("C002", "明光", QVariant());        // no address
    addCustomer("D%01", "百分_明", "台中市");
    // Both fragments may match anywhere in their column, and both must match. For 明 with 台北市, the
    // names give A001, B002, C002 and D%01; C002 then drops out for its missing address and D%01
    // for 台中市. A "to" of B stops before B001, because the longer code sorts after it. The fragment
    // with quotes is searched for as plain text and finds no name.
    struct Case {
        QString from, to, name, address;
        QStringList expected;
    } cases[] = {
        {"", "zzzzzzzzzz", "", "", {"A001", "B001", "B002", "D%01"}},  // Null never matches
        {"B001", "B002", "", "", {"B001", "B002"}},
        {"b001", "b002", "", "", {"B001", "B002"}},  // codes compare without regard to case
        {"", "B", "", "", {"A001"}},
        {"B002", "B001", "", "", {}},
        {"", "zzzzzzzzzz", "明", "", {"A001", "B002", "D%01"}},
        {"", "zzzzzzzzzz", "", "台北", {"A001", "B002"}},
        {"", "zzzzzzzzzz", "明", "台北市", {"A001", "B002"}},
        {"", "zzzzzzzzzz", "大_", "", {"A001", "B001"}},  // "_" is a wildcard
        {"", "zzzzzzzzzz", "%明", "", {"A001", "B002", "D%01"}},
        {"-8", "zzzzzzzzzz", "", "", {"A001", "B001", "B002", "D%01"}},  // no single-record code here
        {"-9", "B001", "", "", {"A001", "B001"}},
        {"", "zzzzzzzzzz", "' OR '1'='1", "", {}},
    };
    for (const auto& k : cases) {
        setCriteria(k.from, k.to, k.name, k.address);
        const auto simple = print<rpt客戶名冊資料表_簡表>();
        EXPECT_EQ(codes(simple), k.expected) << k.from.toStdString() << "|" << k.name.toStdString();
        // The printed count is looked up only when customers are expected; for an empty selection
        // the list of codes is the whole check.
        if (!k.expected.isEmpty()) {
            EXPECT_EQ(drawnItem(simple, "txt筆數").text, QString::number(k.expected.size()));
        }
        // The card listing must choose the same customers as the simple one for each case.
        EXPECT_EQ(codes(print<rpt客戶名冊資料表>()), k.expected) << k.from.toStdString();
    }
}

TEST_F(CustomerListing, EveryPageRepeatsItsHeaderWithItsNumber) {
    addCustomers(60);
    setCriteria("", "zzzzzzzzzz");
    {
        rpt客戶名冊資料表_簡表 r;
        const auto drawn = r.record();
        // Lines between the 1275 header and the bottom margin, 375 each.
        const int perPage = int((r.paperSize().height() - 900 - 1275) / 375);
        // Integer division rounded up: at 26 rows a page, (60 + 25) / 26 gives 3 pages.
        EXPECT_EQ(r.pageCount(), (60 + perPage - 1) / perPage);
        // With the padded codes, customer number perPage is the last one on page 1 and the next
        // number opens page 2.
        EXPECT_EQ(drawnItem(drawn, QString("C%1").arg(perPage, 3, 10, QChar('0')), 1).rect.top(),
                  400 + 1275 + (perPage - 1) * 375 + 60);
        EXPECT_EQ(drawnItem(drawn, QString("C%1").arg(perPage + 1, 3, 10, QChar('0')), 2).rect.top(),
                  400 + 1275 + 60);
        for (int page = 1; page <= r.pageCount(); ++page) {
            EXPECT_EQ(drawnItem(drawn, "txt頁次", page).text, QString::number(page));
            EXPECT_EQ(drawnItem(drawn, "txt公司名稱", page).text, "大同文具有限公司 客戶名冊資料表");
        }
        // The total stands on the last page and covers all the customers, not just that page's.
        EXPECT_EQ(drawnItem(drawn, "txt筆數", r.pageCount()).text, "60");
    }
    {
        rpt客戶名冊資料表 r;
        const auto drawn = r.record();
        // Here the margins take 400 + 300 = 700 and a card is 3165 high. A height of 15840 would
        // give 13490 / 3165, so 4 whole cards a page and 15 pages for 60 customers.
        const int perPage = int((r.paperSize().height() - 700 - 1650) / 3165);
        EXPECT_EQ(r.pageCount(), (60 + perPage - 1) / perPage);
        // The first card of page 2 has the same offset under the header as the first card of page
        // 1.
        EXPECT_EQ(drawnItem(drawn, QString("C%1").arg(perPage + 1, 3, 10, QChar('0')), 2).rect.top(),
                  400 + 1650 + 90);
        for (int page = 1; page <= r.pageCount(); ++page) {
            EXPECT_EQ(drawnItem(drawn, "txt頁次", page).text, QString::number(page));
            EXPECT_EQ(drawnItem(drawn, "txt公司名稱", page).text, "大同文具有限公司");
        }
    }
}

TEST_F(CustomerListing, PrintsIntoThePdfFolder) {
    addCustomers(2);
    setCriteria("", "zzzzzzzzzz");
    rpt客戶名冊資料表 r;
    ASSERT_TRUE(r.print(true));
    // The hyphen after the report's name keeps files of rpt客戶名冊資料表_簡表 from matching.
    const auto pdfs = QDir(db.folder()).entryList({"rpt客戶名冊資料表-*.pdf"});
    ASSERT_EQ(pdfs.size(), 1);
    // The final "-" makes pdftotext write to standard output instead of a file, and -layout keeps
    // the text arranged as on the page.
    const QString text = pdftotext({"-layout", QDir(db.folder()).filePath(pdfs[0]), "-"});
    for (const char* s : {"大同文具有限公司", "客戶名冊資料表", "C002", "113 年 5 月 7 日", "通訊地址："})
        EXPECT_TRUE(text.contains(QString::fromUtf8(s))) << s << "\n" << text.toStdString();
}
