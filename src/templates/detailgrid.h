#pragma once
// The editing of a detail grid (invoice lines, quotation lines, invoice-number books), driven
// by a table of its columns. The editor lays the columns out, and on the grid's notifications:
//   - an edit of a text column starts from the cell's text (typing goes after it);
//   - a typed character is dropped while the grid is locked, and with "前一列資料尚未輸入!"
//     while the row above is blank; Enter moves on as Tab; the column's keys filter the rest;
//   - an entry over the column's Big5 byte limit is cut and its message follows; an entry
//     within it is normalised by the column; a column's look-up sees every entry;
//   - an entry in the quantity or the price column sets the line amount;
//   - the window's count of filled rows grows after every edit that was not refused, and the
//     delete button follows the cursor; F9 (or the pick button) runs the column's pick;
//     Delete in a column also empties the columns paired with it; the delete button removes
//     the current row.
// Columns are found by the heading of the current column; a column missing from the table
// has no rules.
#include "common/modFml.h"

#include <QList>
#include <QObject>
#include <functional>

class QAbstractButton;
class QBoxLayout;
class QLabel;
class QWidget;

enum class CellKind {
    Text,    // left-aligned; an edit starts from the cell's text
    Number,  // right-aligned; an edit starts as the grid starts it: typing replaces the cell
};

// The characters a column takes while typing; Backspace and Enter pass every filter.
enum class CellKeys {
    All,
    Capitals,  // letters turned to capitals
    Digits,
    Decimal,   // digits and "."
};

// An edit that ends, as a column's look-up sees it.
struct DetailEntry {
    int row = 0, col = 0;
    QString typed;          // the whole text as the clerk left it
    QString text;           // what the cell is to hold: cut to the limit, or normalised
    bool cut = false;       // typed was over the limit; text is its cut
    bool refused = false;   // set by the look-up: the cell keeps its text, the count stays
};

struct DetailColumn {
    QString heading;
    double width = 10;  // characters of the grid's font
    CellKind kind = CellKind::Text;
    CellKeys keys = CellKeys::All;
    int limit = 0;      // Big5 bytes
    QString tooLong;    // the message for an entry over the limit (title "訊息")
    QString display;    // number pattern the cells are shown through; empty: as stored
    // An entry within the limit becomes this; null: the entry as typed.
    std::function<QString(const QString&)> normalise;
    // Runs for every entry of the column, a cut one too; may change the text, refuse it,
    // write other cells of the row or move the cursor.
    std::function<void(DetailEntry&)> lookUp;
    // F9 or the pick button in this column: shows the pick-list (ending or abandoning an edit
    // in progress as the window wants) and fills the row; true when something was chosen.
    std::function<bool(int row)> pick;
    int afterPick = 0;         // the column made active after a pick
    QList<int> clearedWith;    // Delete here also empties these columns of the row
};

// A numeric entry through the pattern ("0", "0.00", "0000000"); any other text as typed.
QString 依格式整理(const QString& 輸入, const QString& 格式);
// The line amount: quantity times price, rounded to a whole number.
double 計算明細金額(double 數量, double 單價);

// The totals under a detail grid, at the right end of a row added to the layout: the sunken,
// right-aligned labels lbl合計, lbl稅額 and lbl總計 after their captions.
struct DetailTotals {
    QLabel* sum;
    QLabel* tax;
    QLabel* total;
};
DetailTotals addDetailTotals(QWidget* parent, QBoxLayout* layout);

// Makes the window, once its layout is complete, large enough that its detail grid shows every
// column whole and eight rows (every row of a grid that holds fewer), and centres it again.
void fitWindowToGrid(QWidget& window, const F1Book& grid);

class DetailGridEditor : public QObject {
public:
    // The grid's first columns take the table's headings, widths, alignments and patterns.
    // rows is the window's count of filled rows (rows 1 to rows); it must outlive the editor,
    // which is why a window keeps its editor as a member, destroyed before its grid.
    DetailGridEditor(F1Book& grid, short& rows, QList<DetailColumn> columns);

    // The pick button (may be null) and the delete-row button; both follow the cursor.
    void setButtons(QAbstractButton* pick, QAbstractButton* remove);
    // An entry in the quantity or the price column sets the line's amount.
    void setLineAmount(int quantity, int price, int amount);

    // Whether the grid takes keys; a grid without the question always does.
    std::function<bool()> editable;
    // After a selection change that left the row open to typing.
    std::function<void()> selected;
    // After the count or the delete button was brought up to date.
    std::function<void()> rowsChanged;

    // The handling of the grid's notifications and of the two buttons, also for a window's
    // key preview (the key rule) and for a window that refreshes the buttons itself.
    void startEdit(F1StartEdit& edit);
    void endEdit(F1EndEdit& edit);
    void keyDown(F1KeyDown& key);
    void keyPress(F1KeyPress& key);
    void selectionChanged();
    void pickHere();
    void deleteRow();
    // Enter reaching the window's key preview while the grid has the focus: the key rule,
    // then the cursor moves on as with Tab.
    void enter();

private:
    const DetailColumn* current() const;
    bool canEdit() const { return !editable || editable(); }
    void countRow();

    F1Book& grid_;
    short& rows_;
    QList<DetailColumn> columns_;
    QAbstractButton* pick_ = nullptr;
    QAbstractButton* remove_ = nullptr;
    int quantity_ = 0, price_ = 0, amount_ = 0;
};
