#pragma once
// The quotations every deal listing test reads, on top of the listing tests' company row:
// today is 15 March of ROC year 113; customers A001, B002, B005 (without a short name) and
// C009; quotations of February, March and April of year 113 and one of year 99, open ("N"),
// closed ("Y") and of neither state, one whose customer is gone. Their numbers and dates run
// in different orders.
#include "listings/清單資料.h"

class DealData : public ListingData {
protected:
    void SetUp() override;

    // The quotation numbers in a printed PDF of the report, in printed order; the file is
    // removed. {"no listing"} when none was printed.
    QStringList printedQuotations(const QString& report);
    static QStringList quotations(const QString& text);
};
