#pragma once
// Grid colour settings: colour numbers (red + 256 × green + 65536 × blue) as decimal text,
// set by Main and applied by every window that shows a grid.
#include <QColor>
#include <QString>

inline QString 表格背景色;
inline QString 表格底色;
inline QString 表格標題底色;
inline QString 表格標題字色;
inline QString 表格選取底色;
inline QString 表格選取字色;
inline QString 表格格線色;

// Sets the seven settings to their start values.
void 設定表格顏色();

// A colour number (red in the lowest byte) as a QColor; QRgb would swap red and blue.
QColor 色彩(long long colourNumber);
QColor 色彩(const QString& colourNumberText);

class FlexGrid;
class F1Book;
// Colours a result grid or a spreadsheet grid from the seven settings.
void 套用表格顏色(FlexGrid& 表格);
void 套用表格顏色(F1Book& 表格);
