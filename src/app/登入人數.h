#pragma once
// The logged-in workstations: one row of SYSUSER per workstation, from its login until it
// leaves through the main window.
#include "common/mod一般.h"

#include <QString>
#include <QTime>

// This workstation's key: the computer name, "\", the user name; nothing trimmed.
QString 工作站代號();

// The time of a login as SYSUSER.ITIME stores it: the time as the Traditional Chinese setting
// writes it ("上午 09:05:07"), with a leading 上午 or 下午 replaced by AM or PM.
QString 登入時間文字(const QTime& 時間);
// The marker replacement alone: 上午 becomes AM, then 下午 becomes PM, at the start of the
// trimmed text; the rest stays as it was.
QString 替換上下午(const QString& 時間文字);

// login true registers this workstation (the day's first login first empties the table),
// false removes it. A failure has been shown.
處理結果 處理登入人數(bool 登入);

// The number of rows of SYSUSER, or -1 when it cannot be taken (nothing is shown).
short 取得登入人數();
