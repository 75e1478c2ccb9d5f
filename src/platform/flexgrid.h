#pragma once
// Stand-in for the MSHFlexGrid: a read-only grid bound to a query result. Row 0 is the one fixed
// header row, headed by the result's column names; data rows count from 1; there is no fixed
// column, so column 0 is the first column of the result. As in the old grid, setting the current
// row (column) also moves the selection end row (column) onto it, and every change of the current
// cell or of the selection is reported by selChange().
#include "platform/gridcolours.h"
#include "platform/sqldb.h"

#include <QColor>
#include <QTableView>
#include <functional>

class FlexGridModel;

class FlexGrid : public QTableView {
    Q_OBJECT
public:
    enum class Highlight { Never, Always, WithFocus };
    // Free: the selection is the block between the current cell and the selection end;
    // ByRow: the block's rows, across every column.
    enum class Selection { Free, ByRow };

    explicit FlexGrid(QWidget* parent = nullptr);
    ~FlexGrid() override;

    // One column per result column headed by its name, one data row per record; the current
    // cell and the selection go to row 1 (row 0 when there is no record), column 0.
    void setDataSource(const sqldb::Rows& result);
    // A new result where the old one was left: the current row stays (the last one when the
    // result is shorter) with its whole row selected, highlighted always; an empty result is
    // one hidden blank row, highlighted never.
    // Rows beyond those of the result come from `more` as the view nears the end, a page a
    // call, the kept current row read first; an empty page (or no `more`) ends them.
    using MoreRows = std::function<QVector<QVariantList>()>;
    void refill(const sqldb::Rows& result, MoreRows more = {});
    // Whether rows remain to be read, and reading them until data row r is there.
    bool hasMoreRows() const { return bool(more_); }
    void readThrough(int r);

    // Rows including the header row; setting it drops rows from the end or adds blank ones.
    // With a data row, the current row is a data row.
    int rows() const;
    void setRows(int n);
    int cols() const;

    int row() const { return row_; }
    void setRow(int r);
    int col() const { return col_; }
    int rowSel() const { return rowSel_; }
    void setRowSel(int r);
    void setColSel(int c);

    // Column widths in twips; 0 hides the column (it stays part of every row).
    int colWidth(int c) const;
    void setColWidth(int c, int twips);
    void setColAlignment(int c, Qt::Alignment a);   // data cells
    void setFixedAlignment(int c, Qt::Alignment a); // the header cell
    Qt::Alignment colAlignment(int c) const;
    // Row heights in twips (row 0 is the header); 0 hides the row.
    int rowHeight(int r) const;
    void setRowHeight(int r, int twips);

    Highlight highlight() const { return highlight_; }
    void setHighlight(Highlight h);
    void setSelectionKind(Selection s);
    // Whether the cell shows as selected now (highlight and focus considered).
    bool isHighlighted(int r, int c) const;

    QString textMatrix(int r, int c) const;

    using Colours = GridColours;
    void setColours(const Colours& c);
    const Colours& colours() const { return colours_; }

Q_SIGNALS:
    void dblClick();
    // Every key pressed in the grid, before the grid acts on it.
    void keyDown(int key, Qt::KeyboardModifiers modifiers);
    // The character of a key that types one (Enter is 13).
    void keyPress(int keyAscii);
    // A mouse button pressed on the grid. Only the left button moves the current cell.
    void mouseDown(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, QPoint pos);
    void selChange();

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;

private:
    friend class FlexGridModel;
    void setCell(int r, int c, int rSel, int cSel);
    bool readMore();
    void followView(const QModelIndex& current);
    void syncView();

    FlexGridModel* model_;
    int row_ = 0, col_ = 0, rowSel_ = 0, colSel_ = 0;
    Highlight highlight_ = Highlight::WithFocus;
    Selection selection_ = Selection::Free;
    QVector<int> widths_;
    Colours colours_;
    bool syncing_ = false;
    MoreRows more_;
};
