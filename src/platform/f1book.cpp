/*
 * Runs an editable grid on top of QTableWidget, with rows and columns counted from 1 where Qt
 * counts from 0. Keys, typed characters and input-method text pass through notifications whose
 * handlers may change or swallow them, and then move the cursor or reach a single line editor.
 * beginEdit() opens that editor, finishEdit() asks the endEdit handlers and stores the entry
 * through put(). Changes set changed_, and the outermost Batch reports them with one recalc.
 * Several flags tell the grid's own actions from the user's while events nest.
 */
#include "platform/f1book.h"

#include "platform/vb.h"
#include "platform/twips.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScrollBar>
#include <QStyledItemDelegate>

// Draws cells through their column's pattern and alignment, and hands the grid its editor.
class F1Delegate : public QStyledItemDelegate {
public:
    explicit F1Delegate(F1Book* book) : QStyledItemDelegate(book), book_(book) {}

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&,
                          const QModelIndex& index) const override {
        auto* editor = new QLineEdit(parent);
        editor->setFrame(false);
        editor->setAlignment(book_->alignment(index.column() + 1) & Qt::AlignHorizontal_Mask);
        // beginEdit() picks the new editor up through this pointer once edit() returns.
        book_->editor_ = editor;
        return editor;
    }
    // Only the start text: later changes of the cell do not reach an editor in use.
    void setEditorData(QWidget* editor, const QModelIndex&) const override {
        // The mark sits on the widget and goes with it, so the next editor takes its own start
        // text.
        if (editor->property("f1started").toBool()) return;
        editor->setProperty("f1started", true);
        static_cast<QLineEdit*>(editor)->setText(book_->pendingText_);
    }
    // The grid stores the entry itself, after its end-edit notification.
    void setModelData(QWidget*, QAbstractItemModel*, const QModelIndex&) const override {}

    bool eventFilter(QObject* watched, QEvent* event) override {
        // The current editor skips the base filter, which would commit or close it by Qt's own
        // rules on Tab, Enter, Esc or loss of focus.
        if (auto* editor = qobject_cast<QLineEdit*>(watched); editor && editor == book_->editor_)
            return book_->editorEvent(editor, event);
        return QStyledItemDelegate::eventFilter(watched, event);
    }

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
        QStyledItemDelegate::initStyleOption(option, index);
        // Replaced for drawing only; the cell keeps its raw text, which text() and number() read.
        option->text = book_->displayText(index.column() + 1, index.data(Qt::DisplayRole).toString());
        option->displayAlignment = book_->alignment(index.column() + 1);
        if (book_->colours_.cells.isValid() && !(option->state & QStyle::State_Selected))
            option->backgroundBrush = book_->colours_.cells;
    }

private:
    F1Book* book_;
};

// Cell changes made inside a batch are reported by one recalc when the outermost batch ends.
struct F1Book::Batch {
    F1Book* book;
    explicit Batch(F1Book* b) : book(b) { ++book->batch_; }
    ~Batch() {
        // An inner batch only counts down; its change stays marked for the outermost one.
        if (--book->batch_ > 0 || !book->changed_) return;
        book->changed_ = false;
        // Counted up again while the handlers run, so that cells they write do not set off another
        // recalc from within; the marks they leave are cleared below.
        ++book->batch_;
        Q_EMIT book->recalc();
        --book->batch_;
        book->changed_ = false;
    }
};

// Around every notification: changes made by its handlers are reported after it.
struct F1Book::Notify {
    F1Book* book;
    // Ends after the body of ~Notify(), so notifying_ is already lowered when this batch emits
    // recalc.
    Batch batch;
    explicit Notify(F1Book* b) : book(b), batch(b) { ++book->notifying_; }
    ~Notify() { --book->notifying_; }
};

