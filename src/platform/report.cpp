#include "platform/report.h"

#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/fonts.h"
#include "platform/settings.h"
#include "platform/vb.h"

#include <QAction>
#include <QCache>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QHash>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QTextLayout>
#include <algorithm>
#include <malloc.h>
#include <optional>
#include <stdexcept>

// ---- ReportItem ----------------------------------------------------------------------------

ReportItem& ReportItem::font(const QString& family, double size, bool isBold) {
    fontFamily = family;
    fontSize = size;
    bold = isBold;
    return *this;
}

ReportItem& ReportItem::align(Qt::Alignment a) {
    alignment = a;
    return *this;
}

ReportItem& ReportItem::hidden() {
    visible = false;
    return *this;
}

ReportItem& ReportItem::wrap() {
    multiLine = true;
    return *this;
}

ReportItem& ReportItem::clip() {
    clipped = true;
    return *this;
}

ReportItem& ReportItem::sum(const QString& field, Scope s, const QString& format) {
    summary = Summary::Sum;
    dataField = field;
    scope = s;
    summaryFormat = format;
    return *this;
}

ReportItem& ReportItem::count(Scope s, const QString& format) {
    summary = Summary::Count;
    scope = s;
    summaryFormat = format;
    return *this;
}

ReportItem& ReportItem::showPageNumber() {
    pageNumber = true;
    return *this;
}

// ---- ReportSection -------------------------------------------------------------------------

ReportSection::ReportSection(Kind kind, QString name, int group)
    : kind_(kind), name_(std::move(name)), group_(group) {}

ReportItem& ReportSection::label(const QString& name, const QString& text, double left,
                                 double top, double width, double height) {
    ReportItem& i = items_.emplace_back();
    i.kind = ReportItem::Kind::Label;
    i.name = name;
    i.text = text;
    i.left = left, i.top = top, i.width = width, i.height = height;
    return i;
}

ReportItem& ReportSection::field(const QString& name, const QString& dataField, double left,
                                 double top, double width, double height) {
    ReportItem& i = label(name, {}, left, top, width, height);
    i.kind = ReportItem::Kind::Field;
    i.dataField = dataField;
    return i;
}

ReportItem& ReportSection::line(const QString& name, double x1, double y1, double x2, double y2) {
    ReportItem& i = label(name, {}, x1, y1, x2 - x1, y2 - y1);
    i.kind = ReportItem::Kind::Line;
    return i;
}

ReportItem& ReportSection::box(const QString& name, double left, double top, double width,
                               double height) {
    ReportItem& i = label(name, {}, left, top, width, height);
    i.kind = ReportItem::Kind::Box;
    return i;
}

ReportItem* ReportSection::find(const QString& name) {
    for (auto& i : items_)
        if (i.name == name) return &i;
    return nullptr;
}

// ---- Report: settings and data -------------------------------------------------------------

namespace {

using K = ReportSection::Kind;

}  // namespace

Report::Report(const QString& name)
    : name_(name),
      title_(name),
      reportHeader_(K::ReportHeader, "ReportHeader"),
      pageHeader_(K::PageHeader, "PageHeader"),
      detail_(K::Detail, "Detail"),
      pageFooter_(K::PageFooter, "PageFooter"),
      reportFooter_(K::ReportFooter, "ReportFooter") {}

Report::~Report() = default;

void Report::setPaper(int code, double widthTwips, double heightTwips) {
    paper_ = code;
    customSize_ = QSizeF(widthTwips, heightTwips);
}

QSizeF Report::paperSize() const {
    QSizeF s;
    switch (paper_) {
    case Letter: s = QSizeF(12240, 15840); break;
    case A4: s = QSizeF(11906, 16838); break;
    case Custom: s = customSize_; break;
    default:
        // Asking the printer system goes to its server: once per run, not for every band.
        if (!defaultPaper_) {
            QPageSize p = QPrinterInfo::defaultPrinter().defaultPageSize();
            if (!p.isValid()) p = QPageSize(QPageSize::A4);
            defaultPaper_ = p.sizePoints().toSizeF() * 20;
        }
        s = *defaultPaper_;
    }
    if (orientation_ == QPageLayout::Landscape) s.transpose();
    return s;
}

