#include "export/ExportFormats.h"

#include "export/ExportDocument.h"
#include "export/ExportModel.h"
#include "export/ZipStream.h"
#include "storage/Cp1252.h"
#include "storage/Text.h"

#include <QIODevice>

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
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
                    // The separators, quotes and formula signs are the same bytes in both encodings:
                    // most cells need no quotes and go straight over.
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
    // A cell a spreadsheet would read as a formula (or, after trimming a tab, as one): written behind
    // an apostrophe, which the spreadsheet takes as "text follows", so opening the file never runs it.
    static bool runnable(QByteArrayView bytes)
    {
        return !bytes.isEmpty() && QByteArrayView("=+-@\t\r").contains(bytes.front());
    }
    static bool needsQuotes(QByteArrayView bytes)
    {
        return runnable(bytes) || std::any_of(bytes.begin(), bytes.end(), [](char c) {
                   return c == ';' || c == '"' || c == '\r' || c == '\n';
               });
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
        if (runnable(utf8))
            out.append('\'');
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

// Each byte of a cell as it goes into the workbook's XML: Windows-1252 (or UTF-8) as UTF-8, the
// three characters markup needs as entities, and control characters XML cannot hold (a carriage
// return would come back as a plain line feed) as the _xHHHH_ escapes spreadsheets read back.
struct XmlOf
{
    std::array<std::array<char, 7>, 256> bytes{};
    std::array<quint8, 256> length{};
    explicit XmlOf(bool fromCp1252)
    {
        static const Utf8Of utf8;
        for (int b = 0; b < 256; ++b) {
            QByteArray out;
            if (b == '&')
                out = "&amp;";
            else if (b == '<')
                out = "&lt;";
            else if (b == '>')
                out = "&gt;";
            else if (b < 0x20 && b != '\t' && b != '\n')
                out = "_x" + QByteArray::number(b, 16).toUpper().rightJustified(4, '0') + '_';
            else if (b >= 0x80 && fromCp1252)
                out = QByteArray(utf8.bytes[size_t(b)].data(), utf8.length[size_t(b)]);
            else
                out = QByteArray(1, char(b));
            length[size_t(b)] = quint8(out.size());
            std::memcpy(bytes[size_t(b)].data(), out.constData(), size_t(out.size()));
        }
    }
};

void appendXml(html::Sink &out, QByteArrayView text, const XmlOf &table)
{
    char *to = out.room(text.size() * 7);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const auto b = static_cast<unsigned char>(text[i]);
        // Text that itself reads as an escape keeps its underscore as one: "_x005F_".
        if (b == '_' && i + 6 < text.size() && text[i + 1] == 'x' && text[i + 6] == '_' &&
            std::all_of(text.begin() + i + 2, text.begin() + i + 6,
                        [](char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; })) {
            std::memcpy(to, "_x005F_", 7);
            to += 7;
            continue;
        }
        // A fixed-size copy is one move; the room holds 7 bytes for every byte of the text.
        std::memcpy(to, table.bytes[b].data(), 7);
        to += table.length[b];
    }
    out.used(to);
}

void appendNumber(html::Sink &out, qint64 n)
{
    char digits[24];
    char *end = digits + sizeof digits;
    char *at = end;
    do {
        *--at = char('0' + n % 10);
        n /= 10;
    } while (n > 0);
    out.append(QByteArrayView(at, end - at));
}

constexpr char kXmlDeclaration[] = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n";
constexpr char kMainNamespace[] = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
constexpr char kRelationships[] = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";

// The package parts around the sheet. Written as they are, in the zip's order.
const std::pair<const char *, const char *> kFixedParts[] = {
    {"[Content_Types].xml",
     "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
     "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
     "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
     "<Override PartName=\"/xl/workbook.xml\" "
     "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml\"/>"
     "<Override PartName=\"/xl/worksheets/sheet1.xml\" "
     "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml\"/>"
     "<Override PartName=\"/xl/styles.xml\" "
     "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.styles+xml\"/>"
     "</Types>"},
    {"_rels/.rels",
     "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
     "<Relationship Id=\"rId1\" "
     "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument\" "
     "Target=\"xl/workbook.xml\"/></Relationships>"},
    {"xl/_rels/workbook.xml.rels",
     "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
     "<Relationship Id=\"rId1\" "
     "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet\" "
     "Target=\"worksheets/sheet1.xml\"/>"
     "<Relationship Id=\"rId2\" "
     "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles\" "
     "Target=\"styles.xml\"/></Relationships>"},
    {"xl/styles.xml",
     "<styleSheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"
     "<fonts count=\"1\"><font><sz val=\"11\"/><name val=\"Calibri\"/><family val=\"2\"/></font></fonts>"
     "<fills count=\"2\"><fill><patternFill patternType=\"none\"/></fill>"
     "<fill><patternFill patternType=\"gray125\"/></fill></fills>"
     "<borders count=\"1\"><border><left/><right/><top/><bottom/><diagonal/></border></borders>"
     "<cellStyleXfs count=\"1\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\"/></cellStyleXfs>"
     "<cellXfs count=\"1\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\"/></cellXfs>"
     "<cellStyles count=\"1\"><cellStyle name=\"Normal\" xfId=\"0\" builtinId=\"0\"/></cellStyles>"
     "</styleSheet>"},
};

// An Office Open XML workbook of one sheet, every cell an inline text, written as a zip straight
// onto the device: the sheet's XML goes into the deflate stream as the rows come, so nothing but
// the workbook itself is ever written, and memory holds one block of rows.
class XlsxWriter final : public DocumentWriter
{
public:
    // The most rows a sheet can have, the title row included.
    static constexpr qint64 kMaxRows = 1048576;

