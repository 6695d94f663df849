#pragma once

#include "ui/FileDialog.h"

#include <QQueue>
#include <QStringList>

// Stands in for the file dialog while it lives: records each title and filter it was shown with
// and answers from a queue (cancel when the queue is empty).
class RecordingFileDialog : public FileDialogBackend
{
public:
    RecordingFileDialog() { FileDialog::setBackend(this); }
    ~RecordingFileDialog() override { FileDialog::setBackend(nullptr); }
    QString openFile(QWidget *, const QString &title, const QString &allFilesLabel) override
    {
        shown << title + u'|' + allFilesLabel;
        return answers.isEmpty() ? QString() : answers.dequeue();
    }

    QStringList shown;
    QQueue<QString> answers;
};