F1Book::F1Book(int maxRow, int maxCol, QWidget* parent) : QTableWidget(maxRow, maxCol, parent) {
    setItemDelegate(new F1Delegate(this));
    // Qt opens no editor by itself; each edit goes through beginEdit() and its startEdit
    // notification.
    setEditTriggers(NoEditTriggers);
    setSelectionMode(SingleSelection);
    setSelectionBehavior(SelectItems);
    setVerticalScrollMode(ScrollPerItem);
    setHorizontalScrollMode(ScrollPerItem);
    setTabKeyNavigation(true);
    setAttribute(Qt::WA_InputMethodEnabled);
    horizontalHeader()->setSectionsClickable(false);
    verticalHeader()->setSectionsClickable(false);
    formats_ = QStringList(maxCol, QString());
    alignments_ = QVector<Qt::Alignment>(maxCol, Qt::AlignLeft | Qt::AlignVCenter);
    if (maxRow > 0 && maxCol > 0) setCurrentCell(0, 0);
}

// ---- design ----

void F1Book::setMaxRow(int rows) {
    cancelEdit();
    Batch b(this);
    // Looked up before the rows go, as their text is lost afterwards: with data down to row 12, a
    // cut to 10 rows is reported and a cut to 15 is not.
    if (lastDataRow() > rows) changed_ = true;
    setRowCount(rows);
    // A grid that had no rows had no current cell either, so it gets one now.
    if (rows > 0 && currentRow() < 0) setCurrentCell(0, qMax(0, currentColumn()));
}

void F1Book::setMaxCol(int cols) {
    cancelEdit();
    Batch b(this);
    // Only the columns about to go are searched, and the search ends at the first text found.
    for (int r = 1; r <= maxRow() && !changed_; ++r)
        for (int c = cols + 1; c <= maxCol(); ++c)
            if (!text(r, c).isEmpty()) changed_ = true;
    setColumnCount(cols);
    formats_.resize(cols);
    alignments_.resize(cols, Qt::AlignLeft | Qt::AlignVCenter);
    if (cols > 0 && currentColumn() < 0) setCurrentCell(qMax(0, currentRow()), 0);
}

QString F1Book::heading(int col) const {
    const QTableWidgetItem* h = (col >= 1 && col <= maxCol()) ? horizontalHeaderItem(col - 1) : nullptr;
    return h ? h->text() : QString();
}

void F1Book::setHeading(int col, const QString& text) {
    if (col < 1 || col > maxCol()) return;
    setHorizontalHeaderItem(col - 1, new QTableWidgetItem(text));
}

void F1Book::setColumnWidthChars(int col, double chars) {
    if (col < 1 || col > maxCol()) return;
    // Ten characters in a font with 7-pixel digits give 70 + 6 = 76 pixels.
    setColumnWidth(col - 1, qRound(chars * fontMetrics().horizontalAdvance(QLatin1Char('0'))) + 6);
}

void F1Book::setColumnFormat(int col, const QString& pattern) {
    if (col < 1 || col > maxCol()) return;
    formats_[col - 1] = pattern;
    viewport()->update();
}

void F1Book::setColumnAlignment(int col, Qt::Alignment a) {
    if (col < 1 || col > maxCol()) return;
    alignments_[col - 1] = a;
    viewport()->update();
}

void F1Book::setColours(const GridColours& c) {
    colours_ = c;
    setStyleSheet(QString("QTableView { background-color: %1; gridline-color: %2;"
                          " selection-background-color: %3; selection-color: %4; }"
                          " QHeaderView::section { background-color: %5; color: %6;"
                          " border: 0px; border-right: 1px solid %2; border-bottom: 1px solid %2;"
                          " padding: 2px; }")
                      .arg(c.background.name(), c.gridLines.name(), c.selectionBack.name(),
                           c.selectionText.name(), c.headerBack.name(), c.headerText.name()));
    viewport()->update();
}

QString F1Book::displayText(int col, const QString& raw) const {
    const QString pattern = (col >= 1 && col <= formats_.size()) ? formats_[col - 1] : QString();
    // Text that is no number is shown as it stands, whatever the pattern.
    if (pattern.isEmpty() || !vb::isNumeric(raw)) return raw;
    return vb::format(vb::val(raw), pattern);
}

