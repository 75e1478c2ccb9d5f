#include "platform/report.h"

#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/settings.h"
#include "platform/vb.h"

#include <QDir>
#include <QFileInfo>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPrinterInfo>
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

// The old font names of the printouts and the fonts that stand in for them here.
QString fontFamily(const QString& family) {
    if (family == QStringLiteral("新細明體") || family == QStringLiteral("細明體"))
        return QStringLiteral("AR PL UMing TW");
    if (family == QStringLiteral("標楷體")) return QStringLiteral("AR PL UKai TW");
    return family;
}

}  // namespace

Report::Report(const QString& name)
    : name_(name),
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
    default: {
        QPageSize p = QPrinterInfo::defaultPrinter().defaultPageSize();
        if (!p.isValid()) p = QPageSize(QPageSize::A4);
        s = p.sizePoints().toSizeF() * 20;
    }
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

void Report::setRowSource(std::function<sqldb::Rows()> read) { rowSource_ = std::move(read); }

void Report::setRows(sqldb::Rows rows) {
    rows_ = std::move(rows);
    rowSource_ = nullptr;
}

QVariant Report::value(const QString& column) const { return rows_.value(row_, column); }

QVariant Report::value(int column) const {
    if (row_ < 0 || row_ >= rows_.count()) return {};
    return rows_.rows[row_].value(column);
}

QString Report::groupKey(int g, int row) const {
    return vb::text(rows_.value(row, groups_[size_t(g)].key));
}

// ---- Layout --------------------------------------------------------------------------------

void Report::run() {
    if (laidOut_) return;
    pages_.clear();
    row_ = -1;
    if (onReportStart) onReportStart();
    if (rowSource_) rows_ = rowSource_();
    // The report header and the first page header see the first row.
    row_ = rows_.empty() ? -1 : 0;

    totals_.clear();
    for (ReportSection* s : sections())
        for (auto& i : s->items())
            if (i.summary != ReportItem::Summary::None)
                totals_.push_back({&i, s->group() >= 0 ? s->group() : int(groups_.size()) - 1, 0});

    newPage();
    const int groupCount = int(groups_.size());
    for (int r = 0; r < rows_.count(); ++r) {
        // The outermost group whose key changes begins anew, and every group inside it.
        int from = 0;
        if (r > 0) {
            from = groupCount;
            for (int g = 0; g < groupCount; ++g)
                if (groupKey(g, r) != groupKey(g, r - 1)) {
                    from = g;
                    break;
                }
            row_ = r - 1;
            for (int g = groupCount - 1; g >= from; --g) place(groups_[size_t(g)].footer);
        }
        row_ = r;
        resetTotals(ReportItem::Scope::Group, from);
        for (int g = from; g < groupCount; ++g) place(groups_[size_t(g)].header);
        place(detail_);
        for (auto& t : totals_) {
            if (t.item->summary == ReportItem::Summary::Count) t.value += 1;
            else t.value += vb::number(value(t.item->dataField));
        }
    }
    if (!rows_.empty())
        for (int g = groupCount - 1; g >= 0; --g) place(groups_[size_t(g)].footer);
    place(reportFooter_);
    finishPage();
    laidOut_ = true;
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
    pages_.append(QVector<Op>());
    breakPending_ = false;
    y_ = margins_.top();
    pageBodyTop_ = y_;
    resetTotals(ReportItem::Scope::Page);
    if (pages_.size() == 1) place(reportHeader_);
    format(pageHeader_);
    pageHeaderShown_ = pageHeader_.visible && pageHeader_.height > 0;
    pageHeaderY_ = y_;
    if (pageHeaderShown_) y_ += pageHeader_.height;
    pageBodyTop_ = y_;
}

