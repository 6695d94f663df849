#include "reports/PdfFile.h"

#include "storage/RegularFile.h"

#include <QIODevice>
#include <QPdfWriter>

namespace report {

bool writePdf(const QList<PreparedPage> &sheets, const QString &title, QIODevice &out)
{
    bool painted = false;
    {
        // The writer finishes the document when it goes out of scope with the painter.
        QPdfWriter pdf(&out);
        pdf.setTitle(title);
        pdf.setCreator(u"Navolta"_qs);
        painted = render(sheets, &pdf);
    }
    return painted && out.isOpen();
}

bool savePdf(const QList<PreparedPage> &sheets, const QString &title, const QString &path)
{
    return regularfile::replaceWith(path, [&](QIODevice &out) { return writePdf(sheets, title, out); });
}

} // namespace report
