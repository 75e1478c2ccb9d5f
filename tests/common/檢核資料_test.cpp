/*
 * Exercises the data check 檢核資料 against a fresh test database, and the address helpers it relies
 * on by themselves. The check first deletes invoices and quotations whose number holds a "#", then
 * rewrites old county and township names in customer addresses, and marks that as done by setting
 * 選項 to "11". The two steps are separate transactions in that order: a failed deletion stops the
 * conversion, while a failed conversion leaves the deletion done. Failures are read from the
 * dialogs that DialogRecorder collects, so it is created before each run.
 */
#include "common/檢核資料.h"

#include "support/dialogrecorder.h"
#include "support/testdb.h"

#include <gtest/gtest.h>

struct 地址例 {
    const char* 原文;
    const char* 結果;  // nullptr: left as it is
};

// Names the case by its address in test listings (not by its pointer values).
void PrintTo(const 地址例& c, std::ostream* os) { *os << '"' << c.原文 << '"'; }

// Adds no state of its own; it only ties the parameter type to the TEST_P below.
class 轉換地址測試 : public testing::TestWithParam<地址例> {};

TEST_P(轉換地址測試, OldCountyAndTownshipNamesBecomeTheNewOnes) {
    const 地址例 c = GetParam();
    const std::optional<QString> r = 轉換地址(QString::fromUtf8(c.原文));
    if (c.結果) {
        ASSERT_TRUE(r.has_value()) << c.原文;
        EXPECT_EQ(*r, QString::fromUtf8(c.結果));
    } else {
        // The message is evaluated only if the check fails, which is when r holds a value to
        // dereference.
        EXPECT_FALSE(r.has_value()) << qPrintable(*r);
    }
}

// County and township are replaced independently, at most one of each per address: "北縣中和市" changes
// in both halves, "板橋市板橋市" only in its first township. 台北縣, 臺北縣 and the short 北縣 all become 新北市,
// whereas the other counties keep the spelling of 台 or 臺 they came with.
INSTANTIATE_TEST_SUITE_P(
    例, 轉換地址測試,
    testing::Values(
        地址例{"台北縣板橋市文化路", "新北市板橋區文化路"},
        地址例{"220臺北縣三重市", "220新北市三重區"},
        地址例{"北縣中和市", "新北市中和區"},
        地址例{"北縣板橋市", "新北市板橋區"},
        地址例{"高雄縣鳳山市", "高雄市鳳山區"},
        地址例{"臺中縣豐原市", "臺中市豐原區"},
        地址例{"台南縣永康市", "台南市永康區"},
        地址例{"台南縣茄萣鄉", "台南市茄萣區"},
        地址例{"高雄市三民區", nullptr},
        地址例{"台中市西區", nullptr},
        地址例{"", nullptr},
        地址例{"   ", nullptr},
        // Only the first occurrence changes.
        地址例{"高雄縣鳳山市高雄縣", "高雄市鳳山區高雄縣"},
        地址例{"板橋市板橋市", "板橋區板橋市"},
        // The name earlier in the list wins, wherever it stands in the address.
        地址例{"台北縣三重市板橋市", "新北市三重市板橋區"},
        // A name inside a longer word is converted all the same.
        地址例{"中和市場", "中和區場"},
        // A changed address is stored trimmed; an unchanged one keeps its blanks.
        地址例{"  台北縣汐止市  ", "新北市汐止區"},
        地址例{"  台北市大安區  ", nullptr},
        // Only the blank is trimmed, not the ideographic space.
        地址例{"\u3000高雄縣", "\u3000高雄市"}));

// Positions count from 1, and 0 means not found: in "100台中縣" the name starts after three
// characters, hence 4. When several names occur, the one earlier in the list is reported, not the
// one further left, so "和平鄉板橋市" gives 4 for 板橋市.
TEST(檢核資料, CountyAndTownshipNamesAreFoundWhereTheyStand) {
    EXPECT_EQ(尋找縣名位置("100台中縣"), 4);
    EXPECT_EQ(尋找縣名位置("台中縣高雄縣"), 4);  // 高雄縣 comes first in the list
    EXPECT_EQ(尋找縣名位置("台北縣"), 0);
    EXPECT_EQ(尋找鄉鎮名位置("和平鄉路1號"), 1);
    EXPECT_EQ(尋找鄉鎮名位置("和平鄉板橋市"), 4);
    EXPECT_EQ(尋找鄉鎮名位置("三民區"), 0);
}

