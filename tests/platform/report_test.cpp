#include "platform/report.h"
#include "platform/fonts.h"
#include "platform/settings.h"
#include "platform/vb.h"
#include "support/dialogrecorder.h"
#include "support/drawn.h"
#include "support/testdb.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFontMetricsF>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintPreviewWidget>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

namespace {

sqldb::Rows rowsOf(const QStringList& columns, const QVector<QVariantList>& rows) {
    sqldb::Rows r;
    r.columns = columns;
    r.rows = rows;
    return r;
}

const DrawnText* findText(const QVector<DrawnText>& all, const QString& text) {
    for (const auto& t : all)
        if (t.text == text) return &t;
    return nullptr;
}

// A small report on a 2 × 2 inch paper: page header 300, detail 500, page footer 200, margins
// 100 all round, so that four detail bands fit on a page (400 + 4 × 500 = 2400 ≤ 2580).
struct SmallReport : Report {
    explicit SmallReport(int rows) : Report("small") {
        setPaper(Custom, 2880, 2880);
        setMargins(100, 100, 100, 100);
        pageHeader().height = 300;
        pageHeader().label("title", "Title", 0, 0, 1000, 250);
        pageHeader().field("page", {}, 1500, 0, 500, 250).showPageNumber();
        detail().height = 500;
        detail().field("code", "code", 50, 75, 1000, 250);
        pageFooter().height = 200;
        pageFooter().label("foot", "End of page", 0, 0, 1500, 200);
        QVector<QVariantList> data;
        for (int i = 1; i <= rows; ++i) data << QVariantList{QString("C%1").arg(i)};
        setRows(rowsOf({"code"}, data));
    }
};

// A report of one header band 5000 twips high on a square paper 5760 twips wide, no margins.
std::unique_ptr<Report> squareReport(const QString& name) {
    auto r = std::make_unique<Report>(name);
    r->setPaper(Report::Custom, 5760, 5760);
    r->setMargins(0, 0, 0, 0);
    r->reportHeader().height = 5000;
    return r;
}

// The report printed to a PDF file and read back.
PrintedPdf printed(Report& r) {
    QTemporaryDir dir;
    r.exportPdf(dir.filePath("report.pdf"));
    return readPdf(dir.filePath("report.pdf"));
}

}  // namespace

TEST(Report, ItemsAreDrawnInTwipsFromThePapersEdge) {
    SmallReport r(2);
    r.setMargins(400, 300, 200, 100);
    r.detail().line("rule", 0, 450, 2000, 450);
    const auto drawn = r.record();
    struct Case {
        QString text;
        QRectF rect;
    } cases[] = {
        {"Title", QRectF(400, 300, 1000, 250)},
        {"1", QRectF(1900, 300, 500, 250)},
        {"C1", QRectF(450, 300 + 300 + 75, 1000, 250)},
        {"C2", QRectF(450, 300 + 300 + 500 + 75, 1000, 250)},
        {"End of page", QRectF(400, 2880 - 100 - 200, 1500, 200)},
    };
    for (const auto& c : cases) {
        const DrawnText* t = findText(drawn, c.text);
        ASSERT_TRUE(t) << c.text.toStdString();
        EXPECT_EQ(t->rect, c.rect) << c.text.toStdString();
        EXPECT_EQ(t->page, 1);
    }
    const auto shapes = r.recordShapes();
    ASSERT_EQ(shapes.size(), 2);
    EXPECT_EQ(shapes[1].rect, QRectF(QPointF(400, 600 + 500 + 450), QPointF(2400, 600 + 500 + 450)));
}

TEST(Report, NewPageWhenTheNextBandDoesNotFit) {
    SmallReport r(10);
    // The rows write into the page header: each page shows the last row it holds, not the row
    // that did not fit any more.
    r.detail().onFormat = [&r] { r.item("title").text = r.value("code").toString(); };
    const auto drawn = r.record();
    EXPECT_EQ(r.pageCount(), 3);
    QStringList titles;
    for (const auto& t : named(drawn, "title")) titles << t.text;
    EXPECT_EQ(titles, QStringList({"C4", "C8", "C10"}));
    const auto codes = named(drawn, "code");
    ASSERT_EQ(codes.size(), 10);
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(codes[i].page, i / 4 + 1) << i;
        EXPECT_EQ(codes[i].rect.top(), 400 + (i % 4) * 500 + 75) << i;
    }
    // Page header and footer on every page, with the page's number.
    const auto pages = named(drawn, "page");
    ASSERT_EQ(pages.size(), 3);
    for (int p = 0; p < 3; ++p) {
        EXPECT_EQ(pages[p].text, QString::number(p + 1));
        EXPECT_EQ(pages[p].page, p + 1);
    }
    EXPECT_EQ(named(drawn, "foot").size(), 3);
}

