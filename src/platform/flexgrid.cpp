/*
 * Shows a query result held in memory as a read-only table, with its own record of a current cell
 * and a selection end. Grid row r is model row r - 1, because the header is not a model row.
 * Changes of the cell or the selection end in setCell, which clamps them, moves the view's current
 * index, repaints and then emits selChange. Mouse and keyboard moves travel the other way, from
 * the view through followView into setCell, and syncing_ keeps the two directions from feeding
 * each other. Further rows arrive page by page through readMore.
 */
#include "platform/flexgrid.h"

#include "platform/vb.h"
#include "platform/twips.h"

#include <QAbstractTableModel>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>

// The grid writes the public fields directly, so whoever changes one must also send the matching
// model signal or the view keeps showing the old state.
class FlexGridModel : public QAbstractTableModel {
public:
    explicit FlexGridModel(FlexGrid* grid) : QAbstractTableModel(grid), grid_(grid) {}

    int rowCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : int(rows.size());
    }
    int columnCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : int(headers.size());
    }

    QVariant data(const QModelIndex& index, int role) const override {
        const int r = index.row() + 1, c = index.column();
        // A row may hold fewer values than there are columns (the blank rows of resize hold none);
        // value(c) then gives an empty QVariant instead of reading past the end.
        const QVariant& v = rows[index.row()].value(c);
        switch (role) {
        case Qt::DisplayRole: return vb::text(v);
        case Qt::TextAlignmentRole: return QVariant::fromValue(alignment(align.value(c), v));
        case Qt::BackgroundRole:
            if (grid_->isHighlighted(r, c)) return grid_->colours_.selectionBack;
            return grid_->colours_.cells.isValid() ? QVariant(grid_->colours_.cells) : QVariant();
        case Qt::ForegroundRole:
            if (grid_->isHighlighted(r, c) && grid_->colours_.selectionText.isValid())
                return grid_->colours_.selectionText;
            return {};
        default: return {};
        }
    }

    QVariant headerData(int section, Qt::Orientation o, int role) const override {
        if (o != Qt::Horizontal || section < 0 || section >= headers.size()) return {};
        if (role == Qt::DisplayRole) return headers[section];
        if (role == Qt::TextAlignmentRole)
            return QVariant::fromValue(alignment(fixedAlign.value(section), QVariant()));
        return {};
    }

    // The old grid's "general" alignment: numbers right, everything else left.
    static Qt::Alignment alignment(Qt::Alignment set, const QVariant& v) {
        // Zero means that no alignment was set, which is what reset() fills in.
        if (set) return set;
        const int t = v.typeId();
        // The stored type decides, not the look of the text: the number 3.5 goes right, the string
        // "3.5" goes left.
        const bool number = t == QMetaType::Double || t == QMetaType::Int || t == QMetaType::LongLong;
        return (number ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter;
    }

    // Alignments are dropped along with the old columns, so they have to be set again after each
    // new result.
    void reset(QStringList h, QVector<QVariantList> r) {
        beginResetModel();
        headers = std::move(h);
        rows = std::move(r);
        align = QVector<Qt::Alignment>(headers.size());
        fixedAlign = QVector<Qt::Alignment>(headers.size());
        endResetModel();
    }

    bool canFetchMore(const QModelIndex& parent) const override { return !parent.isValid() && grid_->hasMoreRows(); }
    // The view calls this as it is scrolled near the end of the rows it has.
    void fetchMore(const QModelIndex& parent) override {
        if (!parent.isValid()) grid_->readMore();
    }

    void append(QVector<QVariantList> more) {
        const int now = int(rows.size());
        // The last index is inclusive, so 100 rows and 50 more announce 100 to 149. An empty page
        // would give a last index below the first, which Qt forbids; readMore stops before that.
        beginInsertRows({}, now, now + int(more.size()) - 1);
        rows += std::move(more);
        endInsertRows();
    }

    void resize(int dataRows) {
        const int now = int(rows.size());
        if (dataRows < now) {
            beginRemoveRows({}, dataRows, now - 1);
            rows.resize(dataRows);
            endRemoveRows();
        } else if (dataRows > now) {
            beginInsertRows({}, now, dataRows - 1);
            rows.resize(dataRows);
            endInsertRows();
        }
    }

    // The highlight depends on the grid's state and not on the rows, so the view must be told that
    // the cells look different. Without a cell there is no valid index to report.
    void repaintAll() {
        if (!rows.isEmpty() && !headers.isEmpty())
            Q_EMIT dataChanged(index(0, 0), index(int(rows.size()) - 1, int(headers.size()) - 1));
    }

    QStringList headers;
    QVector<QVariantList> rows;
    QVector<Qt::Alignment> align, fixedAlign;

private:
    FlexGrid* grid_;
};

FlexGrid::FlexGrid(QWidget* parent) : QTableView(parent), model_(new FlexGridModel(this)) {
    setModel(model_);
    verticalHeader()->hide();
    verticalHeader()->setMinimumSectionSize(0);  // rows as low as set, whatever the face's line height
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setSectionsClickable(false);
    setEditTriggers(NoEditTriggers);
    setSelectionMode(NoSelection);  // the selection is drawn from row/col and rowSel/colSel
    setTabKeyNavigation(false);     // Tab leaves the grid, as in the old one
    setWordWrap(false);
    // setModel gives the view a new selection model, so this connection has to come after it.
    connect(selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& current) { followView(current); });
}

