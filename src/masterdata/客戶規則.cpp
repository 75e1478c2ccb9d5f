/*
 * Fills blank customer fields from related ones, formats the stored date for the card and builds
 * the query shared by both customer listings.
 */
#include "masterdata/客戶規則.h"

#include "platform/vb.h"
#include "common/代號規則.h"

QString 補全客戶全銜(const QString& 客戶簡稱, const QString& 客戶全銜) {
    return vb::trim(客戶全銜).isEmpty() ? 客戶簡稱 + "有限公司" : 客戶全銜;
}

QString 補全送貨地址(const QString& 通訊地址, const QString& 送貨地址1) {
    return vb::trim(送貨地址1).isEmpty() ? 通訊地址 : 送貨地址1;
}

QString 建檔日期年月日(const QString& 建檔日期) {
    auto number = [&](int from, int length) {
        return QString::number(vb::val(建檔日期.mid(from, length)), 'g', 15);
    };
    return number(0, 3) + " 年 " + number(3, 2) + " 月 " + number(5, 2) + " 日";
}

// The parameters follow the order of the question marks. A 起 that sorts after 迄 selects nobody, as
// BETWEEN does not swap its bounds.
報表查詢 客戶名冊查詢(const QString& 起, const QString& 迄, const QString& 簡稱片段,
                      const QString& 地址片段) {
    return {.table = "客戶資料",
            .where = "客戶代號 BETWEEN ? AND ? AND 客戶簡稱 LIKE ? AND 通訊地址 LIKE ?",
            .params = {起, 迄, 比對樣式(簡稱片段, 比對方式::包含), 比對樣式(地址片段, 比對方式::包含)},
            .order = {"客戶代號"}};
}
