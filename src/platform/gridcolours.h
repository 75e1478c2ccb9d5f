#pragma once
// The seven colours of a grid (the settings of mod顏色).
#include <QColor>

struct GridColours {
    QColor background;  // the area outside the cells
    QColor cells;
    QColor headerBack, headerText;
    QColor selectionBack, selectionText;
    QColor gridLines;
};
