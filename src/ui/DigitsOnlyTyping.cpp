/*
 * Makes a box accept only ASCII digits by filtering each arriving text down to its characters 0 to
 * 9, kept in order.
 */
#include "ui/DigitsOnlyTyping.h"

#include "ui/TypedCharacters.h"

void digitsOnlyTyping(QLineEdit *box)
{
    filterTypedCharacters(box, [](const QString &arriving) {
        QString digits;
        for (QChar c : arriving) {
            if (c >= u'0' && c <= u'9')
                digits += c;
        }
        return digits;
    });
}
