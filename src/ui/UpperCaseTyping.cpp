#include "ui/UpperCaseTyping.h"

#include "storage/Text.h"

#include <QLineEdit>

void upperCaseWhileTyping(QLineEdit *box)
{
    QObject::connect(box, &QLineEdit::textEdited, box, [box](const QString &typed) {
        const QString wanted = text::capitals(text::trimmed(typed));
        if (wanted == typed)
            return;
        const int cursor = box->cursorPosition();
        box->setText(wanted);
        box->setCursorPosition(qMin(cursor, int(wanted.size())));
    });
}
