// Reads an older Access database for the importers, in a process of its own so that a damaged
// file that makes libmdb crash or loop cannot take the program with it.
//   quillane-accessread tables FILE        the names of the user tables
//   quillane-accessread read FILE TABLE    the table's column names and rows, every value as text
// The output format and exit codes are those of conversion/accessreader.h.
#include "conversion/accessreader.h"

#include <QFile>
#include <QStringList>
#include <cstdlib>
#include <mdbtools.h>
#include <sys/resource.h>
#include <vector>

namespace {

// A damaged file may announce sizes that no real database has: cap what the reader may take.
// (A build with AddressSanitizer keeps no address-space cap: its shadow memory alone is
// terabytes of address space, mapped as the program goes.)
void limitResources() {
#ifndef __SANITIZE_ADDRESS__
    const rlimit memory{rlim_t(2) << 30, rlim_t(2) << 30};
    setrlimit(RLIMIT_AS, &memory);
#endif
    const rlimit cpu{300, 300};
    setrlimit(RLIMIT_CPU, &cpu);
}

QString text(const char* s) { return QString::fromUtf8(s); }

}  // namespace

int main(int argc, char** argv) {
    using namespace accessreader;
    const QString mode = argc > 2 ? argv[1] : "";
    if (!((mode == "tables" && argc == 3) || (mode == "read" && argc == 4))) return Usage;
    limitResources();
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