FlexGrid::~FlexGrid() = default;

void FlexGrid::setDataSource(const sqldb::Rows& result) {
    // Dropped first, so that no page of the old result can be added to the new one.
    more_ = nullptr;
    model_->reset(result.columns, result.rows);
    widths_ = QVector<int>(result.columns.size(), -1);
    // Hiding belongs to the view's sections, so what was hidden for the last result is shown
    // again.
    for (int c = 0; c < cols(); ++c) setColumnHidden(c, false);
    for (int r = 0; r < model_->rowCount(); ++r) QTableView::setRowHidden(r, false);
    setCell(rows() > 1 ? 1 : 0, 0, rows() > 1 ? 1 : 0, 0);
}

void FlexGrid::refill(const sqldb::Rows& result, MoreRows more) {
    // Taken before setDataSource moves the current row back to the top.
    const int previous = qMax(row_, 1);
    setDataSource(result);
    // Set only now because setDataSource clears it. With row 120 to keep and pages of 50, rows()
    // goes from 51 to 101 to 151 before row 120 exists.
    more_ = std::move(more);
    readThrough(previous);
    if (result.empty()) {
        setHighlight(Highlight::Never);
        // Header plus one blank row: row 1 can then still be the current row, and height 0 keeps
        // it out of sight.
        setRows(2);
        setRowHeight(1, 0);
        return;
    }
    setHighlight(Highlight::Always);
    setRow(qMin(previous, rows() - 1));
    // The current column is 0 after setDataSource, so moving only the selection end to the last
    // column covers the whole row.
    setColSel(cols() - 1);
}

int FlexGrid::rows() const { return model_->rowCount() + 1; }

void FlexGrid::readThrough(int r) {
    while (rows() <= r && readMore()) {
    }
}

// One page more; false when none came.
bool FlexGrid::readMore() {
    if (!more_) return false;
    // Taken out for the call and put back only once rows have come, so an empty page ends the
    // reading for good.
    MoreRows more = std::move(more_);
    QVector<QVariantList> page = more();
    if (page.isEmpty()) return false;
    // Restored before the rows are added, so that a view reacting to the insertion gets the right
    // answer from canFetchMore.
    more_ = std::move(more);
    model_->append(std::move(page));
    return true;
}

void FlexGrid::setRows(int n) {
    model_->resize(qMax(0, n - 1));
    // The current row is never the header while there is a data row.
    const int last = rows() - 1, first = qMin(1, last);
    // With 11 rows and row 10 current, setRows(5) leaves last = 4 and moves both the current row
    // and the selection end to 4.
    setCell(qBound(first, row_, last), col_, qBound(first, rowSel_, last), colSel_);
}

int FlexGrid::cols() const { return model_->columnCount(); }

void FlexGrid::setRow(int r) { setCell(r, col_, r, colSel_); }
void FlexGrid::setRowSel(int r) { setCell(row_, col_, r, colSel_); }
void FlexGrid::setColSel(int c) { setCell(row_, col_, rowSel_, c); }

void FlexGrid::setCell(int r, int c, int rSel, int cSel) {
    // rows() is at least 1, but cols() may be 0, and qBound needs an upper limit not below the
    // lower one.
    const int lastRow = rows() - 1, lastCol = qMax(0, cols() - 1);
    r = qBound(0, r, lastRow);
    rSel = qBound(0, rSel, lastRow);
    c = qBound(0, c, lastCol);
    cSel = qBound(0, cSel, lastCol);
    // Without a change there is no signal, so a slot of selChange may set the same cell again
    // without looping.
    if (r == row_ && c == col_ && rSel == rowSel_ && cSel == colSel_) return;
    row_ = r;
    col_ = c;
    rowSel_ = rSel;
    colSel_ = cSel;
    // All four numbers are stored before this, so whatever reacts to the view or to the signal
    // sees the new state.
    syncView();
    model_->repaintAll();
    Q_EMIT selChange();
}

// Keeps the view's current index on the grid's current cell.
void FlexGrid::syncView() {
    // setCurrentIndex reports back to followView, which would collapse the selection: setRow(3)
    // with the selection end in column 4 and the current column 0 would end with both in column 0.
    syncing_ = true;
    if (row_ >= 1 && cols() > 0) {
        const QModelIndex i = model_->index(row_ - 1, col_);
        selectionModel()->setCurrentIndex(i, QItemSelectionModel::NoUpdate);
        scrollTo(i);
    } else {
        // Row 0 is the header and has no model index.
        selectionModel()->clearCurrentIndex();
    }
    syncing_ = false;
}

// The clerk moved the current cell with the mouse or the keyboard.
void FlexGrid::followView(const QModelIndex& current) {
    if (syncing_ || !current.isValid()) return;
    const int r = current.row() + 1, c = current.column();
    setCell(r, c, r, c);
}

