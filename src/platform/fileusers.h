#pragma once
// Which programs use the database file. Every running program holds a shared lock for its whole
// life; whatever needs the file alone (compaction, repair, backup, conversion) takes that lock
// exclusively, which it gets only while no other program holds it. The lock is held twice: on a
// byte of the database file itself, so that every name of the file (a symbolic link, a hard link
// in another folder, another mount of its folder) meets the same lock, and on a side file beside
// the database, which tells a clerk who uses the file and which older programs lock. The locks
// are the system's own (fcntl, on the open file): a program that ends, however it ends, lets go
// of its lock, and the programs of every account, and of every computer whose file system passes
// locks on, see each other's. Where this account may not write the database file, its
// exclusive lock is the side file's alone.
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

// A lock on the database held while it lives. Nested holders of one database in this program
// share the lock; the last one gone gives it back (to the shared lock of holdWhileRunning, when
// this program took that).
class Lock {
public:
    Lock(const Lock&) = delete;
    Lock& operator=(const Lock&) = delete;
    Hold state() const { return state_; }
    // The system's error number where the side file was unavailable; 0 otherwise.
    int error() const { return error_; }

protected:
    Lock(const QString& database, bool exclusive);
    ~Lock();

private:
    short type_;
    QString key_;
    QString file_;
    int error_ = 0;
    Hold state_;
};

// While it lives, this program has the database to itself: it holds the lock exclusively.
class Exclusive : public Lock {
public:
    explicit Exclusive(const QString& database) : Lock(database, true) {}
};

// While it lives, no other program has the database to itself (nor may take it so).
class Shared : public Lock {
public:
    explicit Shared(const QString& database) : Lock(database, false) {}
};

}  // namespace fileusers
