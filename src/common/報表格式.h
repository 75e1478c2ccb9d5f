#pragma once
// Output formats of printed fields.
#include <QString>

// A 7-digit ROC date through the print format "###/##/##": the digits of the number fill the
// places from the right, the slashes always show, digits beyond the places go in front; a text
// that is no number prints as it is. 1130507 prints as 113/05/07.
QString 報表日期格式(const QString& 日期);