TEST(Report, PageBreakAfterAChosenBandButNoEmptyLastPage) {
    SmallReport r(5);
    // After the second row, and after the last one.
    r.detail().onFormat = [&r] { r.detail().pageBreakAfter = r.row() == 1 || r.row() == 4; };
    const auto codes = named(r.record(), "code");
    ASSERT_EQ(codes.size(), 5);
    const int expectedPage[] = {1, 1, 2, 2, 2};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(codes[i].page, expectedPage[i]) << i;
    EXPECT_EQ(r.pageCount(), 2);
}

TEST(Report, BandsOfTheirOwnHeightWithItemsShownPerBand) {
    // The array-fed pattern: band heights taken from two marker items, items hidden on some
    // bands, the page header filled from the rows of its page.
    Report r("array");
    r.setPaper(Report::Custom, 12240, 7920);
    r.setMargins(200, 450, 0, 0);
    r.pageHeader().height = 500;
    r.pageHeader().field("customer", {}, 0, 0, 3000, 250);
    r.detail().label("lbl_D", {}, 0, 0, 100, 630).hidden();
    r.detail().label("lbl_PF", {}, 0, 0, 100, 2365).hidden();
    r.detail().field("name", {}, 0, 0, 3000, 250);
    r.detail().label("unit", "元", 3000, 0, 300, 250);
    r.detail().onFormat = [&r] {
        const bool fourth = (r.row() + 1) % 4 == 0;
        r.detail().height = r.item(fourth ? "lbl_PF" : "lbl_D").height;
        r.detail().pageBreakAfter = fourth;
        r.item("name").text = vb::text(r.value(1));
        r.item("unit").visible = !r.value(1).toString().isEmpty();
        r.item("customer").text = r.value(0).toString();
    };
    QVector<QVariantList> data;
    for (const QString customer : {"甲公司", "乙公司"})
        for (const QString item : {"紙", "筆", "", ""}) data << QVariantList{customer, item};
    r.setRows(rowsOf({}, data));

    const auto drawn = r.record();
    EXPECT_EQ(r.pageCount(), 2);
    const auto customers = named(drawn, "customer");
    ASSERT_EQ(customers.size(), 2);
    EXPECT_EQ(customers[0].text, "甲公司");
    EXPECT_EQ(customers[1].text, "乙公司");
    EXPECT_EQ(customers[1].page, 2);
    const auto units = named(drawn, "unit");
    ASSERT_EQ(units.size(), 4);  // only on the rows with an item
    EXPECT_EQ(units[1].rect.top(), 450 + 500 + 630);
    // The custom paper is wider than high and stays so in portrait.
    EXPECT_EQ(r.paperSize(), QSizeF(12240, 7920));
    QTemporaryDir dir;
    r.exportPdf(dir.filePath("array.pdf"));
    const QString info = runTool("pdfinfo", {dir.filePath("array.pdf")});
    EXPECT_TRUE(info.contains("612 x 396 pts")) << info.toStdString();
    EXPECT_TRUE(info.contains(QRegularExpression("Pages:\\s+2\\n"))) << info.toStdString();
}

TEST(Report, GroupsAndSummariesPerGroupPageAndReport) {
    Report r("sums");
    r.setPaper(Report::Custom, 2880, 2880);
    r.setMargins(0, 0, 0, 0);
    const int g = r.addGroup("kind");
    r.groupHeader(g).height = 200;
    r.groupHeader(g).field("kind", "kind", 0, 0, 1000, 200);
    r.detail().height = 500;
    r.detail().field("amount", "amount", 0, 0, 1000, 200);
    r.groupFooter(g).height = 200;
    r.groupFooter(g).field("groupSum", {}, 0, 0, 1000, 200).sum("amount", ReportItem::Scope::Group, "#,##0.00");
    r.groupFooter(g).field("groupCount", {}, 1000, 0, 500, 200).count(ReportItem::Scope::Group);
    r.pageFooter().height = 200;
    r.pageFooter().field("pageSum", {}, 0, 0, 1000, 200).sum("amount", ReportItem::Scope::Page);
    r.reportFooter().height = 200;
    r.reportFooter().field("total", {}, 0, 0, 1000, 200).sum("amount", ReportItem::Scope::Report);
    r.reportFooter().field("rows", {}, 1000, 0, 500, 200).count(ReportItem::Scope::Report);
    // A: 1000.5 + 2; B: 3, 4, 5 (Null counts, adds 0).
    r.setRows(rowsOf({"kind", "amount"}, {{"A", 1000.5}, {"A", 2}, {"B", 3}, {"B", 4}, {"B", QVariant()}}));

    const auto drawn = r.record();
    QStringList order;
    for (const auto& t : drawn) order << t.name + "=" + t.text;
    // Page 1 (body 2680 high) holds A's header, two rows, A's footer, B's header and two
    // rows (ending at 2600); B's last row goes to page 2.
    EXPECT_EQ(order, QStringList({"kind=A", "amount=1000.5", "amount=2", "groupSum=1,002.50",
                                  "groupCount=2", "kind=B", "amount=3", "amount=4",
                                  "pageSum=1009.5", "groupSum=7.00", "groupCount=3",
                                  "total=1009.5", "rows=5", "pageSum=0"}));
    EXPECT_EQ(named(drawn, "pageSum")[1].page, 2);
}

