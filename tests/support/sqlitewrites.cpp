/*
 * Puts a VFS of its own in front of SQLite's default one and reports changes to databases,
 * journals and WAL files through durable::step. Each file that SQLite opens through it becomes a
 * File whose methods forward to the inner file stored behind it. Consecutive writes to one file
 * form a run, tracked in writing and more under runMutex: the first write is told at once, the
 * last when another call ends the run.
 */
#include "support/sqlitewrites.h"

#include "platform/durablefile.h"

#include <QFileInfo>
#include <QString>
#include <gtest/gtest.h>
#include <mutex>
#include <sqlcipher/sqlite3.h>

namespace {

// The file layer that SQLite had, and the one that sees its writes.
sqlite3_vfs* inner = nullptr;
sqlite3_vfs seeing;

// SQLite allocates szOsFile bytes per file: this struct, then the inner VFS's own. base comes
// first so that both pointer types share an address; the alignment keeps the size a multiple of 8,
// so the inner file starts aligned.
struct alignas(8) File {
    sqlite3_file base;
    // SQLite keeps the name of a database or journal file until it closes it.
    const char* name;
    bool told;
    sqlite3_file* real() { return reinterpret_cast<sqlite3_file*>(this + 1); }
};

File* of(sqlite3_file* f) { return reinterpret_cast<File*>(f); }

void tell(const char* what, const char* name) {
    durable::step(QString("sqlite %1 %2").arg(what, QFileInfo(QString::fromUtf8(name)).fileName()));
}

// The run of writes to one file under way, and whether more than its first write went.
std::recursive_mutex runMutex;
File* writing = nullptr;
bool more = false;

// What SQLite does next that changes or settles a file (a sync, a truncation, a lock, a removal,
// a close, a write to another file) ends the run: its last write is told.
void endRun() {
    // The mutex is recursive because xWrite already holds it when it calls this.
    std::lock_guard lock(runMutex);
    // A run of one write was told in full by its first step, so it adds nothing here.
    if (writing && more) tell("wrote", writing->name);
    writing = nullptr;
    more = false;
}

int xClose(sqlite3_file* f) {
    // Also clears writing, which must not go on pointing at a File that SQLite is about to
    // release.
    endRun();
    return of(f)->real()->pMethods->xClose(of(f)->real());
}
int xRead(sqlite3_file* f, void* out, int n, sqlite3_int64 at) {
    return of(f)->real()->pMethods->xRead(of(f)->real(), out, n, at);
}
int xWrite(sqlite3_file* f, const void* in, int n, sqlite3_int64 at) {
    const int rc = of(f)->real()->pMethods->xWrite(of(f)->real(), in, n, at);
    if (rc != SQLITE_OK || !of(f)->told) return rc;
    std::lock_guard lock(runMutex);
    if (writing == of(f)) {
        more = true;
        return rc;
    }
    // Three writes to the journal and then one to the database tell: write journal, wrote journal,
    // write database.
    endRun();
    writing = of(f);
    tell("write", of(f)->name);
    return rc;
}
int xTruncate(sqlite3_file* f, sqlite3_int64 size) {
    // Comes before the truncation, so a stop at the told step finds the file at its full length.
    endRun();
    const int rc = of(f)->real()->pMethods->xTruncate(of(f)->real(), size);
    if (rc == SQLITE_OK && of(f)->told) tell("truncate", of(f)->name);
    return rc;
}
int xSync(sqlite3_file* f, int flags) {
    endRun();
    return of(f)->real()->pMethods->xSync(of(f)->real(), flags);
}
int xFileSize(sqlite3_file* f, sqlite3_int64* size) { return of(f)->real()->pMethods->xFileSize(of(f)->real(), size); }
int xLock(sqlite3_file* f, int level) {
    endRun();
    return of(f)->real()->pMethods->xLock(of(f)->real(), level);
}
int xUnlock(sqlite3_file* f, int level) {
    endRun();
    return of(f)->real()->pMethods->xUnlock(of(f)->real(), level);
}
int xCheckReservedLock(sqlite3_file* f, int* out) {
    return of(f)->real()->pMethods->xCheckReservedLock(of(f)->real(), out);
}
int xFileControl(sqlite3_file* f, int op, void* arg) { return of(f)->real()->pMethods->xFileControl(of(f)->real(), op, arg); }
int xSectorSize(sqlite3_file* f) { return of(f)->real()->pMethods->xSectorSize(of(f)->real()); }
int xDeviceCharacteristics(sqlite3_file* f) { return of(f)->real()->pMethods->xDeviceCharacteristics(of(f)->real()); }
int xShmMap(sqlite3_file* f, int page, int size, int extend, void volatile** out) {
    return of(f)->real()->pMethods->xShmMap(of(f)->real(), page, size, extend, out);
}
int xShmLock(sqlite3_file* f, int offset, int n, int flags) {
    return of(f)->real()->pMethods->xShmLock(of(f)->real(), offset, n, flags);
}
void xShmBarrier(sqlite3_file* f) { of(f)->real()->pMethods->xShmBarrier(of(f)->real()); }
int xShmUnmap(sqlite3_file* f, int remove) { return of(f)->real()->pMethods->xShmUnmap(of(f)->real(), remove); }
int xFetch(sqlite3_file* f, sqlite3_int64 at, int n, void** out) {
    return of(f)->real()->pMethods->xFetch(of(f)->real(), at, n, out);
}
int xUnfetch(sqlite3_file* f, sqlite3_int64 at, void* p) { return of(f)->real()->pMethods->xUnfetch(of(f)->real(), at, p); }

const sqlite3_io_methods kMethods = {3,          xClose,      xRead,   xWrite,   xTruncate,   xSync,
                                     xFileSize,  xLock,       xUnlock, xCheckReservedLock,    xFileControl,
                                     xSectorSize, xDeviceCharacteristics, xShmMap, xShmLock, xShmBarrier,
                                     xShmUnmap,  xFetch,      xUnfetch};

int xOpen(sqlite3_vfs*, const char* name, sqlite3_file* f, int flags, int* outFlags) {
    File* file = of(f);
    file->base.pMethods = nullptr;
    file->name = name ? name : "";
    file->told = name && (flags & (SQLITE_OPEN_MAIN_DB | SQLITE_OPEN_MAIN_JOURNAL | SQLITE_OPEN_WAL));
    const int rc = inner->xOpen(inner, name, file->real(), flags, outFlags);
    // SQLite calls xClose whenever pMethods is set, even after a failed open, so this follows the
    // inner file's pMethods and not rc.
    if (file->real()->pMethods) file->base.pMethods = &kMethods;
    return rc;
}

int xDelete(sqlite3_vfs*, const char* name, int syncFolder) {
    endRun();
    const int rc = inner->xDelete(inner, name, syncFolder);
    // A removal comes with a name and no File, so there is no told flag to ask: each one that
    // succeeds is told.
    if (rc == SQLITE_OK) tell("delete", name);
    return rc;
}

}  // namespace

SqliteWriteSteps::SqliteWriteSteps() {
    // Set up once, while the default is still the original: a look-up under a live guard would
    // find this layer and make it forward to itself.
    if (!inner) {
        inner = sqlite3_vfs_find(nullptr);
        seeing = *inner;
        seeing.pNext = nullptr;
        seeing.zName = "quillane-write-steps";
        seeing.szOsFile = int(sizeof(File)) + inner->szOsFile;
        seeing.xOpen = xOpen;
        seeing.xDelete = xDelete;
    }
    EXPECT_EQ(sqlite3_vfs_register(&seeing, 1), SQLITE_OK);
}

// Makes inner the default again. The layer stays registered and its tables are static, so files
// still open through it keep working.
SqliteWriteSteps::~SqliteWriteSteps() { sqlite3_vfs_register(inner, 1); }
