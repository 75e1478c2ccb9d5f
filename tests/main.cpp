#include "platform/fonts.h"
#include "platform/report.h"

#include <QApplication>
#include <QStandardPaths>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    keepFreedMemoryForThePdfWriter();  // as the program does at start-up
    ::testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    QStandardPaths::setTestModeEnabled(true);  // the tests keep nothing in the user's own folders
    fonts::useApplicationFont();  // as the program does at start-up
    return RUN_ALL_TESTS();
}
