#pragma once
// Stands in for the clerk at every message box, file choice, printer dialog and modal window:
// records each request and answers from scripted queues. Installed for its lifetime.
#include "platform/dialogs.h"

#include <QDialog>
#include <QStringList>
#include <QVector>
#include <deque>
#include <functional>

class DialogRecorder : public dialogs::Handler {
public:
    DialogRecorder();
    ~DialogRecorder() override;

    // Scripted answers, used in order; with none left a message answers its first button
    // (Ok or Yes), a file choice is cancelled, a printer dialog accepted.
    void answer(int a) { answers.push_back(a); }
    void chooseFile(const QString& path) { files.push_back(path); }
    void cancelPrinter() { printerAnswers.push_back(false); }
    // Acts inside the next modal window; without one, the window is closed as rejected.
    void onModal(std::function<int(QDialog&)> action) { modalActions.push_back(std::move(action)); }

    QVector<dialogs::Message> messages;
    QVector<dialogs::FileRequest> fileRequests;
    QStringList modalTitles;
    int printerDialogs = 0;

    // Texts of the recorded messages, in order.
    QStringList texts() const;
    const dialogs::Message& last() const { return messages.back(); }

    int message(const dialogs::Message& m) override;
    QString chooseFile(const dialogs::FileRequest& r) override;
    bool choosePrinter(QPrinter& printer) override;
    int showModal(QDialog& dialog) override;

private:
    std::deque<int> answers;
    std::deque<QString> files;
    std::deque<bool> printerAnswers;
    std::deque<std::function<int(QDialog&)>> modalActions;
    dialogs::Handler* previous_;
};
