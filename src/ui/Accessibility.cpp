/*
 * Gives screen readers names, actions and key bindings that Qt's defaults lack. describe()
 * installs a factory once. For each widget it supplies, the factory gives keyed buttons and the
 * position label their own interfaces and lets Qt handle everything else. It also fills in empty
 * accessible names from the keyboard table or the window title, and empty descriptions from hover
 * texts. Key strings live in a widget property that setKeys writes and that both the factory and
 * the press action's key binding read.
 */
#include "ui/Accessibility.h"

#include "storage/Text.h"
#include "ui/InfoLine.h"
#include "ui/Keyboard.h"
#include "ui/Widgets.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QWidget>

namespace {

// The property name shared by setKeys, keys and the factory's check for a keyed button.
constexpr char kKeys[] = "navoltaKeys";

// A button pressed by a shortcut of the keyboard table: Qt's own button knows nothing of that key.
class KeyedButtonAccessible : public PressableAccessible
{
public:
    explicit KeyedButtonAccessible(QAbstractButton *button)
        : PressableAccessible(button, QAccessible::Button, true)
    {
    }

    QString text(QAccessible::Text t) const override
    {
        const QString own = PressableAccessible::text(t);
        // The fallback drops every '&' mnemonic marker, so a caption "&Salva" is spoken as
        // "Salva".
        return t == QAccessible::Name && own.isEmpty() ? button()->text().remove(u'&') : own;
    }

    QAccessible::State state() const override
    {
        QAccessible::State s = PressableAccessible::state();
        // Both flags come from the live button rather than from Qt's default state.
        s.focusable = button()->focusPolicy() != Qt::NoFocus;
        s.pressed = button()->isDown();
        return s;
    }

protected:
    void press() override { button()->click(); }

private:
    QAbstractButton *button() const { return static_cast<QAbstractButton *>(widget()); }
};

// The position label of the editors says what its number is: a bare "1" tells nothing.
class PositionAccessible : public QAccessibleWidget
{
public:
    explicit PositionAccessible(QLabel *label) : QAccessibleWidget(label, QAccessible::StaticText) {}

    QString text(QAccessible::Text t) const override
    {
        if (t != QAccessible::Name)
            return QAccessibleWidget::text(t);
        const QString number = text::trimmed(static_cast<QLabel *>(widget())->text());
        // An empty or blank label means the record is not yet stored, so a number-free sentence is
        // spoken instead.
        return number.isEmpty() ? u"Nuova scheda, non ancora in archivio"_qs
                                : u"Scheda n. %1 in archivio"_qs.arg(number);
    }
};

// Returning nullptr leaves the object to Qt's own interfaces. A KeyButton gets the keyed interface
// only when its keys property has been set.
QAccessibleInterface *controlInterface(const QString &className, QObject *object)
{
    if (!object->isWidgetType())
        return nullptr;
    if (className == QLatin1StringView(KeyButton::staticMetaObject.className()) &&
        object->property(kKeys).isValid())
        return new KeyedButtonAccessible(static_cast<QAbstractButton *>(object));
    if (className == u"QLabel"_qs && object->objectName() == u"lblPosizione"_qs)
        return new PositionAccessible(static_cast<QLabel *>(object));
    return nullptr;
}

} // namespace

PressableAccessible::PressableAccessible(QWidget *w, QAccessible::Role role, bool pressable)
    : QAccessibleWidget(w, role), m_pressable(pressable)
{
}

QStringList PressableAccessible::actionNames() const
{
    QStringList names = QAccessibleWidget::actionNames();
    // The press action is put first in the list, ahead of Qt's own actions.
    if (m_pressable)
        names.prepend(pressAction());
    return names;
}

void PressableAccessible::doAction(const QString &action)
{
    if (m_pressable && action == pressAction())
        press();
    else
        QAccessibleWidget::doAction(action);
}

QStringList PressableAccessible::keyBindingsForAction(const QString &action) const
{
    const QString keys = accessibility::keys(widget());
    // The widget's key string becomes the press action's only binding; with no keys set, Qt's own
    // bindings are used.
    if (m_pressable && action == pressAction() && !keys.isEmpty())
        return {keys};
    return QAccessibleWidget::keyBindingsForAction(action);
}

namespace accessibility {

namespace {

// The text is trimmed before the check, and only one trailing colon is removed.
QString withoutColon(QString label)
{
    label = text::trimmed(label);
    if (label.endsWith(u':'))
        label.chop(1);
    return label;
}

} // namespace

// Only an all-capitals caption is rewritten: "DATI VETTORE" becomes "Dati vettore", while mixed
// case is kept as written.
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
    // An editable drop-down list is typed into through its own edit box. On Linux a drop-down list
    // is announced by its value unless a label names it.
    if (auto *list = qobject_cast<QComboBox *>(box); list && list->lineEdit()) {
        list->lineEdit()->setAccessibleName(name);
        // Only labels directly under the same parent whose text, less a colon, equals the box's
        // own label become its buddy.
        for (auto *sibling : box->parentWidget()->findChildren<QLabel *>(Qt::FindDirectChildrenOnly)) {
            if (!own.isEmpty() && withoutColon(sibling->text()) == own)
                sibling->setBuddy(box);
        }
    }
}

void setKeys(QWidget *control, const QString &keys) { control->setProperty(kKeys, keys); }

QString keys(const QWidget *control) { return control->property(kKeys).toString(); }

void describe(QWidget *window)
{
    // A static local's initializer runs on the first call only, so the factory is installed once
    // however many windows are described.
    [[maybe_unused]] static const bool factory = (QAccessible::installFactory(controlInterface), true);
    for (QWidget *w : window->findChildren<QWidget *>()) {
        if (w->accessibleName().isEmpty()) {
            // The keyboard table's word wins; scroll areas without a word are named after the
            // window instead.
            if (const QString word = keyboard::word(window, w->objectName()); !word.isEmpty())
                w->setAccessibleName(word);
            else if (qobject_cast<QAbstractScrollArea *>(w))
                w->setAccessibleName(text::trimmed(window->windowTitle()));
        }
        // The hover text is used only where no description has been set, so descriptions set
        // elsewhere are kept.
        if (const QString hover = InfoLine::hoverText(w);
            !hover.isEmpty() && w->accessibleDescription().isEmpty())
            w->setAccessibleDescription(hover);
    }
}

} // namespace accessibility