TEST(Report, SourceIsCopiedForEachRunAfterItsStartWithBoundValues) {
    TestDb db;
    auto c = db.open();
    for (const QString u : {"alice", "bob", "carol", "x' OR '1'='1"})
        c->exec("INSERT INTO 使用者資料 (使用者) VALUES (?)", {u});
    Report r("query");
    r.setPaper(Report::A4);
    r.detail().height = 300;
    r.detail().field("user", "使用者", 0, 0, 2000, 250);
    r.setSource([&] { return db.open(); },
                {.table = "使用者資料", .columns = {"使用者"}, .where = "使用者 >= ?", .params = {"b"}, .order = {"使用者"}});
    // Rows written after the source is set, even by the report's own start, are seen.
    c->exec("INSERT INTO 使用者資料 (使用者) VALUES ('dave')");
    r.onReportStart = [&] { c->exec("INSERT INTO 使用者資料 (使用者) VALUES ('erin')"); };
    auto users = [&] {
        QStringList out;
        for (const auto& t : named(r.record(), "user")) out << t.text;
        return out;
    };
    const QStringList first = users();
    EXPECT_EQ(first, QStringList({"bob", "carol", "dave", "demo", "erin", "x' OR '1'='1"}));
    // A later run lists the rows as they stand then (its start adds another erin).
    c->exec("INSERT INTO 使用者資料 (使用者) VALUES ('fay')");
    const QStringList second = users();
    EXPECT_EQ(second, QStringList({"bob", "carol", "dave", "demo", "erin", "erin", "fay", "x' OR '1'='1"}));
    // The run after the check takes the check's copy: both list the same rows.
    EXPECT_TRUE(r.hasRows());
    c->exec("INSERT INTO 使用者資料 (使用者) VALUES ('gus')");
    EXPECT_EQ(users(), second);

    // Rows handed over after a query replace it.
    Report handed("handed");
    handed.setPaper(Report::A4);
    handed.detail().height = 300;
    handed.detail().field("user", "使用者", 0, 0, 2000, 250);
    handed.setSource([]() -> std::unique_ptr<sqldb::Connection> { throw std::logic_error("opened"); },
                     {.table = "使用者資料"});
    handed.setRows(rowsOf({"使用者"}, {{"zed"}}));
    EXPECT_EQ(named(handed.record(), "user").value(0).text, "zed");

    Report bad("bad");
    bad.setSource([&] { return db.open(); }, {.table = "無此資料表"});
    EXPECT_THROW(bad.record(), sqldb::Error);
}

// A source prints its rows in the order one statement ordered by its keys gives, whatever the
// slice: ties on the first keys, Null in any key (first in the order), codes in either letter
// case. While a row prints no statement is open on the file: another connection takes its
// exclusive lock without waiting.
TEST(Report, SourcePrintsInSlicesWhatOneStatementPrints) {
    TestDb db;
    auto c = db.open();
    const QVariant periods[] = {QVariant(), "1130102", "1130304"}, dates[] = {QVariant(), "113-01-05", "113-02-01"};
    int n = 0;
    for (const QVariant& period : periods)
        for (const QVariant& date : dates)
            for (const char* prefix : {"AB", "ab", "Ac"})
                c->exec("INSERT INTO 發票列印作業 (發票號碼, 發票月份, 建檔日期) VALUES (?1, ?2, ?3)",
                        {QString("%1%2").arg(prefix).arg(n++ * 7 % 30, 8, 10, QChar('0')), period, date});
    const ListingSource source{.table = "發票列印作業",
                               .columns = {"發票號碼", "建檔日期", "發票月份"},
                               .where = "發票號碼 <> ?",
                               .params = {"AB00000001"},
                               .order = {"發票月份", "建檔日期", "發票號碼"}};
    QStringList expected;
    for (const auto& row : c->query(source.plainSql(), source.params).rows)
        expected << row[0].toString();
    ASSERT_EQ(expected.size(), 26);

    auto other = db.open();
    other->query("PRAGMA busy_timeout = 0");
    const int was = ListingCopy::sliceRows();
    for (int slice : {1, 2, 3, 5, 26, 1000}) {
        ListingCopy::setSliceRows(slice);
        Report r("keyed");
        r.setPaper(Report::A4);
        r.detail().height = 300;
        r.detail().field("number", "發票號碼", 0, 0, 2000, 250);
        int locked = 0;
        r.detail().onFormat = [&] {
            other->script("BEGIN EXCLUSIVE; ROLLBACK;");
            ++locked;
        };
        r.setSource([&] { return db.open(); }, source);
        QStringList printed;
        EXPECT_NO_THROW(for (const auto& t : named(r.record(), "number")) printed << t.text) << slice;
        EXPECT_EQ(printed, expected) << slice;
        EXPECT_EQ(locked, 26) << slice;
    }
    ListingCopy::setSliceRows(was);
}

