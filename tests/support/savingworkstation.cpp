/*
 * Runs the two ends of a loop that saves invoices from another process. The constructor starts the
 * loop there; keepSaving saves, waits up to everyMs for input and repeats until a line comes.
 * stop() sends that line and parses the result line, in which the error text comes last because it
 * may contain spaces.
 */
#include "support/savingworkstation.h"

#include "platform/sqldb.h"

#include <QElapsedTimer>
#include <gtest/gtest.h>
#include <iostream>
#include <poll.h>
#include <unistd.h>
#include <string>

SavingWorkstation::SavingWorkstation(const QString& database, const QString& key, int everyMs) {
    other_.start({"saving", database, key, QString::number(everyMs)});
}

SavingWorkstation::Saves SavingWorkstation::stop() {
    other_.start({"stop saving"});
    const QString answer = other_.answer();
    const QStringList f = answer.split(' ');
    EXPECT_TRUE(answer.startsWith("ok ") && f.size() >= 4) << answer.toStdString();
    // EXPECT_TRUE lets the test go on, so a short answer is handed back whole as the error.
    if (f.size() < 4) return {0, 0, 0, answer};
    return {f[1].toInt(), f[2].toInt(), f[3].toInt(), f.mid(4).join(' ')};
}

namespace {

// One invoice with one detail row, in a transaction, as the invoice window saves it; its number
// is the next of the "W" numbers that savers before it wrote.
void saveInvoice(sqldb::Connection& c) {
    sqldb::Transaction t(c);
    // After W000000007 the next is W000000008; with no such number yet, max gives Null, toInt
    // makes it 0, and the first is W000000001.
    const int last = c.scalar("SELECT max(CAST(substr(發票號碼, 2) AS INTEGER)) FROM 發票列印作業"
                              " WHERE 發票號碼 BETWEEN 'W000000000' AND 'W999999999'")
                         .toInt();
    const QString number = QString("W%1").arg(last + 1, 9, 10, QChar('0'));
    c.exec("INSERT INTO 發票列印作業 (發票號碼, 發票月份, 客戶代號, 合計, 稅額, 總計) VALUES (?1, '1130102', 'C1', 100, 5, 105)",
           {number});
    c.exec("INSERT INTO 發票明細 (發票號碼, 序, 發票品名, 數量, 單價, 金額) VALUES (?1, 1, '品名', 1, 100, 100)", {number});
    t.commit();
}

}  // namespace

QString keepSaving(const QString& database, const QString& key, int everyMs) {
    int saved = 0, failed = 0;
    qint64 longest = 0;
    QString first;
    for (;;) {
        QElapsedTimer took;
        took.start();
        try {
            sqldb::Connection c(database, key);
            saveInvoice(c);
            ++saved;
        } catch (const sqldb::Error& e) {
            if (failed++ == 0) first = e.text();
        }
        // Failed saves count too, so their wait for the lock shows in the longest.
        longest = std::max(longest, took.elapsed());
        // The stop command ends the saving.
        pollfd in{STDIN_FILENO, POLLIN, 0};
        if (::poll(&in, 1, everyMs) > 0) {
            std::string line;
            std::getline(std::cin, line);
            // Goes out ahead of the result line, which stop() expects to begin with "ok ".
            std::cout << "started" << std::endl;
            break;
        }
    }
    return QString("ok %1 %2 %3 %4").arg(saved).arg(failed).arg(longest).arg(first);
}
