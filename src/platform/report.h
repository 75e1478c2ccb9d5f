#pragma once
// A small band report engine on QPainter, standing in for the old report component.
//
// A report is a set of sections (report header/footer, page header/footer, group headers and
// footers, detail) holding items (label, field, line, box) placed in twips relative to their
// section. Running it lays out one band per section occurrence from top to bottom, starting
// a new page when a band does not fit or after a band that asks for a page break. Each page
// goes to its output (a preview, a printer, a PDF file or, for tests, a record of what was
// drawn) as soon as it is laid out and is then forgotten; the rows of a listing are stepped one
// at a time from its private copy. Memory thus stays the same however many rows a report prints.
// Every output runs the report anew, hooks included.
//
// Order of a run: onReportStart; the data are read (the caller's row source, or the rows
// handed over); then bands. Before each band its bound fields take the current
// row's values, summaries and page numbers their values, and then the section's onFormat hook
// runs, which may change item texts and visibility, the band's height, its visibility and its
// page break. The page header is formatted when its page begins but drawn with its items'
// texts as they stand when the page ends, so that the rows of a page may fill it.
//
// A text prints on one line unless its item is multi-line. It stands in its box as the layouts
// were drawn: its face's em box (a CJK face's ideographic one, the characters' full height) at
// the box's top, so that a 10 pt text stands in a box 11.25 pt high; where a tail below its
// baseline (a slash's, a comma's) would end below the box, it is raised as far as that needs,
// its ink kept below the box's top. A text whose ink stands inside its box at its own size
// prints at that size. A one-line text wider than its box is never cut: it is condensed
// horizontally, at its own height and baseline, into the box's width less a quarter em at its
// end (so that it does not run into a neighbour), but to no less than Report::narrowest of its
// own width; unless its item is clipped: then it prints as many whole characters as the box's
// width holds. A text whose ink is taller than its box, or one that would need condensing
// further, is set in the largest smaller size at which it stands inside the box: a one-line
// text on one line, condensed no further, or wrapped in the lines that the box's height holds;
// a multi-line text wraps within its box. Lines are one em apart. No text is set smaller than
// Report::smallestSize: there, lines that still do not fit are condensed as far as they need,
// and lines of the text's own breaks beyond those the box holds are left off, the last line
// printed ending in "…". Nothing is thus drawn over a neighbouring item or past the paper.
//
// Coordinates on the paper are twips from the paper's edge: margins included.
#include "platform/listingcopy.h"
#include "platform/sqldb.h"

#include <QPageLayout>
#include <QRectF>
#include <QString>
#include <QVariant>
#include <QVector>
#include <deque>
#include <functional>
#include <optional>

class QPagedPaintDevice;
class QPainter;

struct ReportItem {
    enum class Kind { Label, Field, Line, Box };
    enum class Summary { None, Sum, Count };
    enum class Scope { Group, Page, Report };

    Kind kind = Kind::Label;
    QString name;
    // Twips from the section's top-left corner. A line runs from (left, top) to
    // (left + width, top + height).
    double left = 0, top = 0, width = 0, height = 0;
    QString text;       // a label's caption, a field's current text
    QString dataField;  // a field bound to this column of the current row
    QString fontFamily = QStringLiteral("新細明體");
    double fontSize = 12;  // points
    bool bold = false;
    Qt::Alignment alignment = Qt::AlignLeft;
    bool visible = true;
    bool multiLine = false;  // wraps within its box, set smaller where it needs to (see above)
    bool clipped = false;    // a one-line text cut to its box's width, not condensed (see above)
    // A summary field shows the sum of dataField or the count of rows laid out so far in its
    // scope (a group: since its section's group began, or the innermost group for other
    // sections); its text is vb::format(total, summaryFormat), or the plain number.
    Summary summary = Summary::None;
    Scope scope = Scope::Report;
    QString summaryFormat;
    bool pageNumber = false;  // shows the current page number

    // Chainable settings.
    ReportItem& font(const QString& family, double size, bool isBold = false);
    ReportItem& align(Qt::Alignment a);
    ReportItem& hidden();
    ReportItem& wrap();  // multi-line
    ReportItem& clip();  // clipped
    ReportItem& sum(const QString& field, Scope s, const QString& format = {});
    ReportItem& count(Scope s, const QString& format = {});
    ReportItem& showPageNumber();
};

