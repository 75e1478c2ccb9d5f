/*
 * Runs the editing of a detail grid from a table of column rules. The constructor lays out the
 * columns and connects the grid's notifications to handlers, which answer by changing the event
 * they receive: a key or code set to 0 is swallowed, and cancel refuses an entry. Each handler
 * finds its rule through current() and first asks canEdit() where keys are concerned. Accepted
 * edits and picks end in countRow(), which updates the window's own row count through the shared
 * reference before the delete button and rowsChanged use it.
 */
#include "templates/detailgrid.h"

#include "common/mod一般.h"
#include "platform/vb.h"
#include "platform/dialogs.h"
#include "platform/twips.h"

#include <QAbstractButton>
#include <QHeaderView>
#include <QLayout>
#include <QStyle>
#include <QHBoxLayout>
#include <QLabel>
#include <QApplication>
#include <QKeyEvent>
#include <algorithm>

QString 依格式整理(const QString& 輸入, const QString& 格式) {
    // With the pattern "0.00", 12.5 becomes 12.50, while abc comes back untouched.
    return vb::isNumeric(輸入) ? vb::format(vb::val(輸入), 格式) : 輸入;
}

// For example 3 at 33.4 is 100.2 and gives 100.
double 計算明細金額(double 數量, double 單價) { return vb::round(數量 * 單價, 0); }

namespace {

// The widest text a cell of the column can show: its limit in digits through its pattern, or
// its limit in double-byte characters.
QString widestValue(const DetailColumn& c) {
    // A limit of 4 gives 9999, which the pattern "0.00" widens to 9999.00.
    const QString digits(c.limit, '9');
    if (c.kind == CellKind::Number) return c.display.isEmpty() ? digits : vb::format(vb::val(digits), c.display);
    // A double-byte character uses two bytes of the limit, so a limit of 5 is measured as two wide
    // characters and one W.
    return QString(c.limit / 2, QChar(0x570B)) + QString(c.limit % 2, 'W');
}

}  // namespace

DetailTotals addDetailTotals(QWidget* parent, QBoxLayout* layout) {
    auto* row = new QHBoxLayout;
    layout->addLayout(row);
    row->addStretch();
    auto total = [&](const QString& caption, const QString& name) {
        row->addWidget(new QLabel(caption, parent));
        auto* l = new QLabel(parent);
        l->setObjectName(name);
        l->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        l->setMinimumWidth(twips::toPx(1500));
        row->addWidget(l);
        return l;
    };
    // A braced list is evaluated from left to right, so the labels enter the row in this order.
    return {total("合計:", "lbl合計"), total("稅額:", "lbl稅額"), total("總計:", "lbl總計")};
}

void fitWindowToGrid(QWidget& window, const F1Book& grid) {
    constexpr int 可見列數 = 8;
    const int 列數 = std::min(可見列數, grid.rowCount());
    // Brings the grid to its laid-out size first; the difference computed below would otherwise
    // start from a stale width and height.
    window.layout()->activate();
    int 寬 = 2 * grid.frameWidth();
    // Room for the scroll bar of the rows beyond those shown.
    if (grid.rowCount() > 列數) 寬 += grid.style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, &grid);
    if (!grid.verticalHeader()->isHidden()) 寬 += grid.verticalHeader()->sizeHint().width();
    for (int c = 0; c < grid.columnCount(); ++c) 寬 += grid.columnWidth(c);
    int 高 = 2 * grid.frameWidth();
    for (int r = 0; r < 列數; ++r) 高 += grid.rowHeight(r);
    if (!grid.horizontalHeader()->isHidden()) 高 += grid.horizontalHeader()->sizeHint().height();
    // Only the missing space is added, so a window that is already large enough keeps its size.
    window.resize(window.size() + QSize(std::max(0, 寬 - grid.width()), std::max(0, 高 - grid.height())));
    置中視窗(&window);
}

