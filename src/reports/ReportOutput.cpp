#include "reports/ReportOutput.h"

#include <QAbstractScrollArea>
#include <QAction>
#include <QCoreApplication>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QScrollBar>

#include <algorithm>

namespace {

void setUp(QPrinter &printer, const report::Template &t)
{
    printer.setDocName(t.name());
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
        QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog,
                         [&](QPrinter *p) { painted = report::render(sheets, p) && painted; });
        // Once the pages are laid out: 100 %, showing the top left of page 1.
        if (auto *view = dialog.findChild<QPrintPreviewWidget *>()) {
            QObject::connect(
                view, &QPrintPreviewWidget::previewChanged, view,
                [view] {
                    view->setZoomFactor(1.0);
                    if (auto *pages = view->findChild<QAbstractScrollArea *>()) {
                        for (QScrollBar *bar : {pages->horizontalScrollBar(), pages->verticalScrollBar()})
                            bar->setValue(bar->minimum());
                    }
                },
                Qt::SingleShotConnection);
        }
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
        setUp(printer, t);
        return report::render(t.prepare(), &printer);
    }
};

RealOutput g_real;
ReportBackend *g_backend = &g_real;

} // namespace

namespace ReportOutput {
bool preview(const report::Template &t, QWidget *parent) { return g_backend->preview(t, parent); }
bool print(const report::Template &t, QWidget *parent) { return g_backend->print(t, parent); }
void setBackend(ReportBackend *backend) { g_backend = backend ? backend : &g_real; }
} // namespace ReportOutput
