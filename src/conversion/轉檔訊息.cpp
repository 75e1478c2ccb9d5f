/*
 * Sorts a caught exception by its dynamic type into a message and a flag: a SourceError by its
 * kind, a sqldb::Error by its text, anything else through 錯誤說明.
 */
#include "conversion/轉檔訊息.h"

#include "common/database.h"
#include "platform/sqldb.h"

SourceError::SourceError(Kind kind, const QString& text) : std::runtime_error(text.toStdString()), kind_(kind) {}

轉檔錯誤 轉檔錯誤訊息(const std::exception& e, const QString& 資料檔) {
    if (const auto* s = dynamic_cast<const SourceError*>(&e)) {
        switch (s->kind()) {
        case SourceError::Kind::CannotOpen: return {"資料庫路徑錯誤!", true};
        case SourceError::Kind::NoTable: return {資料檔 + "路徑錯誤!", true};
        case SourceError::Kind::NoColumn: return {資料檔 + "格式錯誤!", true};
        case SourceError::Kind::Damaged:
        case SourceError::Kind::Unreadable: break;
        }
        return {QString::fromUtf8(e.what())};
    }
    if (const auto* d = dynamic_cast<const sqldb::Error*>(&e)) {
        if (d->cannotOpen()) return {"資料庫路徑錯誤!", true};
        // SQLite reports a missing table or column only in words, so the start of the text
        // decides; any other wording falls through to 錯誤說明.
        if (d->text().startsWith("no such table")) return {資料檔 + "路徑錯誤!", true};
        if (d->text().startsWith("no such column")) return {資料檔 + "格式錯誤!", true};
    }
    return {錯誤說明(e)};
}