namespace {

// The list 地址 must hold exactly four values, in column order, because the code and they fill the
// five parameters together.
void 新增客戶(sqldb::Connection& c, const QString& 代號, const QVariantList& 地址) {
    c.exec("INSERT INTO 客戶資料 (客戶代號, 通訊地址, 送貨地址1, 送貨地址2, 送貨地址3) "
           "VALUES (?1, ?2, ?3, ?4, ?5)",
           QVariantList{代號} + 地址);
}

// An unknown code gives an empty list instead of an out-of-range access; callers that then use
// value(0) get a null QVariant.
QVariantList 地址(sqldb::Connection& c, const QString& 代號) {
    const sqldb::Rows r = c.query(
        "SELECT 通訊地址, 送貨地址1, 送貨地址2, 送貨地址3 FROM 客戶資料 WHERE 客戶代號 = ?1",
        {代號});
    return r.rows.value(0);
}

QVariant 選項(sqldb::Connection& c) { return c.scalar("SELECT 選項 FROM 公司基本資料"); }

}  // namespace

// The "#" counts wherever it stands: in the middle, at the end or as the whole number. Each header
// gets two lines, so the two invoices that survive must leave four detail rows.
TEST(檢核資料, InvoicesAndQuotationsNumberedWithAHashAreDeletedWithTheirLines) {
    TestDb db;
    auto c = db.open();
    for (const QString n : {"AB12345678", "AB1234#678", "#", "CD00000001"}) {
        c->exec("INSERT INTO 發票列印作業 (發票號碼) VALUES (?1)", {n});
        c->exec("INSERT INTO 發票明細 (發票號碼, 序) VALUES (?1, 1), (?1, 2)", {n});
    }
    for (const QString n : {"Q10004001", "Q1000400#"}) {
        c->exec("INSERT INTO 報價作業 (報價單號) VALUES (?1)", {n});
        c->exec("INSERT INTO 報價明細 (報價單號, 序) VALUES (?1, 1), (?1, 2)", {n});
    }
    DialogRecorder rec;
    檢核資料();
    EXPECT_TRUE(rec.messages.isEmpty()) << qPrintable(rec.texts().join("|"));
    auto keys = [&](const QString& sql) {
        QStringList out;
        for (const auto& row : c->query(sql).rows) out << row[0].toString();
        return out;
    };
    EXPECT_EQ(keys("SELECT 發票號碼 FROM 發票列印作業 ORDER BY 1"),
              QStringList({"AB12345678", "CD00000001"}));
    EXPECT_EQ(keys("SELECT 發票號碼 FROM 發票明細 ORDER BY 1"),
              QStringList({"AB12345678", "AB12345678", "CD00000001", "CD00000001"}));
    EXPECT_EQ(keys("SELECT 報價單號 FROM 報價作業"), QStringList({"Q10004001"}));
    EXPECT_EQ(keys("SELECT 報價單號 FROM 報價明細"), QStringList({"Q10004001", "Q10004001"}));
}

// In A001 the first run changes 台北縣 and 板橋市 but leaves 中和市 inside 中和市場路. Only the flag keeps a
// second run from turning that into 中和區場路. NULL and empty addresses must come back as they were,
// not one as the other.
TEST(檢核資料, AddressesAreConvertedOnlyOnce) {
    TestDb db;
    auto c = db.open();
    c->exec("INSERT INTO 公司基本資料 (公司名稱) VALUES ('甲')");
    // A second township name survives the first run: a second run would convert it too.
    新增客戶(*c, "A001", {"台北縣板橋市中和市場路1號", QVariant(), "", "高雄縣鳳山市"});
    新增客戶(*c, "A002", {"  台中市西區  ", "臺北縣三重市", QVariant(), QVariant()});
    DialogRecorder rec;
    檢核資料();
    const QVariantList once1 = 地址(*c, "A001");
    EXPECT_EQ(once1, QVariantList({"新北市板橋區中和市場路1號", QVariant(), "", "高雄市鳳山區"}));
    EXPECT_EQ(地址(*c, "A002"), QVariantList({"  台中市西區  ", "新北市三重區", QVariant(), QVariant()}));
    EXPECT_EQ(選項(*c).toString(), "11");
    // The flag has to be set on the existing company row without losing its other columns.
    EXPECT_EQ(c->scalar("SELECT 公司名稱 FROM 公司基本資料").toString(), "甲");

    檢核資料();
    EXPECT_EQ(地址(*c, "A001"), once1);
    EXPECT_TRUE(rec.messages.isEmpty()) << qPrintable(rec.texts().join("|"));
}

TEST(檢核資料, WithoutACompanyRowOneIsAddedToMarkTheConversion) {
    TestDb db;
    auto c = db.open();
    新增客戶(*c, "A001", {"台北縣板橋市中和市場", QVariant(), QVariant(), QVariant()});
    DialogRecorder rec;
    檢核資料();
    檢核資料();
    EXPECT_EQ(地址(*c, "A001").value(0).toString(), "新北市板橋區中和市場");
    // A count of one after two runs shows that the second found the row added by the first and did
    // not add another.
    EXPECT_EQ(c->scalar("SELECT count(*) FROM 公司基本資料").toInt(), 1);
    EXPECT_EQ(選項(*c).toString(), "11");
}