class ReportSection {
public:
    enum class Kind { ReportHeader, PageHeader, GroupHeader, Detail, GroupFooter, PageFooter, ReportFooter };

    ReportSection(Kind kind, QString name, int group = -1);
    Kind kind() const { return kind_; }
    QString name() const { return name_; }
    int group() const { return group_; }  // the group index of a group header or footer

    double height = 0;  // twips
    bool visible = true;
    bool pageBreakAfter = false;  // a new page begins after this band (never an empty last page)
    // A group header: printed again under the page header of every page that its group
    // continues on (the group's footer included).
    bool repeatOnEveryPage = false;
    std::function<void()> onFormat;

    ReportItem& label(const QString& name, const QString& text, double left, double top,
                      double width, double height);
    ReportItem& field(const QString& name, const QString& dataField, double left, double top,
                      double width, double height);
    ReportItem& line(const QString& name, double x1, double y1, double x2, double y2);
    ReportItem& box(const QString& name, double left, double top, double width, double height);

    // The item of that name; nullptr when there is none.
    ReportItem* find(const QString& name);
    std::deque<ReportItem>& items() { return items_; }

private:
    Kind kind_;
    QString name_;
    int group_;
    std::deque<ReportItem> items_;  // stable addresses: hooks keep references
};

// A text as drawn: rectangle in twips from the paper's edge, page from 1, and its item's font,
// alignment and wrapping.
struct DrawnText {
    QString name;
    QString text;
    QRectF rect;
    int page = 0;
    QString fontFamily;
    double fontSize = 0;
    bool bold = false;
    Qt::Alignment alignment = Qt::AlignLeft;
    bool multiLine = false;
};

// A line (rect from its first to its second point) or a box as drawn.
struct DrawnShape {
    ReportItem::Kind kind = ReportItem::Kind::Line;
    QString name;
    QRectF rect;
    int page = 0;
};

class Report {
public:
    enum Paper { PrinterDefault = 0, Letter = 1, A4 = 9, Custom = 256 };
    // The narrowest a one-line text is condensed to, as a share of its own width, and the
    // smallest size (points) a text is set in to fit its box: on paper a reader still makes
    // both out.
    static constexpr double narrowest = 0.5, smallestSize = 5;

    explicit Report(const QString& name);
    virtual ~Report();
    Report(const Report&) = delete;
    Report& operator=(const Report&) = delete;

    QString name() const { return name_; }
    // What the clerk reads as the document's name: the preview's caption and the PDF's title.
    // The name until one is set.
    QString title() const { return title_; }
    void setTitle(const QString& title) { title_ = title; }

    // ---- Page settings (set them before the run, or in onReportStart) ----
    void setOrientation(QPageLayout::Orientation o) { orientation_ = o; }
    QPageLayout::Orientation orientation() const { return orientation_; }
    // Paper code 1 Letter, 9 A4, 256 custom (width and height in twips, as for portrait),
    // 0 the default printer's paper (A4 when there is none).
    void setPaper(int code, double widthTwips = 0, double heightTwips = 0);
    int paper() const { return paper_; }
    // The paper as laid out, in twips, orientation applied.
    QSizeF paperSize() const;
    void setMargins(double left, double top, double right, double bottom);
    QMarginsF margins() const { return margins_; }

    // ---- Sections ----
    ReportSection& reportHeader() { return reportHeader_; }
    ReportSection& pageHeader() { return pageHeader_; }
    ReportSection& detail() { return detail_; }
    ReportSection& pageFooter() { return pageFooter_; }
    ReportSection& reportFooter() { return reportFooter_; }
    // Adds a group, nested inside the ones added before; a new group begins whenever the
    // text of keyColumn changes (or an outer group begins). An empty key makes one group of
    // all rows. Returns the group's index.
    int addGroup(const QString& keyColumn);
    ReportSection& groupHeader(int group = 0);
    ReportSection& groupFooter(int group = 0);
    // The item of that name in any section; throws std::out_of_range when there is none.
    ReportItem& item(const QString& name);
    ReportItem* findItem(const QString& name);  // nullptr when there is none