QPageLayout Report::pageLayout() const {
    QSizeF s = paperSize();
    if (orientation_ == QPageLayout::Landscape) s.transpose();
    QPageSize size;
    switch (paper_) {
    case Letter: size = QPageSize(QPageSize::Letter); break;
    case A4: size = QPageSize(QPageSize::A4); break;
    default: size = QPageSize(s / 20.0, QPageSize::Point, {}, QPageSize::ExactMatch);
    }
    return QPageLayout(size, orientation_, QMarginsF(0, 0, 0, 0), QPageLayout::Point);
}

void Report::setMargins(double left, double top, double right, double bottom) {
    margins_ = QMarginsF(left, top, right, bottom);
}

int Report::addGroup(const QString& keyColumn) {
    const int g = int(groups_.size());
    groups_.push_back(Group{keyColumn, ReportSection(K::GroupHeader, QString("GroupHeader%1").arg(g + 1), g),
                            ReportSection(K::GroupFooter, QString("GroupFooter%1").arg(g + 1), g)});
    return g;
}

ReportSection& Report::groupHeader(int group) { return groups_.at(size_t(group)).header; }
ReportSection& Report::groupFooter(int group) { return groups_.at(size_t(group)).footer; }

std::vector<ReportSection*> Report::sections() {
    std::vector<ReportSection*> out{&reportHeader_, &pageHeader_};
    for (auto& g : groups_) out.push_back(&g.header);
    out.push_back(&detail_);
    for (auto& g : groups_) out.push_back(&g.footer);
    out.push_back(&pageFooter_);
    out.push_back(&reportFooter_);
    return out;
}

ReportItem* Report::findItem(const QString& name) {
    for (ReportSection* s : sections())
        if (ReportItem* i = s->find(name)) return i;
    return nullptr;
}

ReportItem& Report::item(const QString& name) {
    if (ReportItem* i = findItem(name)) return *i;
    throw std::out_of_range("no report item " + name.toStdString());
}

void Report::setSource(std::function<std::unique_ptr<sqldb::Connection>()> open, ListingSource source) {
    open_ = std::move(open);
    source_ = std::move(source);
    copy_.reset();
}

void Report::setRows(sqldb::Rows rows) {
    handedOver_ = std::move(rows);
    open_ = nullptr;
    source_.reset();
    copy_.reset();
}

ListingCopy& Report::copy() {
    if (!copy_ || copyRun_) copy_ = std::make_unique<ListingCopy>(*open_(), *source_);
    copyRun_ = false;
    return *copy_;
}

bool Report::hasRows() { return source_ ? copy().count() > 0 : !handedOver_.empty(); }

QVariant Report::value(const QString& column) const {
    const int c = int(columns_.indexOf(column));
    return c < 0 ? QVariant() : value(c);
}

QVariant Report::value(int column) const { return shown_ ? shown_->value(column) : QVariant(); }

int Report::columnCount() const { return shown_ ? int(shown_->size()) : 0; }

QVariant Report::nextValue(int column) const { return hasNext_ ? next_.value(column) : QVariant(); }

QString Report::groupKey(int g, const QVariantList& row) const {
    return vb::text(row.value(int(columns_.indexOf(groups_[size_t(g)].key))));
}

// ---- Layout --------------------------------------------------------------------------------

namespace {

// The rows of one run, one at a time: those handed over, or those of a listing's private copy
// as its sorted statement steps through them; so that a long listing never holds all its rows
// at once.
class RowReader {
public:
    explicit RowReader(const sqldb::Rows& handedOver) : handedOver_(&handedOver) {}
    explicit RowReader(ListingCopy& copy) : columns_(copy.columns()), statement_(copy.sorted()) {}
    QStringList columns() const { return handedOver_ ? handedOver_->columns : columns_; }
    // The next row into `row`; false after the last.
    bool next(QVariantList& row) {
        if (!handedOver_) return statement_->next(row);
        if (at_ >= handedOver_->count()) return false;
        row = handedOver_->rows[at_++];
        return true;
    }

private:
    const sqldb::Rows* handedOver_ = nullptr;
    int at_ = 0;
    QStringList columns_;
    std::optional<sqldb::Statement> statement_;
};

}  // namespace

