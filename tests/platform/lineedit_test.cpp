/*
 * Checks that a length limit on a line edit, counted in UTF-16 units, drops a surrogate pair whole
 * when only half of it fits, for inserted text and for text set in code.
 */
#include "platform/lineedit.h"

#include <QLineEdit>
#include <gtest/gtest.h>

namespace {

// U+20000, one character in two UTF-16 units.
const QString kOutside = QString::fromUcs4(U"\U00020000");

TEST(LineEdit, LimitNeverCutsACharacterInTwo) {
    struct Case {
        const char* what;
        QString before;
        int cursor;
        QString inserted, after;
        int cursorAfter;
    } cases[] = {
        {"cut at the end", "abc", 3, "d" + kOutside, "abcd", 4},
        {"whole when it fits", "ab", 2, "d" + kOutside, "abd" + kOutside, 5},
        {"cut in the middle", "abc", 1, "d" + kOutside, "adbc", 2},
    };
    for (const auto& c : cases) {
        QLineEdit box;
        lineedit::setMaxLength(&box, 5);
        box.setText(c.before);
        box.setCursorPosition(c.cursor);
        // With "abc" two units are free: "d" takes one, the pair needs two and is dropped, so the
        // cursor moves by one only.
        box.insert(c.inserted);
        EXPECT_EQ(box.text(), c.after) << c.what;
        EXPECT_EQ(box.cursorPosition(), c.cursorAfter) << c.what;
    }
}

TEST(LineEdit, TextSetInCodeIsCutWhole) {
    QLineEdit box;
    lineedit::setMaxLength(&box, 20);
    // 19 + 2 units exceed 20, so 19 remain; 18 + 2 below fit exactly.
    box.setText(QString(19, 'a') + kOutside);
    EXPECT_EQ(box.text(), QString(19, 'a'));
    EXPECT_EQ(box.maxLength(), 20);
    box.setText(QString(18, 'a') + kOutside);
    EXPECT_EQ(box.text(), QString(18, 'a') + kOutside);
}

}  // namespace
