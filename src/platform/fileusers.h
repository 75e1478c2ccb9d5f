#pragma once
// Which programs use the database file. Every running program holds a shared lock on a side file
// beside the database for its whole life; whatever needs the file alone (compaction, repair,
// backup, conversion) takes that lock exclusively, which it gets only while no other program
// holds it. The locks are the system's own (fcntl, on the open file): a program that ends,
// however it ends, lets go of its lock, and the programs of every account, and of every computer
// whose file system passes locks on, see each other's.
//
// The side file belongs to the database's users: it is made with the database file's group and
// its read and write bits, and a side file of this account that has others is given them, so
// that every account that may write the database can lock it.
#include <QString>

namespace fileusers {

// The side file of a database: beside the real file (links resolved), named after it.
QString lockFile(const QString& database);

enum class Hold {
    Held,        // the lock is held
    InUse,       // another program holds a lock that this one's would conflict with
    Unavailable  // the side file cannot be opened, made or locked (for the exclusive lock: opened
                 // for writing)
};

// Takes this program's shared lock on the database for the rest of its life. Where the side file
// is unavailable, error (when given) receives the system's error number.
Hold holdWhileRunning(const QString& database, int* error = nullptr);

// While it lives, this program has the database to itself: it holds the lock exclusively.
// Nested holders of one database share the lock; the last one gone gives it back (to the shared
// lock of holdWhileRunning, when this program took that).
class Exclusive {
public:
    explicit Exclusive(const QString& database);
    ~Exclusive();
    Exclusive(const Exclusive&) = delete;
    Exclusive& operator=(const Exclusive&) = delete;
    Hold state() const { return state_; }
    // The system's error number where the side file was unavailable; 0 otherwise.
    int error() const { return error_; }

private:
    QString key_;
    int error_ = 0;
    Hold state_;
};

}  // namespace fileusers
