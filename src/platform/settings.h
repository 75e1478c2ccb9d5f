#pragma once
// Installation settings, read once from the environment at start-up.
//   QUILLANE_DB_PASSWORD  the database password (default empty: a plain file)
//   QUILLANE_DATA_DIR     the folder of Quillane.db and Tmp.db (default the program's folder)
//   QUILLANE_PRINTER      unset: the default printer; "pdf:FOLDER": every print run becomes a
//                         PDF file in FOLDER and no printer dialog is shown
#include <QString>

namespace settings {

QString dbPassword();
QString dataDir();
QString printer();
// FOLDER of "pdf:FOLDER", or empty when printing goes to a real printer.
QString pdfFolder();
// Tests point the settings elsewhere; the program never calls this.
void override(const QString& password, const QString& dataDir, const QString& printer = {});

}  // namespace settings
