/*
 * Sends synthetic key, input method and mouse events to widgets, so that tests drive a window
 * through its event handling instead of setting values; retype builds on typeKeys.
 */
#include "support/clerkinput.h"

#include <QApplication>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QAbstractButton>
#include <QTest>

void pressKey(QWidget* window, Qt::Key key, Qt::KeyboardModifiers modifiers) {
    QWidget* f = QApplication::focusWidget();
    // A focused control in another window is passed over, so the key still reaches the window
    // under test.
    QTest::keyClick(f && f->window() == window ? f : window, key, modifiers);
}

void typeKeys(QWidget* box, const QString& text) {
    for (QChar c : text) {
        if (c.unicode() < 0x80) {
            QTest::keyClick(box, c.toLatin1());
        } else {
            // QTest::keyClick takes a Latin character, so others arrive as committed text.
            QInputMethodEvent im;
            im.setCommitString(QString(c));
            QApplication::sendEvent(box, &im);
        }
    }
}

void retype(QLineEdit* box, const QString& text) {
    box->setFocus();
    box->selectAll();
    QTest::keyClick(box, Qt::Key_Delete);
    typeKeys(box, text);
}

void clickOption(QAbstractButton* option) {
    QTest::mouseClick(option, Qt::LeftButton, {}, QPoint(6, option->height() / 2));
}
