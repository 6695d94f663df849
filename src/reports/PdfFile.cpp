/*
 * Writes prepared report pages as PDF through a QPdfWriter on the given device; savePdf hands that
 * writing to a replace-on-success file helper.
 */
#include "reports/PdfFile.h"

#include "storage/RegularFile.h"

#include <QIODevice>

namespace report {

// m_renderer paints onto m_pdf, so it relies on m_pdf being declared, and therefore built, before
// it.
PdfDocument::PdfDocument(QIODevice &out, const QString &title) : m_out(out), m_pdf(&out), m_renderer(&m_pdf)
{
    m_pdf.setTitle(title);
    m_pdf.setCreator(u"Navolta"_qs);
}

bool PdfDocument::finish() { return m_renderer.finish() && m_out.isOpen(); }

bool writePdf(const QList<PreparedPage> &sheets, const QString &title, QIODevice &out)
{
    PdfDocument document(out, title);
    return document.add(sheets) && document.finish();
}

bool savePdf(const QList<PreparedPage> &sheets, const QString &title, const QString &path)
{
    return regularfile::replaceWith(path, [&](QIODevice &out) { return writePdf(sheets, title, out); });
}

} // namespace report
