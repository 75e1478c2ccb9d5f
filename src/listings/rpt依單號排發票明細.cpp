/*
 * Describes the columns and the position of the totals, and leaves the rest to the base report.
 */
#include "listings/rpt依單號排發票明細.h"

// Each column starts 45 after the previous one ends (90 + 1530 + 45 = 1665). 合計左 and 合計寬 repeat
// the 合計 column's 5490 and 1260, so change them together.
rpt依單號排發票明細::rpt依單號排發票明細(sqldb::Rows 資料)
    : 發票清單報表("rpt依單號排發票明細", std::move(資料), "依單號排發票明細表",
                   {
                       {"發票號碼", "發票號碼", 90, 1530, Qt::AlignLeft},
                       {"建檔日期", "建檔日期", 1665, 1080, Qt::AlignHCenter},
                       {"發票月份", "發票月份", 2790, 1080, Qt::AlignHCenter},
                       {"客　戶", "客戶簡稱", 3915, 1530, Qt::AlignLeft},
                       {"合　計", "合計", 5490, 1260, Qt::AlignRight},
                       {"稅　額", "稅額", 6795, 1170, Qt::AlignRight},
                       {"總　計", "總計", 8010, 1260, Qt::AlignRight},
                       {"課稅別", "課稅別", 9315, 810, Qt::AlignHCenter},
                       {"作廢", "作廢", 10170, 630, Qt::AlignHCenter},
                   },
                   {.合計左 = 5490, .合計寬 = 1260, .上 = 75}) {}
