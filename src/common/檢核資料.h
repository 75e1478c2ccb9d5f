#pragma once
// The data check: purges invoices and quotations whose numbers hold "#", then converts the
// customers' addresses to the new county and township names once per database. It needs no
// window and reports its own failures; the compaction and the database conversion run it.
#include <QString>
#include <optional>

void 檢核資料();
// The one-time address conversion; sets the flag 公司基本資料.選項 to "11" when done.
void 修正資料1();

// 1-based position of the first county (or township) name of the list, in list order, that
// occurs in the address; 0 when none occurs.
short 尋找縣名位置(const QString& 地址);
short 尋找鄉鎮名位置(const QString& 地址);
// One address column through the conversion: the trimmed new text, or nothing when no name
// applies (the column then stays as it is, blanks included).
std::optional<QString> 轉換地址(const QString& 地址);
