#pragma once

#include <QString>

class QWidget;

// Every message the program shows goes through here, so tests can record them and answer
// confirmations.
enum class MessageType
{
    Warning,
    Error,
    Information,
    Confirmation,
    Plain
};

// The answers to a confirmation that can also be called off.
enum class Answer
{
    Yes,
    No,
    Cancel
};

class MessageBackend
{
public:
    virtual ~MessageBackend() = default;
    // Shows the message modally; true when a confirmation was answered Yes.
    virtual bool show(QWidget *parent, MessageType type, const QString &text) = 0;
    // A confirmation with Yes, No and Cancel.
    virtual Answer ask(QWidget *parent, const QString &text) = 0;
};

namespace MessageBox {

// Warning, error and information show OK and Cancel: either only closes the box.
void warning(QWidget *parent, const QString &text);
void error(QWidget *parent, const QString &text);
void information(QWidget *parent, const QString &text);
// Yes and No: true for Yes.
bool confirm(QWidget *parent, const QString &text);
// Yes, No and Cancel; Escape and the title bar answer Cancel.
Answer ask(QWidget *parent, const QString &text);
// The text with a single OK and no icon.
void plain(QWidget *parent, const QString &text);

// Replaces the real message boxes (nullptr brings them back). The backend is not owned.
void setBackend(MessageBackend *backend);

} // namespace MessageBox
