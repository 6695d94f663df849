#pragma once

#include <QByteArray>
#include <QObject>
#include <QWidget>
#include <functional>

// Whether the record on an editor's screen differs from the one shown, saved or emptied, and the
// question asked before a command replaces or leaves it. The screen is compared as Save would store
// it (trimmed, cut to the fields, flags as stored), so an edit undone, a blank added at the end or the
// same choice made again is no change.
class UnsavedChanges : public QObject
{
    Q_OBJECT
public:
    // `screen` builds the record from the screen by Save's rules; `save` is the editor's Save and
    // returns whether the record was stored.
    UnsavedChanges(QWidget *editor, std::function<QByteArray()> screen, std::function<bool()> save);

    // The record now on screen is the one stored, or a new empty one: the baseline for changes.
    void markShown() { m_shown = m_screen(); }
    bool changed() const { return m_screen() != m_shown; }

    // Asks, when something changed, whether to save it first. True when the command may go on:
    // nothing changed, No, or Yes and the record was saved; false for Cancel or a save that failed.
    bool mayLeave();

    static QString question();

private:
    QWidget *m_editor;
    std::function<QByteArray()> m_screen;
    std::function<bool()> m_save;
    QByteArray m_shown;
};
