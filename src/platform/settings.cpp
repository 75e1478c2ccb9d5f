/*
 * Fills one process-wide record from the environment at the first call that touches it and answers
 * later calls from that record, so a variable changed afterwards has no effect; override replaces
 * the whole record.
 */
#include "platform/settings.h"

#include "platform/sqldb.h"

#include <QCoreApplication>
#include <QDir>

namespace settings {
namespace {

struct Values {
    QString password;
    QString dataDir;
    QString printer;
};

Values& values() {
    static Values v = [] {
        Values r;
        // Byte for byte as given, whether or not they are UTF-8.
        r.password = sqldb::passwordFromBytes(qgetenv("QUILLANE_DB_PASSWORD"));
        r.dataDir = qEnvironmentVariable("QUILLANE_DATA_DIR");
        if (r.dataDir.isEmpty()) {
            // applicationDirPath needs the application object, so a first call made before it
            // exists settles on the current directory.
            r.dataDir = QCoreApplication::instance() ? QCoreApplication::applicationDirPath()
                                                     : QDir::currentPath();
        }
        r.printer = qEnvironmentVariable("QUILLANE_PRINTER");
        return r;
    }();
    return v;
}

}  // namespace

QString dbPassword() { return values().password; }
QString dataDir() { return values().dataDir; }
QString printer() { return values().printer; }

QString pdfFolder() {
    const QString p = values().printer;
    // "pdf:/tmp/out" gives "/tmp/out"; a bare "pdf:" gives an empty folder, the same answer as a
    // real printer.
    return p.startsWith("pdf:") ? p.mid(4) : QString();
}

void override(const QString& password, const QString& dataDir, const QString& printer) {
    values() = Values{password, dataDir, printer};
}

}  // namespace settings
