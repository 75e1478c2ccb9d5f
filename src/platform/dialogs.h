#pragma once
// One service for every message box, file choice, printer dialog and modal window.
// The program shows the real Qt dialogs; tests install a Handler that records each request
// and answers from a script, so that no test ever blocks on a modal dialog.
#include <QString>
#include <functional>

class QDialog;
class QPrinter;
class QWidget;

namespace dialogs {

enum class Icon { None, Information, Warning, Critical, Question };
enum class Buttons { Ok, OkCancel, YesNo, YesNoCancel, RetryCancel, AbortRetryIgnore };
// Answers, with the numbers the old message boxes returned.
enum Answer { Ok = 1, Cancel = 2, Abort = 3, Retry = 4, Ignore = 5, Yes = 6, No = 7 };

// The title of a message box that has none of its own.
inline constexpr const char* kAppTitle = "Quillane";

struct Message {
    QString text;
    Icon icon = Icon::None;
    QString title;
    Buttons buttons = Buttons::Ok;
    int defaultButton = 1;  // 1 the first button, 2 the second
};

// Shows a message box and returns the answer (Ok for a plain box).
int message(const QString& text, Buttons buttons = Buttons::Ok, Icon icon = Icon::None,
            const QString& title = kAppTitle, int defaultButton = 1);
// The common shapes.
inline void info(const QString& text, const QString& title = kAppTitle) {
    message(text, Buttons::Ok, Icon::Information, title);
}
inline void warning(const QString& text, const QString& title = kAppTitle) {
    message(text, Buttons::Ok, Icon::Warning, title);
}
inline void critical(const QString& text, const QString& title = kAppTitle) {
    message(text, Buttons::Ok, Icon::Critical, title);
}
inline bool askYesNo(const QString& text, const QString& title = kAppTitle,
                     Icon icon = Icon::Question, int defaultButton = 1) {
    return message(text, Buttons::YesNo, icon, title, defaultButton) == Yes;
}

struct FileRequest {
    bool save = false;
    QString title;
    QString directory;  // folder, or a full default path
    QString filter;
};
// Returns the chosen path, or empty when the clerk cancelled.
QString chooseFile(const FileRequest& request);

// Offers the printer dialog; false when the clerk cancelled.
bool choosePrinter(QPrinter& printer, QWidget* parent = nullptr);

// Shows a window modally and returns its result (QDialog::Accepted or Rejected).
int showModal(QDialog& dialog);

// A test's stand-in for the user.
class Handler {
public:
    virtual ~Handler() = default;
    virtual int message(const Message& m) = 0;
    virtual QString chooseFile(const FileRequest& r) = 0;
    virtual bool choosePrinter(QPrinter& printer) = 0;
    // Acts inside the modal window (types, clicks, closes it); returns its result.
    virtual int showModal(QDialog& dialog) = 0;
};

// Qt's own texts (the Yes, No, OK and Cancel buttons, the file, printer and preview dialogs)
// in Traditional Chinese, as the old system's boxes showed them. Once per process; false when
// Qt's translation is not installed.
bool useChineseQtTexts();

// Installs a handler (nullptr: the real dialogs again). The caller keeps ownership.
void setHandler(Handler* handler);
Handler* handler();

}  // namespace dialogs
