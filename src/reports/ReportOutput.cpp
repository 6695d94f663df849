#include "reports/ReportOutput.h"

#include "reports/PdfFile.h"
#include "storage/ArchiveFile.h"
#include "storage/ProgramFolder.h"
#include "storage/RegularFile.h"
#include "ui/MessageBox.h"

#include <QAbstractScrollArea>
#include <QAction>
#include <QCoreApplication>
#include <QFileInfo>
#include <QPaintEngine>
#include <QPointer>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QScrollBar>
#include <QToolBar>

#include <algorithm>

namespace {

void setUp(QPrinter &printer, const report::Template &t)
{
    // The print dialog proposes this name, less its extension, for a print to a PDF file.
    printer.setDocName(t.fileName());
    printer.setFullPage(true);
}

// The template fixes the page: the preview offers no orientation or page set-up of its own.
void fixPageSetUp(QPrintPreviewDialog &dialog)
{
    const QString fixed[] = {QCoreApplication::translate("QPrintPreviewDialog", "Portrait"),
                             QCoreApplication::translate("QPrintPreviewDialog", "Landscape"),
                             QCoreApplication::translate("QPrintPreviewDialog", "Page setup")};
    for (QAction *action : dialog.findChildren<QAction *>()) {
        if (std::find(std::begin(fixed), std::end(fixed), action->text()) != std::end(fixed))
            action->setVisible(false);
    }
}

// Opens the preview at 100 % on the top left of page 1, and keeps it there while the window
// settles (a window manager maximizes it after it is shown, and the view then recentres itself),
// until the user first scrolls, clicks or uses the toolbar.
class OpenAtTopLeft : public QObject
{
public:
    explicit OpenAtTopLeft(QPrintPreviewWidget *preview)
        : QObject(preview), m_pages(preview->findChild<QAbstractScrollArea *>())
    {
        connect(
            preview, &QPrintPreviewWidget::previewChanged, this,
            [this, preview] {
                preview->setZoomFactor(1.0);
                // The toolbar's fit buttons would otherwise still show a fit that no longer holds.
                for (QAction *fit : preview->window()->findChildren<QAction *>()) {
                    if (fit->objectName().startsWith(u"fit"_qs))
                        fit->setChecked(false);
                }
                toTopLeft();
            },
            Qt::SingleShotConnection);
        if (!m_pages)
            return;
        m_pages->installEventFilter(this);
        m_pages->viewport()->installEventFilter(this);
        for (QWidget *w : {static_cast<QWidget *>(m_pages->horizontalScrollBar()),
                           static_cast<QWidget *>(m_pages->verticalScrollBar())})
            w->installEventFilter(this);
        if (auto *tools = preview->window()->findChild<QToolBar *>())
            connect(tools, &QToolBar::actionTriggered, this, [this] { m_pinned = false; });
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::Wheel:
        case QEvent::KeyPress:
            m_pinned = false;
            break;
        case QEvent::Resize:
            // After the view's own handling, which recentres it.
            if (m_pinned && watched == m_pages)
                QMetaObject::invokeMethod(this, &OpenAtTopLeft::toTopLeft, Qt::QueuedConnection);
            break;
        default:
            break;
        }
        return false;
    }

private:
    void toTopLeft()
    {
        if (!m_pages || !m_pinned)
            return;
        for (QScrollBar *bar : {m_pages->horizontalScrollBar(), m_pages->verticalScrollBar()})
            bar->setValue(bar->minimum());
    }

    QPointer<QAbstractScrollArea> m_pages;
    bool m_pinned = true;
};

// A print to a PDF file goes through the checked whole-file write instead of the printer's own file
// writing, which writes straight onto the name the user gave: a full disk would leave a truncated
// document in place of the old one, and a link or a device there would be written through.
bool isPdfFile(const QPrinter &printer)
{
    return printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty();
}

bool saveAsPdf(const QList<report::PreparedPage> &sheets, const QString &title, const QString &path,
               QWidget *parent)
{
    // The dialog lets the user pick any file: never an archive or the settings of this folder or
    // another, whose data a PDF would replace.
    if (regularfile::lookAt(path) == regularfile::Target::Other ||
        files::isDataFileName(QFileInfo(path).fileName())) {
        MessageBox::error(parent, ArchiveFile::accessMessage());
        return true;
    }
    return report::savePdf(sheets, title, path);
}

class RealOutput : public ReportBackend
{
public:
    bool preview(const report::Template &t, QWidget *parent) override
    {
        const QList<report::PreparedPage> sheets = t.prepare();
        QPrinter printer(QPrinter::HighResolution);
        setUp(printer, t);
        QPrintPreviewDialog dialog(&printer, parent);
        dialog.setWindowTitle(t.name());
        dialog.setWindowFlags(dialog.windowFlags() | Qt::WindowMaximizeButtonHint);
        // Large enough to read a page at 100 %.
        dialog.setWindowState(Qt::WindowMaximized);
        fixPageSetUp(dialog);
        bool painted = true;
        QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog, [&](QPrinter *p) {
            // The preview itself paints through its own engine; only the print button's run to a
            // PDF file reaches the PDF engine.
            const bool toFile =
                isPdfFile(*p) && p->paintEngine() && p->paintEngine()->type() == QPaintEngine::Pdf;
            painted = (toFile ? saveAsPdf(sheets, t.name(), p->outputFileName(), &dialog)
                              : report::render(sheets, p)) &&
                      painted;
        });
        if (auto *view = dialog.findChild<QPrintPreviewWidget *>())
            new OpenAtTopLeft(view);
        dialog.exec();
        return painted;
    }

    bool print(const report::Template &t, QWidget *parent) override
    {
        QPrinter printer(QPrinter::HighResolution);
        setUp(printer, t);
        QPrintDialog dialog(&printer, parent);
        if (dialog.exec() != QDialog::Accepted)
            return true;
        return ReportOutput::printOn(printer, t, parent);
    }
};

RealOutput g_real;
ReportBackend *g_backend = &g_real;

} // namespace

namespace ReportOutput {
bool preview(const report::Template &t, QWidget *parent) { return g_backend->preview(t, parent); }
bool print(const report::Template &t, QWidget *parent) { return g_backend->print(t, parent); }
void setBackend(ReportBackend *backend) { g_backend = backend ? backend : &g_real; }

bool printOn(QPrinter &printer, const report::Template &t, QWidget *parent)
{
    setUp(printer, t);
    if (isPdfFile(printer))
        return saveAsPdf(t.prepare(), t.name(), printer.outputFileName(), parent);
    return report::render(t.prepare(), &printer);
}
} // namespace ReportOutput