TEST(Report, PdfHoldsTheTextsOnTheChosenPaper) {
    QTemporaryDir dir;
    SmallReport r(6);
    r.detail().field("name", "name", 1000, 75, 1500, 250);
    r.setRows(rowsOf({"code", "name"}, {{"P001", "影印紙"}, {"P002", "原子筆"}}));
    r.pageHeader().find("title")->font("標楷體", 14);
    const QString path = dir.filePath("out.pdf");
    r.exportPdf(path);
    const QString text = pdftotext({"-layout", path, "-"});
    for (const char* s : {"Title", "P001", "影印紙", "P002", "原子筆", "End of page"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(s))) << s << "\n" << text.toStdString();
    EXPECT_TRUE(runTool("pdfinfo", {path}).contains("144 x 144 pts")) << runTool("pdfinfo", {path}).toStdString();

    Report letter("letter");
    letter.setPaper(Report::Letter);
    letter.setOrientation(QPageLayout::Landscape);
    letter.reportHeader().height = 300;
    letter.reportHeader().label("x", "Landscape", 0, 0, 2000, 300);
    EXPECT_EQ(letter.paperSize(), QSizeF(15840, 12240));
    letter.exportPdf(dir.filePath("letter.pdf"));
    EXPECT_TRUE(runTool("pdfinfo", {dir.filePath("letter.pdf")}).contains("792 x 612 pts"));

    // A file that cannot be written is a failure, not a silent success.
    EXPECT_THROW(letter.exportPdf(dir.filePath("missing/out.pdf")), std::runtime_error);
}

TEST(Report, PrintGoesToThePdfFolderWithoutADialog) {
    TestDb db;  // QUILLANE_PRINTER=pdf:<its folder>
    DialogRecorder rec;
    SmallReport r(3);
    EXPECT_TRUE(r.print(true));
    EXPECT_TRUE(r.print(false));
    EXPECT_EQ(rec.printerDialogs, 0);
    const auto pdfs = QDir(db.folder()).entryList({"small-*.pdf"});
    ASSERT_EQ(pdfs.size(), 2);
    EXPECT_TRUE(pdftotext({QDir(db.folder()).filePath(pdfs[0]), "-"}).contains("C3"));
}

TEST(Report, PrinterDialogComesFirstAndMayBeCancelled) {
    TestDb db;
    settings::override({}, db.folder(), {});  // a real printer
    DialogRecorder rec;
    rec.cancelPrinter();
    SmallReport r(3);
    EXPECT_FALSE(r.print(true));
    EXPECT_EQ(rec.printerDialogs, 1);
}

TEST(Report, PreviewIsAModalWindowShowingEveryPage) {
    DialogRecorder rec;
    int pages = -1;
    rec.onModal([&](QDialog& d) {
        auto* w = d.findChild<QPrintPreviewWidget*>();
        if (w) {
            w->updatePreview();
            pages = w->pageCount();
        }
        return int(QDialog::Rejected);
    });
    SmallReport r(10);
    r.setTitle("小報表");
    r.preview();
    EXPECT_EQ(rec.modalTitles, QStringList({"小報表"}));
    EXPECT_EQ(pages, 3);
}

TEST(Report, PreviewsPrintButtonHonoursThePrinterSetting) {
    auto printFromPreview = [](Report& r, DialogRecorder& rec) {
        int result = -1;
        rec.onModal([&](QDialog& d) {
            const QString caption = QCoreApplication::translate("QPrintPreviewDialog", "Print");
            for (QAction* a : d.findChildren<QAction*>())
                if (a->text() == caption) a->trigger();
            result = d.result();
            return result;
        });
        r.preview();
        return result;
    };
    {
        TestDb db;  // QUILLANE_PRINTER=pdf:<its folder>
        DialogRecorder rec;
        SmallReport r(3);
        r.setTitle("小報表");
        EXPECT_EQ(printFromPreview(r, rec), int(QDialog::Accepted));
        EXPECT_EQ(rec.printerDialogs, 0);
        const auto pdfs = QDir(db.folder()).entryList({"small-*.pdf"});
        ASSERT_EQ(pdfs.size(), 1);
        const QString path = QDir(db.folder()).filePath(pdfs[0]);
        EXPECT_TRUE(pdftotext({path, "-"}).contains("C3"));
        EXPECT_TRUE(runTool("pdfinfo", {path}).contains("小報表"));
    }
    {
        // A real printer: the printer dialog first; cancelled, the preview stays open.
        TestDb db;
        settings::override({}, db.folder(), {});
        DialogRecorder rec;
        rec.cancelPrinter();
        SmallReport r(3);
        EXPECT_NE(printFromPreview(r, rec), int(QDialog::Accepted));
        EXPECT_EQ(rec.printerDialogs, 1);
    }
}

