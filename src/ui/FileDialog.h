#pragma once

#include <QString>

class QFileDialog;
class QWidget;

// The file-open dialog, behind a seam so tests can answer it.
class FileDialogBackend
{
public:
    virtual ~FileDialogBackend() = default;
    // The chosen file's full path, or an empty text when the user cancels.
    virtual QString openFile(QWidget *parent, const QString &title, const QString &allFilesLabel) = 0;
};

namespace FileDialog {

// Asks for one existing file, with a single filter entry that shows allFilesLabel and lets every
// file through, names without a dot included.
QString openFile(QWidget *parent, const QString &title, const QString &allFilesLabel);

// Replaces the real dialog (nullptr brings it back). The backend is not owned.
void setBackend(FileDialogBackend *backend);

// The real dialog, set up but not shown.
QFileDialog *createDialog(QWidget *parent, const QString &title, const QString &allFilesLabel);

} // namespace FileDialog
