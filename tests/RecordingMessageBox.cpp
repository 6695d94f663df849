/*
 * Answers each message from answers (false once empty) and each three-way question from choices
 * (No once empty), recording both in shown until take returns and clears their texts.
 */
#include "RecordingMessageBox.h"

bool RecordingMessageBox::show(QWidget *, MessageType type, const QString &text)
{
    shown.append({type, text});
    return answers.isEmpty() ? false : answers.dequeue();
}

Answer RecordingMessageBox::ask(QWidget *, const QString &text)
{
    shown.append({MessageType::Confirmation, text});
    return choices.isEmpty() ? Answer::No : choices.dequeue();
}

QStringList RecordingMessageBox::take()
{
    QStringList texts;
    for (const Shown &s : shown)
        texts << s.text;
    shown.clear();
    return texts;
}
