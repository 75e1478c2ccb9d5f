#include "quotations/成交明細查詢.h"

QString 成交值(成交別 別) { return 別 == 成交別::已成交 ? "Y" : "N"; }

報表查詢 成交明細查詢(const 成交明細條件& 條件, 成交別 別) {
    QStringList where;
    QVariantList params;
    // The report reads a slice at a time through the index of its order (the dates', or the
    // numbers'); "+" keeps a range on another column off its index, which would have the whole
    // range read and sorted for every slice; and its collation with it: the code's is named again.
    加入範圍(where, params, 別 == 成交別::未成交 ? "報價日期" : "+報價日期", 條件.報價日期);
    加入範圍(where, params, "+客戶代號 COLLATE NOCASE", 條件.客戶代號);
    where << "成交 = ?";
    params << 成交值(別);
    QStringList order = {"報價單號"};
    if (別 == 成交別::未成交) order.prepend("報價日期");
    return {"SELECT * FROM 報價明細表 WHERE " + where.join(" AND "), params, order};
}
