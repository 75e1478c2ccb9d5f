#pragma once
// What a report drew, looked up; and the text of the tools that read a printed file.
#include "platform/report.h"

#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <QVector>

// The drawn texts of one item, in drawing order.
QVector<DrawnText> named(const QVector<DrawnText>& all, const QString& name);
// The text drawn on `page` by the item so named, or reading so; throws where there is none.
const DrawnText& drawnItem(const QVector<DrawnText>& drawn, const QString& nameOrText, int page = 1);
// A word of a printed PDF as a reader finds it: its text, its box in twips from the paper's
// edge and its page (from 1). A character that lies off the paper is not found.
struct PrintedWord {
    QString text;
    QRectF rect;
    int page = 0;
};
struct PrintedPdf {
    QVector<QSizeF> pages;  // twips
    QVector<PrintedWord> words;
    // The words of that text on `page`, in reading order.
    QVector<PrintedWord> find(const QString& text, int page = 1) const;
};
PrintedPdf readPdf(const QString& path);
// A printed word as the face of `family` prints it at the size that the reader's box shows (the
// face's whole line high): that size in points, the share of its own width it is printed in,
// and its baseline and its ink's top and bottom in twips from the paper's edge.
struct PrintedSetting {
    double points, share, baseline, inkTop, inkBottom;
};
PrintedSetting settingOf(const PrintedWord& w, const QString& family, bool bold);
// Where the em box of a word printed in the Ming face has its top: where its item's box has its
// top unless the word was raised or set smaller (the reader's box spans the face's whole line).
double emTop(const PrintedWord& w);
// The words of `page` whose em boxes' tops lie within 80 twips of `top`, left to right, joined.
QString printedLine(const PrintedPdf& pdf, double top, int page = 1);
// The characters (blanks aside) drawn on `page` that the reader does not find there.
QString missingCharacters(const QVector<DrawnText>& drawn, const PrintedPdf& pdf, int page = 1);
// What a program (pdftotext, pdfinfo) writes to its standard output.
QString runTool(const QString& program, const QStringList& args);
// What pdftotext writes, every ideograph read as itself (see drawn.cpp).
QString pdftotext(const QStringList& args);
// A text as a reader of the printed file finds it where the Ming face draws two characters
// alike ("～" as "〜").
QString asPrinted(QString text);
