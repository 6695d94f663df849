#include "export/ExportFormats.h"

#include "export/ExportDocument.h"
#include "export/ExportModel.h"
#include "storage/Cp1252.h"
#include "storage/RegularFile.h"
#include "storage/Text.h"

#include <QFile>
#include <QIODevice>
#include <QTemporaryDir>

#include <xlsxwriter.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <utility>

namespace exports {

namespace {

constexpr qsizetype kBlockBytes = 1 << 20;

// sdnum marks the cell as text for spreadsheets that ignore the table's x:str, so a postcode or a
// phone number keeps its leading zeros.
constexpr char kCellOpen[] = "<td style=\"text-align: left;\" sdnum=\"1040;0;@\">";
constexpr char kCellClose[] = "</td>";

// Buffers a document and hands it to the device in large blocks.
class Blocks
{
public:
    explicit Blocks(QIODevice &out) : m_out(out) {}
    html::Sink &sink() { return m_block; }
    // Writes the block once it is large, or always when `all`.
    bool flush(bool all = false)
    {
        if (!m_ok || (!all && m_block.size() < kBlockBytes))
            return m_ok;
        const QByteArrayView bytes = m_block.bytes();
        m_ok = m_out.write(bytes.data(), bytes.size()) == bytes.size();
        m_block.clear();
        return m_ok;
    }

private:
    QIODevice &m_out;
    html::Sink m_block;
    bool m_ok = true;
};

class XlsWriter final : public DocumentWriter
{
public:
    XlsWriter(QIODevice &out, const ExportSet &set) : m_blocks(out) { m_blocks.sink().append(header(set)); }
    bool writeRows(const ExportModel &model, qint64 first, qint64 end) override
    {
        html::Sink &block = m_blocks.sink();
        for (qint64 row = first; row < end; ++row) {
            block.append("<tr>");
            model.appendExportRow(block, row, kCellOpen, kCellClose);
            block.append("</tr>");
            if (!m_blocks.flush())
                return false;
        }
        return true;
    }
    bool finish() override
    {
        m_blocks.sink().append(kFooter);
        return m_blocks.flush(true);
    }

private:
    Blocks m_blocks;
};

// Each Windows-1252 byte as UTF-8 (at most three bytes), for cells written straight from stored bytes.
struct Utf8Of
{
    std::array<std::array<char, 3>, 256> bytes{};
    std::array<quint8, 256> length{};
    Utf8Of()
    {
        for (int b = 0; b < 256; ++b) {
            const QByteArray utf8 = cp1252::decode(QByteArrayView(QByteArray(1, char(b)))).toUtf8();
            length[size_t(b)] = quint8(utf8.size());
            std::memcpy(bytes[size_t(b)].data(), utf8.constData(), size_t(utf8.size()));
        }
    }
};

void appendUtf8(html::Sink &out, QByteArrayView cp1252)
{
    static const Utf8Of table;
    char *to = out.room(cp1252.size() * 3);
    for (const char c : cp1252) {
        const auto b = static_cast<unsigned char>(c);
        if (b < 0x80) {
            *to++ = c;
            continue;
        }
        std::memcpy(to, table.bytes[b].data(), table.length[b]);
        to += table.length[b];
    }
    out.used(to);
}

// Semicolon-separated, as the spreadsheets set up for Italian expect; UTF-8 with a byte order mark
// so they do not read it as the system's code page; RFC 4180 quoting and CRLF line ends.
class CsvWriter final : public DocumentWriter
{
public:
    CsvWriter(QIODevice &out, const ExportSet &set) : m_blocks(out)
    {
        html::Sink &block = m_blocks.sink();
        block.append("\xEF\xBB\xBF");
        bool first = true;
        for (const ExportColumn &column : set.columns)
            appendCell(block, QString::fromUtf16(column.title).toUtf8(), std::exchange(first, false));
        block.append("\r\n");
    }
    bool writeRows(const ExportModel &model, qint64 first, qint64 end) override
    {
        html::Sink &block = m_blocks.sink();
        for (qint64 row = first; row < end; ++row) {
            bool firstCell = true;
            model.forEachExportCell(
                row,
                [&](QByteArrayView cp1252) {
                    if (!std::exchange(firstCell, false))
                        block.append(';');
                    // The separators and quotes are the same bytes in both encodings: most cells need
                    // no quotes and go straight over.
                    if (!needsQuotes(cp1252)) {
                        appendUtf8(block, cp1252);
                        return;
                    }
                    m_cell.clear();
                    appendUtf8(m_cell, cp1252);
                    appendQuoted(block, m_cell.bytes());
                },
                [&](const QString &edited) {
                    appendCell(block, text::trimmed(edited).toUtf8(), std::exchange(firstCell, false));
                });
            block.append("\r\n");
            if (!m_blocks.flush())
                return false;
        }
        return true;
    }
    bool finish() override { return m_blocks.flush(true); }

private:
    static bool needsQuotes(QByteArrayView bytes)
    {
        return std::any_of(bytes.begin(), bytes.end(),
                           [](char c) { return c == ';' || c == '"' || c == '\r' || c == '\n'; });
    }
    static void appendCell(html::Sink &out, QByteArrayView utf8, bool first)
    {
        if (!first)
            out.append(';');
        if (needsQuotes(utf8))
            appendQuoted(out, utf8);
        else
            out.append(utf8);
    }
    static void appendQuoted(html::Sink &out, QByteArrayView utf8)
    {
        out.append('"');
        for (qsizetype from = 0; from < utf8.size();) {
            const qsizetype quote = utf8.indexOf('"', from);
            const qsizetype to = quote < 0 ? utf8.size() : quote + 1;
            out.append(utf8.sliced(from, to - from));
            if (quote >= 0)
                out.append('"');
            from = to;
        }
        out.append('"');
    }