void Report::run(const std::function<void(const Page&)>& out) {
    out_ = out;
    page_.clear();
    pageNumber_ = 0;
    row_ = -1;
    rowCount_ = 0;
    shown_ = nullptr;
    hasNext_ = false;
    defaultPaper_.reset();
    if (onReportStart) onReportStart();
    RowReader rows = source_ ? RowReader(copy()) : RowReader(handedOver_);
    copyRun_ = true;
    columns_ = rows.columns();
    // The report header and the first page header see the first row.
    const bool any = rows.next(current_);
    hasNext_ = any && rows.next(next_);
    if (any) {
        row_ = 0;
        rowCount_ = 1;
        shown_ = &current_;
    }

    totals_.clear();
    for (ReportSection* s : sections())
        for (auto& i : s->items())
            if (i.summary != ReportItem::Summary::None)
                totals_.push_back({&i, s->group() >= 0 ? s->group() : int(groups_.size()) - 1, 0});

    openGroups_ = 0;
    newPage();
    const int groupCount = int(groups_.size());
    for (int r = 0; any; ++r) {
        // The outermost group whose key changes begins anew, and every group inside it.
        int from = 0;
        if (r > 0) {
            from = groupCount;
            for (int g = 0; g < groupCount; ++g)
                if (groupKey(g, current_) != groupKey(g, previous_)) {
                    from = g;
                    break;
                }
            shown_ = &previous_;
            row_ = r - 1;
            for (int g = groupCount - 1; g >= from; --g) {
                openGroups_ = g + 1;
                place(groups_[size_t(g)].footer);
            }
        }
        shown_ = &current_;
        row_ = r;
        resetTotals(ReportItem::Scope::Group, from);
        for (int g = from; g < groupCount; ++g) {
            openGroups_ = g;
            place(groups_[size_t(g)].header);
        }
        openGroups_ = groupCount;
        place(detail_);
        for (auto& t : totals_) {
            if (t.item->summary == ReportItem::Summary::Count) t.value += 1;
            else t.value += vb::number(value(t.item->dataField));
        }
        std::swap(previous_, current_);
        shown_ = &previous_;
        if (!hasNext_) break;
        std::swap(current_, next_);
        hasNext_ = rows.next(next_);
        ++rowCount_;
    }
    if (any)
        for (int g = groupCount - 1; g >= 0; --g) {
            openGroups_ = g + 1;
            place(groups_[size_t(g)].footer);
        }
    openGroups_ = 0;
    place(reportFooter_);
    finishPage();
    out_ = nullptr;
}

void Report::resetTotals(ReportItem::Scope scope, int fromGroup) {
    for (auto& t : totals_)
        if (t.item->scope == scope && (scope != ReportItem::Scope::Group || t.group >= fromGroup))
            t.value = 0;
}

double Report::bodyBottom() const {
    const double footer = pageFooter_.visible ? pageFooter_.height : 0;
    return paperSize().height() - margins_.bottom() - footer;
}

void Report::newPage() {
    ++pageNumber_;
    breakPending_ = false;
    y_ = margins_.top();
    pageBodyTop_ = y_;
    resetTotals(ReportItem::Scope::Page);
    if (pageNumber_ == 1) place(reportHeader_);
    format(pageHeader_);
    pageHeaderShown_ = pageHeader_.visible && pageHeader_.height > 0;
    pageHeaderY_ = y_;
    if (pageHeaderShown_) y_ += pageHeader_.height;
    for (int g = 0; g < openGroups_; ++g) {
        ReportSection& h = groups_[size_t(g)].header;
        if (!h.repeatOnEveryPage) continue;
        format(h);
        if (!h.visible || h.height <= 0) continue;
        snapshot(h, y_);
        y_ += h.height;
    }
    pageBodyTop_ = y_;
}

void Report::finishPage() {
    if (pageHeaderShown_) snapshot(pageHeader_, pageHeaderY_);
    format(pageFooter_);
    if (pageFooter_.visible && pageFooter_.height > 0)
        snapshot(pageFooter_, paperSize().height() - margins_.bottom() - pageFooter_.height);
    out_(page_);
    page_.clear();
}

void Report::format(ReportSection& s) {
    for (auto& i : s.items()) {
        if (i.summary != ReportItem::Summary::None) {
            for (const auto& t : totals_)
                if (t.item == &i)
                    i.text = i.summaryFormat.isEmpty() ? vb::text(t.value)
                                                       : vb::format(t.value, i.summaryFormat);
        } else if (i.kind == ReportItem::Kind::Field && !i.dataField.isEmpty()) {
            i.text = vb::text(value(i.dataField));
        }
    }
    if (s.onFormat) s.onFormat();
}

