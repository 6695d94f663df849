/*
 * Compares the record the screen would produce with a stored baseline, and asks through MessageBox
 * whether to save before a command leaves it.
 */
#include "ui/UnsavedChanges.h"

#include "ui/MessageBox.h"

UnsavedChanges::UnsavedChanges(QWidget *editor, std::function<QByteArray()> screen,
                               std::function<bool()> save)
    : QObject(editor), m_editor(editor), m_screen(std::move(screen)), m_save(std::move(save))
{
}

QString UnsavedChanges::question()
{
    return u"Le modifiche alla scheda corrente non sono state salvate. Salvarle prima di continuare?"_qs;
}

bool UnsavedChanges::mayLeave()
{
    if (!changed())
        return true;
    // Cancel breaks out to false, and a failed save also gives false through m_save's result.
    switch (MessageBox::ask(m_editor, question())) {
    case Answer::Yes:
        return m_save();
    case Answer::No:
        return true;
    case Answer::Cancel:
        break;
    }
    return false;
}
