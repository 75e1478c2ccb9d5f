/*
 * Writes, copies and removes files through wholefile and turns failures into sqldb errors. Both
 * the form for bytes at hand and copy() feed the chunk-wise write(), which reports each stage to
 * one process-wide observer as it goes.
 */
#include "platform/durablefile.h"

#include "platform/sqldb.h"
#include "platform/wholefile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstring>
#include <unistd.h>
#include <utility>

namespace durable {

namespace {

std::function<void(const QString&)>& observer() {
    static std::function<void(const QString&)> o;
    return o;
}

// The error number comes as a value, since building the message could change errno.
[[noreturn]] void fail(const QString& what, const QString& path, int err) {
    throw sqldb::Error::ioFailure(QString("%1 %2: %3")
                                      .arg(what, QDir::toNativeSeparators(path), QString::fromLocal8Bit(std::strerror(err))));
}

}  // namespace

void setStepObserver(std::function<void(const QString& step)> o) { observer() = std::move(o); }

void step(const QString& name) {
    if (observer()) observer()(name);
}

void syncFolder(const QString& path) {
    if (const int err = wholefile::syncFolder(path)) fail("無法寫入資料夾", QFileInfo(path).absolutePath(), err);
}

// Only the writer's own failures are translated; whatever next() or the observer throws passes
// through unchanged, such as the read error from copy().
void write(const QString& path, const std::function<QByteArray()>& next, const QString& like) {
    const QString name = QFileInfo(path).fileName();
    try {
        wholefile::Writer file(path, like);
        for (QByteArray chunk = next(); !chunk.isEmpty(); chunk = next()) {
            file.write(chunk);
            step("write " + name);
        }
        file.commit([&] { step("synced " + name); });
    } catch (const wholefile::Failure& e) {
        throw sqldb::Error::ioFailure(QString::fromStdString(e.what()));
    }
    step("renamed " + name);
}

void write(const QString& path, const QByteArray& bytes, const QString& like) {
    bool given = false;
    // exchange() returns the old flag, so the first call gives the bytes and the second an empty
    // chunk that ends the loop.
    write(path, [&] { return std::exchange(given, true) ? QByteArray() : bytes; }, like);
}

void copy(const QString& source, const QString& path, const QString& like) {
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly)) fail("無法讀取", source, errno);
    write(path, [&] {
        QByteArray chunk = in.read(1 << 20);
        // read() returns nothing at the end and on an error alike; without this check a failed
        // read would pass for the end and a cut-off copy would take the file's name.
        if (in.error() != QFileDevice::NoError) fail("無法讀取", source, errno);
        return chunk;
    }, like);
}

void remove(const QString& path) {
    if (::unlink(QFile::encodeName(path).constData()) != 0) {
        // A file already gone counts as removed, with no folder sync and no step reported.
        if (errno == ENOENT) return;
        fail("無法刪除", path, errno);
    }
    syncFolder(path);
    step("removed " + QFileInfo(path).fileName());
}

}  // namespace durable
