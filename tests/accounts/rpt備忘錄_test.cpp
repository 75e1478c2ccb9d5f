/*
 * Checks two reports drawn from the 備忘錄 table: a listing that shows every field of a memo, and an
 * announcement that shows only its summary lines and target. The tests store memos through the
 * fixture, set the global 報表條件 values that select them, then build a report. Two tests compare the
 * recorded texts with fixed boxes and pages; the last exports PDF files and reads the printed
 * words back to see how long texts wrap.
 */
#include "accounts/rpt備忘錄資料表.h"
#include "accounts/rpt公告.h"

#include "common/mod一般.h"
#include "support/drawn.h"
#include "support/drawnat.h"
#include "support/listingtest.h"

#include <QMap>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The report conditions and the company name are globals shared with the reports, so they keep
// their values after a run until something sets them again.
class MemoReports : public ListingTest {
protected:

    void addMemo(const QString& code, const QString& date, const QString& target) {
        QVariantList values = {code, date, target};
        QStringList marks = {"?1", "?2", "?3"};
        // Each mark takes its number from the list size after the append, so the first summary
        // line gets ?4 and the eleventh ?14, matching the fourteen columns below. The code inside
        // each text tells which memo a printed line came from.
        for (int i = 1; i <= 11; ++i) {
            values << QString("%1 第%2行").arg(code).arg(i);
            marks << QString("?%1").arg(values.size());
        }
        c->exec("INSERT INTO 備忘錄 (代號, 日期, 對象, 摘要, 摘要2, 摘要3, 摘要4, 摘要5, 摘要6, 摘要7, 摘要8, "
                "摘要9, 摘要10, 摘要11) VALUES (" + marks.join(", ") + ")",
                values);
    }

    template <class R>
    QVector<DrawnText> print(const QString& from, const QString& to) {
        // Set before the report is constructed, so they hold whether it reads them in its
        // constructor or during the run.
        報表條件一起 = from;
        報表條件一迄 = to;
        R r;
        // Overwritten after construction: the real name can appear in the output only if the run
        // itself reads it again.
        報表公司名稱 = "(not read yet)";
        return record(r);
    }

    // The texts of an item, each behind its page.
    static QStringList texts(const QVector<DrawnText>& drawn, const QString& item) {
        QStringList out;
        for (const auto& t : named(drawn, item)) out << QString("%1:%2").arg(t.page).arg(t.text);
        return out;
    }
};

}  // namespace

// Margins: left 300, top 400. The page header is 1800 high; a memo fills a page of its own.
TEST_F(MemoReports, ListingPrintsEveryFieldOfAMemoOnAPageOfItsOwn) {
    addMemo("113050701", "1130507", "全體同仁");
    addMemo("113050702", "1130507", "王先生");
    const auto drawn = print<rpt備忘錄資料表>(全部列印碼, {});
    std::vector<DrawnAt> cases = {
        {"txt公司名稱", "大同文具有限公司", {750, 400, 10080, 540}},
        {"Label1", "備忘錄資料表", {4350, 940, 2880, 540}},
        {"Label21", "印表日期：", {930, 1840, 1260, 360}},
        {"txt列表日期", "113/5/7", {2190, 1840, 1350, 360}},
        {"Label28", "頁　　次：", {8580, 1840, 1260, 360}},
        {"txt頁次", "1", {9840, 1840, 720, 360}},
        {"Label2", "代　　號：", {930, 2470, 1260, 360}},
        {"txt代號", "113050701", {2190, 2470, 3690, 360}},
        {"Label3", "日　　期：", {930, 3190, 1260, 360}},
        {"txt日期", "113/05/07", {2190, 3190, 3690, 360}},
        {"Label4", "對　　象：", {930, 3910, 1260, 360}},
        {"txt對象", "全體同仁", {2190, 3910, 8280, 360}},
        {"Label20", "摘　　要：", {930, 4630, 1260, 360}},
        {"txt摘要1", "113050701 第1行", {2190, 4630, 8280, 360}},
        {"txt摘要2", "113050701 第2行", {2190, 5080, 8280, 360}},
        {"txt摘要11", "113050701 第11行", {2190, 9130, 8280, 360}},
    };
    // Loops over a copy, because push_back on the vector being walked would invalidate its
    // iterators. The second memo must stand in the same boxes on page 2, with only the page
    // number, code, target and summary texts changed.
    for (DrawnAt c : std::vector<DrawnAt>(cases)) {
        c.page = 2;
        if (c.item == "txt頁次") c.text = "2";
        else if (c.item == "txt代號") c.text = "113050702";
        else if (c.item == "txt對象") c.text = "王先生";
        else if (c.item.startsWith("txt摘要")) c.text.replace("113050701", "113050702");
        cases.push_back(c);
    }
    expectDrawnAt(drawn, cases);
    EXPECT_EQ(pages, 2);
    EXPECT_EQ(報表公司名稱, "大同文具有限公司");
    // This second report selects the same two memos, since the conditions set by print still
    // stand. Two lines on each of two pages make four shapes.
    rpt備忘錄資料表 r;
    const auto shapes = r.recordShapes();
    ASSERT_EQ(shapes.size(), 4);
    // The memo starts at 400 + 1800 = 2200.
    EXPECT_EQ(shapes[0].rect, QRectF(750, 2200, 10080, 0));   // Line3 at the top of the memo
    EXPECT_EQ(shapes[1].rect, QRectF(750, 14440, 10080, 0));  // Line2 at its foot
}

