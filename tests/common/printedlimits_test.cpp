// Every report and printed form of the program filled to its input limits (every text at its
// longest, amounts of 9,999,999 and 99,999,999.99 where the field takes them), printed to PDF
// and read back: every report prints its rows, every character is there, no text is printed
// over another, every text stands inside its item's box, across and upright, and on the paper,
// and none is condensed below the narrowest that a reader makes out. The same documents filled
// with ordinary values (short names, amounts below 10,000) print every text at its layout's
// size, where the layout puts it.
#include "accounts/rpt備忘錄資料表.h"
#include "accounts/rpt公告.h"
#include "accounts/rpt其他收支明細表.h"
#include "templates/listingreport.h"
#include "common/mod一般.h"
#include "invoices/rpt發票列印作業.h"
#include "listings/rpt依單號排發票明細.h"
#include "listings/rpt依客戶排發票明細.h"
#include "listings/rpt營業額總表.h"
#include "listings/rpt統一發票明細.h"
#include "listings/發票清單查詢.h"
#include "masterdata/rpt品名名冊資料表.h"
#include "masterdata/rpt客戶名冊資料表.h"
#include "masterdata/rpt客戶名冊資料表_簡表.h"
#include "platform/fonts.h"
#include "platform/vb.h"
#include "quotations/rpt報價名冊資料表.h"
#include "quotations/rpt報價單.h"
#include "quotations/rpt已成交明細表.h"
#include "quotations/rpt未成交明細表.h"
#include "quotations/成交明細查詢.h"
#include "support/drawn.h"
#include "support/guards.h"
#include "support/listingtest.h"

#include <QFontMetricsF>
#include <QHash>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Filled with ordinary values: no text longer than a short name or a telephone number, no
// amount above 10,000. Otherwise at the limits.
bool 一般值 = false;

// n characters of the widest kind a clerk types: Chinese, a full em each; ordinary: at most 4.
QString 中文(int n) {
    static const QString 字 = "國泰金融控股股份有限公司臺灣北中南東區營業處新竹科學園區路段巷弄號樓";
    QString out;
    while (out.size() < n) out += 字;
    return out.left(一般值 ? qMin(n, 4) : n);
}
QString 數字(int n) { return QString("1234567890").repeated(n / 10 + 1).left(一般值 ? qMin(n, 10) : n); }

// A code of n of the widest Latin letters; ordinary: a short one.
QString 代號(int n) { return 一般值 ? QStringLiteral("C001") : QString(n, 'W'); }

double 大額() { return 一般值 ? 1234.5 : 99999999.99; }
double 金額上限() { return 一般值 ? 8765 : 9999999; }

// Inserts one row into `table`: every text column at the longest its CHECK allows (Chinese),
// every number at `amount`, the values of `given` as they are.
void 填滿(sqldb::Connection& c, const QString& table, QVariantMap given, double amount = 金額上限()) {
    const QString sql = vb::text(c.scalar("SELECT sql FROM sqlite_master WHERE name = ?1", {table}));
    static const QRegularExpression column(R"(^\s*(\S+) (TEXT|REAL|INTEGER)(.*CHECK \(length\(\S+\) <= (\d+)\))?)",
                                           QRegularExpression::MultilineOption);
    for (auto it = column.globalMatch(sql); it.hasNext();) {
        const auto m = it.next();
        const QString name = m.captured(1);
        // The record's identity is the database's to give.
        const QString line = sql.mid(m.capturedStart(), sql.indexOf('\n', m.capturedStart()) - m.capturedStart());
        if (given.contains(name) || line.contains("PRIMARY KEY AUTOINCREMENT")) continue;
        if (m.captured(2) == "TEXT") given[name] = 中文(m.captured(4).isEmpty() ? 50 : m.captured(4).toInt());
        else given[name] = m.captured(2) == "REAL" ? amount : 1;
    }
    QStringList marks;
    for (int i = 1; i <= given.size(); ++i) marks << QString("?%1").arg(i);
    c.exec(QString("INSERT INTO %1 (%2) VALUES (%3)").arg(table, given.keys().join(", "), marks.join(", ")),
           given.values());
}

記錄陣列 陣列(const QVector<QVariantList>& 列們) {
    記錄陣列 a(列們[0].size(), QVector<QVariant>(列們.size()));
    for (int r = 0; r < 列們.size(); ++r)
        for (int c = 0; c < 列們[r].size(); ++c) a[c][r] = 列們[r][c];
    return a;
}