void Report::finishPage() {
    if (pageHeaderShown_) snapshot(pageHeader_, pageHeaderY_);
    format(pageFooter_);
    if (pageFooter_.visible && pageFooter_.height > 0)
        snapshot(pageFooter_, paperSize().height() - margins_.bottom() - pageFooter_.height);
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
    const std::deque<ReportItem> header = pageHeader_.items();
    format(s);
    if (!s.visible || s.height <= 0) return;
    if (breakPending_ || (y_ + s.height > bodyBottom() && y_ > pageBodyTop_)) {
        auto& items = pageHeader_.items();
        const std::deque<ReportItem> changed = items;
        std::copy(header.begin(), header.end(), items.begin());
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
        Op op{i, pageNumber()};
        op.item.left += margins_.left();
        op.item.top += y;
        if (i.pageNumber) op.item.text = QString::number(pageNumber());
        pages_.back().append(op);
    }
}

int Report::pageCount() {
    run();
    return int(pages_.size());
}

// ---- Outputs -------------------------------------------------------------------------------

void Report::render(QPagedPaintDevice& device) {
    run();
    device.setPageLayout(pageLayout());
    QPainter p;
    if (!p.begin(&device))
        throw std::runtime_error(QString("無法列印報表 %1").arg(name_).toStdString());
    const double fx = device.logicalDpiX() / 1440.0, fy = device.logicalDpiY() / 1440.0;
    auto rect = [&](const ReportItem& i) {
        return QRectF(i.left * fx, i.top * fy, i.width * fx, i.height * fy);
    };
    QPen pen(Qt::black, 15 * fx);
    for (int n = 0; n < pages_.size(); ++n) {
        if (n > 0) device.newPage();
        for (const Op& op : pages_[n]) {
            const ReportItem& i = op.item;
            switch (i.kind) {
            case ReportItem::Kind::Label:
            case ReportItem::Kind::Field: {
                if (i.text.isEmpty()) break;
                QFont f(fontFamily(i.fontFamily));
                f.setPointSizeF(i.fontSize);
                f.setBold(i.bold);
                p.setFont(f);
                p.setPen(Qt::black);
                const int flags = int(i.alignment) | Qt::AlignTop | (i.wordWrap ? Qt::TextWordWrap : 0);
                p.drawText(rect(i), flags, i.text);
                break;
            }
            case ReportItem::Kind::Line:
                p.setPen(pen);
                p.drawLine(QPointF(i.left * fx, i.top * fy),
                           QPointF((i.left + i.width) * fx, (i.top + i.height) * fy));
                break;
            case ReportItem::Kind::Box:
                p.setPen(pen);
                p.setBrush(Qt::NoBrush);
                p.drawRect(rect(i));
                break;
            }
        }
    }
    p.end();
}

void Report::preview() {
    run();
    QPrinter printer(QPrinter::HighResolution);
    printer.setFullPage(true);
    printer.setPageLayout(pageLayout());
    QPrintPreviewDialog dialog(&printer);
    dialog.setWindowTitle(name_);
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, [this](QPrinter* p) {
        p->setFullPage(true);
        render(*p);
    });
    dialogs::showModal(dialog);
}

bool Report::print(bool promptUser) {
    run();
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
    printer.setDocName(name_);
    printer.setPageLayout(pageLayout());
    if (promptUser && !dialogs::choosePrinter(printer)) return false;
    render(printer);
    return true;
}

void Report::exportPdf(const QString& path) {
    QPdfWriter writer(path);
    writer.setTitle(name_);
    writer.setResolution(1200);
    render(writer);
}

QVector<DrawnText> Report::record() {
    run();
    QVector<DrawnText> out;
    for (const auto& page : pages_)
        for (const Op& op : page) {
            const ReportItem& i = op.item;
            if ((i.kind == ReportItem::Kind::Label || i.kind == ReportItem::Kind::Field) &&
                !i.text.isEmpty())
                out.append({i.name, i.text, QRectF(i.left, i.top, i.width, i.height), op.page});
        }
    return out;
}

QVector<DrawnShape> Report::recordShapes() {
    run();
    QVector<DrawnShape> out;
    for (const auto& page : pages_)
        for (const Op& op : page) {
            const ReportItem& i = op.item;
            if (i.kind == ReportItem::Kind::Line || i.kind == ReportItem::Kind::Box)
                out.append({i.kind, i.name, QRectF(i.left, i.top, i.width, i.height), op.page});
        }
    return out;
}
