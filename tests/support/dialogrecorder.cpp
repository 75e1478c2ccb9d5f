/*
 * Keeps each request, or for the printer its count, before looking for a scripted answer, so a
 * request shows up even when the fallback answers it. Construction puts the recorder in place of
 * the current handler and destruction puts that one back, so nested recorders must go in reverse
 * order of their making.
 */
#include "support/dialogrecorder.h"

DialogRecorder::DialogRecorder() : previous_(dialogs::handler()) { dialogs::setHandler(this); }

DialogRecorder::~DialogRecorder() { dialogs::setHandler(previous_); }

QStringList DialogRecorder::texts() const {
    QStringList out;
    for (const auto& m : messages) out << m.text;
    return out;
}

int DialogRecorder::message(const dialogs::Message& m) {
    messages.push_back(m);
    if (!answers.empty()) {
        const int a = answers.front();
        answers.pop_front();
        return a;
    }
    switch (m.buttons) {
    case dialogs::Buttons::YesNo:
    case dialogs::Buttons::YesNoCancel: return dialogs::Yes;
    case dialogs::Buttons::RetryCancel: return dialogs::Retry;
    case dialogs::Buttons::AbortRetryIgnore: return dialogs::Abort;
    default: return dialogs::Ok;
    }
}

QString DialogRecorder::chooseFile(const dialogs::FileRequest& r) {
    fileRequests.push_back(r);
    if (files.empty()) return {};
    const QString f = files.front();
    files.pop_front();
    return f;
}

bool DialogRecorder::choosePrinter(QPrinter&) {
    ++printerDialogs;
    if (printerAnswers.empty()) return true;
    const bool a = printerAnswers.front();
    printerAnswers.pop_front();
    return a;
}

int DialogRecorder::showModal(QDialog& dialog) {
    modalTitles << dialog.windowTitle();
    dialog.setModal(true);
    // show() returns at once, unlike exec(), so the action runs here with the dialog already on
    // screen.
    dialog.show();
    if (modalActions.empty()) {
        dialog.reject();
        return QDialog::Rejected;
    }
    auto action = std::move(modalActions.front());
    modalActions.pop_front();
    const int r = action(dialog);
    // The action may have closed the dialog itself, say by clicking a button; done() is called
    // only on one still visible. The caller gets the action's value either way.
    if (dialog.isVisible()) dialog.done(r);
    return r;
}
