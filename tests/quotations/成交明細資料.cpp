/*
 * Fills the test database with a small, fixed set of customers and quotations and reads quotation
 * numbers back out of printed listings. SetUp runs before each test and builds on the base
 * fixture's connection and clock. A test then prints a report and compares the numbers found in
 * its text, in order, with those it expects.
 */
#include "quotations/成交明細資料.h"

#include <QRegularExpression>

void DealData::SetUp() {
    // Must come first: the clock and the connection used below are inherited from the base
    // fixture.
    ListingData::SetUp();
    clock.set(QDateTime(QDate(2024, 3, 15), QTime(9, 30)));
    // Clears the table so that the four customers below are the only ones a join can find.
    c->exec("DELETE FROM 客戶資料");
    c->exec("INSERT INTO 客戶資料 (客戶代號, 客戶簡稱, 電話1) VALUES"
            " ('A001', '甲商行', '02-1111-1111'), ('B002', '乙公司', NULL), ('B005', NULL, NULL),"
            " ('C009', '丙企業', NULL)");
    // The QVariant fields are those that some quotation leaves without a value: the deal state of
    // Q11303006, and the quantity and both amounts of Q11303007.
    struct Quotation {
        const char* number;
        const char* date;
        QVariant deal;
        const char* customer;
        const char* job;
        QVariant quantity, price, total;
        const char* phone;
    };
    const Quotation quotations[] = {
        {"Q11302001", "1130228", "N", "A001", "二月名片", 100, 2, 200, "02-2000-0001"},
        {"Q11303001", "1130320", "N", "A001", "名片", 1000, 35.75, 35750, "02-2345-6789"},
        {"Q11303002", "1130305", "N", "B002", "型錄", 2.5, 4938.24, 12345.6, "04-2222-3333"},
        {"Q11303003", "1130310", "Y", "A001", "信封", 500, 2, 1000, "02-3333-4444"},
        {"Q11303004", "1130302", "Y", "C009", "海報", 20, 150, 3000, "07-5555-6666"},
        {"Q11303005", "1130315", "Y", "X99", "無主印件", 1, 1, 1, ""},
        {"Q11303006", "1130316", QVariant(), "A001", "未定印件", 1, 1, 1, ""},
        {"Q11303007", "1130318", "N", "B005", "貼紙", QVariant(), QVariant(), QVariant(), "0912-345-678"},
        {"Q11304001", "1130401", "Y", "B002", "四月傳單", 3000, 0.5, 1500, ""},
        {"Q09903001", "0990305", "N", "A001", "舊年名片", 100, 1, 100, ""},
    };
    for (const Quotation& q : quotations)
        c->exec("INSERT INTO 報價作業 (報價單號, 報價日期, 成交, 客戶代號, 印件名稱, 數量, 成交單價, 成交總價, 聯絡電話)"
                " VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9)",
                {q.number, q.date, q.deal, q.customer, q.job, q.quantity, q.price, q.total, q.phone});
}

QStringList DealData::quotations(const QString& text) {
    QStringList out;
    // Matches Q and eight digits, the form of the numbers stored above; repeats are kept, so a
    // quotation printed twice shows up twice.
    static const QRegularExpression number("Q\\d{8}");
    for (auto m = number.globalMatch(text); m.hasNext();) out << m.next().captured();
    return out;
}

QStringList DealData::printedQuotations(const QString& report) {
    const QString text = printedText(report);
    // Keeps a report that printed nothing apart from one that printed without any quotation, which
    // gives an empty list.
    if (text.isEmpty()) return {"no listing"};
    return quotations(text);
}