// A one-line text wider than its box is condensed into it, whatever its alignment, at the
// height and on the line it has uncondensed, ending a quarter em short of the box's end; one
// that fits is drawn as it is.
TEST(Report, OneLineTextsWiderThanTheirBoxAreCondensedIntoIt) {
    struct Case {
        QString text;
        Qt::Alignment alignment;
        double left, width;
        bool condensed;
    } cases[] = {
        {"$ 9,999,999", Qt::AlignRight, 3000, 600, true},
        {"ABCDEFGHIJKL", Qt::AlignLeft, 1000, 1000, true},
        {"甲乙丙丁戊己", Qt::AlignHCenter, 2500, 900, true},
        {"MNOPQRSTUVWXYZ", Qt::AlignLeft, 5760 - 1200, 1200, true},
        {"甲乙丙", Qt::AlignRight, 1000, 1200, false},
    };
    Report r("oneline");
    r.setPaper(Report::Custom, 5760, 2880);
    r.setMargins(0, 0, 0, 0);
    r.reportHeader().height = 2800;
    double top = 0;
    for (const Case& c : cases) {
        r.reportHeader().label(c.text, c.text, c.left, top, c.width, 300).font("新細明體", 10).align(c.alignment);
        top += 500;
    }
    // The same size uncondensed, for its height.
    r.reportHeader().label({}, "參考", 0, top, 1000, 300).font("新細明體", 10);
    QTemporaryDir dir;
    r.exportPdf(dir.filePath("oneline.pdf"));
    const PrintedPdf pdf = readPdf(dir.filePath("oneline.pdf"));
    const auto reference = pdf.find("參考");
    ASSERT_EQ(reference.size(), 1);
    top = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        QRectF printed;
        QString text;
        for (const auto& w : pdf.words)
            if (qAbs(w.rect.top() - top) < 100) {
                printed |= w.rect;
                text += w.text;
            }
        EXPECT_EQ(text, QString(c.text).remove(' '));
        EXPECT_GE(printed.left(), c.left - 20);
        EXPECT_NEAR(printed.top(), top + reference[0].rect.top() - 5 * 500, 5);
        EXPECT_NEAR(printed.height(), reference[0].rect.height(), 5);
        if (c.condensed) EXPECT_NEAR(printed.right(), c.left + c.width - 50, 20) << "a quarter em short";
        else EXPECT_NEAR(printed.right(), c.left + c.width, 20) << "not stretched";
        top += 500;
    }
}

// A text that does not fit its box condensed no narrower than half its width, or whose ink
// is taller than the box, is set smaller until it stands inside the box: on one line where
// the box holds one, else wrapped, uncondensed, in the lines that the box's height holds; only
// at the smallest size are its lines condensed further.
TEST(Report, TextsTooWideOrTooTallForTheirBoxesAreSetSmallerUntilTheyStandInside) {
    const QString 字 = "國泰金融控股股份有限公司";
    struct Case {
        QString name, text;
        double size;
        bool bold;
        double width, height;
        int lines;
        enum { Own, Smaller, Smallest } set;
        bool condensed;
    } cases[] = {
        {"one line", 字, 10, false, 1200, 300, 1, Case::Smaller, true},
        {"several lines", 字, 10, false, 900, 500, 3, Case::Smaller, false},
        {"smallest", 字.repeated(5), 10, false, 900, 300, 3, Case::Smallest, true},
        // The ink of 18 pt bold "113/12/31" is 17.5 pt high.
        {"upright", "113/12/31", 18, true, 1710, 330, 1, Case::Smaller, false},
        {"fits", "113/12/31", 18, true, 1710, 360, 1, Case::Own, false},
    };
    const auto r = squareReport("fit");
    double top = 100;
    for (const Case& c : cases) {
        r->reportHeader().label(c.name, c.text, 500, top, c.width, c.height).font("新細明體", c.size, c.bold);
        top += 900;
    }
    const PrintedPdf pdf = printed(*r);
    top = 100;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        const QRectF box(500, top, c.width, c.height);
        QMap<double, QString> lines;
        for (const auto& w : pdf.words) {
            if (w.rect.center().y() < top || w.rect.center().y() > top + 800) continue;
            lines[w.rect.top()] += w.text;
            const PrintedSetting set = settingOf(w, "新細明體", c.bold);
            EXPECT_GE(w.rect.left(), box.left() - 20);
            EXPECT_LE(w.rect.right(), box.right() + 20);
            EXPECT_GE(set.inkTop, box.top());
            EXPECT_LE(set.inkBottom, box.bottom() + 5) << "below its box";
            if (c.set == Case::Own) EXPECT_NEAR(set.points, c.size, 0.1);
            else if (c.set == Case::Smaller) EXPECT_LT(set.points, c.size - 0.2);
            else EXPECT_NEAR(set.points, Report::smallestSize, 0.1);
            if (!c.condensed) EXPECT_NEAR(set.share, 1, 0.02);
            else if (c.set == Case::Smallest) EXPECT_LT(set.share, Report::narrowest);
            else EXPECT_GE(set.share, Report::narrowest - 0.02);
        }
        EXPECT_EQ(lines.values().join(""), c.text);
        EXPECT_EQ(lines.size(), c.lines);
        top += 900;
    }
}