DetailGridEditor::DetailGridEditor(F1Book& grid, short& rows, QList<DetailColumn> columns)
    : grid_(grid), rows_(rows), columns_(std::move(columns)) {
    // The heading, format and alignment calls count columns from 1, whereas columnWidth and
    // setColumnWidth count from 0, hence the c - 1 below.
    for (int c = 1; c <= columns_.size(); ++c) {
        const DetailColumn& column = columns_[c - 1];
        grid_.setHeading(c, column.heading);
        grid_.setColumnWidthChars(c, column.width);
        // Never narrower than the widest value the column's limit lets in.
        const int widest = grid_.fontMetrics().horizontalAdvance(widestValue(column)) + 6;
        if (grid_.columnWidth(c - 1) < widest) grid_.setColumnWidth(c - 1, widest);
        grid_.setColumnFormat(c, column.display);
        if (column.kind == CellKind::Number) grid_.setColumnAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
    }
    connect(&grid_, &F1Book::startEdit, this, [this](F1StartEdit& e) { startEdit(e); });
    connect(&grid_, &F1Book::endEdit, this, [this](F1EndEdit& e) { endEdit(e); });
    connect(&grid_, &F1Book::keyDown, this, [this](F1KeyDown& k) { keyDown(k); });
    connect(&grid_, &F1Book::keyPress, this, [this](F1KeyPress& k) { keyPress(k); });
    connect(&grid_, &F1Book::selChange, this, [this] { selectionChanged(); });
}

void DetailGridEditor::setButtons(QAbstractButton* pick, QAbstractButton* remove) {
    pick_ = pick;
    remove_ = remove;
    if (pick_) connect(pick_, &QAbstractButton::clicked, this, [this] { pickHere(); });
    if (remove_) connect(remove_, &QAbstractButton::clicked, this, [this] { deleteRow(); });
}

// Column numbers count from 1; amount stays 0 until this is called, and endEdit then computes no
// line amount.
void DetailGridEditor::setLineAmount(int quantity, int price, int amount) {
    quantity_ = quantity;
    price_ = price;
    amount_ = amount;
}

// Matches on the heading text, so headings must be unique in the table: the first match wins. Null
// means the column has no rules, and callers must check for it.
const DetailColumn* DetailGridEditor::current() const {
    const QString heading = grid_.heading(grid_.curCol());
    for (const DetailColumn& c : columns_)
        if (c.heading == heading) return &c;
    return nullptr;
}

void DetailGridEditor::startEdit(F1StartEdit& e) {
    const DetailColumn* column = current();
    if (column && column->kind == CellKind::Text) e.text = grid_.activeText();
}

// The steps build on each other: the entry is cut or normalised, the look-up may then change or
// refuse it, and only the result reaches the cell, the amount and the row count.
void DetailGridEditor::endEdit(F1EndEdit& e) {
    const DetailColumn* column = current();
    if (!column) return;
    DetailEntry entry{grid_.curRow(), grid_.curCol(), e.text, e.text};
    // Length is counted in Big5 bytes: six Chinese characters take 12 and exceed a limit of 10,
    // though they are only six characters.
    entry.cut = Big5位元組數(entry.typed) > column->limit;
    if (entry.cut)
        entry.text = 依位元組截字(entry.typed, short(column->limit));
    else if (column->normalise)
        entry.text = column->normalise(entry.typed);
    if (column->lookUp) column->lookUp(entry);
    e.text = entry.text;
    e.cancel = entry.refused;
    // The cell holds the entry before the amount reads it.
    if (!entry.refused) grid_.setText(entry.row, entry.col, entry.text);
    if (entry.cut)
        dialogs::warning(column->tooLong, "訊息");
    else if (!entry.refused && amount_ > 0 && (entry.col == quantity_ || entry.col == price_))
        grid_.setNumber(entry.row, amount_,
                        計算明細金額(grid_.number(entry.row, quantity_), grid_.number(entry.row, price_)));
    grid_.setFocus();
    if (!entry.refused) countRow();
}