void Report::place(ReportSection& s) {
    // A band that moves on to a new page must not have changed the page header of the page
    // it leaves.
    headerBefore_ = pageHeader_.items();
    format(s);
    if (!s.visible || s.height <= 0) return;
    if (breakPending_ || (y_ + s.height > bodyBottom() && y_ > pageBodyTop_)) {
        auto& items = pageHeader_.items();
        const std::deque<ReportItem> changed = items;
        std::copy(headerBefore_.begin(), headerBefore_.end(), items.begin());
        finishPage();
        std::copy(changed.begin(), changed.end(), items.begin());
        newPage();
    }
    snapshot(s, y_);
    y_ += s.height;
    if (s.pageBreakAfter) breakPending_ = true;
}

void Report::snapshot(ReportSection& s, double y) {
    for (const auto& i : s.items()) {
        if (!i.visible) continue;
        Op op{i, pageNumber_};
        op.item.left += margins_.left();
        op.item.top += y;
        if (i.pageNumber) op.item.text = QString::number(pageNumber_);
        page_.push_back(std::move(op));
    }
}

int Report::pageCount() {
    run([](const Page&) {});
    return pageNumber_;
}

// ---- Outputs -------------------------------------------------------------------------------

namespace {

constexpr double kSizeStep = 0.25;  // points: how much smaller a text is set at each try

// A text's ink upright, from its baseline: the top of its highest character (above, negative)
// and the foot of its lowest (a slash's or a comma's tail, an ideograph's foot).
struct Ink {
    double top = 0, bottom = 0;
};

// The fonts of one drawing, each made once, with the one-line texts drawn in each, each laid
// out once: a report has few styles and many texts, and a listing prints the same names,
// dates and amounts over and over. Laying a text out costs more than drawing it.
class Styles {
public:
    struct Style {
        QString family;
        double size = 0;
        bool bold = false;
        QFont font;
        double emAscent = 0;  // fonts::emAscent of the face
        QCache<QString, QTextLayout> layouts{5000};  // the most recently drawn, by text
        QHash<char32_t, Ink> inks;                   // of the characters drawn, in device units
    };

