// The benchmarks' entry point: widgets need an application object (headless by default).
// "--startup-child=WINDOW" makes this process the child that a start-up benchmark times.
#include "platform/report.h"

#include <QApplication>
#include <benchmark/benchmark.h>

int runStartupChild(const QString& window);

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    keepFreedMemoryForThePdfWriter();  // as the program does at start-up
    QApplication app(argc, argv);
    const QString child = "--startup-child=";
    if (argc == 2 && QString(argv[1]).startsWith(child)) return runStartupChild(QString(argv[1]).mid(child.size()));
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
