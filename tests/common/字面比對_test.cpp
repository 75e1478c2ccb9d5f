#include "common/字面比對.h"

#include "support/statementlog.h"
#include "support/testdb.h"

#include <gtest/gtest.h>

// What a typed text finds through LIKE with the escape clause: "%", "_" and "\" only as
// themselves, letters whatever their case.
TEST(字面比對, WildcardsMatchOnlyThemselves) {
    TestDb db;
    auto c = db.open();
    const QStringList 值 = {"100%棉", "100元", "A_B", "AXB", "C:\\dir", "C:dir", "ab"};
    struct Case {
        QString 輸入;
        比對方式 方式;
        QStringList 找到;
    } cases[] = {
        {"100%", 比對方式::包含, {"100%棉"}},
        {"%", 比對方式::包含, {"100%棉"}},
        {"_", 比對方式::開頭, {}},
        {"A_", 比對方式::開頭, {"A_B"}},
        {"\\", 比對方式::包含, {"C:\\dir"}},
        {"C:\\d", 比對方式::開頭, {"C:\\dir"}},
        {"AB", 比對方式::開頭, {"ab"}},
        {"", 比對方式::開頭, 值},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.輸入.toStdString());
        QStringList 找到;
        for (const QString& v : 值)
            if (c->scalar(QString("SELECT ?1 LIKE ?2") + k字面比對跳脫, {v, 字面比對樣式(k.輸入, k.方式)}).toInt())
                找到 << v;
        EXPECT_EQ(找到, k.找到);
    }
}

// A "starts with" criterion as a range of a NOCASE column finds exactly what the literal LIKE
// finds: letters whatever their ASCII case (and only ASCII), "%", "_" and "\" as themselves,
// the characters around the capitals, the highest characters, and nothing typed.
TEST(字面比對, AStartsWithRangeFindsTheSameRowsAsTheLiteralLike) {
    TestDb db;
    auto c = db.open();
    c->script("CREATE TABLE 值表 (值 TEXT COLLATE NOCASE); CREATE INDEX 值表_值 ON 值表 (值);");
    const QString 最高 = QString::fromUcs4(U"\U0010FFFF");
    const QStringList 值 = {"ab", "AB1", "aB_x", "AbX", "a", "A@", "A[", "A`", "Aa", "AZ", "Az", "A{", "a~",
                            "100%棉", "100元", "A_B", "AXB", "C:\\dir", "C:dir", "Ä", "ä", "Ａ", "ａ",
                            QString(QChar(0xFFFF)), QString(QChar(0xFFFF)) + "x", 最高, "z" + 最高, "z" + 最高 + "1",
                            QString::fromUcs4(U"\U00020000"), "", " a"};
    for (const QString& v : 值) c->exec("INSERT INTO 值表 VALUES (?1)", {v});
    c->exec("INSERT INTO 值表 VALUES (NULL)");
    const QStringList 輸入 = {"a", "A", "ab", "AB", "A@", "A[", "A`", "Az", "AZ", "a~", "A_", "a_", "%", "_",
                              "100%", "\\", "C:\\", "c:\\D", "Ä", "ä", "Ａ", QString(QChar(0xFFFF)), 最高, "z" + 最高,
                              "", " ", "Q"};
    const auto rows = [&](const QString& sql, const QVariantList& params) {
        QStringList out;
        for (const QVariantList& r : c->query("SELECT 值 FROM 值表 WHERE " + sql + " ORDER BY rowid", params).rows)
            out << r[0].toString();
        return out;
    };
    for (const QString& k : 輸入) {
        SCOPED_TRACE(k.toStdString());
        const 開頭範圍 r = 字面開頭範圍("值", k, 1);
        EXPECT_EQ(rows(r.條件, r.參數),
                  rows(QString("值 LIKE ?1") + k字面比對跳脫, {字面比對樣式(k, 比對方式::開頭)}));
        // Through the column's index.
        EXPECT_TRUE(queryPlan(*c, "SELECT 值 FROM 值表 WHERE " + r.條件, r.參數).join("\n").contains("USING COVERING INDEX 值表_值"));
    }
    // The numbers of the parameters follow the first one given.
    EXPECT_EQ(字面開頭範圍("報價作業.報價單號", "114", 3).條件, "報價作業.報價單號 >= ?3 AND 報價作業.報價單號 < ?4");
    EXPECT_EQ(字面開頭範圍("x", "", 1).條件, "x >= ?1");
}
