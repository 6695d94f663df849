#include "ui/Accessibility.h"

#include "storage/Text.h"
#include "ui/InfoLine.h"
#include "ui/Keyboard.h"

#include <QAbstractScrollArea>
#include <QComboBox>
#include <QLineEdit>
#include <QWidget>

namespace accessibility {

namespace {

QString withoutColon(QString label)
{
    label = text::trimmed(label);
    if (label.endsWith(u':'))
        label.chop(1);
    return label;
}

} // namespace

QString spoken(const QString &caption)
{
    if (caption != caption.toUpper())
        return caption;
    QString s = caption.toLower();
    if (!s.isEmpty())
        s[0] = s[0].toUpper();
    return s;
}

void nameBox(QWidget *box, const QString &label, const QString &heading)
{
    const QString own = withoutColon(label);
    const QString section = spoken(withoutColon(heading));
    QString name = own;
    if (!section.isEmpty())
        name = own.isEmpty() ? section : section + u": "_qs + own.left(1).toLower() + own.mid(1);
    box->setAccessibleName(name);
    // An editable drop-down list is typed into through its own edit box.
    if (auto *list = qobject_cast<QComboBox *>(box); list && list->lineEdit())
        list->lineEdit()->setAccessibleName(name);
}

void describe(QWidget *window)
{
    for (QWidget *w : window->findChildren<QWidget *>()) {
        if (w->accessibleName().isEmpty()) {
            if (const QString word = keyboard::word(window, w->objectName()); !word.isEmpty())
                w->setAccessibleName(word);
            else if (qobject_cast<QAbstractScrollArea *>(w))
                w->setAccessibleName(text::trimmed(window->windowTitle()));
        }
        if (const QString hover = InfoLine::hoverText(w);
            !hover.isEmpty() && w->accessibleDescription().isEmpty())
            w->setAccessibleDescription(hover);
    }
}

} // namespace accessibility
