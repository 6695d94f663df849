#include "ui/TypingLimit.h"

#include <QLineEdit>

namespace {
constexpr char kLimit[] = "navoltaTypingLimit";

// The most the box may hold now: its field's capacity, or a longer text the program put there,
// which the user may shorten but never lengthen.
void fitLimit(QLineEdit *box, qsizetype length)
{
    const int wanted = qMax(box->property(kLimit).toInt(), int(length));
    if (wanted == box->maxLength())
        return;
    // Changing the limit puts the text back, which would move the cursor to the end.
    const int cursor = box->cursorPosition();
    box->setMaxLength(wanted);
    box->setCursorPosition(cursor);
}
} // namespace

void limitTyping(QLineEdit *box, int limit)
{
    box->setProperty(kLimit, limit);
    box->setMaxLength(limit);
    QObject::connect(box, &QLineEdit::textEdited, box,
                     [box](const QString &text) { fitLimit(box, text.size()); });
}

void putText(QLineEdit *box, const QString &text)
{
    if (box->property(kLimit).isValid())
        fitLimit(box, text.size());
    box->setText(text);
    // A text the program puts shows from its start, as an edit box does on the desktop.
    box->setCursorPosition(0);
}
