/*
 * Fills the test database with customers and invoices, then reads a listing back by turning its
 * PDF into text and picking out the invoice numbers. printed() gets the text from printedText(),
 * which deletes the PDFs, so a second call without a new print finds nothing. The Tab helper uses
 * none of this data.
 */
#include "listings/清單資料.h"

#include "support/drawn.h"

#include <QDir>
#include <QRegularExpression>

void ListingData::SetUp() {
    for (const auto& [code, name] : std::initializer_list<std::pair<QString, QString>>{
             {"A01", "甲商行"}, {"B02", "乙公司"}, {"C03", "丙企業"}, {"丁01", "丁工作室"}})
        c->exec("INSERT INTO 客戶資料 (客戶代號, 客戶簡稱) VALUES (?1, ?2)", {code, name});
    struct Invoice {
        const char* number;
        const char* date;
        const char* period;
        const char* customer;
        const char* kind;
        const char* void_;
        QVariant sum, tax, total;
    };
    // Number order and date order differ on purpose-built rows: AB00000010 is dated before
    // AB00000009, so the two sortings give different lists. AB00000021 and AB00000022 share a
    // period across a month's end.
    const Invoice invoices[] = {
        {"AB00000001", "113-01-05", "1130102", "B02", "應稅", "N", 1000, 50, 1050},
        {"AB00000002", "113-01-20", "1130102", "A01", "應稅", "Y", 2000, 100, 2100},
        {"AB00000010", "113-03-15", "1130304", "A01", "應稅", "N", 3000, 150, 3150},
        {"AB00000009", "113-03-20", "1130304", "C03", "免稅", "N", 500, 0, 500},
        {"AB00000011", "113-04-02", "1130304", "丁01", "應稅", "N", QVariant(), QVariant(), QVariant()},
        {"AB00000012", "113-04-03", "1130304", "X99", "應稅", "N", 700, 35, 735},
        {"AB00000020", "113-05-07", "1130506", "B02", "應稅", "N", 1234567, 61728, 1296295},
        {"AB00000021", "113-05-31", "1130506", "A01", "應稅", "Y", 100, 5, 105},
        {"AB00000022", "113-06-01", "1130506", "B02", "應稅", "N", 10, 1, 11},
        {"AB00000030", "113-07-01", "1130708", "A01", "應稅", "Y", 9, 0, 9},
    };
    for (const Invoice& i : invoices)
        c->exec("INSERT INTO 發票列印作業 (發票號碼, 建檔日期, 發票月份, 客戶代號, 課稅別, 作廢, 合計, 稅額, 總計)"
                " VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9)",
                {i.number, i.date, i.period, i.customer, i.kind, i.void_, i.sum, i.tax, i.total});
}

QString ListingData::printedText(const QString& report) {
    QDir folder(db.folder());
    const QStringList pdfs = folder.entryList({report + "-*.pdf"}, QDir::Files);
    if (pdfs.isEmpty()) return {};
    const QString text = pdftotext({"-layout", folder.filePath(pdfs[0]), "-"});
    // Every match goes, not just the one read, or the next call could return an earlier print.
    for (const QString& f : pdfs) folder.remove(f);
    return text;
}

QStringList ListingData::numbers(const QString& text) {
    QStringList out;
    // Matches come in text order with repeats kept; numbers of other letters are passed over.
    static const QRegularExpression number("AB\\d{8}");
    for (auto m = number.globalMatch(text); m.hasNext();) out << m.next().captured();
    return out;
}

QWidget* ListingData::nextTab(QWidget* w) {
    QWidget* next = w->nextInFocusChain();
    // The focus chain is a ring, so the walk ends at w itself when nothing else takes Tab.
    while (next != w && !((next->focusPolicy() & Qt::TabFocus) && next->isVisibleTo(w->window()) && next->isEnabled()))
        next = next->nextInFocusChain();
    return next;
}

QStringList ListingData::printed(const QString& report) {
    const QString text = printedText(report);
    // Keeps a missing print distinct from a listing without invoices, which gives an empty list.
    if (text.isEmpty()) return {"no listing"};
    return numbers(text);
}