    // The style, made the painter's font (a font made for its device).
    Style& use(QPainter& p, const QString& family, double size, bool bold) {
        Style* style = nullptr;
        for (Style& s : styles_)
            if (s.size == size && s.bold == bold && s.family == family) style = &s;
        if (!style) {
            style = &styles_.emplace_back();
            style->family = family;
            style->size = size;
            style->bold = bold;
            style->font = fonts::printed(family, size, bold);
            style->emAscent = fonts::emAscent(style->font);
        }
        if (style != current_) p.setFont(style->font);
        current_ = style;
        return *style;
    }

private:
    std::deque<Style> styles_;
    const Style* current_ = nullptr;
};

// Device units per point of type size.
double perPoint(const QPainter& p) { return p.device()->logicalDpiY() / 72.0; }

// The ink of a text in the painter's font, the style's, in device units.
Ink inkOf(const QPainter& p, Styles::Style& style, const QString& text) {
    Ink ink;
    for (qsizetype at = 0; at < text.size(); ++at) {
        if (text[at].isSpace()) continue;  // blanks and line breaks have none
        char32_t c = text[at].unicode();
        if (text[at].isHighSurrogate() && at + 1 < text.size() && text[at + 1].isLowSurrogate())
            c = QChar::surrogateToUcs4(text[at], text[at + 1]), ++at;
        auto known = style.inks.constFind(c);
        if (known == style.inks.cend()) {
            const QRectF r = QFontMetricsF(p.font(), p.device()).tightBoundingRect(QString::fromUcs4(&c, 1));
            known = style.inks.insert(c, {r.top(), r.bottom()});
        }
        ink.top = qMin(ink.top, known->top);
        ink.bottom = qMax(ink.bottom, known->bottom);
    }
    return ink;
}

// Where the first of `lines` lines of a text stands in box `r`, lines `em` apart: its baseline,
// with the face's em box (`ascent` from its top to the baseline) at the box's top, as the
// layouts were drawn; raised as far as the last line's ink needs to end inside the box, but no
// further than its first line's ink reaching the box's top.
double baselineIn(const QRectF& r, double ascent, Ink ink, double em, int lines) {
    return r.y() + qMax(-ink.top, qMin(ascent, r.height() - ink.bottom - (lines - 1) * em));
}

// The one line of a text in the painter's font, the style's, laid out once per style and text;
// tabs and line breaks count as blanks.
QTextLine oneLine(const QPainter& p, Styles::Style& style, QString text) {
    for (QChar& c : text)
        if (c == '\r' || c == '\n' || c == '\t') c = ' ';
    QTextLayout* layout = style.layouts.object(text);
    if (!layout) {
        layout = new QTextLayout(text, p.font());
        layout->setCacheEnabled(true);  // keeps the shaped glyphs for the next draw
        QTextOption option;
        option.setTextDirection(p.layoutDirection());
        option.setAlignment(Qt::AlignLeft);
        layout->setTextOption(option);
        layout->beginLayout();
        QTextLine line = layout->createLine();
        line.setLineWidth(0x01000000);
        line.setPosition(QPointF(0, 0));
        layout->endLayout();
        style.layouts.insert(text, layout);
    }
    return layout->lineAt(0);
}

// Draws a one-line text in the painter's font, the style's, on `baseline`, across where
// QPainter::drawText(r, alignment | Qt::TextSingleLine | Qt::TextDontClip, text) draws it; a
// text wider than its box is condensed into it, at the same height and baseline, ending a
// quarter em short of the box's end so that it does not run into a neighbour.
void drawOneLine(QPainter& p, Styles::Style& style, const QRectF& r, double baseline, Qt::Alignment alignment,
                 const QString& text) {
    if (p.layoutDirection() == Qt::RightToLeft || text.isRightToLeft() || text.contains(QChar(0x9c))) {
        const double top = baseline - QFontMetricsF(p.font(), p.device()).ascent();
        p.drawText(QRectF(r.x(), top, r.width(), r.height()),
                   int(alignment) | Qt::AlignTop | Qt::TextSingleLine | Qt::TextDontClip, text);
        return;
    }
    const QTextLine line = oneLine(p, style, text);
    const double advance = line.horizontalAdvance(), top = baseline - line.ascent();
    if (advance > r.width() && r.width() > 0) {
        const double room = r.width() - qMin(style.size * perPoint(p) / 4, r.width() / 2);
        const QTransform before = p.transform();
        p.setTransform(QTransform(room / advance, 0, 0, 1, r.x(), 0), true);
        line.draw(&p, QPointF(0, top));
        p.setTransform(before);
        return;
    }
    double x = r.x();
    if (alignment & Qt::AlignRight) x += r.width() - advance;
    else if (alignment & Qt::AlignHCenter) x += (r.width() - advance) / 2;
    line.draw(&p, QPointF(x, top));
}

// Lays a text out in lines of `width` in `font`, broken between words where it can and
// anywhere else where a word alone is wider, one em apart as the layouts were drawn for (the
// Ming face's own line height is about 1.44 em); returns the number of lines.
int wrapLines(QTextLayout& layout, const QFont& font, Qt::Alignment alignment, double width, double em) {
    layout.setFont(font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    option.setAlignment(alignment & Qt::AlignHorizontal_Mask);
    layout.setTextOption(option);
    int lines = 0;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        line.setPosition(QPointF(0, em * lines++));
    }
    layout.endLayout();
    return lines;
}

// The first `lines` of a text's own lines, the last of them ending in "…" where more follow.
QString cutToLines(const QString& text, int lines) {
    QStringList own = text.split(QChar::LineSeparator);
    if (own.size() <= lines) return text;
    own.resize(lines);
    own.last() += QChar(0x2026);
    return own.join(QChar::LineSeparator);
}

// Draws a text in its box at its own size where its ink stands inside the box there: on one
// line as it is or condensed no narrower than Report::narrowest, or (a multi-line text) wrapped
// in the lines that the box's height holds. Otherwise at the largest smaller size down to the
// smallest at which it does. At the smallest size the lines are condensed as far as they need;
// lines of the text's own breaks that still outnumber the box's are left off, the last line
// printed ending in "…".
void drawFitted(QPainter& p, Styles& styles, const ReportItem& i, const QRectF& r) {
    auto at = [&](double size) -> Styles::Style& { return styles.use(p, i.fontFamily, size, i.bold); };
    Styles::Style& own = at(i.fontSize);
    const double unit = perPoint(p), ascent = own.emAscent * unit;
    // Per point of size, as ink and advances scale with it.
    Ink ink = inkOf(p, own, i.text);
    ink.top /= i.fontSize, ink.bottom /= i.fontSize;
    // The lines the box's height holds at `size`; 0 where not even one.
    auto held = [&](double size) {
        const double tall = (ink.bottom - ink.top) * size;
        return r.height() < tall ? 0 : 1 + int((r.height() - tall) / (unit * size));
    };
    auto baseline = [&](double size, int lines) {
        return baselineIn(r, ascent * size, {ink.top * size, ink.bottom * size}, unit * size, lines);
    };
    auto gap = [&](double size) { return qMin(unit * size / 4, r.width() / 2); };
    const double advance = i.multiLine ? 0 : oneLine(p, own, i.text).horizontalAdvance() / i.fontSize;
    auto fitsOneLine = [&](double size) {
        return advance * size <= r.width() || advance * size * Report::narrowest <= r.width() - gap(size);
    };
    if (!i.multiLine && held(i.fontSize) > 0 && fitsOneLine(i.fontSize))
        return drawOneLine(p, own, r, baseline(i.fontSize, 1), i.alignment, i.text);

    QString text = i.text;
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    for (QChar& c : text)
        if (c == '\r' || c == '\n') c = i.multiLine ? QChar(QChar::LineSeparator) : QChar(' ');
        else if (c == '\t' && !i.multiLine) c = ' ';
    // Blank lines at its end print nothing and take no room.
    while (i.multiLine && !text.isEmpty() && text.back().isSpace()) text.chop(1);
    if (text.isEmpty()) return;
    QTextLayout layout(text);
    // Lays the text out at `size` in lines of `width`; returns their number.
    auto wrap = [&](double size, double width) {
        at(size);
        return wrapLines(layout, p.font(), i.alignment, width, unit * size);
    };
    // Draws the `lines` lines as last laid out at `size`, condensed into the box where they
    // are wider.
    auto draw = [&](double size, double width, int lines) {
        const QTransform before = p.transform();
        const double room = width > r.width() ? r.width() - gap(size) : width;
        const double top = baseline(size, lines) - layout.lineAt(0).ascent();
        p.setTransform(QTransform(room / width, 0, 0, 1, r.x(), top), true);
        layout.draw(&p, QPointF(0, 0));
        p.setTransform(before);
    };
    const double smallest = qMin(Report::smallestSize, i.fontSize);
    for (double size = i.fontSize;; size = qMax(smallest, size - kSizeStep)) {
        const int lines = held(size);
        if (!i.multiLine && lines == 1 && fitsOneLine(size))
            return drawOneLine(p, at(size), r, baseline(size, 1), i.alignment, i.text);
        if (lines >= (i.multiLine ? 1 : 2))
            if (const int n = wrap(size, r.width()); n <= lines) return draw(size, r.width(), n);
        if (size <= smallest) break;
    }
    if (!i.multiLine && held(smallest) <= 1)
        return drawOneLine(p, at(smallest), r, baseline(smallest, 1), i.alignment, i.text);
    // At the smallest size, the lines that the box holds, wider than the box and condensed
    // into it; the text's own lines beyond them cut.
    const int lines = qMax(1, held(smallest));
    layout.setText(cutToLines(text, lines));
    double width = qMax(r.width(), advance * smallest / lines);
    int n = wrap(smallest, width);
    for (; n > lines; n = wrap(smallest, width)) width *= 1.02;
    draw(smallest, width, n);
}

}  // namespace

