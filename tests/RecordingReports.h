#pragma once

#include "reports/ReportOutput.h"

#include <QPdfWriter>
#include <QStringList>
#include <QTemporaryDir>

// Stands in for the preview and the printer while it lives: every printout is rendered into a PDF
// file of its own, so tests read what would have reached the paper.
class RecordingReports : public ReportBackend
{
public:
    RecordingReports() { ReportOutput::setBackend(this); }
    ~RecordingReports() override { ReportOutput::setBackend(nullptr); }

    bool preview(const report::Template &t, QWidget *) override { return record(u"anteprima"_qs, t); }
    bool print(const report::Template &t, QWidget *) override { return record(u"stampa"_qs, t); }

    struct Output
    {
        QString how;  // "anteprima" or "stampa"
        QString name; // the report's name
        QString pdf;
    };
    QList<Output> outputs;
    bool fail = false;

private:
    bool record(const QString &how, const report::Template &t)
    {
        if (fail)
            return false;
        const QString path = m_dir.filePath(u"%1.pdf"_qs.arg(outputs.size()));
        QPdfWriter pdf(path);
        outputs.append({how, t.name(), path});
        return report::render(t.prepare(), &pdf);
    }

    QTemporaryDir m_dir;
};
