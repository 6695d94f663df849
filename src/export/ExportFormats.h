#pragma once

#include <QString>

#include <memory>

class ExportModel;
class QIODevice;
struct ExportSet;

// The files an export can be: the worksheet document the windows write (.xls), an Office Open XML
// workbook (.xlsx) and semicolon-separated text (.csv). Each holds the same cells: the model's,
// exactly as the worksheet document has them; only a .csv cell that a spreadsheet would take for a
// formula (it begins with =, +, -, @, a tab or a carriage return) gets a leading apostrophe.
namespace exports {

enum class Format
{
    Xls,
    Xlsx,
    Csv
};

// The format a file name asks for: .xlsx and .csv by their extension, the worksheet document for
// anything else.
Format formatOfPath(QStringView path);
// "xls", "xlsx" or "csv" (any case); false for anything else.
bool formatNamed(QStringView name, Format &format);

// Writes one document a batch of rows at a time, so rows can be handed over as they are read.
// Every write is checked; after a failure the writer writes nothing more.
class DocumentWriter
{
public:
    // Starts the document (the title row) on out, which must outlive the writer.
    static std::unique_ptr<DocumentWriter> create(Format format, QIODevice &out, const ExportSet &set);
    virtual ~DocumentWriter() = default;

    // Rows [first, end) of the model, whose set is the writer's. False once a write has failed.
    virtual bool writeRows(const ExportModel &model, qint64 first, qint64 end) = 0;
    // Ends the document and writes what is still held. False when a write failed.
    virtual bool finish() = 0;
    // Why the writing failed, in Italian, when the format itself refused (not an I/O error).
    QString refusal() const { return m_refusal; }

protected:
    QString m_refusal;
};

} // namespace exports
