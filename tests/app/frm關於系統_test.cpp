#include "app/frm關於系統.h"

#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <gtest/gtest.h>

TEST(關於系統, ShowsTheVersionAndTheFourLineWarning) {
    frm關於系統 w;
    w.show();
    EXPECT_EQ(w.windowTitle(), "關於本系統");
    EXPECT_EQ(w.Label1->text(), "版本:");
    EXPECT_EQ(w.lbl版本號碼->text(), "100.4.8");
    EXPECT_EQ(w.lbl警告內容->text().split('\n').size(), 4);
    EXPECT_EQ(w.lbl警告內容->text(), 警告內容.join('\n'));
    EXPECT_EQ(w.cmdOK->text(), "確定");
    w.cmdOK->click();
    EXPECT_FALSE(w.isVisible());
}

TEST(關於系統, CentredOnTheScreenWithItsTexts) {
    frm關於系統 w;
    w.show();
    const QRect screen = w.screen()->geometry();
    const QRect frame = w.frameGeometry();
    // The window's own texts fit, and it sits 210 twips (14 pixels) above the true centre,
    // give or take the rounding of twips to pixels.
    EXPECT_GE(w.width(), w.lbl警告內容->sizeHint().width());
    EXPECT_NEAR(frame.center().x(), screen.center().x(), 3);
    EXPECT_NEAR(frame.center().y(), screen.center().y() - 14, 3);
}
