#pragma once
// Files written whole or not at all, synced to the disk before they count: what a repair must
// find again after a kill or a power cut. Every write, flush and sync is checked; a failure
// throws sqldb::Error (an input/output failure) with the file's name and the system's cause.
#include <QByteArray>
#include <QString>
#include <functional>

namespace durable {

// Writes the file `path` from the chunks that `next` hands out until it hands out an empty one:
// into a scratch file of its own beside it (wholefile::Writer), synced, then renamed to `path`
// and the folder synced. On failure the part is removed and an existing file `path` stays whole.
// With `like`, the new file takes that file's group and mode.
void write(const QString& path, const std::function<QByteArray()>& next, const QString& like = {});
// The same for bytes at hand.
void write(const QString& path, const QByteArray& bytes, const QString& like = {});
// The same for a copy of the file `source`.
void copy(const QString& source, const QString& path, const QString& like = {});

// Removes the file (if it is there) and syncs its folder, so that it stays gone after a power cut.
void remove(const QString& path);
// Syncs the folder that holds `path`: a file made, renamed or removed in it stays so.
void syncFolder(const QString& path);

// Sees every step of the writes above and of the repair's and the backup's other steps, named,
// after each piece written and between steps; empty: none does. Tests stop a repair or a backup
// there, as a kill would.
void setStepObserver(std::function<void(const QString& step)> observer);
// Tells the observer of a step.
void step(const QString& name);

}  // namespace durable
