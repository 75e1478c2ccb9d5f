#pragma once
// An older database of the system as the conversion reads it: named tables of text rows, held in
// memory, one of them readable only with a failure when a test asks so.
#include "conversion/rowsource.h"

#include <QMap>
#include <QVariantList>

// A table: its column names and rows of texts; an invalid QVariant is a value without content.
inline sqldb::Rows 舊資料表(const QStringList& 欄, const QVector<QVariantList>& 列) {
    sqldb::Rows rows;
    rows.columns = 欄;
    rows.rows = 列;
    return rows;
}

class 舊資料庫 : public RowSource {
public:
    QStringList tables() override { return 資料表.keys(); }
    sqldb::Rows read(const QString& table) override {
        if (table == 損壞資料表) throw SourceError(SourceError::Kind::Damaged, "資料表 " + table + " 已損毀，無法讀取。");
        if (!資料表.contains(table)) throw SourceError(SourceError::Kind::NoTable, "沒有資料表 " + table);
        return 資料表.value(table);
    }

    QMap<QString, sqldb::Rows> 資料表;
    // Reading this table fails as a damaged file does.
    QString 損壞資料表;
};
