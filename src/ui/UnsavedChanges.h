#pragma once

#include <QObject>
#include <functional>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QWidget;

// Whether the user has changed the record on an editor's screen since it was shown, saved or
// emptied, and the question asked before a command replaces or leaves it. Only the user's own
// edits count: the program filling a box is no change.
class UnsavedChanges : public QObject
{
    Q_OBJECT
public:
    // `save` is the editor's Save; it returns whether the record was stored.
    UnsavedChanges(QWidget *editor, std::function<bool()> save);

    void watch(QLineEdit *box);
    void watch(QCheckBox *check);
    // A choice from the list; an editable one's typing is watched through its edit box.
    void watch(QComboBox *list);

    // A change the user made through a command rather than by typing (an import, an attachment).
    void markChanged() { m_changed = true; }
    // The record on screen is the one stored, or a new empty one.
    void forget() { m_changed = false; }
    bool changed() const { return m_changed; }

    // Asks, when something changed, whether to save it first. True when the command may go on:
    // nothing changed, No, or Yes and the record was saved; false for Cancel or a save that failed.
    bool mayLeave();

    static QString question();

private:
    QWidget *m_editor;
    std::function<bool()> m_save;
    bool m_changed = false;
};
