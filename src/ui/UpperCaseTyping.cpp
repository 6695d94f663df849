#include "ui/UpperCaseTyping.h"

#include "storage/Text.h"

#include <QLineEdit>

namespace {

void retypeWhileTyping(QLineEdit *box, bool capitals)
{
    QObject::connect(box, &QLineEdit::textEdited, box, [box, capitals](const QString &typed) {
        QString wanted = text::trimmed(typed);
        if (capitals)
            wanted = text::capitals(wanted);
        if (wanted == typed)
            return;
        const int cursor = box->cursorPosition();
        box->setText(wanted);
        box->setCursorPosition(qMin(cursor, int(wanted.size())));
    });
}

} // namespace

void upperCaseWhileTyping(QLineEdit *box) { retypeWhileTyping(box, true); }

void trimWhileTyping(QLineEdit *box) { retypeWhileTyping(box, false); }