    // ---- Data ----
    // The rows of a listing, read from the file that `open` opens as a private copy
    // (ListingCopy): made when the report is asked whether it has rows, and taken by the run
    // that follows, so that the check and the print list the same rows; every other run makes
    // its own, so that each run lists the rows as they stand then.
    void setSource(std::function<std::unique_ptr<sqldb::Connection>()> open, ListingSource source);
    // Rows handed over: one detail band per row, in order. Columns may be unnamed.
    void setRows(sqldb::Rows rows);
    // Whether the report lists any row (of its private copy, made now if need be).
    bool hasRows();
    // What the report lists from a file; none for rows handed over.
    const std::optional<ListingSource>& source() const { return source_; }

    std::function<void()> onReportStart;

    // ---- While running (hooks) ----
    int row() const { return row_; }  // the current row, -1 before the first
    // The rows read so far; in the report footer, all of them.
    int rowCount() const { return rowCount_; }
    QVariant value(const QString& column) const;
    QVariant value(int column) const;
    // The number of values of the current row.
    int columnCount() const;
    // In the detail band: whether a row follows the current one, and its values (invalid
    // after the last row). The engine reads one row ahead for it.
    bool hasNextRow() const { return hasNext_; }
    QVariant nextValue(int column) const;
    int pageNumber() const { return pageNumber_; }

    // ---- Outputs. Each runs the report. ----
    // Throw what the connection or the query throws (sqldb::Error).
    int pageCount();
    // A modal preview window (dialogs::showModal) captioned with the title. Its print button
    // prints as print(true) does.
    void preview();
    // Prints; with promptUser the printer dialog comes first (false when cancelled). With
    // QUILLANE_PRINTER=pdf:FOLDER writes a PDF file into FOLDER instead, without a dialog.
    bool print(bool promptUser);
    void exportPdf(const QString& path);
    // Every text drawn, in drawing order (empty texts and hidden items are not drawn).
    QVector<DrawnText> record();
    QVector<DrawnShape> recordShapes();
    // Draws the pages on a device whose painter starts at the paper's edge.
    void render(QPagedPaintDevice& device);
    QPageLayout pageLayout() const;

private:
    struct Op {
        ReportItem item;  // a copy, geometry in twips from the paper's edge
        int page;
    };
    using Page = std::vector<Op>;
    struct Group {
        QString key;
        ReportSection header, footer;
    };
    // Lays the report out, handing each page to `out` as soon as it is complete.
    void run(const std::function<void(const Page&)>& out);
    void newPage();
    void finishPage();
    void place(ReportSection& s);
    void format(ReportSection& s);
    void snapshot(ReportSection& s, double y);
    void resetTotals(ReportItem::Scope scope, int fromGroup = 0);
    double bodyBottom() const;
    QString groupKey(int g, const QVariantList& row) const;
    std::vector<ReportSection*> sections();

    QString name_;
    QString title_;
    QPageLayout::Orientation orientation_ = QPageLayout::Portrait;
    int paper_ = PrinterDefault;
    QSizeF customSize_;
    QMarginsF margins_;
    ReportSection reportHeader_, pageHeader_, detail_, pageFooter_, reportFooter_;
    std::deque<Group> groups_;

    std::function<std::unique_ptr<sqldb::Connection>()> open_;
    std::optional<ListingSource> source_;
    std::unique_ptr<ListingCopy> copy_;
    bool copyRun_ = false;  // the copy has served a run
    mutable std::optional<QSizeF> defaultPaper_;  // the default printer's paper, in twips
    sqldb::Rows handedOver_;
    ListingCopy& copy();

    // The state of a run.
    QStringList columns_;
    QVariantList previous_, current_, next_;
    bool hasNext_ = false;
    const QVariantList* shown_ = nullptr;  // the row the hooks see
    int row_ = -1;
    int rowCount_ = 0;
    std::function<void(const Page&)> out_;
    Page page_;
    int pageNumber_ = 0;
    std::deque<ReportItem> headerBefore_;
    double y_ = 0;
    double pageHeaderY_ = 0;
    bool breakPending_ = false;
    double pageBodyTop_ = 0;
    bool pageHeaderShown_ = false;
    int openGroups_ = 0;  // the groups, from the outermost, whose headers a new page repeats
    // Summary fields: their group (-1 none) and running total.
    struct Total {
        ReportItem* item;
        int group;
        double value;
    };
    std::vector<Total> totals_;
};

// Qt's PDF writer compresses every page through two fresh 10 MB buffers and frees them again:
// this keeps the freed heap of the process for reuse. A process-wide setting, made once at the
// start of a program that prints.
void keepFreedMemoryForThePdfWriter();
