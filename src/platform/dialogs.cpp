/*
 * Sends each request for a message box, file, printer or modal window to the installed handler, or
 * to the real Qt dialog where there is none. The handler is looked up at each call through one
 * process-wide pointer, so a change counts from the next request on. message() maps the module's
 * button sets to Qt's buttons and the pressed button back to an answer.
 */
#include "platform/dialogs.h"

#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QLibraryInfo>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QTranslator>

namespace dialogs {
namespace {

Handler* g_handler = nullptr;

QMessageBox::Icon qtIcon(Icon i) {
    switch (i) {
    case Icon::Information: return QMessageBox::Information;
    case Icon::Warning: return QMessageBox::Warning;
    case Icon::Critical: return QMessageBox::Critical;
    case Icon::Question: return QMessageBox::Question;
    case Icon::None: break;
    }
    return QMessageBox::NoIcon;
}

struct ButtonSpec {
    QMessageBox::StandardButton qt;
    Answer answer;
};

// The order matters: message() counts its default button by position in this list.
QVector<ButtonSpec> buttonsOf(Buttons b) {
    switch (b) {
    case Buttons::Ok: return {{QMessageBox::Ok, Ok}};
    case Buttons::OkCancel: return {{QMessageBox::Ok, Ok}, {QMessageBox::Cancel, Cancel}};
    case Buttons::YesNo: return {{QMessageBox::Yes, Yes}, {QMessageBox::No, No}};
    case Buttons::YesNoCancel:
        return {{QMessageBox::Yes, Yes}, {QMessageBox::No, No}, {QMessageBox::Cancel, Cancel}};
    case Buttons::RetryCancel: return {{QMessageBox::Retry, Retry}, {QMessageBox::Cancel, Cancel}};
    case Buttons::AbortRetryIgnore:
        return {{QMessageBox::Abort, Abort}, {QMessageBox::Retry, Retry}, {QMessageBox::Ignore, Ignore}};
    }
    return {{QMessageBox::Ok, Ok}};
}

// A message box shows the normal pointer, also when it comes up in the middle of an action whose
// hourglass an outer action still holds; the hourglass returns when the box closes.
class NormalPointer {
public:
    // Notes whether an override was there, so that the destructor pops just the one pushed here
    // and leaves the outer hourglass on Qt's stack.
    NormalPointer() : on_(QApplication::overrideCursor() != nullptr) {
        if (on_) QApplication::setOverrideCursor(QCursor(Qt::ArrowCursor));
    }
    ~NormalPointer() {
        if (on_) QApplication::restoreOverrideCursor();
    }
    NormalPointer(const NormalPointer&) = delete;
    NormalPointer& operator=(const NormalPointer&) = delete;

private:
    bool on_;
};

}  // namespace

// The lambda runs at the first call and later calls repeat its result, a failure too. The
// application object must exist by then, as it owns the translator and Qt installs the translator
// in it.
bool useChineseQtTexts() {
    static const bool loaded = [] {
        auto* qt = new QTranslator(QCoreApplication::instance());
        if (!qt->load("qtbase_zh_TW", QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
            delete qt;
            return false;
        }
        return QCoreApplication::installTranslator(qt);
    }();
    return loaded;
}

void setHandler(Handler* h) { g_handler = h; }
Handler* handler() { return g_handler; }

int message(const QString& text, Buttons buttons, Icon icon, const QString& title, int defaultButton) {
    Message m{text, icon, title.isEmpty() ? QString(kAppTitle) : title, buttons, defaultButton};
    // Set before the handler is asked, so that it holds for a scripted answer as well as for the
    // box.
    NormalPointer pointer;
    if (g_handler) return g_handler->message(m);
    QMessageBox box(qtIcon(icon), m.title, text);
    const auto specs = buttonsOf(buttons);
    for (const auto& s : specs) box.addButton(s.qt);
    // Counts from 1 and is held within the buttons there are: for Yes and No, 0 picks Yes and 5
    // picks No.
    const int d = qBound(1, defaultButton, int(specs.size())) - 1;
    box.setDefaultButton(specs[d].qt);
    const auto pressed = static_cast<QMessageBox::StandardButton>(box.exec());
    for (const auto& s : specs)
        if (s.qt == pressed) return s.answer;
    // Closed by Esc or the close box: the old boxes answered Cancel, else No, else Ok.
    for (Answer a : {Cancel, No, Ok})
        for (const auto& s : specs)
            if (s.answer == a) return a;
    return Ok;
}

QString chooseFile(const FileRequest& r) {
    if (g_handler) return g_handler->chooseFile(r);
    return r.save ? QFileDialog::getSaveFileName(nullptr, r.title, r.directory, r.filter)
                  : QFileDialog::getOpenFileName(nullptr, r.title, r.directory, r.filter);
}

bool choosePrinter(QPrinter& printer, QWidget* parent) {
    if (g_handler) return g_handler->choosePrinter(printer);
    QPrintDialog dialog(&printer, parent);
    return dialog.exec() == QDialog::Accepted;
}

int showModal(QDialog& dialog) {
    if (g_handler) return g_handler->showModal(dialog);
    return dialog.exec();
}

}  // namespace dialogs
