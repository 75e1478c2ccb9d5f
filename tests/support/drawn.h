#pragma once
// What a report drew, looked up; and the text of the tools that read a printed file.
#include "platform/report.h"

#include <QString>
#include <QStringList>
#include <QVector>

// The drawn texts of one item, in drawing order.
QVector<DrawnText> named(const QVector<DrawnText>& all, const QString& name);
// The text drawn on `page` by the item so named, or reading so; throws where there is none.
const DrawnText& drawnItem(const QVector<DrawnText>& drawn, const QString& nameOrText, int page = 1);
// What a program (pdftotext, pdfinfo) writes to its standard output.
QString runTool(const QString& program, const QStringList& args);