class PrintedDocuments : public ListingTest {
protected:
    PrintedDocuments() : ListingTest(中文(50)) {
        印表上邊界 = "450";
        印表左邊界 = "200";
    }
    // The company as the forms print it and as a listing reads it anew when it runs.
    void 公司() {
        c->exec("UPDATE 公司基本資料 SET 公司名稱 = ?1", {中文(50)});
        報表公司名稱 = 中文(50);
        報表公司地址 = 中文(100);
        報表公司電話 = 數字(20);
        報表公司傳真 = 數字(20);
        報表公司統編 = 數字(15);
    }
    Restore<QString, QString, QString, QString, QString, QString, QString, bool> company{
        報表公司名稱, 報表公司地址, 報表公司電話, 報表公司傳真, 報表公司統編, 印表上邊界, 印表左邊界, 印表不印時間};

    void 客戶() {
        填滿(*c, "客戶資料", {{"客戶代號", 代號(10)}, {"建檔日期", "1131231"}, {"統一編號", 數字(15)},
                             {"電話1", 數字(20)}, {"電話2", 數字(20)}, {"行動電話", 數字(20)}, {"傳真號碼", 數字(20)},
                             {"結帳日", "31"}, {"發票稅率", 0.05}});
    }
    void 發票(const QString& 號碼) {
        填滿(*c, "發票列印作業", {{"發票號碼", 號碼}, {"建檔日期", "113-05-07"}, {"建檔時間", "23:59"},
                                 {"發票月份", "1130506"}, {"客戶代號", 代號(10)}, {"統一編號", 數字(8)},
                                 {"課稅別", "零稅率"}, {"作廢", "Y"}, {"內稅", 1}, {"列印", "Y"}});
    }
    void 報價() {
        客戶();
        for (const char* 成交 : {"Y", "N"})
            填滿(*c, "報價作業", {{"報價單號", QString("11312310") + (成交[0] == 'Y' ? "1" : "2")},
                                  {"報價日期", "1131231"}, {"成交", 成交}, {"客戶代號", 代號(10)},
                                  {"聯絡電話", 數字(19)}, {"傳真電話", 數字(19)}, {"備註", 中文(300)}},
                 大額());
    }
    // Prints every document and checks what it printed.
    void 印出每一份();

    static 報表查詢 報價明細(成交別 別) { return 成交明細查詢({{"", ""}, {"", ""}}, 別); }
    sqldb::Rows 發票清單(發票清單排序 排序) {
        for (const char* 號碼 : {"AB12345678", "AB12345679"}) 發票(號碼);
        客戶();
        const 報表查詢 q = 發票清單查詢({{"113-01-01", "113-12-31"}, {}, {"", ""}, true}, 排序);
        return c->query(q.plainSql(), q.params);
    }

    // A form of the invoice: four rows, each at its limits.
    static 記錄陣列 發票列() {
        QVector<QVariantList> 列們;
        for (int i = 0; i < 4; ++i)
            列們 << QVariantList{"AB12345678", "113-12-31", "23:59", 代號(10), 中文(50), 數字(15),
                                 "零稅率", 中文(50), 一般值 ? 2.0 : 9999.0, 金額上限(), 金額上限(), 中文(50), 中文(50),
                                 中文(50), 金額上限(), 金額上限(), 金額上限(), 1};
        return 陣列(列們);
    }
    // A quotation of fifteen lines at their limits (a grid entry has its byte limit).
    static 記錄陣列 報價列() {
        QVector<QVariantList> 列們;
        for (int i = 1; i <= 15; ++i)
            列們 << QVariantList{"113123101", "1131231", i, 中文(50), 數字(19), 數字(19), 中文(20), 中文(50),
                                 中文(20), 大額(), 大額(), 代號(10), "Y", 代號(4), 中文(30), 中文(10),
                                 vb::text(大額()), 中文(5), vb::text(大額()), vb::text(大額()), 中文(300), 大額(), 大額(),
                                 大額()};
        return 陣列(列們);
    }
};

struct Case {
    const char* name;
    std::function<std::unique_ptr<Report>()> make;
};

// Where a word's box lies beyond its item's by more than this (twips), it is out of its box.
constexpr double kSlack = 20;

