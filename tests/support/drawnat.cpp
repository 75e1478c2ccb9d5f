/*
 * Checks text and rectangle separately and goes on to the next case after a mismatch; drawnItem's
 * exception for an absent item ends the loop.
 */
#include "support/drawnat.h"

#include "support/drawn.h"

#include <gtest/gtest.h>

void expectDrawnAt(const QVector<DrawnText>& drawn, const std::vector<DrawnAt>& cases) {
    for (const auto& k : cases) {
        const DrawnText& t = drawnItem(drawn, k.item, k.page);
        EXPECT_EQ(t.text, k.text) << k.item.toStdString();
        EXPECT_EQ(t.rect, k.rect) << k.item.toStdString();
    }
}
