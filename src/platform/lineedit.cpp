#include "platform/lineedit.h"

#include <QLineEdit>

namespace lineedit {

namespace {

// The text without the halves of characters whose other half is missing; the cursor keeps its
// place among what remains.
void dropHalves(QLineEdit* box, const QString& text) {
    QString whole;
    whole.reserve(text.size());
    int cursor = box->cursorPosition();
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        const bool paired = c.isHighSurrogate() ? i + 1 < text.size() && text[i + 1].isLowSurrogate()
                            : c.isLowSurrogate() ? i > 0 && text[i - 1].isHighSurrogate()
                                                 : true;
        if (paired) whole += c;
        else if (i < box->cursorPosition()) --cursor;
    }
    if (whole.size() == text.size()) return;
    box->setText(whole);
    box->setCursorPosition(cursor);
}

}  // namespace

void setMaxLength(QLineEdit* box, int length) {
    box->setMaxLength(length);
    // Windows change a box's limit as the clerk changes what it is for: the watch is set once.
    static const char* const kWatched = "lineedit.dropHalves";
    if (box->property(kWatched).toBool()) return;
    box->setProperty(kWatched, true);
    QObject::connect(box, &QLineEdit::textChanged, box, [box](const QString& text) { dropHalves(box, text); });
}

}  // namespace lineedit
