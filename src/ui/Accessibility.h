#pragma once

#include <QAccessibleWidget>
#include <QString>

class QWidget;

// A control that assistive tools press as a button: its default action does what a click does, and
// it is announced with the keys of its shortcut, if it has one.
class PressableAccessible : public QAccessibleWidget
{
public:
    PressableAccessible(QWidget *w, QAccessible::Role role, bool pressable);
    QStringList actionNames() const override;
    void doAction(const QString &action) override;
    QStringList keyBindingsForAction(const QString &action) const override;

protected:
    virtual void press() = 0;

private:
    bool m_pressable;
};

// What a screen reader announces for the controls.
namespace accessibility {

// Names an edit box after its label, without the closing colon; a box whose label repeats in
// another section also takes that section's heading ("Partenza: luogo, data e chilometri").
void nameBox(QWidget *box, const QString &label, const QString &heading = {});

// Completes the window's controls: a command from the shortcut table takes its word as name, a
// control with a hover text takes it as description, a list or grid is named after its window.
void describe(QWidget *window);

// The shortcut of a command, as assistive tools announce it ("Ctrl+S").
void setKeys(QWidget *control, const QString &keys);
QString keys(const QWidget *control);

// A caption written in capitals, as a sentence ("DATI COMMITTENTE" -> "Dati committente").
QString spoken(const QString &caption);

} // namespace accessibility