Qt::Alignment F1Book::alignment(int col) const {
    return (col >= 1 && col <= alignments_.size()) ? alignments_[col - 1]
                                                   : Qt::AlignLeft | Qt::AlignVCenter;
}

// ---- cursor and contents ----

int F1Book::curRow() const { return currentRow() + 1; }
int F1Book::curCol() const { return currentColumn() + 1; }

bool F1Book::valid(int row, int col) const {
    return row >= 1 && row <= maxRow() && col >= 1 && col <= maxCol();
}

void F1Book::setActiveCell(int row, int col) {
    if (!valid(row, col)) return;
    // The open entry is settled first, while its cell is still the current one. During endEdit a
    // handler may move the cursor without ending the edit a second time.
    if (editing() && !inEndEdit_) finishEdit();
    setCurrentCell(row - 1, col - 1);
}

QString F1Book::text(int row, int col) const {
    const QTableWidgetItem* it = valid(row, col) ? item(row - 1, col - 1) : nullptr;
    return it ? it->text() : QString();
}

// The common way for text into a cell. A cell outside the grid is passed over silently.
void F1Book::put(int row, int col, const QString& text) {
    if (!valid(row, col)) return;
    // Noted before the comparison below, so that a handler writing the text already there still
    // counts as having written the cell.
    if (inEndEdit_ && row == editRow_ && col == editCol_) editCellWritten_ = true;
    QTableWidgetItem* it = item(row - 1, col - 1);
    // Equal text is no change and brings no recalc. A cell without an item equals empty text, so
    // clearing an unused cell creates nothing.
    if ((it ? it->text() : QString()) == text) return;
    Batch b(this);
    changed_ = true;
    if (it) {
        it->setText(text);
    } else {
        it = new QTableWidgetItem(text);
        setItem(row - 1, col - 1, it);
    }
}

void F1Book::setText(int row, int col, const QString& text) { put(row, col, text); }

double F1Book::number(int row, int col) const { return vb::val(text(row, col)); }

void F1Book::setNumber(int row, int col, double value) { put(row, col, vb::text(QVariant(value))); }

QString F1Book::formattedText(int row, int col) const { return displayText(col, text(row, col)); }

QString F1Book::activeText() const { return text(curRow(), curCol()); }

void F1Book::setActiveText(const QString& text) { put(curRow(), curCol(), text); }

// Searches upwards from the bottom row; 0 means that no cell holds text.
int F1Book::lastDataRow() const {
    for (int r = maxRow(); r >= 1; --r)
        for (int c = 1; c <= maxCol(); ++c)
            if (!text(r, c).isEmpty()) return r;
    return 0;
}

// ---- ranges ----

SheetArray F1Book::copyToArray(int row1, int col1, int row2, int col2) const {
    SheetArray cells;
    for (int r = row1; r <= row2; ++r) {
        QStringList line;
        // Cells outside the grid read as empty, so the array always has the shape asked for.
        for (int c = col1; c <= col2; ++c) line << text(r, c);
        cells << line;
    }
    return cells;
}

void F1Book::copyFromArray(int row, int col, const SheetArray& cells) {
    cancelEdit();
    Batch b(this);
    // The earlier state is put back at the end, so a caller that had switched repainting off keeps
    // it off.
    const bool repaintWas = updatesEnabled();
    setUpdatesEnabled(false);
    // Rows are added where needed, columns are not: five lines from row 9 on make 13 rows, while
    // put() drops what lies past the last column.
    if (row + int(cells.size()) - 1 > maxRow()) setRowCount(row + int(cells.size()) - 1);
    for (int i = 0; i < cells.size(); ++i)
        for (int j = 0; j < cells[i].size(); ++j) put(row + i, col + j, cells[i][j]);
    setUpdatesEnabled(repaintWas);
}