// A multi-line text wraps within its box, between words where it can; where its lines would
// not all fit whole in the box's height, it is set smaller until they do. Line breaks of its
// own start a new line.
TEST(Report, AMultiLineTextWrapsWithinItsBoxAndIsSetSmallerWhereItNeedsTo) {
    struct Case {
        QString name, text;
        double height;
        QStringList lines;  // empty: many lines of a smaller size
    } cases[] = {
        // Five characters of 10 pt (200 twips) fit on a line.
        {"fits", "一二三四五六七八", 600, {"一二三四五", "六七八"}},
        {"breaks", "一二\r\n三四", 600, {"一二", "三四"}},
        {"smaller", QString("一二三四五六七八九十").repeated(4), 600, {}},
        {"one word", QString("ABCDEFGHIJ").repeated(6), 600, {}},
    };
    const auto r = squareReport("wrap");
    double top = 100;
    for (const Case& c : cases) {
        r->reportHeader().label(c.name, c.text, 500, top, 1050, c.height).font("新細明體", 10).wrap();
        top += 1200;
    }
    const PrintedPdf pdf = printed(*r);
    top = 100;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        QMap<double, QString> lines;
        double lineHeight = 0;
        for (const auto& w : pdf.words) {
            if (w.rect.center().y() < top || w.rect.center().y() > top + 1000) continue;
            lines[w.rect.top()] += w.text;
            lineHeight = w.rect.height();
            EXPECT_GE(w.rect.left(), 500 - 20);
            EXPECT_LE(w.rect.right(), 1550 + 20);
        }
        EXPECT_EQ(lines.values().join(""), QString(c.text).remove("\r\n"));
        // Lines an em apart, every one whole within the box's height.
        const QList<double> tops = lines.keys();
        const double pitch = tops.size() > 1 ? tops[1] - tops[0] : 0;
        EXPECT_LE(pitch * tops.size(), c.height + 5) << "a line beyond the box's bottom";
        if (!c.lines.isEmpty()) {
            EXPECT_EQ(lines.values(), c.lines);
        } else {
            EXPECT_GT(lines.size(), 2);
            EXPECT_LT(lineHeight, 10 * 20 * 1.5) << "set smaller";
        }
        top += 1200;
    }
}

// A group header that repeats stands under the page header of every page its group continues
// on, a page holding only the group's footer included; a group that begins on a page is not
// headed twice there.
TEST(Report, RepeatedGroupHeaderHeadsEveryPageItsGroupRunsOn) {
    SmallReport r(0);
    const int g = r.addGroup("kind");
    r.groupHeader(g).height = 300;
    r.groupHeader(g).field("kind", "kind", 0, 0, 1000, 250);
    r.groupHeader(g).repeatOnEveryPage = true;
    r.groupFooter(g).height = 500;
    r.groupFooter(g).field("n", {}, 0, 0, 500, 250).count(ReportItem::Scope::Group);
    // Body 2280 high: the header (300) and three rows (1500) fill 1800 of page 1; A's fourth
    // row goes to page 2 under a repeated header, its footer too; B begins there.
    r.setRows(rowsOf({"code", "kind"}, {{"C1", "A"}, {"C2", "A"}, {"C3", "A"}, {"C4", "A"}, {"C5", "B"}}));
    const auto drawn = r.record();
    QStringList order;
    for (const auto& t : drawn)
        if (t.name != "title" && t.name != "page" && t.name != "foot")
            order << QString("%1:%2=%3@%4").arg(t.page).arg(t.name, t.text).arg(t.rect.top());
    EXPECT_EQ(order, QStringList({"1:kind=A@400", "1:code=C1@775", "1:code=C2@1275", "1:code=C3@1775",
                                  "2:kind=A@400", "2:code=C4@775", "2:n=4@1200", "2:kind=B@1700",
                                  "2:code=C5@2075", "3:kind=B@400", "3:n=1@700"}));
}

