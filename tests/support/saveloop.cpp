/*
 * Starts a saving loop in another process and reads its tally when it is told to stop.
 * saveUntilTold is the loop itself: it opens a connection, saves, times the attempt and waits for
 * input, over and over.
 */
#include "support/saveloop.h"

#include <QElapsedTimer>
#include <algorithm>
#include <QStringList>
#include <iostream>
#include <poll.h>
#include <sqlcipher/sqlite3.h>
#include <string>
#include <unistd.h>

SaveLoop::SaveLoop(const QString& database, const QString& key, int everyMs, int patienceMs) {
    other_.start({"saving", database, key, QString::number(everyMs), QString::number(patienceMs)});
}

SaveLoop::~SaveLoop() {
    // A loop that the test did not stop is stopped here and its tally dropped.
    if (!stopped_) stop();
}

SaveLoop::Saves SaveLoop::stop() {
    stopped_ = true;
    other_.tell("stop");
    const QStringList f = other_.answer().split(' ');
    Saves s;
    // Anything but a full answer leaves failed at -1 and saved at 0, with the text kept as the
    // error.
    if (f.size() < 4 || f[0] != "ok") {
        s.firstError = f.join(' ');
        return s;
    }
    s.saved = f[1].toInt();
    s.failed = f[2].toInt();
    s.longestMs = f[3].toInt();
    s.firstError = f.mid(4).join(' ');
    return s;
}

QString saveUntilTold(const QString& database, const QString& key, int everyMs, int patienceMs) {
    int saved = 0, failed = 0;
    qint64 longest = 0;
    QString first;
    for (;;) {
        QElapsedTimer t;
        t.start();
        try {
            sqldb::Connection c(database, key);
            sqlite3_busy_timeout(c.handle(), patienceMs);
            saveInvoice(c);
            ++saved;
        } catch (const sqldb::Error& e) {
            if (failed++ == 0) first = e.text();
        }
        longest = std::max(longest, t.elapsed());
        pollfd input{STDIN_FILENO, POLLIN, 0};
        // The wait for input is also the pause between saves. A closed input ends the loop too, as
        // poll reports it.
        if (::poll(&input, 1, everyMs) > 0) break;
    }
    std::string told;
    std::getline(std::cin, told);
    return QString("ok %1 %2 %3 %4").arg(saved).arg(failed).arg(longest).arg(first);
}