// The item that printed a word: on the word's page, the one whose text holds the word and whose
// box holds its middle; or, where a reader joins the texts of neighbouring items on one line into
// one word (a caption ending in "：" and its value), those items: their boxes together and no
// single item. An empty box: none.
struct Owner {
    QRectF box;
    const DrawnText* item = nullptr;
};
Owner ownerOf(const PrintedWord& w, const QVector<DrawnText>& drawn) {
    const QString word = asPrinted(w.text);
    // The reader's box spans the face's whole line: its middle lies within the em box.
    auto inRow = [&](const DrawnText& t) {
        return t.page == w.page && w.rect.center().y() >= t.rect.top() && w.rect.center().y() < t.rect.bottom();
    };
    auto plain = [](const QString& text) { return asPrinted(QString(text).remove(QRegularExpression("\\s"))); };
    const DrawnText* best = nullptr;
    double bestOverlap = -1e9;
    for (const auto& t : drawn) {
        if (!inRow(t) || !plain(t.text).contains(word)) continue;
        const double overlap = qMin(w.rect.right(), t.rect.right()) - qMax(w.rect.left(), t.rect.left());
        if (overlap > bestOverlap) best = &t, bestOverlap = overlap;
    }
    if (best) return {best->rect, best};
    QVector<const DrawnText*> row;
    for (const auto& t : drawn)
        if (t.page == w.page && t.rect.top() < w.rect.bottom() && t.rect.bottom() > w.rect.top() &&
            t.rect.right() > w.rect.left() && t.rect.left() < w.rect.right())
            row << &t;
    QString pool;
    QRectF boxes;
    for (const DrawnText* t : row) pool += plain(t->text), boxes |= t->rect;
    for (const QChar c : word) {
        const qsizetype at = pool.indexOf(c);
        if (at < 0) return {};
        pool.remove(at, 1);
    }
    return {boxes};
}

// pdftotext's boxes span the face's whole line height (about 1.44 em for the Ming face), more
// than its glyphs: two words are printed over each other where their boxes share more than
// the slack across and lie on one line, their middles less than half a box apart.
bool overPrinted(const PrintedWord& a, const PrintedWord& b) {
    const double across = qMin(a.rect.right(), b.rect.right()) - qMax(a.rect.left(), b.rect.left());
    const double apart = qAbs(a.rect.center().y() - b.rect.center().y());
    return a.page == b.page && across > kSlack && apart < qMin(a.rect.height(), b.rect.height()) / 2;
}

// What an item printed, read back: its words' boxes and texts joined, their highest baseline,
// their ink's top and foot, whether any is condensed.
struct Placed {
    QRectF across;
    QString text;
    double baseline = 1e9, inkTop = 1e9, inkBottom = -1e9;
    bool condensed = false;
};

// A word's horizontal place in its item's box as the layout puts it (twips from the paper's
// edge): its left end where its item aligns left, its right end where it aligns right, its middle
// where it centres; blanks at the text's ends count as they are drawn.
struct Across {
    double at, expected;
};
Across acrossOf(const QRectF& printed, const DrawnText& t) {
    QFont font = fonts::printed(t.fontFamily, 12, t.bold);
    font.setPixelSize(1000);
    const QFontMetricsF face(font);
    const double twips = t.fontSize * 20 / 1000;
    const QString trimmed = t.text.trimmed();
    const double lead = face.horizontalAdvance(t.text.left(t.text.indexOf(trimmed))) * twips;
    const double trail = face.horizontalAdvance(t.text.mid(t.text.indexOf(trimmed) + trimmed.size())) * twips;
    if (t.alignment & Qt::AlignRight) return {printed.right(), t.rect.right() - trail};
    if (t.alignment & Qt::AlignHCenter) return {printed.center().x(), t.rect.center().x() + (lead - trail) / 2};
    return {printed.left(), t.rect.left() + lead};
}

}  // namespace

TEST_F(PrintedDocuments, EveryCharacterPrintsLegibleInsideItsBoxAndOverNoOtherText) { 印出每一份(); }

// Ordinary values are printed at their layouts' sizes: each word at its item's size, its ink
// inside its box, the face's em box at the box's top (a tail below the baseline raised only as
// far as the box needs), across where its item's alignment puts it.
TEST_F(PrintedDocuments, OrdinaryValuesPrintAtTheirLayoutsSizesWhereTheLayoutsPutThem) {
    Restore<bool> restore{一般值};
    一般值 = true;
    印出每一份();
}

