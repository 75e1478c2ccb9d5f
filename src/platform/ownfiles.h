#pragma once
// The files that the program makes beside the database and in its data folder, named here and
// nowhere else: whatever makes one of them takes its name from here, and the check of a target
// named from outside (a backup, an export) refuses every name of this list. A new file of the
// program's added here is refused as a target without more.
//
// Every name beside the database is beside the real file (links followed as far as the file or
// its folder exist), where every workstation sees it; Tmp.db and the files of the repair made
// beside it are in the data folder (or beside the scratch file given).
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVector>
#include <sys/types.h>

namespace ownfiles {

// The database file a name designates, symbolic links resolved as far as the file or its folder
// exist.
QString realFile(const QString& path);

// The journal SQLite keeps beside a database file of that name.
QString journal(const QString& path);
// The lock file that tells which programs use the database.
QString lockFile(const QString& database);
// The marker held while a login upgrades an older database.
QString upgradeMarker(const QString& database);
// The repair's rebuilt file, and the marker that names it.
QString rebuilt(const QString& database);
QString rebuildMarker(const QString& database);
// A marker that did not check out, set aside under the time it was found (a stamp such as
// "1151217-093005").
QString setAsideMarker(const QString& database, const QString& stamp);
// The damaged original that a repair keeps: "Quillane-損壞-1151217-093005.db".
QString keptOriginal(const QString& database, const QString& stamp);
// The rows of a damaged file that proved no table, kept beside the original that the repair kept.
QString lostAndFound(const QString& keptOriginal);
// The scratch file of compaction and repair in the data folder: Tmp.db.
QString scratchDatabase(const QString& dataFolder);
// The repair's copy of the damaged file's pages, and the page it reads, beside the scratch file.
QString pageScratch(const QString& scratch);
QString pageProgress(const QString& scratch);
// A file of the program's that did not check out as one, set aside under the time it was found.
QString setAside(const QString& path, const QString& stamp);

// The scratch file through which a file is written whole ("<name>.part-<unique>"), beside it: the
// name is cut short where a long one would leave no room for the scratch name and its journal,
// so that every name the folder takes can be written.
QString writerScratch(const QString& path, const QString& unique);
// The names of those scratch files, as a pattern of QDir::match.
QString writerScratchPattern(const QString& path);

// What content makes a file of the program's name the program's own, where a killed run may have
// left it: none (never removed), a database (a plain one's header, or a keyed one's salt, which
// every file a repair makes takes from the database), a rollback journal, the repair's page
// record, a rebuilt file's marker.
enum class Content { None, Database, Journal, Progress, Marker };

// The mark in the header of every database file the program makes (its application id): what
// tells a plain file of the program's from any other plain SQLite file, whose first bytes are the
// same. A keyed file is told by its salt.
constexpr quint32 kDatabaseMark = 0x5175696c;
// The statement that sets the mark; on a new plain file, after its page size.
QString markStatement();

// One file (or family of files) of the program's, as the clerk reads of it.
struct Entry {
    QString folder;
    // The file's name; where pattern is set, a regular expression that its names match whole.
    QString name;
    bool pattern = false;
    QString what;
    Content leftover = Content::None;
    // A name of the entry's, as the program makes it.
    QString example;
    // Whether a file of its name matches: its name in this folder. A folder on a disk that takes
    // names without their case (a shared Windows folder, a memory stick) holds the file under any
    // case of its name: a name to be written is matched so.
    bool matches(const QString& fileName, Qt::CaseSensitivity cs = Qt::CaseSensitive) const;
    // The files of the entry that are there.
    QStringList present() const;
};
// Every file the program makes for this database and this scratch file, families as patterns:
// a file written whole has the names of its writer's scratch files beside it, a file that may be
// set aside has the names it is set aside under.
QVector<Entry> all(const QString& database, const QString& scratch);

// The page record of the repair: the page that the salvage reads, and the record read back (0
// where it is not one).
QByteArray progressRecord(qint64 page);
qint64 progressPage(const QByteArray& record);

// Whether a file's content says it is the program's own, as written there (database: the real
// database file, whose salt a keyed one shares); an empty regular file, which a run killed before
// it wrote leaves, holds nothing to lose. Never follows a link, never reads a FIFO or a device.
bool contentIsOwn(const QString& path, Content content, const QString& database);

// What a killed run left of the program's files: each file of an entry with leftover content that
// is there is removed where its content says it is the program's own, otherwise set aside under
// the stamp (never removed). Returns the files set aside, with their new names. Throws
// std::runtime_error where a file cannot be removed or set aside.
QStringList clearLeftovers(const QVector<Entry>& entries, const QString& database, const QString& stamp);

// Where a file is: its device and inode, as the file had them when this run made it.
struct Identity {
    dev_t device = 0;
    ino_t inode = 0;
    bool operator==(const Identity&) const = default;
};
// The identity of the file a name is (a link itself, not what it leads to); none where nothing is.
Identity identityOf(const QString& path);
// Removes the file only where the name is still the file of that identity; the folder is synced.
// Returns whether it was removed (or was already gone).
bool removeOwn(const QString& path, const Identity& made);

}  // namespace ownfiles
