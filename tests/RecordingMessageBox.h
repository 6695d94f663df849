#pragma once

#include "ui/MessageBox.h"

#include <QList>
#include <QQueue>

// Stands in for the message boxes while it lives: keeps every message shown and answers
// confirmations from a queue (No when the queue is empty); the three-way ones, recorded as
// confirmations, from a queue of their own (No as well).
class RecordingMessageBox : public MessageBackend
{
public:
    struct Shown
    {
        MessageType type;
        QString text;
    };

    RecordingMessageBox() { MessageBox::setBackend(this); }
    ~RecordingMessageBox() override { MessageBox::setBackend(nullptr); }

    bool show(QWidget *parent, MessageType type, const QString &text) override;
    Answer ask(QWidget *parent, const QString &text) override;

    QList<Shown> shown;
    QQueue<bool> answers;
    QQueue<Answer> choices;

    // The texts shown since the last call, emptying the record.
    QStringList take();
};