void PrintedDocuments::印出每一份() {
    const Case cases[] = {
        {"客戶名冊資料表",
         [this] {
             客戶();
             報表條件一起 = 報表條件一迄 = 代號(10);
             return std::make_unique<rpt客戶名冊資料表>();
         }},
        {"客戶名冊資料表_簡表",
         [this] {
             客戶();
             報表條件一起 = 報表條件一迄 = 代號(10);
             return std::make_unique<rpt客戶名冊資料表_簡表>();
         }},
        {"品名名冊資料表",
         [this] {
             填滿(*c, "品名資料", {{"品名代號", 代號(20)}, {"建檔日期", "1131231"}}, 大額());
             return std::make_unique<rpt品名名冊資料表>();
         }},
        {"報價名冊資料表",
         [this] {
             填滿(*c, "報價資料", {{"代號", 代號(4)}}, 大額());
             return std::make_unique<rpt報價名冊資料表>();
         }},
        {"已成交明細表", [this] { return 報價(), std::make_unique<rpt已成交明細表>(報價明細(成交別::已成交)); }},
        {"未成交明細表", [this] { return 報價(), std::make_unique<rpt未成交明細表>(報價明細(成交別::未成交)); }},
        {"報價單",
         [this] {
             auto r = std::make_unique<rpt報價單>();
             r->取得欲列印陣列資料(PrintedDocuments::報價列());
             return r;
         }},
        {"其他收支明細表",
         [this] {
             填滿(*c, "其他收支資料", {{"單號", 數字(10)}, {"日期", "1131231"}, {"到期日", "1131231"},
                                       {"支票號碼", 代號(10)}});
             return std::make_unique<rpt其他收支明細表>();
         }},
        {"備忘錄資料表",
         [this] {
             填滿(*c, "備忘錄", {{"代號", 數字(9)}, {"日期", "1131231"}});
             return std::make_unique<rpt備忘錄資料表>();
         }},
        {"公告",
         [this] {
             填滿(*c, "備忘錄", {{"代號", 數字(9)}, {"日期", "1131231"}});
             return std::make_unique<rpt公告>();
         }},
        {"依客戶排發票明細",
         [this] { return std::make_unique<rpt依客戶排發票明細>(發票清單(發票清單排序::依客戶)); }},
        {"依單號排發票明細",
         [this] { return std::make_unique<rpt依單號排發票明細>(發票清單(發票清單排序::依單號)); }},
        {"營業額總表",
         [this] {
             for (const char* 號碼 : {"AB12345678", "AB12345679"}) 發票(號碼);
             c->exec("UPDATE 發票列印作業 SET 作廢 = 'N'");
             const 報表查詢 q = 營業額查詢({"1130102", "1131112"});
             return std::make_unique<rpt營業額總表>(q);
         }},
        {"統一發票明細",
         [this] {
             c->exec("UPDATE 公司基本資料 SET 統一編號 = ?1, 稅藉編號 = ?2", {數字(15), 數字(15)});
             c->exec("INSERT INTO 發票月份資料 VALUES ('1130506', 'AB12345600')");
             發票("AB12345600");
             發票("AB12345601");
             c->exec("UPDATE 發票列印作業 SET 作廢 = 'N', 課稅別 = '應稅'");
             發票明細資料 資料;
             EXPECT_EQ(產生發票明細資料(*c, "1130506", "", 資料), 處理結果::完成);
             auto r = std::make_unique<rpt統一發票明細>();
             r->取得欲列印陣列資料(std::move(資料), 取得發票明細表公司列(*c));
             return r;
         }},
        {"發票列印作業",
         [this] {
             報表公司名稱 = 中文(19);
             auto r = std::make_unique<rpt發票列印作業>();
             r->取得欲列印陣列資料(PrintedDocuments::發票列());
             return r;
         }},
        {"發票列印作業_xp",
         [this] {
             報表公司名稱 = 中文(19);
             auto r = std::make_unique<rpt發票列印作業_xp>();
             r->取得欲列印陣列資料(PrintedDocuments::發票列());
             return r;
         }},
        {"發票列印作業1",
         [this] {
             auto r = std::make_unique<rpt發票列印作業1>();
             r->取得欲列印陣列資料(PrintedDocuments::發票列());
             return r;
         }},
        {"發票列印作業1_xp",
         [this] {
             auto r = std::make_unique<rpt發票列印作業1_xp>();
             r->取得欲列印陣列資料(PrintedDocuments::發票列());
             return r;
         }},
    };
    QTemporaryDir dir;
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        for (const char* table : {"客戶資料", "品名資料", "報價資料", "報價作業", "其他收支資料", "備忘錄", "發票列印作業",
                                  "發票月份資料"})
            c->exec(QString("DELETE FROM %1").arg(table));
        公司();
        報表條件一起 = 全部列印碼;
        報表條件一迄.clear();
        const std::unique_ptr<Report> report = k.make();
        const QVector<DrawnText> drawn = report->record();
        EXPECT_GT(report->rowCount(), 0) << "none of its rows printed";
        const QString path = dir.filePath(QString(k.name) + ".pdf");
        report->exportPdf(path);
        const PrintedPdf pdf = readPdf(path);
        ASSERT_FALSE(pdf.pages.isEmpty());
        for (int page = 1; page <= pdf.pages.size(); ++page)
            EXPECT_EQ(missingCharacters(drawn, pdf, page), "") << "page " << page;
        QVector<Owner> owners;
        for (const PrintedWord& w : pdf.words) owners << ownerOf(w, drawn);
        QHash<const DrawnText*, Placed> placedItems;
        for (qsizetype i = 0; i < pdf.words.size(); ++i) {
            const PrintedWord& w = pdf.words[i];
            const QSizeF paper = pdf.pages[w.page - 1];
            EXPECT_TRUE(QRectF(QPointF(0, 0), paper).adjusted(-kSlack, -kSlack, kSlack, kSlack).contains(w.rect))
                << w.text.toStdString() << " off the paper on page " << w.page;
            const Owner& owner = owners[i];
            if (owner.box.isEmpty()) {
                ADD_FAILURE() << w.text.toStdString() << " on page " << w.page << " printed by no item";
                continue;
            }
            EXPECT_GE(w.rect.left(), owner.box.left() - kSlack) << w.text.toStdString();
            EXPECT_LE(w.rect.right(), owner.box.right() + kSlack) << w.text.toStdString();
            if (owner.item) {
                const DrawnText& item = *owner.item;
                const PrintedSetting set = settingOf(w, item.fontFamily, item.bold);
                EXPECT_GE(set.inkTop, owner.box.top() - kSlack) << w.text.toStdString() << " above its box";
                EXPECT_LE(set.inkBottom, owner.box.bottom() + kSlack) << w.text.toStdString() << " below its box";
                if (set.points > Report::smallestSize + 0.1) {
                    EXPECT_GE(set.share, Report::narrowest - 0.02)
                        << w.text.toStdString() << " condensed to " << set.share << " at " << set.points << " pt";
                }
                if (一般值) {
                    EXPECT_NEAR(set.points, item.fontSize, 0.1) << w.text.toStdString() << " of " << item.name.toStdString();
                    Placed& placed = placedItems[owner.item];
                    placed.across |= w.rect;
                    placed.text += w.text;
                    placed.baseline = qMin(placed.baseline, set.baseline);
                    placed.inkTop = qMin(placed.inkTop, set.inkTop);
                    placed.inkBottom = qMax(placed.inkBottom, set.inkBottom);
                    placed.condensed |= set.share < 0.98;
                }
            }
            // Where the layout lays two items' boxes over each other, their texts may meet.
            for (qsizetype j = i + 1; j < pdf.words.size(); ++j) {
                if (owners[j].box.intersects(owner.box)) continue;
                EXPECT_FALSE(overPrinted(w, pdf.words[j]))
                    << w.text.toStdString() << " and " << pdf.words[j].text.toStdString() << " on page " << w.page;
            }
        }
        for (auto it = placedItems.cbegin(); it != placedItems.cend(); ++it) {
            const DrawnText& item = *it.key();
            const Placed& placed = it.value();
            SCOPED_TRACE(item.text.toStdString() + " of " + item.name.toStdString());
            EXPECT_GE(placed.inkTop, item.rect.top() - 1);
            EXPECT_LE(placed.inkBottom, item.rect.bottom() + 1);
            // Unless a reader joins some of its words with a neighbour's.
            const bool whole = asPrinted(placed.text) == asPrinted(QString(item.text).remove(QRegularExpression("\\s")));
            const double emTop =
                item.rect.top() +
                fonts::emAscent(fonts::printed(item.fontFamily, item.fontSize, item.bold)) * item.fontSize * 20;
            if (qAbs(placed.baseline - emTop) > 1) {
                EXPECT_LT(placed.baseline, emTop) << "below the em box's place";
                if (whole) {
                    EXPECT_NEAR(placed.inkBottom, item.rect.bottom(), 1) << "raised further than its tail needs";
                }
            }
            if (whole && !item.multiLine && !placed.condensed) {
                const Across across = acrossOf(placed.across, item);
                EXPECT_NEAR(across.at, across.expected, 3) << "not where it aligns";
            }
        }
    }
}