void F1Book::clearRange(int row1, int col1, int row2, int col2) {
    cancelEdit();
    Batch b(this);
    // No row below this one holds text, which spares the walk through a long empty grid.
    row2 = qMin(row2, lastDataRow());
    for (int r = qMax(row1, 1); r <= row2; ++r)
        for (int c = qMax(col1, 1); c <= qMin(col2, maxCol()); ++c)
            if (QTableWidgetItem* it = takeItem(r - 1, c - 1)) {
                // takeItem() hands the item over, so it is deleted here; one with empty text goes
                // without a recalc.
                if (!it->text().isEmpty()) changed_ = true;
                delete it;
            }
}

void F1Book::deleteRange(int row1, int col1, int row2, int col2) {
    cancelEdit();
    Batch b(this);
    const int shift = row2 - row1 + 1;
    if (shift <= 0) return;
    // Goes on to the last row with data, so that the rows left over at the bottom are emptied.
    const int last = qMax(lastDataRow(), row2);
    // Moves the cells below up within these columns alone; the grid keeps its row count. Deleting
    // rows 3 to 4 with data down to row 6 gives row 3 the text of 5 and row 4 that of 6, while 5
    // and 6 read past the data and become empty. Going downwards matters: each source row is read
    // before it is overwritten.
    for (int c = qMax(col1, 1); c <= qMin(col2, maxCol()); ++c)
        for (int r = row1; r <= qMin(last, maxRow()); ++r) put(r, c, text(r + shift, c));
}

// ---- view ----

void F1Book::setRowHeightTwips(int t) {
    const int px = qMax(1, twips::toPx(t));
    QHeaderView* rows = verticalHeader();
    // Lowered where the wanted height is smaller, so that the header's minimum does not stand in
    // the way of low rows; never raised.
    rows->setMinimumSectionSize(qMin(px, rows->minimumSectionSize()));
    rows->setSectionResizeMode(QHeaderView::Fixed);
    rows->setDefaultSectionSize(px);
}

int F1Book::rowHeightTwips(int row) const { return int(twips::fromPx(rowHeight(row - 1))); }

void F1Book::setRepaint(bool on) { setUpdatesEnabled(on); }

void F1Book::setTopLeft(int row, int col) {
    // Brings the layout and the scroll ranges up to date first; otherwise a row just added could
    // lie beyond the old range and the value would be cut back. Scrolling by item makes the value
    // a row or column index.
    executeDelayedItemsLayout();
    updateGeometries();
    verticalScrollBar()->setValue(row - 1);
    horizontalScrollBar()->setValue(col - 1);
}

int F1Book::topRow() const { return verticalScrollBar()->value() + 1; }
int F1Book::leftCol() const { return horizontalScrollBar()->value() + 1; }

// ---- editing ----

bool F1Book::beginEdit(const QString& typed, bool fromCell) {
    // The typed text is not used when an edit is already open; typeChar() inserts into the editor
    // itself in that case.
    if (editing()) return true;
    if (!valid(curRow(), curCol())) return false;
    // F2 and a double click start from the cell's text, typing starts from nothing; a handler may
    // replace either.
    F1StartEdit start{fromCell ? activeText() : QString()};
    {
        Notify n(this);
        Q_EMIT startEdit(start);
    }
    // A handler may refuse the edit or have opened one itself, so the answer is whether an editor
    // is open now.
    if (start.cancel || editing()) return editing();
    // Must be set before edit(), which makes the delegate fill the editor from it. It also serves
    // later to tell whether a composition left anything behind.
    pendingText_ = start.text + typed;
    editRow_ = curRow();
    editCol_ = curCol();
    imeStarted_ = false;
    edit(currentIndex());
    if (editor_) editor_->end(false);  // the view selects the start text; typing goes after it
    return editing();
}

void F1Book::finishEdit() {
    if (!editor_ || inEndEdit_) return;
    // Holds the recalc back until the entry is stored, so that the handlers' changes and the entry
    // are reported together.
    Batch b(this);
    const QString entry = editor_->text();
    F1EndEdit end{entry};
    inEndEdit_ = true;
    storeCancelled_ = false;
    editCellWritten_ = false;
    {
        Notify n(this);
        Q_EMIT endEdit(end);
    }
    inEndEdit_ = false;
    // A handler can stop the store by its cancel flag or by cancelEdit(). If it wrote the cell
    // itself and left the entry alone, its own text stays. If it changed the entry, say from "5"
    // to "5.00", the changed text is stored, even over what it wrote.
    const bool store = !end.cancel && !storeCancelled_ && !(editCellWritten_ && end.text == entry);
    // The entry belongs to the cell where the edit began, even if a handler has moved the cursor.
    const int row = editRow_, col = editCol_;
    closeEditorWidget();
    if (store) put(row, col, end.text);
}

