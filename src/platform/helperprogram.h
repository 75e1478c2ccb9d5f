#pragma once
// A program that lies beside the running one (a reader of files that may be damaged), run in a
// process of its own so that whatever makes it crash, hang or run out of memory costs only that
// run. Its address space is capped by the helper itself (limitHelperResources).
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>

struct HelperRun {
    enum class End { Exited, Crashed, TimedOut, TooMuchOutput };
    End end = End::Exited;
    int exitCode = 0;
    QByteArray output;
};

// Runs the program of that name in the folder of the running program with the arguments, hands
// it `input` on its standard input and collects its standard output (of at most maxOutput bytes);
// one that runs longer than timeoutMs is killed. waiting, where given, is called as the run begins
// and now and then while it goes on. Throws std::runtime_error where the program cannot be
// started.
HelperRun runHelper(const QString& program, const QStringList& arguments, const QByteArray& input, int timeoutMs,
                    qint64 maxOutput, const std::function<void()>& waiting = {});

// For the helper program itself: caps its address space at `megabytes` (none in a build with
// AddressSanitizer, whose shadow memory alone is terabytes of address space) and its processor
// time at `seconds`.
void limitHelperResources(int megabytes, int seconds);
