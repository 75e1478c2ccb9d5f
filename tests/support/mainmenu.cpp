/*
 * Walks the main menu as a user would, clicking each menu button and then each item visible on its
 * panel, and hands every window that a click newly registers to the visitor. The registry is
 * emptied first, so windows left by earlier code are not taken for open ones, and again at the
 * end.
 */
#include "support/mainmenu.h"

#include "app/frm主畫面.h"
#include "platform/windowregistry.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QtTest/QTest>

void forEachWorkWindow(const std::function<void(QWidget* window)>& visit) {
    windows::registry().clear();
    {
        frm主畫面 main;
        main.show();
        for (QPushButton* menu : main.findChildren<QPushButton*>(QRegularExpression("^cmd"))) {
            QTest::mouseClick(menu, Qt::LeftButton);
            QList<QLabel*> items;  // the panel's items; its exit goes back home
            for (QLabel* l : main.findChildren<QLabel*>(QRegularExpression("^[Ii]mg")))
                if (l->isVisible() && !l->objectName().contains("離開")) items << l;
            for (QLabel* item : items) {
                // Comparing with the keys from before the click means that an item leading to a
                // window already open does not visit it again.
                const auto before = windows::registry().keys();
                QTest::mouseClick(item, Qt::LeftButton);
                for (auto it = windows::registry().begin(); it != windows::registry().end(); ++it) {
                    QWidget* w = it->data();
                    if (before.contains(it.key()) || !w) continue;
                    // Sent directly, the activation is handled before the visit, without waiting
                    // for the window system.
                    QEvent activate(QEvent::WindowActivate);
                    QApplication::sendEvent(w, &activate);
                    visit(w);
                }
            }
        }
    }
    // The main window has gone by now, at the end of its block; the work windows stayed open until
    // here.
    for (const auto& w : windows::registry())
        if (w) delete w.data();
    windows::registry().clear();
}
