#include "ui/UpperCaseTyping.h"

#include "storage/Text.h"
#include "ui/TypedCharacters.h"

#include <QLineEdit>

namespace {

void retypeWhileTyping(QLineEdit *box, bool capitals)
{
    // The box's text now, not the signal's: a rule before this one may have changed it already.
    QObject::connect(box, &QLineEdit::textEdited, box, [box, capitals] {
        const QString typed = box->text();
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

void upperCaseWhileTyping(QLineEdit *box)
{
    // Letters become capitals as they arrive, so the whole-text rule below rarely has to replace the
    // text (which would forget what Undo can take back).
    filterTypedCharacters(box, [](const QString &arriving) { return text::capitals(arriving); });
    retypeWhileTyping(box, true);
}

void trimWhileTyping(QLineEdit *box) { retypeWhileTyping(box, false); }