namespace {

// The longest start of a one-line text that the painter's font draws within `width`, cut
// between characters, never inside one.
QString fitted(const QString& text, const QPainter& p, double width) {
    const QFontMetricsF metrics(p.font(), p.device());
    qsizetype n = text.size();
    while (n > 0 && metrics.horizontalAdvance(text.left(n)) > width) {
        --n;
        if (n > 0 && text[n].isLowSurrogate()) --n;
    }
    return text.left(n);
}

}  // namespace

// glibc would hand the PDF writer's freed buffers back to the system after each page and fault
// them in anew for the next, which costs more than drawing the page.
void keepFreedMemoryForThePdfWriter() {
#ifdef __GLIBC__
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
    mallopt(M_TRIM_THRESHOLD, 64 << 20);
#endif
}

void Report::render(QPagedPaintDevice& device) {
    QPainter p;
    double fx = 1, fy = 1;
    auto rect = [&](const ReportItem& i) {
        return QRectF(i.left * fx, i.top * fy, i.width * fx, i.height * fy);
    };
    Styles styles;
    run([&](const Page& page) {
        if (pageNumber_ > 1) {
            device.newPage();
        } else {
            // The page settings are final once the report has started.
            device.setPageLayout(pageLayout());
            if (!p.begin(&device))
                throw std::runtime_error(QString("無法列印報表 %1").arg(name_).toStdString());
            fx = device.logicalDpiX() / 1440.0;
            fy = device.logicalDpiY() / 1440.0;
            // Lines and boxes take its width, texts its colour.
            p.setPen(QPen(Qt::black, 15 * fx));
        }
        for (const Op& op : page) {
            const ReportItem& i = op.item;
            switch (i.kind) {
            case ReportItem::Kind::Label:
            case ReportItem::Kind::Field: {
                if (i.text.isEmpty()) break;
                const QRectF r = rect(i);
                if (!i.clipped) {
                    drawFitted(p, styles, i, r);
                    break;
                }
                Styles::Style& s = styles.use(p, i.fontFamily, i.fontSize, i.bold);
                const QString shown = fitted(i.text, p, r.width());
                const double em = i.fontSize * perPoint(p);
                drawOneLine(p, s, r, baselineIn(r, s.emAscent * em, inkOf(p, s, shown), em, 1), i.alignment, shown);
                break;
            }
            case ReportItem::Kind::Line:
                p.drawLine(QPointF(i.left * fx, i.top * fy),
                           QPointF((i.left + i.width) * fx, (i.top + i.height) * fy));
                break;
            case ReportItem::Kind::Box:
                p.drawRect(rect(i));
                break;
            }
        }
    });
    p.end();
}

