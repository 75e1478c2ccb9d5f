#pragma once
// Files that the program writes for the clerk (an export, a backup) are put in place whole or
// not at all: they are written into a scratch file beside their place, every write, the flush
// and the sync checked, and take their name only when complete (the folder synced after), so
// that a failure leaves a file that stood at that name before as it was. The scratch file has a
// name of its own, made unique when it is created (ownfiles::writerScratch), so that no file that
// stood beside the place is ever replaced or removed; it is removed by the identity it had when it
// was made, never by its name alone. A name longer than a folder takes is told before anything is
// made.
#include "platform/ownfiles.h"

#include <QByteArray>
#include <QString>
#include <functional>
#include <stdexcept>

namespace wholefile {

// A file that could not be written, told as a plain sentence in Chinese that names it and what
// kept it from being written (a full disk, no permission, a read-only disk, a folder in its
// place), with the system's short description of the error on a second line.
class Failure : public std::runtime_error {
public:
    Failure(const QString& path, int error);
    int error() const { return error_; }

private:
    int error_;
};

// The steps at which a write can fail, for tests that make one fail.
enum class Step { Create, Write, Flush, Sync, Rename };

// A new file for path, written beside it (a symbolic link's file beside that file, the link
// kept). It keeps the mode of the file it replaces, or with `like` takes that file's group (where
// this account may give it) and mode. Throws Failure.
class Writer {
public:
    explicit Writer(const QString& path, const QString& like = {});
    // The scratch file goes unless the file was committed.
    ~Writer();
    Writer(const Writer&) = delete;
    Writer& operator=(const Writer&) = delete;

    void write(const QByteArray& bytes);
    // Writes what is left, syncs the file, and puts it in place under its name; `synced` is told
    // when the file is whole on the disk, before it takes the name.
    void commit(const std::function<void()>& synced = {});

private:
    void flush(Step step);
    QString path_;
    QString scratch_;
    ownfiles::Identity made_;
    int fd_ = -1;
    bool committed_ = false;
    QByteArray buffer_;
};

// A new, empty scratch file beside path (the file path names, in its folder), for another writer
// (such as SQLite) to fill and putInPlace to name; neither it nor its journal existed before.
// Throws Failure, telling path (a folder in its place as a folder).
struct Scratch {
    QString path;
    // What it was when it was made: only that file is ever removed under its name.
    ownfiles::Identity made;
};
Scratch newScratch(const QString& path);

// Gives the complete file scratch (written by another, such as SQLite) the name path, in the
// same folder, and syncs the folder. Throws Failure; the scratch file is left to the caller.
void putInPlace(const QString& scratch, const QString& path);

// Syncs the folder that holds path, so that a name made, changed or removed in it lasts; returns 0
// or the error number. A folder that cannot be synced (some network file systems) is no failure.
int syncFolder(const QString& path);

// Asked before each step (Write: each time a full buffer goes to the file): an error number makes
// the step fail with it, 0 lets it run. Empty: every step runs.
void setFault(std::function<int(Step)> fault);

}  // namespace wholefile
