#include "export/ExportDocument.h"

#include "export/ExportModel.h"
#include "export/Html.h"
#include "storage/Cp1252.h"
#include "storage/RegularFile.h"

#include <QIODevice>

namespace exports {

namespace {

constexpr qsizetype kBlockBytes = 1 << 20;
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

// sdnum marks the cell as text for spreadsheets that ignore the table's x:str, so a postcode or a
// phone number keeps its leading zeros.
constexpr char kCellOpen[] = "<td style=\"text-align: left;\" sdnum=\"1040;0;@\">";
constexpr char kCellClose[] = "</td>";

bool writeAll(QIODevice &out, QByteArrayView bytes)
{
    return out.write(bytes.data(), bytes.size()) == bytes.size();
}

} // namespace

QByteArray header(const ExportSet &set)
{
    html::Sink out;
    const QByteArrayView pieces(kHeaderPieces);
    const qsizetype name = pieces.indexOf("%1");
    out.append(pieces.first(name));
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
    html::Sink block;
    block.append(header(model.exportSet()));
    const qint64 rows = model.records();
    for (qint64 row = 0; row < rows; ++row) {
        block.append("<tr>");
        model.appendExportRow(block, row, kCellOpen, kCellClose);
        block.append("</tr>");
        if (block.size() >= kBlockBytes) {
            if (!writeAll(out, block.bytes()))
                return WriteResult::Failed;
            block.clear();
        }
        if (progress && (row + 1) % kRowsPerProgress == 0 && !progress(row + 1))
            return WriteResult::Cancelled;
    }
    block.append(kFooter);
    return writeAll(out, block.bytes()) ? WriteResult::Written : WriteResult::Failed;
}

WriteResult saveDocument(const QString &path, const ExportModel &model, const Progress &progress)
{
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