void F1Book::cancelEdit() {
    // finishEdit() is still at work with the editor here, so the wish is only noted and
    // finishEdit() drops the entry.
    if (inEndEdit_)
        storeCancelled_ = true;
    else
        closeEditorWidget();
}

void F1Book::closeEditorWidget() {
    QPointer<QLineEdit> editor = editor_;
    // Forgotten before it is closed, so that events raised by the closing find no edit to finish.
    editor_ = nullptr;
    imeStarted_ = false;
    if (!editor) return;
    // Lets closeEditor() pass a call through to Qt and keeps focusInEvent() from reporting the
    // returning focus as new.
    closingEditor_ = true;
    QTableWidget::closeEditor(editor, QAbstractItemDelegate::NoHint);
    closingEditor_ = false;
}

// Empty so that Qt's own commit stores nothing; finishEdit() does the storing.
void F1Book::commitData(QWidget*) {}

void F1Book::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) {
    if (closingEditor_ || editor != editor_) {
        QTableWidget::closeEditor(editor, hint);
        return;
    }
    // The view closes an editor whose cell lost the cursor; during the end-edit notification
    // the grid closes it itself afterwards.
    if (!inEndEdit_) finishEdit();
}

// ---- keys ----

namespace {

bool isModifierKey(int key) {
    // Key 0 is left out as well, because a key of 0 after the keyDown notification means that a
    // handler swallowed it.
    return key == Qt::Key_Shift || key == Qt::Key_Control || key == Qt::Key_Alt ||
           key == Qt::Key_Meta || key == Qt::Key_AltGr || key == 0;
}

QString fromCode(int code) {
    // A negative code is a 16-bit character read as a signed number: -20000 becomes 45536.
    const char32_t u = code < 0 ? char32_t(code & 0xFFFF) : char32_t(code);
    return QString::fromUcs4(&u, 1);
}

}  // namespace

void F1Book::keyPressEvent(QKeyEvent* event) {
    // A key the editor passed on goes on to the window.
    if (forwarding_ || !handleKey(event)) event->ignore();
}

// The editor's own handling of a key; what it does not take goes on to the window.
void F1Book::forwardToEditor(QKeyEvent* event) {
    const std::unique_ptr<QEvent> copy(event->clone());
    // While this is set, editorEvent() lets the copy through to the editor and keyPressEvent()
    // ignores it if it comes back up, so the key is not handled twice.
    forwarding_ = true;
    QCoreApplication::sendEvent(editor_, copy.get());
    forwarding_ = false;
    event->accept();  // the copy has been everywhere the key should go
}

// Tells whether the key is used up. The notification comes first, then characters, then cursor
// keys, and the rest goes to an open editor.
bool F1Book::handleKey(QKeyEvent* event) {
    const int key = event->key();
    if (isModifierKey(key)) return false;
    {
        F1KeyDown down{key, event->modifiers()};
        Notify n(this);
        Q_EMIT keyDown(down);
        // Only a key of 0 counts; any other change a handler makes is passed over, as the code
        // below uses the original key.
        if (down.key == 0) return true;
    }
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter: return typeChar(13);
    case Qt::Key_Backspace: return typeChar(8);
    case Qt::Key_Escape: return typeChar(27);
    default: break;
    }
    const bool plain = !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
    const QString text = event->text();
    if (plain && !text.isEmpty() && text.at(0).isPrint()) {
        // Goes by whole code points, each with a notification of its own. The key is used up even
        // where a handler drops the character.
        for (char32_t u : text.toUcs4()) typeChar(int(u));
        return true;
    }
    if (navigate(event)) return true;
    if (!editing()) return false;
    // Here come the keys that navigate() leaves alone during an edit, such as Left, Home or
    // Delete, and shortcuts like Ctrl+C.
    forwardToEditor(event);
    return true;
}

