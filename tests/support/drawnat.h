#pragma once
// Checks that report items were drawn with the expected texts where the layout puts them.
#include "platform/report.h"

#include <vector>

struct DrawnAt {
    QString item;  // the item's name, or its text for an unnamed label
    QString text;
    QRectF rect;   // twips from the paper's edge
    int page = 1;
};
// One failure per item whose text or rectangle differs; an item not drawn fails the test.
void expectDrawnAt(const QVector<DrawnText>& drawn, const std::vector<DrawnAt>& cases);
