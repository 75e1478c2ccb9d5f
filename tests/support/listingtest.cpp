/*
 * Gives each test a fresh fixture with the company's row in place. The connection comes from `db`,
 * which is declared before it and so is built first and destroyed last.
 */
#include "support/listingtest.h"

#include "support/drawn.h"

ListingTest::ListingTest(const QString& 公司名稱) : c(db.open()) {
    c->exec("INSERT INTO 公司基本資料 (公司名稱) VALUES (?1)", {公司名稱});
}

QVector<DrawnText> ListingTest::record(Report& report) {
    auto drawn = report.record();
    pages = report.pageCount();
    return drawn;
}

QStringList ListingTest::texts(const QVector<DrawnText>& drawn, const QString& item) {
    QStringList out;
    for (const auto& t : named(drawn, item)) out << t.text;
    return out;
}
