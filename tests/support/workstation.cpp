/*
 * Runs both ends of a line protocol over pipes. A test holds the Workstation object, which starts
 * this same binary as a child, writes commands and reads replies; in the child serveWorkstation
 * takes one command at a time and answerFor carries it out. Replies carry no mark of their
 * command, so the test must read each answer before it starts the next command. What a command
 * changes in the child, such as its account or its kept connection, stays for the commands after
 * it.
 */
#include "support/workstation.h"

#include "app/Main.h"
#include "app/frm主畫面.h"
#include "app/frm登入畫面.h"
#include "common/createdb.h"
#include "common/database.h"
#include "common/mod一般.h"
#include "common/資料庫壓縮.h"
#include "platform/durablefile.h"
#include "platform/fileusers.h"
#include "platform/settings.h"
#include "platform/sqldb.h"
#include "platform/windowregistry.h"
#include "support/dialogrecorder.h"
#include "support/saveloop.h"
#include "support/sqlitewrites.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <gtest/gtest.h>
#include <cstdio>
#include <grp.h>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <unistd.h>
#include <vector>

// The filter alone would not run a test named DISABLED_, hence the second flag. The child's error
// output goes straight to this process's own, so line() sees standard output only.
Workstation::Workstation() {
    process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process_.start(QCoreApplication::applicationFilePath(),
                   {QString("--gtest_filter=%1").arg(kWorkstationTest), "--gtest_also_run_disabled_tests"});
    EXPECT_TRUE(process_.waitForStarted(10000)) << "the other workstation did not start";
}

Workstation::~Workstation() { kill(); }

// No answer may be blank or begin with "[" or "Note:", as it would be skipped. The timeout counts
// afresh for each wait, and a child that has ended also gives "error: no answer".
QString Workstation::line(int timeoutMs) {
    // gtest's own lines ("[ RUN      ]" and the like) are not answers.
    while (true) {
        while (!process_.canReadLine())
            if (!process_.waitForReadyRead(timeoutMs)) return "error: no answer";
        const QString l = QString::fromUtf8(process_.readLine()).trimmed();
        if (!l.startsWith('[') && !l.isEmpty() && !l.startsWith("Note:")) return l;
    }
}

void Workstation::tell(const QString& line) {
    process_.write((line + '\n').toUtf8());
    process_.waitForBytesWritten(10000);
}

// A field can hold no tab or line break, since these part fields and commands. A missing "started"
// is recorded as a test failure, but the test goes on.
void Workstation::start(const QStringList& command) {
    process_.write((command.join('\t') + '\n').toUtf8());
    const QString l = line(60000);
    EXPECT_EQ(l, "started") << command.join(' ').toStdString();
}

QString Workstation::answer(int timeoutMs) { return line(timeoutMs); }

QString Workstation::run(const QStringList& command, int timeoutMs) {
    start(command);
    return answer(timeoutMs);
}

void Workstation::kill() {
    if (process_.state() == QProcess::NotRunning) return;
    process_.kill();
    process_.waitForFinished(10000);
}

// Closing the input makes getline fail in serveWorkstation, which then returns. A child still busy
// after one second, such as one inside Main, gets SIGTERM and up to ten seconds more.
void Workstation::end() {
    if (process_.state() == QProcess::NotRunning) return;
    process_.closeWriteChannel();
    if (process_.waitForFinished(1000)) return;
    process_.terminate();
    process_.waitForFinished(10000);
}

// The account must change first, so that the lock is taken under it; if that fails, "run" is never
// sent.
QString startProgram(Workstation& w, const QString& database, bool otherAccount) {
    if (otherAccount) {
        const QString id = QString::number(kOtherAccount);
        const QString changed = w.run({"as", id, id});
        if (changed != "ok") return changed;
    }
    return w.run({"run", database});
}

