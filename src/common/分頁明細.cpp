/*
 * Copies document lines into a print table in one pass, numbering them per document. A change of
 * document number closes the previous document with blank rows, so rows of one document must
 * arrive together.
 */
#include "common/分頁明細.h"

void 寫入分頁明細(sqldb::Connection& 連線, const QString& 表, const QString& 號碼欄, const QStringList& 欄名,
                  const std::function<bool(QVariantList& 列)>& 下一列, int 每頁) {
    const QStringList 欄 = QStringList{號碼欄, "序"} + 欄名;
    sqldb::Statement 新增(連線, QString("INSERT INTO %1 (%2) VALUES (%3)")
                                  .arg(表, 欄.join(", "), QStringList(欄.size(), "?").join(", ")));
    auto 寫入 = [&](const QVariantList& 值) {
        新增.bindAll(值);
        新增.step();
        新增.reset();
    };
    // With 每頁 5, seven lines get blanks 8 to 10; a document at 0 gets blanks 1 to 5. 每頁 must not
    // be 0, as it divides.
    auto 補空白列 = [&](const QVariant& 號碼, int& 序) {
        while (序 == 0 || 序 % 每頁 != 0) 寫入({號碼, ++序});
    };
    int 序 = 0;
    bool 有列 = false;
    QVariant 號碼;  // the document of the rows before
    for (QVariantList 列; 下一列(列);) {
        if (有列 && 列[0] != 號碼) {
            補空白列(號碼, 序);
            序 = 0;
        }
        有列 = true;
        號碼 = 列[0];
        if (列[1].isNull()) continue;
        QVariantList 值{列[0], ++序};
        值 << 列.mid(2);
        寫入(值);
    }
    // No later row closes the last document, so it is padded here.
    if (有列) 補空白列(號碼, 序);
}
