#pragma once
// A record pane laid out as one column of labelled boxes: each label (the control array
// `Label1`) in the first grid column, its box beside it, top to bottom in the order they are
// added; the space right of the boxes and below the last row stays empty.
#include <QString>

class QGridLayout;
class QLineEdit;
class QWidget;

class FieldColumn {
public:
    // The column fills `pane`; a nonzero `boxHeight` (twips) gives every box that height.
    explicit FieldColumn(QWidget* pane, int boxHeight = 0);

    // A new box named `name` below the last, holding at most `limit` characters, `width` twips
    // wide, with its label.
    QLineEdit* add(const char* name, const QString& label, int limit, int width);

private:
    QWidget* pane_;
    QGridLayout* grid_;
    int boxHeight_;
    int row_ = 0;
};
