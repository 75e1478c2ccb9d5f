#include "platform/picturecache.h"

#include "support/keptpictures.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

namespace {

const QString kName = "test-picture";

QPixmap filled(QColor colour) {
    QPixmap pm(40, 30);
    pm.fill(colour);
    return pm;
}

}  // namespace

// A picture is drawn once and then read from its file; a change of its version (or of anything
// else in its key) draws it again and removes the file that is out of date; a file that cannot
// be read is drawn afresh.
TEST(PictureCache, DrawsOnceAndAgainWhenItsKeyChanges) {
    keptpictures::forget(kName);
    int drawn = 0;
    const auto pixmap = [&](int version, QColor colour) {
        return picturecache::get({kName, version, {40, 30}, {"AR PL UMing TW"}}, [&] {
            ++drawn;
            return filled(colour);
        });
    };
    const auto get = [&](int version, QColor colour) { return pixmap(version, colour).toImage(); };
    EXPECT_EQ(get(1, Qt::red).pixelColor(5, 5), QColor(Qt::red));
    EXPECT_EQ(drawn, 1);
    ASSERT_EQ(keptpictures::files(kName).size(), 1);
    // Read from the file: the drawing is not asked for, and the picture is the one kept.
    EXPECT_EQ(get(1, Qt::blue).pixelColor(5, 5), QColor(Qt::red));
    EXPECT_EQ(drawn, 1);

    // A picture read from its file stays as it was when a new drawing replaces the file.
    const QPixmap shown = pixmap(1, Qt::blue);
    EXPECT_EQ(get(2, Qt::blue).pixelColor(5, 5), QColor(Qt::blue));
    EXPECT_EQ(drawn, 2);
    ASSERT_EQ(keptpictures::files(kName).size(), 1);
    EXPECT_EQ(shown.toImage().pixelColor(39, 29), QColor(Qt::red));

    keptpictures::damage(kName);
    EXPECT_EQ(get(2, Qt::green).pixelColor(5, 5), QColor(Qt::green));
    EXPECT_EQ(drawn, 3);
    EXPECT_EQ(get(2, Qt::blue).pixelColor(5, 5), QColor(Qt::green));
    EXPECT_EQ(drawn, 3);
    keptpictures::forget(kName);
}
