#pragma once

#include <QByteArray>
#include <QString>

#include <functional>

class ExportModel;
class QIODevice;
struct ExportSet;

// The worksheet file: an HTML table behind a spreadsheet worksheet header, in Windows-1252, its
// pieces written one after another with nothing between them.
namespace exports {

enum class WriteResult
{
    Written,
    Failed,
    Cancelled
};

// Told how many rows are written so far, now and then; false stops the writing.
using Progress = std::function<bool(qint64 rowsWritten)>;

// Everything before the first data row: the worksheet header and the row of column titles.
QByteArray header(const ExportSet &set);
inline constexpr char kFooter[] = "</table></body></html>";

// Writes the whole document for the model's rows, in large blocks. Every write is checked.
WriteResult writeDocument(QIODevice &out, const ExportModel &model, const Progress &progress = {});

// Replaces the file at path only once the new document is complete: a failed or cancelled export
// leaves the previous file as it was.
WriteResult saveDocument(const QString &path, const ExportModel &model, const Progress &progress = {});

} // namespace exports
