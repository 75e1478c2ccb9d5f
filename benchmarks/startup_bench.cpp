// Start-up to the first window on screen, each run a fresh process of this program, as the
// clerk waits for it: a bare Qt dialog of the login window's size, the login window, the main
// window. The child sets up what Main sets up, shows its window and ends once the window has
// been painted; the figure is the child's whole life, process start included.
#include "app/Main.h"
#include "app/frm主畫面.h"
#include "app/frm登入畫面.h"
#include "platform/twips.h"
#include "support/testdb.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QProcess>
#include <QTimer>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

// Ends the event loop once the first painting of the window, which paints all of it, is done.
struct QuitAfterPaint : QObject {
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Paint) QTimer::singleShot(0, qApp, &QCoreApplication::quit);
        return false;
    }
};

const char* const kWindows[] = {"bare", "login", "main"};

void StartupToWindow(benchmark::State& state) {
    const QString window = kWindows[state.range(0)];
    state.SetLabel(window.toStdString());
    TestDb db;  // the main window counts the workstations logged in
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QUILLANE_DATA_DIR", db.folder());
    env.insert("QUILLANE_DB_PASSWORD", "");
    for (auto _ : state) {
        QProcess child;
        child.setProcessEnvironment(env);
        child.start(QCoreApplication::applicationFilePath(), {"--startup-child=" + window});
        if (!child.waitForFinished(60000) || child.exitCode() != 0) {
            state.SkipWithError("the child did not show its window");
            break;
        }
    }
}
BENCHMARK(StartupToWindow)->DenseRange(0, 2)->Iterations(20)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

// The child's side, called by main before the benchmarks start.
int runStartupChild(const QString& window) {
    std::unique_ptr<QWidget> w;
    if (window == "bare") {
        auto* d = new QDialog;
        d->setFixedSize(twips::sizePx(11895, 8250));
        new QLineEdit(d);
        w.reset(d);
    } else {
        設定啟動狀態();
        if (window == "login") w = std::make_unique<frm登入畫面>();
        else w = std::make_unique<frm主畫面>();
    }
    QuitAfterPaint quit;
    qApp->installEventFilter(&quit);
    w->show();
    return QApplication::exec();
}