void shareWithEveryAccount(const QString& database) {
    const QFileInfo file(database);
    // Qt's flags are hexadecimal digits, not octal. Write access to the folder lets SQLite create
    // its journal beside the file.
    EXPECT_TRUE(QFile::setPermissions(file.absolutePath(), QFileDevice::Permissions(0x7777)));
    EXPECT_TRUE(QFile::setPermissions(database, QFileDevice::Permissions(0x6666)));
}

namespace {

}  // namespace

void saveInvoice(sqldb::Connection& c) {
    static int next = 0;
    // Process 12345 numbers its first invoice S345000001. The pid digits keep apart workstations
    // whose pids differ in their last three digits.
    const QString number = QString("S%1%2").arg(::getpid() % 1000, 3, 10, QChar('0')).arg(++next, 6, 10, QChar('0'));
    sqldb::Transaction t(c);
    c.exec("INSERT INTO 發票列印作業 (發票號碼, 發票月份, 客戶代號, 合計, 稅額, 總計) VALUES (?1, '1130102', 'C1', 100, 5, 105)",
           {number});
    c.exec("INSERT INTO 發票明細 (發票號碼, 序, 發票品名, 數量, 單價, 金額) VALUES (?1, 1, '品名', 1, 100, 100)", {number});
    t.commit();
}

