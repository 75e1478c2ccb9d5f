#include "app/frm關於系統.h"

#include <QLabel>
#include <QPushButton>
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
