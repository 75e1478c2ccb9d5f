#pragma once
// A date column's print format "###/##/##".
#include <QString>

// The digits of the number fill the places from the right, the slashes always show, digits
// beyond the places go in front; a text that is no number (an empty one too) prints as it
// is. 1130507 prints as 113/05/07, 0990301 as 99/03/01.
QString 日期格式(const QString& 日期);
