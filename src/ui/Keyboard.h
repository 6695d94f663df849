#pragma once

#include <QList>
#include <QString>

#include <span>

class QWidget;

// The keyboard shortcuts of every window, in one table. A shortcut acts exactly as a click on its
// control, so it asks the same questions and shows the same messages.
namespace keyboard {

// The windows a command row belongs to, by the window's object name.
enum Window : unsigned
{
    Launcher = 1,
    Sheets = 2,
    Drivers = 4,
    Editors = Sheets | Drivers,
    Attachments = 8,
    Exports = 16,
};

struct Command
{
    unsigned windows;
    const char16_t *control; // the object name of the button or picture
    const char16_t *word;    // what the command does, as the guide and a screen reader say it
    const char16_t *keys;    // portable key sequence; nullptr for a command reached otherwise
    const char16_t *inBox;   // the key acts only while this box holds the focus; nullptr: anywhere
};

std::span<const Command> commands();

// The rows of a window, by its object name (0 for a window without rows).
unsigned windowOf(const QWidget *window);

// Builds the window's shortcuts from the table. The keys win over an edit box's own use of them
// (Ctrl+E and Ctrl+D move and delete in a box on some systems).
void install(QWidget *window);

// The command word of a control of the window; empty when the table has no row for it.
QString word(const QWidget *window, const QString &control);

// Puts the picture commands into the Tab order after `after`, in the order given, each taking the
// focus with Tab and showing the focus frame while it holds it.
void tabThrough(QWidget *after, const QList<QWidget *> &commands);

// The keys of the window's commands as the guide names them, one line each ("Ctrl+S: Salva").
QString spokenKeys(unsigned windows);

} // namespace keyboard
