// Reads an older Access database for the importers, in a process of its own so that a damaged
// file that makes libmdb crash or loop cannot take the program with it.
//   quillane-accessread tables FILE        the names of the user tables
//   quillane-accessread read FILE TABLE    the table's column names and rows, every value as text
// The output format and exit codes are those of conversion/accessreader.h.
#include "conversion/accessreader.h"
#include "platform/helperprogram.h"

#include <QFile>
#include <QStringList>
#include <QtGlobal>
#include <csignal>
#include <cstddef>
#include <cstdlib>
#include <mdbtools.h>
#include <new>
#include <vector>

namespace {

// A damaged file may announce sizes that no real database has: cap what the reader may take.
void limitResources() {
    const int megabytes = qEnvironmentVariableIntValue(accessreader::kMemoryVariable);
    limitHelperResources(megabytes > 0 ? megabytes : accessreader::kMemoryMB, 300);
}

// At the cap an allocation fails, and the reading with it: libmdb gives up on the file, GLib
// ends the program, Qt throws std::bad_alloc. Every allocation goes through the functions below,
// which note the failure, so that the reading then ends with OutOfMemory whichever way it fails.
volatile std::sig_atomic_t capReached = 0;

void* noted(void* p, std::size_t bytes) {
    if (!p && bytes) capReached = 1;
    return p;
}

void onCrash(int signal) {
    if (capReached) _exit(accessreader::OutOfMemory);
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

QString text(const char* s) { return QString::fromUtf8(s); }

int readFile(int argc, char** argv) {
    using namespace accessreader;
    const QString mode = argc > 2 ? argv[1] : "";
    if (!((mode == "tables" && argc == 3) || (mode == "read" && argc == 4))) return Usage;
    // Jet 3 files keep their texts in the code page of the system that wrote them: Big5 here.
    setenv("MDB_JET3_CHARSET", "CP950", 1);
    setenv("MDB_ICONV", "UTF-8", 1);

    MdbHandle* mdb = mdb_open(argv[2], MDB_NOFLAGS);
    if (!mdb) return CannotOpen;
    if (!mdb_read_catalog(mdb, MDB_TABLE)) {
        mdb_close(mdb);
        return CannotOpen;
    }
    mdb_set_date_fmt(mdb, "%Y-%m-%d %H:%M:%S");

    QFile out;
    if (!out.open(stdout, QIODevice::WriteOnly)) return Usage;
    QDataStream stream(&out);
    stream.setVersion(kVersion);

    if (mode == "tables") {
        QStringList names;
        for (unsigned i = 0; i < mdb->num_catalog; ++i) {
            auto* entry = static_cast<MdbCatalogEntry*>(g_ptr_array_index(mdb->catalog, i));
            if (entry->object_type == MDB_TABLE && !mdb_is_system_table(entry)) names << text(entry->object_name);
        }
        stream << names;
        return Done;
    }

    MdbTableDef* table = mdb_read_table_by_name(mdb, argv[3], MDB_TABLE);
    if (!table) return NoTable;
    mdb_read_columns(table);
    mdb_rewind_table(table);
    QStringList columns;
    std::vector<std::vector<char>> values(table->num_cols, std::vector<char>(mdb->bind_size + 1));
    std::vector<int> lengths(table->num_cols);
    for (unsigned i = 0; i < table->num_cols; ++i) {
        columns << text(static_cast<MdbColumn*>(g_ptr_array_index(table->columns, i))->name);
        mdb_bind_column(table, int(i) + 1, values[i].data(), &lengths[i]);
    }
    stream << columns;
    while (mdb_fetch_row(table)) {
        QStringList row;
        for (unsigned i = 0; i < table->num_cols; ++i) row << text(values[i].data());
        stream << true << row;
    }
    stream << false;
    return Done;
}

}  // namespace

#ifndef __SANITIZE_ADDRESS__
// The system's allocator, each failure noted.
extern "C" {
void* __libc_malloc(std::size_t bytes);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* p, std::size_t bytes);
void __libc_free(void* p);

void* malloc(std::size_t bytes) { return noted(__libc_malloc(bytes), bytes); }
void* calloc(std::size_t count, std::size_t size) { return noted(__libc_calloc(count, size), count * size); }
void* realloc(void* p, std::size_t bytes) { return noted(__libc_realloc(p, bytes), bytes); }
void free(void* p) { __libc_free(p); }
}
#endif

int main(int argc, char** argv) {
    limitResources();
    for (const int signal : {SIGSEGV, SIGBUS, SIGABRT}) std::signal(signal, onCrash);
    int result;
    try {
        result = readFile(argc, argv);
    } catch (const std::bad_alloc&) {
        return accessreader::OutOfMemory;
    }
    return result != accessreader::Done && capReached ? accessreader::OutOfMemory : result;
}