    XlsxWriter(QIODevice &out, const ExportSet &set) : m_zip(out), m_set(set)
    {
        for (const auto &[name, xml] : kFixedParts)
            m_zip.addStored(name, QByteArray(kXmlDeclaration) + xml);
        m_zip.begin("xl/worksheets/sheet1.xml");
        for (int c = 0; c < int(set.columns.size()); ++c) {
            // Column letters: A to Z, then AA, AB...
            QByteArray letters;
            for (int n = c + 1; n > 0; n = (n - 1) / 26)
                letters.prepend(char('A' + (n - 1) % 26));
            m_columns.append(letters);
        }
        html::Sink &x = m_xml;
        x.append(kXmlDeclaration);
        x.append("<worksheet xmlns=\"");
        x.append(kMainNamespace);
        x.append("\" xmlns:r=\"");
        x.append(kRelationships);
        // The title row frozen above the rows.
        x.append("\"><sheetViews><sheetView tabSelected=\"1\" workbookViewId=\"0\">"
                 "<pane ySplit=\"1\" topLeftCell=\"A2\" activePane=\"bottomLeft\" state=\"frozen\"/>"
                 "<selection pane=\"bottomLeft\"/></sheetView></sheetViews>"
                 "<sheetFormatPr defaultRowHeight=\"15\"/><cols>");
        for (int c = 0; c < int(set.columns.size()); ++c) {
            // Widths are kept in characters of the default font: 7 pixels each, in 256ths.
            const double width = std::floor(set.columns[size_t(c)].width * 256.0 / 7.0) / 256.0;
            const QByteArray n = QByteArray::number(c + 1);
            x.append("<col min=\"" + n + "\" max=\"" + n + "\" width=\"" +
                     QByteArray::number(width, 'g', 12) + "\" customWidth=\"1\"/>");
        }
        x.append("</cols><sheetData>");
        startRow();
        for (const ExportColumn &column : set.columns)
            cell(QString::fromUtf16(column.title).toUtf8(), m_fromUtf8);
        x.append("</row>");
    }
    bool writeRows(const ExportModel &model, qint64 first, qint64 end) override
    {
        for (qint64 row = first; row < end && m_zip.ok(); ++row) {
            if (m_row >= kMaxRows) {
                m_refusal = u"un foglio .xlsx contiene al massimo "_qs + QString::number(kMaxRows - 1) +
                            u" righe oltre ai titoli"_qs;
                return false;
            }
            startRow();
            model.forEachExportCell(
                row, [&](QByteArrayView cp1252) { cell(cp1252, m_fromCp1252); },
                [&](const QString &edited) { cell(text::trimmed(edited).toUtf8(), m_fromUtf8); });
            m_xml.append("</row>");
            flush(false);
        }
        return m_zip.ok();
    }
    bool finish() override
    {
        if (!m_refusal.isEmpty())
            return false;
        // The filter over the title row and every row below it.
        const QByteArray range = "A1:" + m_columns.last() + QByteArray::number(m_row);
        m_xml.append(
            "</sheetData><autoFilter ref=\"" + range +
            "\"/><pageMargins left=\"0.7\" right=\"0.7\" top=\"0.75\" bottom=\"0.75\" header=\"0.3\" "
            "footer=\"0.3\"/></worksheet>");
        flush(true);
        if (!m_zip.end())
            return false;
        html::Sink book;
        book.append(kXmlDeclaration);
        book.append("<workbook xmlns=\"");
        book.append(kMainNamespace);
        book.append("\" xmlns:r=\"");
        book.append(kRelationships);
        book.append("\"><bookViews><workbookView/></bookViews><sheets><sheet name=\"");
        const QByteArray name = QString::fromUtf16(m_set.worksheet).toUtf8();
        appendXml(book, name, m_fromUtf8);
        book.append("\" sheetId=\"1\" r:id=\"rId1\"/></sheets><definedNames>"
                    "<definedName name=\"_xlnm._FilterDatabase\" localSheetId=\"0\" hidden=\"1\">'");
        appendXml(book, QByteArray(name).replace('\'', "''"), m_fromUtf8);
        const QByteArray absolute = "$A$1:$" + m_columns.last() + "$" + QByteArray::number(m_row);
        book.append("'!" + absolute + "</definedName></definedNames></workbook>");
        return m_zip.addStored("xl/workbook.xml", book.bytes()) && m_zip.finish();
    }

private:
    void startRow()
    {
        ++m_row;
        m_column = 0;
        m_xml.append("<row r=\"");
        appendNumber(m_xml, m_row);
        m_xml.append("\">");
    }
    // One cell of the current row; an empty one is left out, as spreadsheets write it.
    void cell(QByteArrayView text, const XmlOf &table)
    {
        const int column = m_column++;
        if (text.isEmpty())
            return;
        m_xml.append("<c r=\"");
        m_xml.append(m_columns[column]);
        appendNumber(m_xml, m_row);
        m_xml.append("\" t=\"inlineStr\"><is><t>");
        appendXml(m_xml, text, table);
        m_xml.append("</t></is></c>");
    }
    void flush(bool all)
    {
        if (all || m_xml.size() >= kBlockBytes) {
            m_zip.write(m_xml.bytes());
            m_xml.clear();
        }
    }

    ZipStream m_zip;
    const ExportSet &m_set;
    QList<QByteArray> m_columns;
    html::Sink m_xml;
    qint64 m_row = 0;
    int m_column = 0;
    const XmlOf m_fromCp1252{true};
    const XmlOf m_fromUtf8{false};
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
