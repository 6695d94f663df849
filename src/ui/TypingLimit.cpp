#include "ui/TypingLimit.h"

#include <QLineEdit>

namespace {
constexpr char kLimit[] = "navoltaTypingLimit";
}

void limitTyping(QLineEdit *box, int limit)
{
    box->setProperty(kLimit, limit);
    box->setMaxLength(limit);
}

void putText(QLineEdit *box, const QString &text)
{
    const QVariant limit = box->property(kLimit);
    if (limit.isValid())
        box->setMaxLength(qMax(limit.toInt(), int(text.size())));
    box->setText(text);
}
