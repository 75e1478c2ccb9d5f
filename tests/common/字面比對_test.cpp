#include "common/字面比對.h"

#include "support/testdb.h"

#include <gtest/gtest.h>

// What a typed text finds through LIKE with the escape clause: "%", "_" and "\" only as
// themselves, letters whatever their case.
TEST(字面比對, 萬用字元只比對自己) {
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
