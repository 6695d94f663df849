/*
 * Routes every message through one replaceable backend. The functions in MessageBox pick a
 * MessageType and forward it to g_backend, which points at the real Qt boxes unless setBackend
 * swapped in another. The real backend builds one modal QMessageBox per call and chooses its
 * title, icon and buttons from the type. It reports a Yes only for a confirmation, while ask
 * offers a third answer.
 */
#include "ui/MessageBox.h"

#include <QCoreApplication>
#include <QMessageBox>

namespace {

class RealMessageBoxes : public MessageBackend
{
public:
    // The box lives on the stack, so it exists only for the modal exec() and is destroyed on
    // return. Every type but Confirmation returns false, whichever button closes the box.
    bool show(QWidget *parent, MessageType type, const QString &text) override
    {
        QMessageBox box(parent);
        // The platform's Italian title for each type; the plain message carries the program's name.
        box.setWindowTitle(QCoreApplication::applicationName());
        box.setText(text);
        switch (type) {
        case MessageType::Warning:
            box.setWindowTitle(u"Attenzione"_qs);
            box.setIcon(QMessageBox::Warning);
            break;
        case MessageType::Error:
            box.setWindowTitle(u"Errore"_qs);
            box.setIcon(QMessageBox::Critical);
            break;
        case MessageType::Information:
            box.setWindowTitle(u"Informazione"_qs);
            box.setIcon(QMessageBox::Information);
            break;
        case MessageType::Confirmation:
            box.setWindowTitle(u"Conferma"_qs);
            box.setIcon(QMessageBox::Question);
            box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
            // Yes maps to true; No, Escape or closing the window give another code and so false.
            return box.exec() == QMessageBox::Yes;
        case MessageType::Plain:
            box.setStandardButtons(QMessageBox::Ok);
            box.exec();
            return false;
        }
        // Reached only by Warning, Error and Information, which break out of the switch; OK is the
        // default, so Enter closes the box.
        box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
        box.setDefaultButton(QMessageBox::Ok);
        box.exec();
        return false;
    }

    Answer ask(QWidget *parent, const QString &text) override
    {
        QMessageBox box(QMessageBox::Question, u"Conferma"_qs, text,
                        QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, parent);
        box.setDefaultButton(QMessageBox::Yes);
        // Anything but Yes or No falls to Cancel, so a box closed without a button choice never
        // reads as an answer.
        switch (box.exec()) {
        case QMessageBox::Yes:
            return Answer::Yes;
        case QMessageBox::No:
            return Answer::No;
        default:
            return Answer::Cancel;
        }
    }
};

// g_real has static storage, so the fallback backend lasts the whole run and setBackend can always
// return to it.
RealMessageBoxes g_real;
MessageBackend *g_backend = &g_real;

} // namespace

namespace MessageBox {

void warning(QWidget *parent, const QString &text) { g_backend->show(parent, MessageType::Warning, text); }
void error(QWidget *parent, const QString &text) { g_backend->show(parent, MessageType::Error, text); }
void information(QWidget *parent, const QString &text)
{
    g_backend->show(parent, MessageType::Information, text);
}
bool confirm(QWidget *parent, const QString &text)
{
    return g_backend->show(parent, MessageType::Confirmation, text);
}
Answer ask(QWidget *parent, const QString &text) { return g_backend->ask(parent, text); }
void plain(QWidget *parent, const QString &text) { g_backend->show(parent, MessageType::Plain, text); }

// A null backend restores g_real, so g_backend is never null and the forwarding functions need no
// check.
void setBackend(MessageBackend *backend) { g_backend = backend ? backend : &g_real; }

} // namespace MessageBox
