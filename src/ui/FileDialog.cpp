#include "ui/FileDialog.h"

#include <QDateTime>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QLocale>
#include <QTreeView>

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

// The list's size, type and date columns in Italian. Qt words them from the system locale and from
// texts its Italian catalogue lacks ("Folder", "bytes", English months), whatever the program's
// own language.
class ItalianColumns : public QIdentityProxyModel
{
public:
    using QIdentityProxyModel::QIdentityProxyModel;

    QVariant data(const QModelIndex &index, int role) const override
    {
        const auto *files = qobject_cast<const QFileSystemModel *>(sourceModel());
        if (role != Qt::DisplayRole || index.column() == 0 || !files)
            return QIdentityProxyModel::data(index, role);
        const QModelIndex source = mapToSource(index);
        const QFileInfo info = files->fileInfo(source);
        const QLocale italian(QLocale::Italian, QLocale::Italy);
        switch (index.column()) {
        case 1:
            return info.isDir() ? QString() : size(italian, info.size());
        case 2:
            if (info.isDir())
                return u"Cartella"_qs;
            return info.suffix().isEmpty() ? u"File"_qs : u"File "_qs + info.suffix();
        case 3:
            return italian.toString(files->lastModified(source), u"dd/MM/yyyy HH:mm"_qs);
        default:
            return QIdentityProxyModel::data(index, role);
        }
    }

private:
    static QString size(const QLocale &italian, qint64 bytes)
    {
        if (bytes < 1024)
            return italian.toString(bytes) + u" byte"_qs;
        static const char16_t *const units[] = {u" KB", u" MB", u" GB", u" TB"};
        double value = bytes / 1024.0;
        int unit = 0;
        while (value >= 1024 && unit < 3) {
            value /= 1024;
            ++unit;
        }
        return italian.toString(value, 'f', 1) + QString::fromUtf16(units[unit]);
    }
};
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
    dialog->setProxyModel(new ItalianColumns(dialog));
    if (auto *details = dialog->findChild<QTreeView *>(u"treeView"_qs)) {
        int column = 0;
        for (int width : {320, 90, 100, 130})
            details->header()->resizeSection(column++, width);
    }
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