// The flag is judged without its surrounding blanks: NULL, empty, "1" and " 1 " let the conversion
// run, while the longer values "11", "12" and "111" block it and stay as they are.
TEST(檢核資料, TheOptionsFlagDecidesWhetherAddressesAreConverted) {
    struct 例 {
        QVariant 選項;
        bool 轉換;
    };
    for (const 例& e : {例{QVariant(), true}, 例{"", true}, 例{"1", true}, 例{" 1 ", true},
                        例{"11", false}, 例{"12", false}, 例{"111", false}}) {
        // Each case needs a database of its own, since a conversion leaves "11" behind and would
        // block the next case.
        TestDb db;
        auto c = db.open();
        c->exec("INSERT INTO 公司基本資料 (選項) VALUES (?1)", {e.選項});
        新增客戶(*c, "A001", {"高雄縣", QVariant(), QVariant(), QVariant()});
        DialogRecorder rec;
        檢核資料();
        EXPECT_EQ(地址(*c, "A001").value(0).toString(), e.轉換 ? "高雄市" : "高雄縣")
            << qPrintable(e.選項.toString());
        EXPECT_EQ(選項(*c).toString(), e.轉換 ? "11" : e.選項.toString());
    }
}

TEST(檢核資料, AFailedDeletionIsUndoneAndNothingIsConverted) {
    TestDb db;
    auto c = db.open();
    c->exec("INSERT INTO 發票列印作業 (發票號碼) VALUES ('AB1#')");
    新增客戶(*c, "A001", {"高雄縣", QVariant(), QVariant(), QVariant()});
    // Without this table the deletion fails partway, and the invoice must still be there
    // afterwards.
    c->script("DROP TABLE 報價明細");
    DialogRecorder rec;
    檢核資料();
    ASSERT_EQ(rec.messages.size(), 1);
    EXPECT_EQ(rec.last().title, "檢核資料錯誤");
    EXPECT_EQ(rec.last().icon, dialogs::Icon::Critical);
    EXPECT_TRUE(rec.last().text.contains("報價明細")) << qPrintable(rec.last().text);
    EXPECT_EQ(c->scalar("SELECT count(*) FROM 發票列印作業").toInt(), 1);
    EXPECT_EQ(地址(*c, "A001").value(0).toString(), "高雄縣");
}

TEST(檢核資料, AFailedConversionLeavesAddressesAndFlagAsTheyWere) {
    TestDb db;
    auto c = db.open();
    c->exec("INSERT INTO 公司基本資料 (選項) VALUES ('1')");
    新增客戶(*c, "A001", {"高雄縣", QVariant(), QVariant(), QVariant()});
    c->exec("INSERT INTO 發票列印作業 (發票號碼) VALUES ('AB1#')");
    // The trigger rejects the UPDATE that sets the flag. Since addresses and flag share a
    // transaction, the address must go back to 高雄縣; otherwise it would be converted with no mark
    // of it.
    c->script("CREATE TRIGGER 擋住 BEFORE UPDATE ON 公司基本資料 BEGIN SELECT RAISE(ABORT, '擋住了'); END");
    DialogRecorder rec;
    檢核資料();
    ASSERT_EQ(rec.messages.size(), 1);
    EXPECT_EQ(rec.last().title, "修正資料1錯誤");
    EXPECT_EQ(rec.last().text, "擋住了");
    EXPECT_EQ(地址(*c, "A001").value(0).toString(), "高雄縣");
    EXPECT_EQ(選項(*c).toString(), "1");
    // The purge is a transaction of its own and stays done.
    EXPECT_EQ(c->scalar("SELECT count(*) FROM 發票列印作業").toInt(), 0);
}

// The length limit applies to each address by itself: the neighbouring column of the same row is
// still converted. No message appears, and the flag is set even so, so later runs do not try the
// long address again.
TEST(檢核資料, AnAddressTooLongOnceConvertedStaysAndTheRestAreConverted) {
    TestDb db;
    auto c = db.open();
    const QString 長地址 = "北縣" + QString(78, QChar(u'路'));  // 80 characters; 81 once converted
    新增客戶(*c, "A001", {長地址, "北縣中和市", QVariant(), QVariant()});
    DialogRecorder rec;
    檢核資料();
    EXPECT_TRUE(rec.messages.isEmpty()) << qPrintable(rec.texts().join("|"));
    const QVariantList a = 地址(*c, "A001");
    EXPECT_EQ(a.value(0).toString(), 長地址);
    EXPECT_EQ(a.value(1).toString(), "新北市中和區");
    EXPECT_EQ(選項(*c).toString(), "11");
}
