/*
 * Checks the pointer a message box comes up with, and what a real box shows and returns. The first
 * test puts a recording handler in the box's place and notes the override cursor at the moment of
 * the call. The second needs no handler at all: the call blocks inside the real box, so a timer
 * started beforehand has to read and answer it from within.
 */
#include "platform/busycursor.h"
#include "platform/dialogs.h"
#include "support/dialogrecorder.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// Notes the pointer that each message box comes up with.
class PointerAtMessage : public DialogRecorder {
public:
    int message(const dialogs::Message& m) override {
        const QCursor* c = QApplication::overrideCursor();
        shapes << (c ? c->shape() : Qt::BitmapCursor);
        // The shape is noted before the recorder answers, while the cursor set up for the box
        // still applies.
        return DialogRecorder::message(m);
    }
    QList<Qt::CursorShape> shapes;  // BitmapCursor: no override at all
};

TEST(Dialogs, MessageBoxShowsTheNormalPointerInsideAnAction) {
    PointerAtMessage rec;
    dialogs::info("idle");
    {
        BusyCursor outer;
        BusyCursor inner;
        inner.release();  // the inner action's own "normal pointer, then the message"
        dialogs::critical("failed");
        // The box put up an arrow over the outer wait cursor, so that cursor must be back in force
        // once the message returns.
        ASSERT_NE(QApplication::overrideCursor(), nullptr);
        EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);  // the outer action goes on
    }
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(rec.shapes, (QList<Qt::CursorShape>{Qt::BitmapCursor, Qt::ArrowCursor}));
}

// The real message box, without a test handler, answered by the clerk through a timer.
TEST(Dialogs, TheRealMessageBoxShowsChineseButtonsAndReturnsTheAnswer) {
    ASSERT_TRUE(dialogs::useChineseQtTexts());
    ASSERT_EQ(dialogs::handler(), nullptr);
    // defaultButton counts from 1 in the order the set is named: for YesNo, 2 makes 否 the default
    // and 1 makes it 是.
    struct Case {
        dialogs::Buttons buttons;
        dialogs::Icon icon;
        QString title;
        int defaultButton;
        QStringList texts;
        QString shownTitle;
        QString defaultText;
        QString press;  // the button the clerk clicks; empty: Esc
        int answer;
    };
    const Case cases[] = {
        {dialogs::Buttons::YesNo, dialogs::Icon::Question, "刪除", 2, {"否(&N)", "是(&Y)"}, "刪除",
         "否(&N)", "是(&Y)", dialogs::Yes},
        {dialogs::Buttons::YesNo, dialogs::Icon::Question, "刪除", 1, {"否(&N)", "是(&Y)"}, "刪除",
         "是(&Y)", "", dialogs::No},
        {dialogs::Buttons::OkCancel, dialogs::Icon::Warning, "訊息", 1, {"取消", "確定"}, "訊息", "確定",
         "", dialogs::Cancel},
        {dialogs::Buttons::Ok, dialogs::Icon::Critical, "", 1, {"確定"}, "Quillane", "確定", "",
         dialogs::Ok},
    };
    for (const Case& c : cases) {
        QStringList texts;
        QString title, defaultText;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        QTimer clerk;
        // Ticks that come before the box is up find no modal widget and do nothing; the first that
        // finds one stops the timer, so the box is read and answered once.
        QObject::connect(&clerk, &QTimer::timeout, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box) return;
            clerk.stop();
            for (QAbstractButton* b : box->buttons()) texts << b->text();
            // The order of the buttons depends on the platform's layout, so the texts are compared
            // sorted.
            texts.sort();
            title = box->windowTitle();
            icon = box->icon();
            defaultText = box->defaultButton() ? box->defaultButton()->text() : QString();
            if (c.press.isEmpty()) {
                // Esc gives the declining answer whatever the default is: No although 是 is the
                // default, Cancel for OkCancel, and Ok where it is the sole button.
                QTest::keyClick(box, Qt::Key_Escape);
                return;
            }
            for (QAbstractButton* b : box->buttons())
                if (b->text() == c.press) b->click();
        });
        clerk.start(10);
        const int answer = dialogs::message("text", c.buttons, c.icon, c.title, c.defaultButton);
        EXPECT_EQ(texts, c.texts) << c.title.toStdString();
        EXPECT_EQ(title, c.shownTitle);
        EXPECT_EQ(defaultText, c.defaultText) << c.title.toStdString();
        EXPECT_NE(icon, QMessageBox::NoIcon);
        EXPECT_EQ(answer, c.answer) << c.title.toStdString();
    }
}

}  // namespace
