#include "reports/ReportOutput.h"

#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QTimer>

namespace {

void setUp(QPrinter &printer, const report::Template &t)
{
    printer.setDocName(t.name());
    printer.setFullPage(true);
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
        bool painted = true;
        QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog,
                         [&](QPrinter *p) { painted = report::render(sheets, p) && painted; });
        // The preview opens at 100 %.
        if (auto *view = dialog.findChild<QPrintPreviewWidget *>()) {
            QTimer::singleShot(0, view, [view] { view->setZoomFactor(1.0); });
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
