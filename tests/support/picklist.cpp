/*
 * Returns callables that act on an open dialog by sending a key press and then give the result
 * code that goes with it.
 */
#include "support/picklist.h"

#include "platform/flexgrid.h"

#include <QTest>

std::function<int(QDialog&)> pickRow(int row) {
    return [row](QDialog& d) {
        auto* g = d.findChild<FlexGrid*>("MSHFlexGrid1");
        g->setRow(row);
        QTest::keyClick(g, Qt::Key_Return);
        return int(QDialog::Accepted);
    };
}

std::function<int(QDialog&)> pickNothing() {
    return [](QDialog& d) {
        QTest::keyClick(&d, Qt::Key_Escape);
        return int(QDialog::Rejected);
    };
}