// A character through the key-press notification, then its effect.
bool F1Book::typeChar(int code) {
    F1KeyPress press{code};
    {
        Notify n(this);
        Q_EMIT keyPress(press);
    }
    // The effect follows the code the handlers leave, so one that turns 13 into 9 makes Enter move
    // to the next cell instead of down.
    const int c = press.code < 0 ? press.code & 0xFFFF : press.code;
    switch (c) {
    case 0: return true;
    case 13:
        if (editing()) {
            const QModelIndex before = currentIndex();
            finishEdit();
            // An endEdit handler has already sent the cursor elsewhere, and moving down from there
            // would undo its choice.
            if (currentIndex() != before) return true;
        }
        moveDown();
        return true;
    case 9: moveNext(true); return true;
    case 27:
        // Without an edit Esc is not used up here and can go on to the window.
        if (!editing()) return false;
        cancelEdit();
        return true;
    case 8:
        // Without an edit this opens one on the start text, which is empty unless a handler
        // supplies some, and takes off its last character.
        if (editing() || beginEdit(QString(), false)) editor_->backspace();
        return true;
    default:
        if (editing())
            editor_->insert(fromCode(c));
        else
            beginEdit(fromCode(c), false);
        return true;
    }
}

// Keys that move the cursor or act on the cell; false for the others.
bool F1Book::navigate(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Tab:
        moveNext(!(event->modifiers() & Qt::ShiftModifier));
        return true;
    case Qt::Key_Backtab: moveNext(false); return true;
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
        if (editing()) {
            const QModelIndex before = currentIndex();
            finishEdit();
            // As with Enter, a cursor that a handler moved stays where it was put.
            if (currentIndex() != before) return true;
        }
        QTableWidget::keyPressEvent(event);
        return true;
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Home:
    case Qt::Key_End:
        // During an edit these keys belong to the text; handleKey() then forwards them to the
        // editor.
        if (editing()) return false;
        QTableWidget::keyPressEvent(event);
        return true;
    case Qt::Key_Delete:
        if (editing()) return false;
        // Clears the cell directly, without startEdit or endEdit; recalc reports it if there was
        // text.
        setActiveText(QString());
        return true;
    case Qt::Key_F2:
        beginEdit(QString(), true);
        return true;
    default: return false;
    }
}

void F1Book::moveNext(bool forward) {
    if (editing()) {
        const QModelIndex before = currentIndex();
        finishEdit();
        if (currentIndex() != before) return;
    }
    int r = curRow(), c = curCol();
    // Runs row by row: with 5 columns, forward from row 2, column 5 leads to row 3, column 1, and
    // backward the other way. At the first and last cell the cursor stays.
    if (forward) {
        if (c < maxCol())
            ++c;
        else if (r < maxRow())
            ++r, c = 1;
    } else {
        if (c > 1)
            --c;
        else if (r > 1)
            --r, c = maxCol();
    }
    setActiveCell(r, c);
}

void F1Book::moveDown() {
    if (curRow() < maxRow()) setActiveCell(curRow() + 1, curCol());
}

// Typed text, character by character through the key-press notification.
QString F1Book::filterTyped(const QString& text) {
    QString kept;
    for (char32_t u : text.toUcs4()) {
        F1KeyPress press{int(u)};
        {
            Notify n(this);
            Q_EMIT keyPress(press);
        }
        // Swallowed characters and control codes are left out, so a 13 in committed text does not
        // move the cursor as it would in typeChar().
        if (press.code != 0 && (press.code & 0xFFFF) >= 32) kept += fromCode(press.code);
    }
    return kept;
}

