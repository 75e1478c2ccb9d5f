#pragma once
// Rules of the customer records that need no window.
#include "templates/listingreport.h"

#include <QString>

// Enter in 客戶簡稱: a 客戶全銜 blank after trimming becomes the short name followed by
// "有限公司"; one with text stays as it is.
QString 補全客戶全銜(const QString& 客戶簡稱, const QString& 客戶全銜);

// Enter in 通訊地址: a 送貨地址1 blank after trimming receives the mailing address; one with
// text stays as it is.
QString 補全送貨地址(const QString& 通訊地址, const QString& 送貨地址1);

// The date on a customer's card: characters 1 to 3, 4 to 5 and 6 to 7 of the stored text, each
// as a number without leading zeros (0 when empty or not a number): 1130507 gives
// "113 年 5 月 7 日", an empty date "0 年 0 月 0 日".
QString 建檔日期年月日(const QString& 建檔日期);

// The customers of the listings: every column of 客戶資料 for the codes from 起 to 迄 (both
// included, text order), whose 客戶簡稱 contains 簡稱片段 and whose 通訊地址 contains
// 地址片段, in code order. A Null short name or address never matches. All four are bound.
報表查詢 客戶名冊查詢(const QString& 起, const QString& 迄, const QString& 簡稱片段,
                      const QString& 地址片段);