    Blocks m_blocks;
    html::Sink m_cell;
};

// The workbook library writes to a file name of its own: it writes into a private temporary folder,
// keeping one row at a time in memory, and the finished file is then copied to the device.
class XlsxWriter final : public DocumentWriter
{
public:
    XlsxWriter(QIODevice &out, const ExportSet &set) : m_out(out), m_columns(int(set.columns.size()))
    {
        m_tmpdir = QFile::encodeName(m_dir.path());
        m_file = QFile::encodeName(m_dir.filePath(u"export.xlsx"_qs));
        lxw_workbook_options options{};
        options.constant_memory = LXW_TRUE;
        options.tmpdir = m_tmpdir.data();
        options.use_zip64 = LXW_TRUE;
        if (!m_dir.isValid() || !(m_book = workbook_new_opt(m_file.constData(), &options)))
            return;
        m_sheet = workbook_add_worksheet(m_book, QString::fromUtf16(set.worksheet).toUtf8().constData());
        if (!m_sheet)
            return;
        for (int c = 0; c < m_columns; ++c) {
            const ExportColumn &column = set.columns[size_t(c)];
            m_ok = m_ok && worksheet_set_column_pixels(m_sheet, lxw_col_t(c), lxw_col_t(c),
                                                       lxw_col_t(column.width), nullptr) == LXW_NO_ERROR;
            m_ok = m_ok && worksheet_write_string(m_sheet, 0, lxw_col_t(c),
                                                  QString::fromUtf16(column.title).toUtf8().constData(),
                                                  nullptr) == LXW_NO_ERROR;
        }
        worksheet_freeze_panes(m_sheet, 1, 0);
    }
    ~XlsxWriter() override
    {
        if (m_book)
            workbook_close(m_book);
    }
    bool writeRows(const ExportModel &model, qint64 first, qint64 end) override
    {
        for (qint64 row = first; row < end && ok(); ++row) {
            if (m_row >= LXW_ROW_MAX - 1) {
                m_refusal = u"un foglio .xlsx contiene al massimo "_qs + QString::number(LXW_ROW_MAX - 1) +
                            u" righe oltre ai titoli"_qs;
                m_ok = false;
                break;
            }
            ++m_row;
            lxw_col_t column = 0;
            const auto write = [&](QByteArrayView utf8) {
                m_cell.clear();
                m_cell.append(utf8);
                m_cell.append('\0');
                m_ok = m_ok && worksheet_write_string(m_sheet, lxw_row_t(m_row), column++,
                                                      m_cell.bytes().data(), nullptr) == LXW_NO_ERROR;
            };
            model.forEachExportCell(
                row,
                [&](QByteArrayView cp1252) {
                    m_utf8.clear();
                    appendUtf8(m_utf8, cp1252);
                    write(m_utf8.bytes());
                },
                [&](const QString &edited) { write(text::trimmed(edited).toUtf8()); });
        }
        return ok();
    }
    bool finish() override
    {
        if (!ok())
            return false;
        m_ok =
            worksheet_autofilter(m_sheet, 0, 0, lxw_row_t(m_row), lxw_col_t(m_columns - 1)) == LXW_NO_ERROR;
        const lxw_error closed = workbook_close(std::exchange(m_book, nullptr));
        if (!m_ok || closed != LXW_NO_ERROR)
            return false;
        QFile file(QString::fromLocal8Bit(m_file));
        return file.open(QIODevice::ReadOnly) && regularfile::copyAll(file, m_out);
    }

private:
    bool ok() const { return m_ok && m_book && m_sheet; }

    QIODevice &m_out;
    int m_columns;
    QTemporaryDir m_dir;
    QByteArray m_tmpdir;
    QByteArray m_file;
    lxw_workbook *m_book = nullptr;
    lxw_worksheet *m_sheet = nullptr;
    bool m_ok = true;
    qint64 m_row = 0;
    html::Sink m_utf8;
    html::Sink m_cell;
};

} // namespace

Format formatOfPath(QStringView path)
{
    if (path.endsWith(u".xlsx", Qt::CaseInsensitive))
        return Format::Xlsx;
    if (path.endsWith(u".csv", Qt::CaseInsensitive))
        return Format::Csv;
    return Format::Xls;
}

bool formatNamed(QStringView name, Format &format)
{
    const std::pair<const char16_t *, Format> names[] = {
        {u"xls", Format::Xls}, {u"xlsx", Format::Xlsx}, {u"csv", Format::Csv}};
    for (const auto &[n, f] : names) {
        if (name.compare(QStringView(n), Qt::CaseInsensitive) == 0) {
            format = f;
            return true;
        }
    }
    return false;
}

std::unique_ptr<DocumentWriter> DocumentWriter::create(Format format, QIODevice &out, const ExportSet &set)
{
    switch (format) {
    case Format::Xlsx:
        return std::make_unique<XlsxWriter>(out, set);
    case Format::Csv:
        return std::make_unique<CsvWriter>(out, set);
    case Format::Xls:
        break;
    }
    return std::make_unique<XlsWriter>(out, set);
}

} // namespace exports