void F1Book::inputMethodEvent(QInputMethodEvent* event) {
    event->accept();
    if (editing()) {
        // Reaches editorEvent() through the delegate's filter, which sends committed text through
        // the notification.
        QCoreApplication::sendEvent(editor_, event);
        return;
    }
    if (!event->commitString().isEmpty()) {
        const QString kept = filterTyped(event->commitString());
        // No edit is opened when the handlers drop all of the text, so the cell stays untouched.
        if (!kept.isEmpty()) beginEdit(kept, false);
    } else if (!event->preeditString().isEmpty() && beginEdit(QString(), false)) {
        // The composition shows in the editor; the edit is dropped again when nothing of
        // the committed text is kept.
        imeStarted_ = true;
        forwarding_ = true;
        QCoreApplication::sendEvent(editor_, event);
        forwarding_ = false;
    }
}

// Sees the editor's events before the editor does: true means used up, false leaves the event to
// it. Events the grid itself sends under forwarding_ pass straight through.
bool F1Book::editorEvent(QLineEdit* editor, QEvent* event) {
    if (forwarding_) return false;
    switch (event->type()) {
    case QEvent::KeyPress: return handleKey(static_cast<QKeyEvent*>(event));
    case QEvent::InputMethod: {
        auto* im = static_cast<QInputMethodEvent*>(event);
        const bool composing = !im->preeditString().isEmpty();
        if (im->commitString().isEmpty()) {
            // The composition ended with nothing committed. If it had opened the edit and the text
            // is still the start text, the edit is dropped, so an abandoned composition does not
            // overwrite the cell.
            if (!composing && imeStarted_ && editor->text() == pendingText_) cancelEdit();
            return false;
        }
        const QString kept = filterTyped(im->commitString());
        // A copy with the kept text goes in place of the original, with the same composition and
        // replacement range, and forwarding_ keeps it from being filtered again.
        QInputMethodEvent filtered(im->preeditString(), im->attributes());
        filtered.setCommitString(kept, im->replacementStart(), im->replacementLength());
        forwarding_ = true;
        QCoreApplication::sendEvent(editor, &filtered);
        forwarding_ = false;
        // Once some text is kept, this is an ordinary edit that a later empty composition no
        // longer drops.
        if (imeStarted_ && !composing) {
            if (kept.isEmpty() && editor->text() == pendingText_)
                cancelEdit();
            else
                imeStarted_ = false;
        }
        return true;
    }
    case QEvent::FocusOut: {
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        // The edit stays open while a notification's handler takes the focus, for a message box
        // say, and when the user switches windows or opens a menu.
        if (notifying_ || reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason)
            return false;
        QWidget* now = QApplication::focusWidget();
        if (now && (now == editor || editor->isAncestorOf(now))) return false;
        if (now == this) keepFocus_ = true;  // from the editor to its grid: no new focus
        finishEdit();
        return false;
    }
    default: return false;
    }
}

// ---- mouse and focus ----

void F1Book::mousePressEvent(QMouseEvent* event) {
    // Finished before Qt moves the cursor, so that endEdit handlers still find the edited cell
    // active.
    if (editing() && !inEndEdit_) finishEdit();
    QTableWidget::mousePressEvent(event);
}

void F1Book::mouseDoubleClickEvent(QMouseEvent* event) {
    QTableWidget::mouseDoubleClickEvent(event);
    const QModelIndex index = indexAt(event->position().toPoint());
    if (!index.isValid()) return;
    setActiveCell(index.row() + 1, index.column() + 1);
    beginEdit(QString(), true);
}

void F1Book::focusInEvent(QFocusEvent* event) {
    QTableWidget::focusInEvent(event);
    const bool fromEditor = closingEditor_ || keepFocus_;
    // Cleared at each arrival of focus, so that the flag holds back one gotFocus and not a later,
    // real one.
    keepFocus_ = false;
    if (fromEditor) return;
    Notify n(this);
    Q_EMIT gotFocus();
}

void F1Book::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
    // Qt's part comes first, so that selChange handlers find the view already on the new cell.
    QTableWidget::currentChanged(current, previous);
    if (current == previous) return;
    Notify n(this);
    Q_EMIT selChange();
}
