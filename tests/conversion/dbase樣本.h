#pragma once
// dBase III files written for the import tests through shapelib, texts in Big5.
#include <QFile>
#include <QStringEncoder>
#include <QStringList>
#include <QVector>
#include <shapefil.h>

struct dBase欄 {
    const char* 名稱;
    char 型態;  // 'C' text, 'D' date (yyyyMMdd)
    int 寬度;
};

struct dBase記錄 {
    QStringList 值;  // in the order of the fields
    bool 刪除 = false;
};

inline bool 寫dBase檔(const QString& 路徑, const QVector<dBase欄>& 欄, const QVector<dBase記錄>& 記錄) {
    DBFHandle h = DBFCreate(QFile::encodeName(路徑).constData());
    if (!h) return false;
    for (const dBase欄& f : 欄)
        DBFAddNativeFieldType(h, f.名稱, f.型態, f.寬度, 0);
    QStringEncoder big5("Big5");
    for (int r = 0; r < 記錄.size(); ++r) {
        for (int f = 0; f < 欄.size(); ++f) {
            // Written as dBase writes them: padded with blanks, an empty date blank.
            QByteArray v = QByteArray(big5.encode(記錄[r].值.value(f))).leftJustified(欄[f].寬度, ' ');
            DBFWriteAttributeDirectly(h, r, f, v.data());
        }
        if (記錄[r].刪除) DBFMarkRecordDeleted(h, r, 1);
    }
    DBFClose(h);
    return true;
}
