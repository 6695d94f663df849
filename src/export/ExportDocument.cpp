/*
 * Writes an archive's grid as a worksheet file. header() builds the document head and the title
 * row, writeDocument streams the model's rows through a DocumentWriter in blocks with progress
 * checks, and saveDocument runs that inside regularfile::replaceWith.
 */
#include "export/ExportDocument.h"

#include "export/ExportFormats.h"
#include "export/ExportModel.h"
#include "export/Html.h"
#include "storage/Cp1252.h"
#include "storage/RegularFile.h"

#include <QIODevice>

namespace exports {

namespace {

// Progress is reported only at whole blocks: for 2500 rows it is called with 1000 and 2000, never
// 2500, and a cancel takes effect only at those boundaries.
constexpr qint64 kRowsPerProgress = 1000;

constexpr char kHeaderPieces[] =
    "<html xmlns:o=\"urn:schemas-microsoft-com:office:office\" "
    "xmlns:x=\"urn:schemas-microsoft-com:office:excel\" xmlns=\"http://www.w3.org/TR/REC-html40\">"
    "<head>"
    "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=windows-1252\">"
    "<!--[if gte mso 9]><xml>"
    "<x:ExcelWorkbook>"
    "<x:ExcelWorksheets>"
    "<x:ExcelWorksheet>"
    "<x:Name>%1</x:Name>"
    "<x:WorksheetOptions>"
    "<x:Selected/>"
    "<x:Panes>"
    "<x:Pane>"
    "<x:Number>1</x:Number>"
    "<x:ActiveRow>3</x:ActiveRow>"
    "</x:Pane>"
    "</x:Panes>"
    "<x:ProtectContents>False</x:ProtectContents>"
    "<x:ProtectObjects>False</x:ProtectObjects>"
    "<x:ProtectScenarios>False</x:ProtectScenarios>"
    "</x:WorksheetOptions>"
    "</x:ExcelWorksheet>"
    "</x:ExcelWorksheets>"
    "</x:ExcelWorkbook>"
    "</xml><![endif]-->"
    "</head>"
    "<body>"
    "<table x:str>"
    "<tr>";

} // namespace

QByteArray header(const ExportSet &set)
{
    html::Sink out;
    const QByteArrayView pieces(kHeaderPieces);
    // The template is split at its one %1: the bytes before it, then the escaped worksheet name,
    // then the rest past the two placeholder characters.
    const qsizetype name = pieces.indexOf("%1");
    out.append(pieces.first(name));
    // Names and titles are encoded to Windows-1252 before escaping, matching the charset the
    // header declares.
    html::appendEscaped(out, cp1252::encode(QStringView(set.worksheet)));
    out.append(pieces.sliced(name + 2));
    for (const ExportColumn &column : set.columns) {
        out.append("<td style=\"text-align: left; font-weight: bold;\" width=");
        out.append(QByteArray::number(column.width));
        out.append('>');
        html::appendEscaped(out, cp1252::encode(QStringView(column.title)));
        out.append("</td>");
    }
    out.append("</tr>");
    return out.bytes().toByteArray();
}

WriteResult writeDocument(QIODevice &out, const ExportModel &model, const Progress &progress)
{
    const auto writer = DocumentWriter::create(Format::Xls, out, model.exportSet());
    const qint64 rows = model.records();
    for (qint64 row = 0; row < rows; row += kRowsPerProgress) {
        const qint64 end = qMin(rows, row + kRowsPerProgress);
        if (!writer->writeRows(model, row, end))
            return WriteResult::Failed;
        if (progress && end % kRowsPerProgress == 0 && !progress(end))
            return WriteResult::Cancelled;
    }
    return writer->finish() ? WriteResult::Written : WriteResult::Failed;
}

WriteResult saveDocument(const QString &path, const ExportModel &model, const Progress &progress)
{
    // Starts as Failed, so a replace that never runs the writer reports failure. A written
    // document whose replacement then fails also ends as Failed, and only a cancel comes back as
    // Cancelled.
    WriteResult result = WriteResult::Failed;
    const bool saved = regularfile::replaceWith(path, [&](QIODevice &out) {
        result = writeDocument(out, model, progress);
        return result == WriteResult::Written;
    });
    if (saved)
        return WriteResult::Written;
    return result == WriteResult::Cancelled ? WriteResult::Cancelled : WriteResult::Failed;
}

} // namespace exports
