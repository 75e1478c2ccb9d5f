#pragma once
// The spreadsheet grid of the detail rows (invoice lines, quotation lines, invoice-number books).
// Rows and columns are counted from 1. The sheet has a fixed number of rows and columns, set
// when the window is built; the column headings are not cells. A cell holds text; a column
// may show its numeric cells through a number pattern, but the text stays what was stored.
//
// Notifications run synchronously; each hands its argument by reference so that the handler
// can change it:
//   keyDown   every key going down (also while a cell is being edited: see editing());
//             key 0 swallows it. Keys the grid and its editor do not use (F8, Esc outside
//             an edit) go on to the window as usual.
//   keyPress  every character typed, one at a time, input-method text included; besides the
//             printable characters Enter (13), Backspace (8) and Esc (27). Code 0 drops it;
//             another code is typed in its place (9 acts as Tab, 13 as Enter).
//   startEdit an edit of the active cell starts. text is the editor's start text: empty when
//             typing starts it (typing replaces the cell), the cell's text for F2 or a
//             double click; the typed character follows it. cancel keeps the cell unedited.
//   endEdit   an edit ends (Enter, Tab, arrow up/down, a click elsewhere, the focus leaving,
//             finishEdit()). After the handler the grid stores text in the edited cell,
//             unless the handler set cancel (the entry is refused), called cancelEdit(), or
//             wrote the edited cell itself without changing text (its value then stands).
//             The editor closes in every case. When the handler moves the active cell, the
//             key that ended the edit does not move it further.
//   recalc    the cell contents changed; sent once after each operation or notification
//             that changed them, after its handlers have run.
//   selChange the active cell moved.
//   gotFocus  the grid got the focus from outside.
#include "platform/gridcolours.h"

#include <QLineEdit>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTableWidget>
#include <QVector>

// Cells of a range, [row][column] from 0.
using SheetArray = QVector<QStringList>;

struct F1KeyDown {
    int key;  // Qt::Key; 0 swallows the key
    Qt::KeyboardModifiers modifiers;
};
struct F1KeyPress {
    // The character (its code point). 0 drops it. A 16-bit code read back from a key
    // procedure that returned it as a negative short is taken as its 16-bit unit.
    int code;
};
struct F1StartEdit {
    QString text;
    bool cancel = false;
};
struct F1EndEdit {
    QString text;
    bool cancel = false;
};

class F1Book : public QTableWidget {
    Q_OBJECT
public:
    F1Book(int maxRow, int maxCol, QWidget* parent = nullptr);

    // ---- design ----
    int maxRow() const { return rowCount(); }
    int maxCol() const { return columnCount(); }
    void setMaxRow(int rows);
    void setMaxCol(int cols);
    QString heading(int col) const;
    void setHeading(int col, const QString& text);
    // Width in characters of the grid's font.
    void setColumnWidthChars(int col, double chars);
    // A number pattern of vb::format ("0", "0.00") for the display of numeric cells; empty:
    // shown as stored.
    void setColumnFormat(int col, const QString& pattern);
    void setColumnAlignment(int col, Qt::Alignment alignment);
    void setColours(const GridColours& colours);
    const GridColours& colours() const { return colours_; }

    // ---- cursor ----
    int curRow() const;
    int curCol() const;
    // Ends an edit in progress first (except from inside the end-edit notification).
    void setActiveCell(int row, int col);

    // ---- contents ----
    QString text(int row, int col) const;
    void setText(int row, int col, const QString& text);
    // The numeric value of the cell's text; an empty cell reads 0.
    double number(int row, int col) const;
    // Stores the number as plain decimal text (37, 2.5).
    void setNumber(int row, int col, double value);
    // The cell as shown: through its column's number pattern when the text is a number.
    QString formattedText(int row, int col) const;
    QString activeText() const;
    void setActiveText(const QString& text);
    // The last row with a non-empty cell; 0 for an empty sheet.
    int lastDataRow() const;

    // ---- ranges (the changing ones abandon an edit in progress first) ----
    // The stored cells; an entry still being edited is not among them.
    SheetArray copyToArray(int row1, int col1, int row2, int col2) const;
    // Fills the range starting at (row, col). Rows beyond the sheet's last row are added to
    // the sheet, so nothing handed over is lost; columns beyond the last column are dropped.
    void copyFromArray(int row, int col, const SheetArray& cells);
    void clearRange(int row1, int col1, int row2, int col2);
    // Deletes the cells of the range; the cells below it in those columns move up and the
    // sheet's bottom rows become empty.
    void deleteRange(int row1, int col1, int row2, int col2);

    // ---- view ----
    // Every row, also rows added later, gets this height (15 twips to a pixel).
    void setRowHeightTwips(int twips);
    int rowHeightTwips(int row) const;
    void setRepaint(bool on);
    bool repainting() const { return updatesEnabled(); }
    void setTopLeft(int row, int col);
    int topRow() const;
    int leftCol() const;

    // ---- editing ----
    bool editing() const { return editor_ != nullptr; }
    // Ends the edit in progress as Enter would (through endEdit), staying on the cell.
    void finishEdit();
    // Abandons the edit in progress, the cell unchanged. Called from the end-edit
    // notification: the grid does not store the entry (the handler writes the cell itself).
    void cancelEdit();

Q_SIGNALS:
    void keyDown(F1KeyDown& key);
    void keyPress(F1KeyPress& key);
    void startEdit(F1StartEdit& edit);
    void endEdit(F1EndEdit& edit);
    void recalc();
    void selChange();
    void gotFocus();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void commitData(QWidget* editor) override;
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;

private:
    friend class F1Delegate;
    struct Batch;
    struct Notify;

    bool valid(int row, int col) const;
    void put(int row, int col, const QString& text);
    bool handleKey(QKeyEvent* event);
    void forwardToEditor(QKeyEvent* event);
    bool typeChar(int code);
    bool navigate(QKeyEvent* event);
    void moveNext(bool forward);
    void moveDown();
    bool beginEdit(const QString& typed, bool fromCell);
    void closeEditorWidget();
    QString filterTyped(const QString& text);
    bool editorEvent(QLineEdit* editor, QEvent* event);
    QString displayText(int col, const QString& raw) const;
    Qt::Alignment alignment(int col) const;

    QPointer<QLineEdit> editor_;
    QString pendingText_;
    int editRow_ = 0, editCol_ = 0;
    bool imeStarted_ = false;
    bool inEndEdit_ = false;
    bool storeCancelled_ = false;
    bool editCellWritten_ = false;
    bool closingEditor_ = false;
    bool keepFocus_ = false;
    bool forwarding_ = false;
    int notifying_ = 0;
    int batch_ = 0;
    bool changed_ = false;
    int rowHeightPx_ = 0;
    QStringList formats_;
    QVector<Qt::Alignment> alignments_;
    GridColours colours_;
};
