#pragma once
// The query pane's range of dates: boxes 1 and 2 of txt查詢內容 under the criterion box, each
// a seven-digit ROC date YYYMMDD compared as text, both ends included.
#include <QString>
#include <QVector>

class QLabel;
class QLineEdit;
class QVBoxLayout;
class QWidget;

// Adds the two boxes with their labels (lbl查詢名稱(1), (2)) to the panel's area: at most
// seven characters, digits only, a date typed with a two-digit year (six characters) gets a
// leading zero when the box is left.
void 加入查詢日期範圍(QWidget* 面板, QVBoxLayout* 區, QVector<QLabel*>& 標籤, QVector<QLineEdit*>& 欄);

// The captions of the two boxes, and the range from the first day of the month in which the
// day 60 days ago falls to the last day of this month.
void 設定查詢日期(const QVector<QLabel*>& 標籤, const QVector<QLineEdit*>& 欄, const QString& 起始標題,
                  const QString& 結束標題);