TEST(Report, AClippedTextPrintsTheWholeCharactersItsBoxHolds) {
    Report r("clip");
    r.setPaper(Report::Custom, 5760, 2880);
    r.setMargins(0, 0, 0, 0);
    r.reportHeader().height = 2000;
    // Five characters of 10 pt (200 twips) fit in the box; a box of its own follows at 1600.
    r.reportHeader().field("long", {}, 500, 500, 1050, 250).font("新細明體", 10).clip().text = "一二三四五六七八";
    r.reportHeader().field("next", {}, 1600, 500, 1000, 250).font("新細明體", 10).text = "甲乙";
    r.reportHeader().field("latin", {}, 500, 1000, 700, 250).font("新細明體", 10).clip().text = "ABCDEFGHIJKLMNOP";
    r.reportHeader().field("short", {}, 500, 1500, 1050, 250).font("新細明體", 10).clip().text = "一二";
    QTemporaryDir dir;
    r.exportPdf(dir.filePath("clip.pdf"));
    const PrintedPdf pdf = readPdf(dir.filePath("clip.pdf"));
    EXPECT_EQ(printedLine(pdf, 500), "一二三四五甲乙");
    EXPECT_EQ(printedLine(pdf, 1500), "一二");
    const auto latin = pdf.find(printedLine(pdf, 1000));
    ASSERT_EQ(latin.size(), 1);
    EXPECT_TRUE(QString("ABCDEFGHIJKLMNOP").startsWith(latin[0].text)) << latin[0].text.toStdString();
    EXPECT_GT(latin[0].text.size(), 3);
    EXPECT_LE(latin[0].rect.right(), 1200 + 20);
    for (const auto& w : pdf.words)
        if (w.text.startsWith("一")) {
            EXPECT_LE(w.rect.right(), 1550 + 20);
        }
}

// A one-line text is laid out once for its style and drawn again from that layout wherever it
// recurs: it must still land exactly where QPainter::drawText puts it with the face's em box at
// the box's top, whatever its alignment and blanks, and whichever style drew the same text
// before.
TEST(Report, OneLineTextsPrintExactlyWhereQPainterPutsThem) {
    struct Case {
        QString text;
        Qt::Alignment alignment;
        double size;
        bool bold;
    } cases[] = {
        {"ABC", Qt::AlignLeft, 12, false},       {"ABC", Qt::AlignRight, 12, false},
        {"ABC", Qt::AlignHCenter, 20, false},    {"ABC", Qt::AlignRight, 12, true},
        {"ABC   ", Qt::AlignRight, 12, false},   {"  甲乙丙", Qt::AlignHCenter, 12, false},
        {"1,234\t56", Qt::AlignLeft, 10, false}, {"客戶 12", Qt::AlignHCenter, 10, false},
        {"ABC", Qt::AlignHCenter, 12, false},    {"客戶 12", Qt::AlignRight, 20, false},
    };
    const double left = 1000, width = 1500, height = 520;
    Report r("oneline");
    r.setPaper(Report::Custom, 5760, 5760);
    r.setMargins(0, 0, 0, 0);
    r.reportHeader().height = 5400;
    double top = 100;
    for (const Case& c : cases) {
        r.reportHeader().label({}, c.text, left, top, width, height).font("新細明體", c.size, c.bold).align(c.alignment);
        top += height;
    }
    QTemporaryDir dir;
    r.exportPdf(dir.filePath("report.pdf"));

    QPdfWriter writer(dir.filePath("painter.pdf"));
    writer.setPageSize(QPageSize(QSizeF(288, 288), QPageSize::Point, {}, QPageSize::ExactMatch));
    writer.setPageMargins({});
    writer.setResolution(1200);
    QPainter p(&writer);
    const double f = writer.logicalDpiX() / 1440.0;
    top = 100;
    for (const Case& c : cases) {
        const QFont font = fonts::printed("新細明體", c.size, c.bold);
        p.setFont(font);
        const double lift = QFontMetricsF(font, &writer).ascent() - fonts::emAscent(font) * c.size * 1200 / 72;
        p.drawText(QRectF(left * f, top * f - lift, width * f, height * f),
                   int(c.alignment) | Qt::AlignTop | Qt::TextSingleLine | Qt::TextDontClip, c.text);
        top += height;
    }
    p.end();

    const PrintedPdf printed = readPdf(dir.filePath("report.pdf")), expected = readPdf(dir.filePath("painter.pdf"));
    ASSERT_EQ(printed.words.size(), expected.words.size());
    for (qsizetype i = 0; i < printed.words.size(); ++i) {
        EXPECT_EQ(printed.words[i].text, expected.words[i].text);
        EXPECT_EQ(printed.words[i].rect, expected.words[i].rect) << expected.words[i].text.toStdString();
    }
}

