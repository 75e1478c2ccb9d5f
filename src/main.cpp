/*
 * Creates the QApplication, then hands control to Main, whose result becomes the exit code.
 */
#include "app/Main.h"
#include "platform/report.h"

#include <QApplication>

int main(int argc, char** argv) {
    keepFreedMemoryForThePdfWriter();
    QApplication app(argc, argv);
    return Main(app);
}
