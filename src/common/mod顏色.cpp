/*
 * Keeps the grid colours as decimal text and converts them to Qt colours each time a grid is
 * coloured, so 設定表格顏色 has to run before 套用表格顏色.
 */
#include "common/mod顏色.h"

#include "platform/f1book.h"
#include "platform/flexgrid.h"

void 設定表格顏色() {
    表格背景色 = "12632064";
    表格底色 = "15728381";
    表格標題底色 = "14221312";
    表格標題字色 = "16777215";
    表格選取底色 = "16747326";
    表格選取字色 = "16777215";
    表格格線色 = "4868863";
}

// 16747326 is 255 × 65536 + 139 × 256 + 62: red 62, green 139, blue 255.
QColor 色彩(long long n) { return QColor(int(n & 0xff), int((n >> 8) & 0xff), int((n >> 16) & 0xff)); }

QColor 色彩(const QString& text) { return 色彩(text.toLongLong()); }

static GridColours 表格色彩() {
    return {色彩(表格背景色), 色彩(表格底色), 色彩(表格標題底色), 色彩(表格標題字色),
            色彩(表格選取底色), 色彩(表格選取字色), 色彩(表格格線色)};
}

void 套用表格顏色(FlexGrid& 表格) { 表格.setColours(表格色彩()); }

void 套用表格顏色(F1Book& 表格) { 表格.setColours(表格色彩()); }
