#include "ui/UnsavedChanges.h"

#include "ui/MessageBox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>

UnsavedChanges::UnsavedChanges(QWidget *editor, std::function<bool()> save)
    : QObject(editor), m_editor(editor), m_save(std::move(save))
{
}

void UnsavedChanges::watch(QLineEdit *box)
{
    connect(box, &QLineEdit::textEdited, this, &UnsavedChanges::markChanged);
}

void UnsavedChanges::watch(QCheckBox *check)
{
    connect(check, &QCheckBox::clicked, this, &UnsavedChanges::markChanged);
}

void UnsavedChanges::watch(QComboBox *list)
{
    connect(list, &QComboBox::activated, this, &UnsavedChanges::markChanged);
}

QString UnsavedChanges::question()
{
    return u"Le modifiche alla scheda corrente non sono state salvate. Salvarle prima di continuare?"_qs;
}

bool UnsavedChanges::mayLeave()
{
    if (!m_changed)
        return true;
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
