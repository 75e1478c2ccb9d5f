#include "platform/busycursor.h"
#include "platform/dialogs.h"
#include "support/dialogrecorder.h"

#include <QApplication>
#include <gtest/gtest.h>

namespace {

// Notes the pointer that each message box comes up with.
class PointerAtMessage : public DialogRecorder {
public:
    int message(const dialogs::Message& m) override {
        const QCursor* c = QApplication::overrideCursor();
        shapes << (c ? c->shape() : Qt::BitmapCursor);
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
        ASSERT_NE(QApplication::overrideCursor(), nullptr);
        EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);  // the outer action goes on
    }
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(rec.shapes, (QList<Qt::CursorShape>{Qt::BitmapCursor, Qt::ArrowCursor}));
}

}  // namespace
