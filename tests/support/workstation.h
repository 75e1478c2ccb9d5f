#pragma once
// Another workstation's program: this test binary started again as a separate process that
// runs one disabled test, serveWorkstation, and takes commands on its standard input, one a
// line, fields separated by tabs; each command is answered by one line, "ok ..." or "error ...".
//
//   as UID GID [GID...]  runs on under another system account, with its primary group and
//                        further groups (the test must run as root)
//   alone DB             has the database to itself (as compaction and conversion have it)
//                        until it ends; "error in use" while another program runs on it
//   run DB               takes the program's lifetime lock on the database, as a running
//                        program holds it; "error in use" when another program has it alone
//   program DIR LOGIN    the program itself (Main) on the database of folder DIR, with a per-
//                        workstation lock of its own: when its login window shows it prints
//                        "login" and stays there (LOGIN "stay"), or logs in with the empty
//                        password and prints "logged in" once the main window shows (LOGIN
//                        "in"), working on until it is killed; a program that ends before
//                        answers "ended" and the messages it showed, each on the same line
//   open PATH KEY        opens a connection and keeps it
//   save                 saves one invoice on the kept connection, in a transaction
//   saves PATH KEY N MS  saves N invoices, one every MS milliseconds, each on a connection of
//                        its own as the windows do; answers "ok SAVED FAILED FIRST-ERROR"
//   saving PATH KEY MS PATIENCE  saves one every MS milliseconds, each waiting PATIENCE
//                        milliseconds at most for the lock, until a line comes (SaveLoop)
//   upgrade DB KEY TEXT MS  the first login's upgrade of an older database file, marker and all;
//                        before the first statement whose text holds TEXT it prints "paused" on
//                        a line of its own and waits MS milliseconds
//   compact DB TMP KEY   compaction, repair and backup of the database; a repair that
//   repair DB TMP KEY    replaced the file answers "ok replaced"
//   backup DB TARGET KEY
//   stop N [sqlite]      ends the process at once at the Nth step of the repair's writes that
//                        follows (durable::step), as a kill there would; with "sqlite", each
//                        write that SQLite makes of a database file or its journal is a step too
//                        (SqliteWriteSteps)
//
// Every command prints "started" on a line of its own before it begins its work.
#include <QProcess>
#include <QString>
#include <QStringList>

class Workstation {
public:
    Workstation();
    ~Workstation();
    Workstation(const Workstation&) = delete;
    Workstation& operator=(const Workstation&) = delete;

    // Sends the command and waits for its answer (without the "started" line).
    QString run(const QStringList& command, int timeoutMs = 60000);
    // Sends the command and waits only until it has started.
    void start(const QStringList& command);
    // Writes a line to the command that runs, one that reads its input.
    void tell(const QString& line);
    // The answer of a started command.
    QString answer(int timeoutMs = 60000);
    // Ends the process at once (SIGKILL), wherever its work is.
    void kill();
    // Ends the process as a program ends: its input closed (after which it ends by itself once it
    // is back at reading its commands), else told to end (SIGTERM).
    void end();

private:
    QString line(int timeoutMs);
    QProcess process_;
};

namespace sqldb {
class Connection;
}
// One invoice with one detail row, in a transaction, as the invoice window saves it.
void saveInvoice(sqldb::Connection& c);

// An account number that no one uses, for a program of "another account".
inline constexpr unsigned kOtherAccount = 54321;

// Starts the program on a database in w, under kOtherAccount when otherAccount (this process must
// be root's; the database's folder must let that account in). Returns the answer of "run".
QString startProgram(Workstation& w, const QString& database, bool otherAccount = false);

// Lets every account into a database's folder and its file, as a shared folder does.
void shareWithEveryAccount(const QString& database);

// The other side: reads and runs commands until its input ends. Runs inside the test binary.
void serveWorkstation();

// The name of the disabled test that runs serveWorkstation.
inline constexpr const char* kWorkstationTest = "SharedFileHelper.DISABLED_OtherWorkstation";