TEST_F(MemoReports, AnnouncementPrintsTheSummaryAndTargetButNoCodeDateOrCompany) {
    addMemo("113050701", "1130507", "全體同仁");
    addMemo("113050801", "1130508", "王先生");
    const auto drawn = print<rpt公告>("113050701", "113050801");
    std::vector<DrawnAt> cases = {
        {"Label1", "公　告", {4260, 670, 2880, 900}},
        {"Label28", "頁　　次：", {8040, 1120, 1260, 360}},
        {"Field2", "1", {9300, 1120, 720, 360}},
        {"Label21", "印表日期：", {930, 1930, 1260, 360}},
        {"txt列表日期", "113/5/7", {8850, 1840, 1710, 450}},
        {"Label20", "摘　要：", {930, 2665, 1260, 360}},
        {"txt摘要1", "113050701 第1行", {2190, 2650, 8640, 360}},
        {"txt摘要2", "113050701 第2行", {2190, 3100, 8640, 360}},
        {"txt摘要11", "113050701 第11行", {2190, 7150, 8640, 360}},
        {"Label4", "對　象：", {930, 8230, 1260, 360}},
        {"txt對象", "全體同仁", {2190, 8200, 8640, 360}},
        {"Field2", "2", {9300, 1120, 720, 360}, 2},
        {"txt對象", "王先生", {2190, 8200, 8640, 360}, 2},
    };
    expectDrawnAt(drawn, cases);
    EXPECT_EQ(pages, 2);
    for (const auto& t : drawn) {
        EXPECT_NE(t.text, "大同文具有限公司");
        // The print date reads 113/5/7, without zeros, so this prefix does not match it.
        EXPECT_FALSE(t.text.startsWith("113/05")) << t.text.toStdString();
        EXPECT_NE(t.name, "txt代號");
    }
    // One memo by its code, and a range that holds none.
    EXPECT_EQ(texts(print<rpt公告>(單筆列印碼, "113050801"), "txt對象"), QStringList{"1:王先生"});
    EXPECT_EQ(texts(print<rpt公告>("113050802", "zzzzzzzzz"), "txt對象"), QStringList{});
}

TEST_F(MemoReports, LongTextsStayInTheirBoxes) {
    const QString target = QString(100, QChar(0x5927));  // 大 × 100
    addMemo("113050701", "1130507", target);
    c->exec("UPDATE 備忘錄 SET 摘要 = ?1", {QString(255, QChar(0x9577))});  // 長 × 255
    QTemporaryDir dir;
    報表條件一起 = 全部列印碼;
    // Right edge of the summary box (left plus width) and top of its first line, for each report.
    for (const auto& [name, right, top] : {std::tuple<QString, double, double>{"listing", 2190 + 8280, 4630},
                                           {"announcement", 2190 + 8640, 2650}}) {
        SCOPED_TRACE(name.toStdString());
        const QString path = dir.filePath(name + ".pdf");
        if (name == "listing") rpt備忘錄資料表().exportPdf(path);
        else rpt公告().exportPdf(path);
        const PrintedPdf pdf = readPdf(path);
        EXPECT_TRUE(printedLine(pdf, top).startsWith("摘要：")) << printedLine(pdf, top).toStdString();
        // The text on the lines that its box holds, in a smaller size.
        QMap<double, QString> lines;
        // The left bound leaves out the caption at 930, and the 360 high window ends before the
        // next line, 450 further down. Grouping by top in a sorted map joins the wrapped lines
        // from top to bottom.
        for (const auto& w : pdf.words)
            if (w.rect.left() >= 2190 - 20 && emTop(w) >= top - 20 && emTop(w) < top + 360) lines[w.rect.top()] += w.text;
        EXPECT_EQ(lines.values().join(""), QString(255, QChar(0x9577)));
        // More than one line proves that the text wrapped inside the box.
        EXPECT_GT(lines.size(), 1);
        for (const auto& w : pdf.words) EXPECT_LE(w.rect.right(), right + 20) << w.text.toStdString();
        // The next line prints its own text, untouched.
        EXPECT_EQ(printedLine(pdf, top + 450), "113050701第2行");
    }
}
