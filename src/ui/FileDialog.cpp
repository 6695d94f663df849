#include "ui/FileDialog.h"

#include <QFileDialog>

namespace FileDialog {

namespace {

class RealDialog : public FileDialogBackend
{
public:
    QString openFile(QWidget *parent, const QString &title, const QString &allFilesLabel) override
    {
        std::unique_ptr<QFileDialog> dialog(createDialog(parent, title, allFilesLabel));
        if (dialog->exec() != QDialog::Accepted || dialog->selectedFiles().isEmpty())
            return {};
        return dialog->selectedFiles().constFirst();
    }
};

RealDialog g_real;
FileDialogBackend *g_backend = &g_real;

} // namespace

QFileDialog *createDialog(QWidget *parent, const QString &title, const QString &allFilesLabel)
{
    auto *dialog = new QFileDialog(parent, title);
    dialog->setFileMode(QFileDialog::ExistingFile);
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    // The label may read "*.*", which here would hide names without a dot: the entry shows the
    // label and matches "*" (the pattern in the last parentheses; its details are hidden).
    dialog->setOptions(QFileDialog::DontUseNativeDialog | QFileDialog::HideNameFilterDetails);
    dialog->setNameFilter(allFilesLabel + u" (*)"_qs);
    // Wide enough for every column (name, size, type, date) without cutting one.
    dialog->resize(820, 480);
    return dialog;
}

QString openFile(QWidget *parent, const QString &title, const QString &allFilesLabel)
{
    return g_backend->openFile(parent, title, allFilesLabel);
}

void setBackend(FileDialogBackend *backend) { g_backend = backend ? backend : &g_real; }

} // namespace FileDialog
