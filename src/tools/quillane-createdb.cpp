// quillane-createdb FOLDER: creates a fresh Quillane.db in FOLDER, keyed with
// QUILLANE_DB_PASSWORD; refuses to overwrite an existing file.
#include "common/createdb.h"
#include "platform/settings.h"
#include "platform/sqldb.h"

#include <QCoreApplication>
#include <QDir>
#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    // The first argument is the program's own name, so 2 means exactly one folder was given.
    if (args.size() != 2) {
        std::fprintf(stderr, "usage: quillane-createdb FOLDER\n");
        return 2;
    }
    const QString folder = args[1];
    // mkpath also creates missing parents and succeeds when the folder already exists, so only a
    // real failure stops here.
    if (!QDir().mkpath(folder)) {
        std::fprintf(stderr, "cannot create folder %s\n", qPrintable(folder));
        return 1;
    }
    try {
        const QString path = 建立資料庫(folder, settings::dbPassword());
        std::printf("created %s\n", qPrintable(path));
    } catch (const sqldb::Error& e) {
        // Exit code 1 means the creation failed, as distinct from 2 for wrong usage.
        std::fprintf(stderr, "quillane-createdb: %s\n", qPrintable(e.text()));
        return 1;
    }
    return 0;
}
