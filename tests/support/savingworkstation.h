#pragma once
// A clerk at another workstation who saves while this one reads: another process (Workstation)
// that saves an invoice every so many milliseconds, each on a connection of its own with the
// program's busy timeout, as the invoice window saves, until it is stopped. A save that waits
// longer than the busy timeout for this process's lock fails, as the clerk's would.
#include "support/workstation.h"

class SavingWorkstation {
public:
    // Starts saving into the database at once.
    SavingWorkstation(const QString& database, const QString& key, int everyMs = 100);

    struct Saves {
        int saved = 0, failed = 0;
        int longestMs = 0;  // the longest a save took, waiting included
        QString firstError;
    };
    // Stops the saving (the save under way finishes first) and tells how it went.
    Saves stop();

private:
    Workstation other_;
};

// The other side: the command "saving PATH KEY MS" of Workstation. Saves until a line arrives on
// the standard input; answers "ok SAVED FAILED LONGEST-MS FIRST-ERROR".
QString keepSaving(const QString& database, const QString& key, int everyMs);