namespace {

// The program as the clerk starts it, its dialogs answered here. It stays at its login window,
// or logs in and works on, until the process is killed.
QString runProgram(const QString& folder, bool logIn) {
    settings::override("", folder);
    // The lock of one copy per workstation, of this account alone.
    static QTemporaryDir workstationLocks("/tmp/quillane-workstation-XXXXXX");
    qputenv("TMPDIR", QFile::encodeName(workstationLocks.path()));
    DialogRecorder clerk;
    clerk.onModal([logIn](QDialog& login) {
        if (!logIn) {
            std::cout << "login" << std::endl;
            for (;;) ::pause();
        }
        QTest::keyClick(dynamic_cast<frm登入畫面&>(login).txt密碼, Qt::Key_Return);
        return login.result();
    });
    // Main does not return while the program works, so a timer in its event loop looks for the
    // main window and stops once it has reported it.
    QTimer mainWindow;
    QObject::connect(&mainWindow, &QTimer::timeout, [&mainWindow] {
        if (!windows::existing<frm主畫面>()) return;
        std::cout << "logged in" << std::endl;
        mainWindow.stop();
    });
    mainWindow.start(50);
    Main(*qApp);
    return "ended " + clerk.texts().join(" | ").replace('\n', " / ");
}

// A command with the wrong number of fields matches no branch and is answered as unknown, as is
// "save" before "open". Branches that return nothing themselves end in the "ok" at the bottom;
// exceptions are left to serveWorkstation.
QString answerFor(const QStringList& f, std::unique_ptr<sqldb::Connection>& kept) {
    const QString& what = f[0];
    if (what == "as" && f.size() >= 3) {
        std::vector<gid_t> groups;
        for (const QString& g : f.mid(2)) groups.push_back(g.toUInt());
        const gid_t gid = groups.front();
        const uid_t uid = f[1].toUInt();
        // The user id goes last: once it is no longer root's, the process may not change its
        // groups. Real, effective and saved ids are all set, so no root id is left to return to.
        if (::setgroups(groups.size(), groups.data()) != 0 || ::setresgid(gid, gid, gid) != 0 ||
            ::setresuid(uid, uid, uid) != 0)
            return "error: cannot change the account";
        // The workstation's name, which its login writes, is the account's.
        qputenv("USER", "clerk" + f[1].toUtf8());
    } else if (what == "program" && f.size() == 3) {
        return runProgram(f[1], f[2] == "in");
    } else if (what == "alone" && f.size() == 2) {
        // Static, so the hold outlasts this command.
        static std::unique_ptr<fileusers::Exclusive> alone;
        alone = std::make_unique<fileusers::Exclusive>(f[1]);
        if (alone->state() != fileusers::Hold::Held) return "error in use";
    } else if (what == "run" && f.size() == 2) {
        switch (fileusers::holdWhileRunning(f[1])) {
        case fileusers::Hold::Held: break;
        case fileusers::Hold::InUse: return "error in use";
        case fileusers::Hold::Unavailable: return "error unavailable";
        }
    } else if (what == "open" && f.size() == 3) {
        kept = std::make_unique<sqldb::Connection>(f[1], f[2]);
    } else if (what == "save" && kept) {
        saveInvoice(*kept);
    } else if (what == "saves" && f.size() == 5) {
        int saved = 0, failed = 0;
        QString first;
        for (int i = 0; i < f[3].toInt(); ++i) {
            try {
                sqldb::Connection c(f[1], f[2]);
                // On a loaded test machine a backup may hold the file longer than the program's
                // busy timeout; what is tested is that the saves wait and succeed.
                c.query("PRAGMA busy_timeout = 60000");
                saveInvoice(c);
                ++saved;
            } catch (const sqldb::Error& e) {
                if (failed++ == 0) first = e.text();
            }
            QThread::msleep(f[4].toULong());
        }
        // Five saves without a failure arrive as "ok 5 0", since line() trims the space before the
        // empty error text.
        return QString("ok %1 %2 %3").arg(saved).arg(failed).arg(first);
    } else if (what == "saving" && f.size() == 5) {
        return saveUntilTold(f[1], f[2], f[3].toInt(), f[4].toInt());
    } else if (what == "upgrade" && f.size() == 5) {
        // The first login's upgrade of an older file, as the login runs it: the marker held, the
        // program's connection.
        資料庫連線字串 = f[1];
        資料庫密碼 = f[2];
        結構升級標記 upgrading;
        bool paused = false;
        sqldb::setStatementObserver([&](const QString& sql) {
            if (paused || !sql.contains(f[3])) return;
            paused = true;
            std::cout << "paused" << std::endl;
            QThread::msleep(f[4].toULong());
        });
        try {
            升級資料庫結構(*開啟資料庫());
        } catch (...) {
            // The observer refers to locals of this branch, so it must go before they do, on this
            // path too.
            sqldb::setStatementObserver({});
            throw;
        }
        sqldb::setStatementObserver({});
    } else if (what == "stop" && (f.size() == 2 || (f.size() == 3 && f[2] == "sqlite"))) {
        static std::optional<SqliteWriteSteps> sqliteWrites;
        if (f.size() == 3) sqliteWrites.emplace();
        // Ends at once at the step, as a kill there would.
        durable::setStepObserver([left = f[1].toInt()](const QString&) mutable {
            // With N = 3 the count runs 2, 1, 0 and the third step ends the process. _exit runs no
            // destructors and flushes no buffers.
            if (--left == 0) ::_exit(9);
        });
    } else if (what == "compact" && f.size() == 4) {
        重整資料庫(f[1], f[2], f[3]);
    } else if (what == "repair" && f.size() == 4) {
        if (修復資料庫檔案(f[1], f[2], f[3]).已取代) return "ok replaced";
    } else if (what == "backup" && f.size() == 4) {
        備份資料庫(f[1], f[2], f[3]);
    } else {
        return "error: unknown command " + f.join(' ');
    }
    return "ok";
}

}  // namespace

void serveWorkstation() {
    // What the program tells its clerk is answered here, never shown.
    DialogRecorder clerk;
    std::unique_ptr<sqldb::Connection> kept;
    std::string input;
    while (std::getline(std::cin, input)) {
        // Empty fields are kept, so an empty key still counts: "open", a path and a trailing tab
        // make three.
        const QStringList fields = QString::fromStdString(input).split('\t');
        // endl flushes; otherwise the line could sit in this process's buffer while the test waits
        // for it.
        std::cout << "started" << std::endl;
        QString out;
        try {
            out = answerFor(fields, kept);
        } catch (const sqldb::Error& e) {
            out = "error " + e.text();
        } catch (const std::exception& e) {
            out = "error " + QString::fromUtf8(e.what()).replace('\n', " / ");
        }
        std::cout << out.toStdString() << std::endl;
    }
}
