/*
 * Runs a helper program in its own process, collects its output and kills it past a time or size
 * limit. The helper caps its own memory and processor time.
 */
#include "platform/helperprogram.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <stdexcept>
#include <sys/resource.h>

HelperRun runHelper(const QString& program, const QStringList& arguments, const QByteArray& input, int timeoutMs,
                    qint64 maxOutput, const std::function<void()>& waiting) {
    QProcess helper;
    helper.setProcessChannelMode(QProcess::SeparateChannels);
    helper.setStandardErrorFile(QProcess::nullDevice());
    helper.start(QDir(QCoreApplication::applicationDirPath()).filePath(program), arguments);
    if (!helper.waitForStarted())
        throw std::runtime_error(QString("無法執行讀取程式 %1: %2").arg(program, helper.errorString()).toStdString());
    helper.write(input);
    // Signals the end of the input; a helper that reads to the end would otherwise wait until the
    // timeout.
    helper.closeWriteChannel();
    HelperRun run;
    QElapsedTimer clock;
    clock.start();
    for (;;) {
        if (waiting) waiting();
        const bool finished = helper.waitForFinished(50);
        // Read before the loop may end, so the last output is kept.
        run.output += helper.readAllStandardOutput();
        if (finished) break;
        // Checked between waits, so the output can exceed maxOutput by what arrived meanwhile.
        const bool late = clock.elapsed() > timeoutMs, large = run.output.size() > maxOutput;
        if (late || large) {
            helper.kill();
            helper.waitForFinished();
            run.end = late ? HelperRun::End::TimedOut : HelperRun::End::TooMuchOutput;
            return run;
        }
    }
    run.end = helper.exitStatus() == QProcess::NormalExit ? HelperRun::End::Exited : HelperRun::End::Crashed;
    run.exitCode = helper.exitCode();
    return run;
}

void limitHelperResources(int megabytes, int seconds) {
#ifndef __SANITIZE_ADDRESS__
    // Shifting by 20 turns megabytes into bytes: 512 becomes 536870912.
    const rlimit memory{rlim_t(megabytes) << 20, rlim_t(megabytes) << 20};
    setrlimit(RLIMIT_AS, &memory);
#else
    (void)megabytes;
#endif
    const rlimit cpu{rlim_t(seconds), rlim_t(seconds)};
    setrlimit(RLIMIT_CPU, &cpu);
}
