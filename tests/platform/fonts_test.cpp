#include "platform/fonts.h"
#include "support/drawn.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <gtest/gtest.h>

TEST(Fonts, TheOldSystemsFontsMapOntoInstalledFaces) {
    struct Case {
        QString oldName, face;
    } cases[] = {
        {"新細明體", "Noto Serif CJK TC"},
        {"細明體", "Noto Serif CJK TC"},
        {"標楷體", "AR PL UKai TW"},
        {"DejaVu Sans", "DejaVu Sans"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.oldName.toStdString());
        EXPECT_EQ(fonts::family(c.oldName), c.face);
        // Installed: what is drawn is that face, not a stand-in that fontconfig picks.
        EXPECT_EQ(QFontInfo(fonts::printed(c.oldName, 12, false)).family(), c.face);
    }
    EXPECT_EQ(QFontInfo(fonts::application()).family(), fonts::ming);
}

// The layouts were drawn for a Ming face whose space is about a quarter em and whose Latin
// characters are proportional; a face that draws them all half an em wide spreads the spaced
// captions beyond their boxes. Bold items need a bold of the face's own.
TEST(Fonts, TheMingFaceHasProportionalLatinAndARealBold) {
    QFont f = fonts::printed("新細明體", 10, false);
    f.setPixelSize(1000);
    const QFontMetricsF m(f);
    EXPECT_LT(m.horizontalAdvance(' '), 300);
    EXPECT_LT(m.horizontalAdvance(','), 400);
    EXPECT_LT(m.horizontalAdvance('i'), m.horizontalAdvance('W') / 2);
    EXPECT_NEAR(m.horizontalAdvance(QChar(0x7a05)), 1000, 1);  // 稅: a full em
    bool bold = false;
    for (const QString& style : QFontDatabase::styles(fonts::ming))
        bold |= QFontDatabase::weight(fonts::ming, style) >= QFont::Bold;
    EXPECT_TRUE(bold) << QFontDatabase::styles(fonts::ming).join(",").toStdString();
}

// Left to itself the Ming face swaps the digits that follow letters (an invoice number) and
// some letter pairs for glyphs of its own that a reader of the printed file cannot turn back
// into characters: the printed face draws every character as itself.
TEST(Fonts, EveryPrintedCharacterCanBeReadBackFromThePdf) {
    const QStringList texts = {"AB12345678", "No.12 P000001", "A-12 x1", "office ffi fl", "稅額 12,345"};
    QTemporaryDir dir;
    const QString path = dir.filePath("fonts.pdf");
    {
        QPdfWriter writer(path);
        writer.setResolution(1200);
        QPainter p(&writer);
        double y = 0;
        for (bool bold : {false, true})
            for (const QString& t : texts) {
                p.setFont(fonts::printed("新細明體", 12, bold));
                p.drawText(QPointF(0, y += 400), t);
            }
    }
    const QString read = pdftotext({path, "-"});
    QStringList expected;
    for (int i = 0; i < 2; ++i) expected << texts;
    EXPECT_EQ(read.split('\n', Qt::SkipEmptyParts).mid(0, expected.size()), expected) << read.toStdString();
}