// Gives the twips last set, not the width on screen; -1 stands for a column never given a width or
// out of range.
int FlexGrid::colWidth(int c) const { return widths_.value(c, -1); }

void FlexGrid::setColWidth(int c, int twips) {
    if (c < 0 || c >= cols()) return;
    widths_[c] = twips;
    if (twips <= 0) {
        setColumnHidden(c, true);
    } else {
        setColumnHidden(c, false);
        setColumnWidth(c, twips::toPx(twips));
    }
}

void FlexGrid::setColAlignment(int c, Qt::Alignment a) {
    if (c < 0 || c >= cols()) return;
    model_->align[c] = a;
    model_->repaintAll();
}

void FlexGrid::setFixedAlignment(int c, Qt::Alignment a) {
    if (c < 0 || c >= cols()) return;
    model_->fixedAlign[c] = a;
    Q_EMIT model_->headerDataChanged(Qt::Horizontal, c, c);
}

Qt::Alignment FlexGrid::colAlignment(int c) const {
    // Where nothing is set, the first data row's value decides for the column; with no rows it
    // counts as left.
    return FlexGridModel::alignment(model_->align.value(c), model_->rows.value(0).value(c));
}

int FlexGrid::rowHeight(int r) const {
    if (r == 0) return horizontalHeader()->isHidden() ? 0 : int(twips::fromPx(horizontalHeader()->height()));
    if (r < 1 || r >= rows() || isRowHidden(r - 1)) return 0;
    // Measured in whole pixels and turned back into twips, so it can differ a little from what
    // setRowHeight was given.
    return int(twips::fromPx(QTableView::rowHeight(r - 1)));
}

void FlexGrid::setRowHeight(int r, int twips) {
    if (r == 0) {
        horizontalHeader()->setVisible(twips > 0);
        if (twips > 0) horizontalHeader()->setFixedHeight(twips::toPx(twips));
        return;
    }
    if (r < 1 || r >= rows()) return;
    QTableView::setRowHidden(r - 1, twips <= 0);
    if (twips > 0) QTableView::setRowHeight(r - 1, twips::toPx(twips));
}

void FlexGrid::setHighlight(Highlight h) {
    highlight_ = h;
    model_->repaintAll();
}

void FlexGrid::setSelectionKind(Selection s) {
    selection_ = s;
    model_->repaintAll();
}

bool FlexGrid::isHighlighted(int r, int c) const {
    if (highlight_ == Highlight::Never || (highlight_ == Highlight::WithFocus && !hasFocus())) return false;
    // The selection end may lie above the current row: row 5 with end 2 highlights 2 to 5. The
    // header is left out even when row 0 is current.
    if (r < 1 || r < qMin(row_, rowSel_) || r > qMax(row_, rowSel_)) return false;
    return selection_ == Selection::ByRow || (c >= qMin(col_, colSel_) && c <= qMax(col_, colSel_));
}

QString FlexGrid::textMatrix(int r, int c) const {
    if (c < 0 || c >= cols()) return {};
    if (r == 0) return model_->headers[c];
    // Rows not yet read count as out of range and give an empty string.
    if (r < 1 || r >= rows()) return {};
    return vb::text(model_->rows[r - 1].value(c));
}

void FlexGrid::setColours(const Colours& c) {
    colours_ = c;
    // Only the surroundings, grid lines and header are styled here; cell and selection colours
    // come from the model's data().
    setStyleSheet(QString("QTableView { background-color: %1; gridline-color: %2; }"
                          " QHeaderView::section { background-color: %3; color: %4;"
                          " border: 0px; border-right: 1px solid %2; border-bottom: 1px solid %2;"
                          " padding: 2px; }")
                      .arg(c.background.name(), c.gridLines.name(), c.headerBack.name(),
                           c.headerText.name()));
    model_->repaintAll();
}

void FlexGrid::keyPressEvent(QKeyEvent* e) {
    // Sent before the base class acts, so slots still see the cell the key was pressed in.
    Q_EMIT keyDown(e->key(), e->modifiers());
    const QString t = e->text();
    if (!t.isEmpty()) Q_EMIT keyPress(t.at(0).unicode());
    QTableView::keyPressEvent(e);
}

void FlexGrid::mousePressEvent(QMouseEvent* e) {
    if (e->button() == Qt::LeftButton) QTableView::mousePressEvent(e);
    else e->accept();
    // Sent after the base class, so a left click has already moved the current cell.
    Q_EMIT mouseDown(e->button(), e->modifiers(), e->position().toPoint());
}

void FlexGrid::mouseDoubleClickEvent(QMouseEvent* e) {
    QTableView::mouseDoubleClickEvent(e);
    Q_EMIT dblClick();
}

void FlexGrid::focusInEvent(QFocusEvent* e) {
    QTableView::focusInEvent(e);
    // Only this mode depends on hasFocus(), so the others need no repaint.
    if (highlight_ == Highlight::WithFocus) model_->repaintAll();
}

void FlexGrid::focusOutEvent(QFocusEvent* e) {
    QTableView::focusOutEvent(e);
    if (highlight_ == Highlight::WithFocus) model_->repaintAll();
}
