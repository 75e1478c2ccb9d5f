/*
 * Stacks labelled boxes in a grid layout, one row for each add(), with row_ as the next free row.
 * Labels and boxes are children of the pane, which therefore owns them.
 */
#include "templates/fieldcolumn.h"

#include "platform/twips.h"
#include "platform/lineedit.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

FieldColumn::FieldColumn(QWidget* pane, int boxHeight)
    : pane_(pane), grid_(new QGridLayout(pane)), boxHeight_(boxHeight) {
    grid_->setColumnStretch(2, 1);
}

QLineEdit* FieldColumn::add(const char* name, const QString& label, int limit, int width) {
    auto* l = new QLabel(label, pane_);
    l->setObjectName(QString("Label1(%1)").arg(row_));
    auto* b = new QLineEdit(pane_);
    b->setObjectName(name);
    lineedit::setMaxLength(b, limit);
    if (boxHeight_ > 0)
        b->setFixedSize(twips::toPx(width), twips::toPx(boxHeight_));
    else
        b->setFixedWidth(twips::toPx(width));
    // The stretch moves down with every box: after three boxes rows 0 to 2 have none and row 3
    // takes the spare height.
    grid_->setRowStretch(row_, 0);
    grid_->addWidget(l, row_, 0);
    grid_->addWidget(b, row_++, 1);
    grid_->setRowStretch(row_, 1);
    return b;
}
