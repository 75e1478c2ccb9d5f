#pragma once
// The quotation print run: the chosen quotations, each with its lines, are read from the shared
// file as every listing reads it (ListingCopy: by the quotations' rowids, a slice at a time,
// into a private copy), so that no run holds the file between slices and each quotation prints
// once, with its lines as one statement read them. In the private copy each quotation's lines
// are numbered anew and padded with blank lines to whole pages of 15, the quotation's values
// beside each row as the view 報價單 gives them, in quotation and line order, into a scratch
// file of the run, from which rpt報價單 reads them page by page: however many quotations print,
// neither the run nor its report holds them all. The shared print table 報價明細報表 is not
// written: a run of one workstation never meets another's.
#include "platform/listingcopy.h"
#include "platform/sqldb.h"

#include <QString>
#include <memory>

// The quotations of a run: all of them, or the numbers from 起 to 迄 (text comparison, both
// included; one quotation is a range from its number to itself). The ends are trimmed.
struct 報價列印範圍 {
    bool 全部 = false;
    QString 起, 迄;
    static 報價列印範圍 單筆(const QString& 號碼) { return {false, 號碼, 號碼}; }
};

// Lines printed on a page of a quotation.
inline constexpr int k報價單每頁列數 = 15;

// The rows of one run, as the view 報價單 gives them, in print order: kept in a scratch file
// (ScratchFile) keyed with the database password, removed with this object.
class 報價單列印列 {
public:
    explicit 報價單列印列(const QString& 密碼);
    報價單列印列(const 報價單列印列&) = delete;
    報價單列印列& operator=(const 報價單列印列&) = delete;

    QString 檔案() const { return 檔_.path(); }
    QString 密碼() const { return 密碼_; }
    // How many rows the run has.
    qint64 列數 = 0;
    // A connection to the scratch file, whose table 列印列 holds the rows; 讀取語法 reads them,
    // and the report lists 來源 (in the same order).
    std::unique_ptr<sqldb::Connection> 開啟() const;
    static const QString 讀取語法;
    static const ListingSource 來源;

private:
    ScratchFile 檔_;
    QString 密碼_;
};

// What a run reads from the shared file: each quotation of the scope (its rowid 單據) with each
// of its lines (明細 the line's rowid, Null for a quotation without lines), the quotation's
// values as the view 報價單 gives them.
ListingSource 報價單來源(const 報價列印範圍& 範圍);

// Fills 列 (an empty run's) with the rows of the quotations of the scope, as the view 報價單
// gives them from the print table, in the order of their numbers: each line's values as text (a
// missing value as empty text), 序 1, 2, 3 … within the quotation, blank lines up to a multiple
// of 15, 15 of them for a quotation without lines. Writes nothing in the shared file. Throws
// sqldb::Error.
void 填入報價單列印列(sqldb::Connection& 連線, const 報價列印範圍& 範圍, 報價單列印列& 列);

// The whole run with its messages to the clerk ("資料庫中沒有符合條件的資料!", "印表錯誤"):
// previewed in a modal window, or printed on the default printer without a printer dialog
// (with QUILLANE_PRINTER=pdf:FOLDER, a PDF file in FOLDER).
void 列印報價單(const 報價列印範圍& 範圍, bool 預覽);