void Report::preview() {
    QPrinter printer(QPrinter::HighResolution);
    printer.setFullPage(true);
    printer.setPageLayout(pageLayout());
    QPrintPreviewDialog dialog(&printer);
    dialog.setWindowTitle(title_);
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, [this](QPrinter* p) {
        p->setFullPage(true);
        render(*p);
    });
    // The print button prints as the report's own print does: into the PDF folder when that
    // is the setting, else through the printer dialog; then the preview closes.
    const QString printCaption = QCoreApplication::translate("QPrintPreviewDialog", "Print");
    for (QAction* a : dialog.findChildren<QAction*>())
        if (a->text() == printCaption) {
            QObject::disconnect(a, &QAction::triggered, &dialog, nullptr);
            QObject::connect(a, &QAction::triggered, &dialog, [this, &dialog] {
                if (print(true)) dialog.accept();
            });
        }
    dialogs::showModal(dialog);
}

bool Report::print(bool promptUser) {
    const QString folder = settings::pdfFolder();
    if (!folder.isEmpty()) {
        const QString stem = QDir(folder).filePath(
            name_ + "-" + clock_::now().toString("yyyyMMdd-HHmmss"));
        QString path = stem + ".pdf";
        for (int n = 2; QFileInfo::exists(path); ++n) path = QString("%1-%2.pdf").arg(stem).arg(n);
        exportPdf(path);
        return true;
    }
    QPrinter printer(QPrinter::HighResolution);
    printer.setFullPage(true);
    printer.setDocName(title_);
    printer.setPageLayout(pageLayout());
    if (promptUser && !dialogs::choosePrinter(printer)) return false;
    render(printer);
    return true;
}

void Report::exportPdf(const QString& path) {
    QPdfWriter writer(path);
    writer.setTitle(title_);
    writer.setResolution(1200);
    render(writer);
}

QVector<DrawnText> Report::record() {
    QVector<DrawnText> out;
    run([&](const Page& page) {
        for (const Op& op : page) {
            const ReportItem& i = op.item;
            if ((i.kind == ReportItem::Kind::Label || i.kind == ReportItem::Kind::Field) &&
                !i.text.isEmpty())
                out.append({i.name, i.text, QRectF(i.left, i.top, i.width, i.height), op.page, i.fontFamily,
                            i.fontSize, i.bold, i.alignment, i.multiLine});
        }
    });
    return out;
}

QVector<DrawnShape> Report::recordShapes() {
    QVector<DrawnShape> out;
    run([&](const Page& page) {
        for (const Op& op : page) {
            const ReportItem& i = op.item;
            if (i.kind == ReportItem::Kind::Line || i.kind == ReportItem::Kind::Box)
                out.append({i.kind, i.name, QRectF(i.left, i.top, i.width, i.height), op.page});
        }
    });
    return out;
}