// A text stands in its box as the layouts were drawn: the face's em box (the full height of
// its ideographs) at the box's top, so that a 10 pt text prints at 10 pt in a box 11.25 pt
// high. A tail below the baseline that would end below the box raises the text as far as it
// needs and no further.
TEST(Report, TextsStandAtTheirOwnSizeWithTheFacesEmBoxAtTheBoxsTop) {
    constexpr double ming = 0.88, kai = 900.0 / 1024;  // the faces' em box above the baseline
    struct Case {
        QString text, family;
        double size;
        bool bold;
        double height, emAscent;
        bool raised;  // its comma's tail ends at the box's bottom
    } cases[] = {
        {"國泰金融", "新細明體", 10, false, 225, ming, false},
        {"甲乙丙", "新細明體", 11, true, 225, ming, false},
        {"(1,050)", "新細明體", 10, false, 225, ming, false},
        {"$1,000", "新細明體", 11, false, 225, ming, true},
        {"113/12/31", "新細明體", 9, false, 225, ming, false},
        {"公告事項", "標楷體", 18, false, 405, kai, false},
    };
    const auto r = squareReport("em");
    double top = 100;
    for (const Case& c : cases) {
        r->reportHeader().label({}, c.text, 500, top, 3000, c.height).font(c.family, c.size, c.bold);
        top += 600;
    }
    const PrintedPdf pdf = printed(*r);
    ASSERT_EQ(pdf.words.size(), std::size(cases));
    top = 100;
    for (qsizetype k = 0; k < pdf.words.size(); ++k) {
        const Case& c = cases[k];
        const PrintedWord& w = pdf.words[k];
        SCOPED_TRACE(c.text.toStdString());
        EXPECT_EQ(w.text, c.text);
        const PrintedSetting set = settingOf(w, c.family, c.bold);
        EXPECT_NEAR(set.points, c.size, 0.1);
        EXPECT_NEAR(w.rect.left(), 500, 1);
        EXPECT_GE(set.inkTop, top);
        EXPECT_LE(set.inkBottom, top + c.height + 1);
        const double emTop = top + c.emAscent * c.size * 20;
        if (c.raised) {
            EXPECT_NEAR(set.inkBottom, top + c.height, 1);
            EXPECT_LT(set.baseline, emTop - 2);
        } else {
            EXPECT_NEAR(set.baseline, emTop, 1);
        }
        top += 600;
    }
}

// No text is set smaller than the smallest size: a multi-line text of more lines than its box
// holds there prints the lines it holds, the last ending in "…". Blank lines at its end take
// no room.
TEST(Report, AtTheSmallestSizeTheLinesBeyondTheBoxAreLeftOffAndTheLastMarked) {
    auto numbered = [](int n) {
        QStringList lines;
        for (int k = 1; k <= n; ++k) lines << QString("第%1行").arg(k);
        return lines.join("\r\n");
    };
    struct Case {
        QString text;
        double size;  // as printed
        bool cut;
    } cases[] = {
        {numbered(30), Report::smallestSize, true},
        {numbered(300), Report::smallestSize, true},
        {numbered(5) + QString("\r\n").repeated(40), 10, false},
    };
    const auto r = squareReport("cut");
    double top = 100;
    for (const Case& c : cases) {
        r->reportHeader().label({}, c.text, 500, top, 1500, 1200).font("新細明體", 10).wrap();
        top += 1500;
    }
    const PrintedPdf pdf = printed(*r);
    top = 100;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.size());
        QMap<double, QString> lines;  // by baseline
        for (const auto& w : pdf.words) {
            if (w.rect.center().y() < top || w.rect.center().y() > top + 1200) continue;
            const PrintedSetting set = settingOf(w, "新細明體", false);
            EXPECT_NEAR(set.points, c.size, 0.1) << w.text.toStdString();
            EXPECT_GE(set.inkTop, top);
            EXPECT_LE(set.inkBottom, top + 1200 + 1);
            lines[qRound(set.baseline)] += w.text;
        }
        const QStringList printedLines = lines.values();
        ASSERT_FALSE(printedLines.isEmpty());
        EXPECT_GT(printedLines.size(), c.cut ? 10 : 4);
        QStringList expected = numbered(int(printedLines.size())).split("\r\n");
        if (c.cut) expected.last() += "…";
        EXPECT_EQ(printedLines, expected);
        top += 1500;
    }
}
