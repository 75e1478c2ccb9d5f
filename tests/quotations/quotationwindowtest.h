/*
 * Seeds the database directly through SQL, drives the quotation window as a clerk would, and reads
 * the stored rows back for comparison. SetUp puts in two customers and two catalogue items before
 * each test; a test adds stored quotations itself. The readers query the tables through db.open(),
 * so they show what was written, not what the window displays.
 */
#pragma once
// What every test of the quotation window holds: its customers and catalogue items, stored
// quotations with their lines, and the clerk's hands on the window (see 單據視窗測試).
#include "quotations/frm報價作業系統.h"

#include "masterdata/frm客戶管理系統.h"
#include "quotations/frm報價基本資料.h"
#include "support/documentwindowtest.h"
#include "support/recordwindow.h"

#include <QToolBar>

struct Line {
    QString code, text, spec;
    double qty = 0;
    QString unit;
    double price = 0, amount = 0;
};

// The sums are stored as given, never worked out from the lines: 100 + 5 = 105 holds only for the
// defaults, so a test that sets one sets the others too.
struct Quotation {
    QString no, date = "1140415", deal = "N", customer = "C001";
    double sum = 100, tax = 5, total = 105;
    QVector<Line> lines;
    QString job = "型錄";
};

class 報價作業系統 : public 單據視窗測試<frm報價作業系統> {
protected:
    報價作業系統() : 單據視窗測試(QDateTime(QDate(2025, 5, 20), QTime(9, 30))) {}
    void SetUp() override {
        // One customer at rate 5 and one at 0, so both taxed and untaxed quotations can be tested.
        customer("C001", "甲公司", 5);
        customer("C002", "乙商行", 0);
        item("A1", "銅版紙", 120, "令", "厚");
        item("B2", "上光", 2.5, "張", "");
    }
    void TearDown() override {
        單據視窗測試::TearDown();
        // Deleting a null pointer does nothing, so a test that never opened these windows needs no
        // check.
        delete windows::existing<frm客戶管理系統>();
        delete windows::existing<frm報價基本資料>();
    }

    void customer(const QString& code, const QString& name, double rate) {
        db.open()->exec("INSERT INTO 客戶資料 (客戶代號, 客戶簡稱, 客戶全銜, 發票稅率, 電話1, 傳真號碼, 聯絡人)"
                        " VALUES (?1, ?2, ?2, ?3, '02-1', '02-2', '王先生')",
                        {code, name, rate});
    }
    void item(const QString& code, const QString& text, double price, const QString& unit, const QString& note) {
        db.open()->exec("INSERT INTO 報價資料 (代號, 報價內容, 單價, 單位, 備註) VALUES (?1, ?2, ?3, ?4, ?5)", {code, text, price, unit, note});
    }
    void quotation(const Quotation& q) {
        auto c = db.open();
        // Parameters bind by number, not by position: ?8 is the job name, last in the list though
        // used before ?5.
        c->exec("INSERT INTO 報價作業 (報價單號, 報價日期, 成交, 客戶代號, 聯絡電話, 傳真電話, 聯絡人, 印件名稱,"
                " 成品規格, 數量, 成交單價, 成交總價, 合計, 稅額, 總計, 備註) VALUES (?1, ?2, ?3, ?4, '02-9', '', '李',"
                " ?8, 'A4', 1000, 1.5, 1500, ?5, ?6, ?7, '舊備註')",
                {q.no, q.date, q.deal, q.customer, q.sum, q.tax, q.total, q.job});
        for (int i = 0; i < q.lines.size(); ++i) {
            const Line& l = q.lines[i];
            // No column names are given, so the values must keep the table's column order. 序
            // counts from 1.
            c->exec("INSERT INTO 報價明細 VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9)",
                    {l.code, l.text, l.spec, l.qty, l.unit, l.price, l.amount, q.no, i + 1});
        }
    }

    QAction* tool2(const char* name) { return w->Toolbar2->findChild<QAction*>(name); }
    // A new quotation ready to save: customer C001 and one line of 2 × A1.
    void 填妥() {
        // Relies on C001 and A1 from SetUp.
        type(w->txt客戶代號, "C001");
        key(Qt::Key_Return);
        cell(1, 1, "A1");
        cell(1, 4, "2");
    }
    QVariantList header(const QString& no) {
        const auto r = db.open()->query(
            "SELECT 報價單號, 報價日期, 成交, 客戶代號, 聯絡電話, 傳真電話, 聯絡人, 印件名稱, 成品規格, 數量, 成交單價,"
            " 成交總價, 合計, 稅額, 總計, 備註 FROM 報價作業 WHERE 報價單號 = ?1",
            {no});
        // An unknown number gives an empty list; otherwise the indexes follow the SELECT, so 合計 is
        // [12] and 備註 [15].
        return r.empty() ? QVariantList() : r.rows[0];
    }
    QVector<QVariantList> lines(const QString& no) {
        return db.open()
            ->query("SELECT 代號, 內容, 規格, 數量, 單位, 單價, 金額, 序 FROM 報價明細 WHERE 報價單號 = ?1 ORDER BY 序",
                    {no})
            .rows;
    }
    // A table name cannot be a bound parameter, so it is joined into the text.
    int count(const char* table) { return db.open()->scalar(QString("SELECT count(*) FROM ") + table).toInt(); }
};