void DetailGridEditor::keyDown(F1KeyDown& k) {
    // A key of 0 has already been consumed by an earlier handler.
    if (k.key == 0) return;
    if (!canEdit()) {
        k.key = 0;
        return;
    }
    const int row = grid_.curRow();
    const DetailColumn* column = current();
    if (k.key == Qt::Key_Delete && !grid_.editing()) {
        // The key then empties the cell itself.
        if (column)
            for (int c : column->clearedWith) grid_.setText(row, c, {});
        return;
    }
    if (k.key != Qt::Key_F9 || !檢查前列資料(grid_)) return;
    // Consumed before the pick-list opens, so the grid does not act on F9 as well, even when
    // nothing is chosen.
    k.key = 0;
    if (!column || !column->pick || !column->pick(row)) return;
    // The pick has filled the row by now, so it is counted before the cursor moves to afterPick.
    countRow();
    grid_.setActiveCell(row, column->afterPick);
}

void DetailGridEditor::keyPress(F1KeyPress& k) {
    if (!canEdit()) {
        k.code = 0;
        return;
    }
    if (!檢查前列資料(grid_)) {
        k.code = 0;
        dialogs::warning("前一列資料尚未輸入!", "警告");
        return;
    }
    if (k.code == 13) {
        k.code = 9;  // Enter moves on as Tab does
        return;
    }
    const DetailColumn* column = current();
    if (!column) return;
    // The filters read 16-bit key codes; no character beyond ASCII is a digit or a letter.
    const bool ascii = k.code >= 0 && k.code < 0x80;
    switch (column->keys) {
    case CellKeys::All: break;
    case CellKeys::Capitals:
        if (ascii) k.code = 轉換大寫字元(short(k.code));
        break;
    case CellKeys::Digits: k.code = ascii ? 過濾輸入字元(short(k.code), 按鍵模式::數字) : 0; break;
    case CellKeys::Decimal: k.code = ascii ? 過濾輸入字元(short(k.code), 按鍵模式::小數) : 0; break;
    }
}

void DetailGridEditor::selectionChanged() {
    // Both buttons start disabled, so the early return for a locked grid or a blank row above
    // leaves them off.
    if (pick_) pick_->setEnabled(false);
    if (remove_) remove_->setEnabled(false);
    if (!canEdit() || !檢查前列資料(grid_)) return;
    if (pick_) {
        const DetailColumn* column = current();
        pick_->setEnabled(column && column->pick);
    }
    if (remove_) 設定刪除列按鈕(rows_, grid_, *remove_);
    if (selected) selected();
}

void DetailGridEditor::pickHere() {
    // The click may have moved the focus to the button; it returns to the grid, and a made-up F9
    // then passes the same checks as the real key.
    grid_.setFocus();
    F1KeyDown f9{Qt::Key_F9, Qt::NoModifier};
    keyDown(f9);
}

void DetailGridEditor::deleteRow() {
    刪除表格列(grid_, short(grid_.curRow()));
    // The count must drop before the button state and rowsChanged are worked out from it.
    --rows_;
    if (remove_) 設定刪除列按鈕(rows_, grid_, *remove_);
    if (rowsChanged) rowsChanged();
    grid_.setFocus();
}

void DetailGridEditor::enter() {
    // Code 13 goes through the ordinary key rule and comes back as 9, or as 0 when the grid is
    // locked or the row above is blank; in that case no Tab is sent.
    F1KeyPress key{13};
    keyPress(key);
    if (key.code == 0) return;
    QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
    QApplication::sendEvent(&grid_, &tab);
}

void DetailGridEditor::countRow() {
    // Takes rows_ by reference and brings it up to date, so it has to come before the two steps
    // that depend on it.
    更新表格列數(rows_, grid_);
    if (remove_) 設定刪除列按鈕(rows_, grid_, *remove_);
    if (rowsChanged) rowsChanged();
}
