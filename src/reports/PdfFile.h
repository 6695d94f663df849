#pragma once

#include "reports/Report.h"

#include <QPdfWriter>

class QIODevice;

namespace report {

// A PDF document written into `out` a batch of sheets at a time: only the batch at hand is in memory.
class PdfDocument
{
public:
    PdfDocument(QIODevice &out, const QString &title);
    // Draws the sheets after those already drawn. False when the device cannot be painted on.
    bool add(const QList<PreparedPage> &sheets) { return m_renderer.add(sheets); }
    // Ends the document; false when it has no sheet or a write failed.
    bool finish();

private:
    QIODevice &m_out;
    QPdfWriter m_pdf;
    Renderer m_renderer;
};

// Writes prepared sheets as a PDF document into `out`. False when painting or a write fails.
bool writePdf(const QList<PreparedPage> &sheets, const QString &title, QIODevice &out);

// Writes them as the PDF file at `path`, replacing it only once the document is complete and on
// disk: a full disk, or a link, a folder or a device at the path, leaves what was there untouched.
bool savePdf(const QList<PreparedPage> &sheets, const QString &title, const QString &path);

} // namespace report
