#pragma once
// Customers for the export and import tests: rows of 客戶資料 written column by column.
#include "conversion/客戶文字檔.h"
#include "platform/sqldb.h"

#include <QVariantList>

// Stores a customer: the 21 values in the order of 客戶文字檔欄位.
inline void 存入客戶(sqldb::Connection& c, const QVariantList& 值) {
    QStringList marks;
    for (int i = 1; i <= 客戶文字檔欄位.size(); ++i) marks << QString("?%1").arg(i);
    c.exec("INSERT INTO 客戶資料 (" + 客戶文字檔欄位.join(", ") + ") VALUES (" + marks.join(", ") + ")", 值);
}

// Every column of every customer in code order, a missing value as an invalid QVariant.
inline QVector<QVariantList> 所有客戶(sqldb::Connection& c) {
    return c.query("SELECT " + 客戶文字檔欄位.join(", ") + " FROM 客戶資料 ORDER BY 客戶代號").rows;
}

// A customer with every column filled, the code 代號.
inline QVariantList 完整客戶(const QString& 代號) {
    return {代號,   "大同",      "大同股份有限公司", "1130507", "月結",      "林大同", "王小明",
            12.5,   "02-1234567", "02-7654321",      "25",      "0912345678", "02-1111111", "12345678",
            "台北市中山北路一段1號", "新竹市光復路二段2號", "台中市台灣大道3號", "高雄市中正路4號",
            "abc@example.com", "老客戶", 1};
}
