/*
 * Builds, sorts, filters and matches list lines directly on the archives' single-byte records. A
 * LineLayout turns Segments into Pieces once, resolving each field to its offset and capacity in
 * the RecordLayout, and build then walks the pieces for each record; each of the four line
 * functions keeps one static layout. Collector applies a keep test and builds lines, sorting on
 * take when asked, while EntryFinder rebuilds lines to find a record again. Two byte tables drive
 * the rest: kFold lowers A-Z for searching and kSortKeys maps bytes to ordering keys.
 */
#include "search/Lines.h"

#include "storage/Cp1252.h"
#include "storage/DriverRecord.h"
#include "storage/ServiceSheetRecord.h"

#include <algorithm>
#include <array>

namespace lines {

using text::trimmedBytes;

namespace {

// Only the ASCII letters A-Z change; every other byte, accented letters included, maps to itself,
// so folding never changes a length.
constexpr std::array<unsigned char, 256> makeFold()
{
    std::array<unsigned char, 256> t{};
    for (int b = 0; b < 256; ++b)
        t[b] = (b >= 'A' && b <= 'Z') ? b - 'A' + 'a' : b;
    return t;
}
constexpr std::array<unsigned char, 256> kFold = makeFold();

// The sort key of a byte: the code of the character it stands for, a-z taken as A-Z.
std::array<char16_t, 256> makeSortKeys()
{
    std::array<char16_t, 256> keys{};
    for (int b = 0; b < 256; ++b) {
        const char c = char(b);
        // Each byte is decoded alone through the code page and only a-z is raised, so 'b' (0x62)
        // and 'B' (0x42) share the key 0x42 while accented letters keep their own codes.
        char16_t code = cp1252::decode(QByteArrayView(&c, 1)).at(0).unicode();
        if (code >= u'a' && code <= u'z')
            code = code - u'a' + u'A';
        keys[b] = code;
    }
    return keys;
}
const std::array<char16_t, 256> kSortKeys = makeSortKeys();

using driver::Field;
using SF = sheet::Field;

const Segment kDriverSegments[] = {
    {nullptr, int(Field::Conducente), -1, 26},
    {"  Cel. "},
    {nullptr, int(Field::TelCel), -1, 14},
    {"  "},
    {nullptr, int(Field::Marca), int(Field::Modello), 26},
    {"  Targa: "},
    {nullptr, int(Field::Targa), -1, 12},
    {"  "},
    {nullptr, int(Field::Programma)},
};

const Segment kTripsSegments[] = {
    {nullptr, int(Field::Conducente), -1, 30},
    {"  Cel. "},
    {nullptr, int(Field::TelCel), -1, 14},
    {"  "},
    {nullptr, int(Field::Marca), int(Field::Modello), 30},
    {"  Targa: "},
    {nullptr, int(Field::Targa), -1, 12},
    {"  Note: "},
    {nullptr, int(Field::Note)},
};

// The two sheet lines share their first ten segments.
const Segment kSheetHead[] = {
    {"Foglio n. "},  {nullptr, int(SF::Numero), -1, 10},
    {"  Tipo: "},    {nullptr, int(SF::Tipo), -1, 1},
    {"  Autista: "}, {nullptr, int(SF::Conducente), -1, 26},
    {"  Targa: "},   {nullptr, int(SF::Targa), -1, 10},
    {"  Cliente: "}, {nullptr, int(SF::Committente), -1, 26},
};
const Segment kOpenSheetTail[] = {{"  "}, {nullptr, int(SF::Partenza)}};
const Segment kSheetResultTail[] = {{"  Chiuso: "}, {nullptr, int(SF::Chiusura)}};

} // namespace

void appendFixedWidth(QByteArray &out, QByteArrayView field, int width)
{
    const QByteArrayView text = trimmedBytes(field);
    // For width 5 and the trimmed text "ABCDEFG" the output is "ABCD" followed by the cut mark,
    // five bytes in all; a width of 0 or less never takes this branch.
    if (text.size() > width && width > 0) {
        // A cut value says so: "+39 333 123456" alone would read as a whole, wrong number.
        out.append(text.first(width - 1));
        out.append(kCutMark);
        return;
    }
    // A fitting text is padded: "AB" in width 5 becomes "AB" followed by three spaces.
    const qsizetype kept = std::min<qsizetype>(text.size(), width);
    out.append(text.first(kept));
    out.append(width - kept, ' ');
}

QByteArray fixedWidth(QByteArrayView field, int width)
{
    QByteArray out;
    appendFixedWidth(out, field, width);
    return out;
}

LineLayout::LineLayout(const RecordLayout &layout, std::span<const Segment> head,
                       std::span<const Segment> tail)
    : m_layout(&layout)
{
    // Head pieces come before tail pieces, so the two sheet lines share their first columns and
    // differ only at the end.
    for (const Segment &s : head)
        add(s);
    for (const Segment &s : tail)
        add(s);
}

void LineLayout::add(const Segment &s)
{
    Piece p;
    p.width = s.width;
    if (s.literal) {
        p.literal = QByteArray(s.literal);
    } else {
        // Setting the offset is what marks a field piece: build treats a piece whose offset is
        // still -1 as a literal.
        p.offset = m_layout->offset(s.field);
        p.capacity = m_layout->field(s.field).capacity;
        if (s.second >= 0) {
            p.secondOffset = m_layout->offset(s.second);
            p.secondCapacity = m_layout->field(s.second).capacity;
        }
    }
    m_pieces.push_back(std::move(p));
}

void LineLayout::build(QByteArrayView record, QByteArray &out) const
{
    // Pieces read at fixed offsets, so the record must be exactly one layout's size.
    Q_ASSERT(record.size() == m_layout->size());
    out.clear();
    for (const Piece &p : m_pieces) {
        if (p.offset < 0) {
            out.append(p.literal);
            continue;
        }
        QByteArrayView text = storedBytes(record, p.offset, p.capacity);
        char joined[2 * 256 + 1];
        // The two fields are copied into a stack buffer as "first second", both trimmed; Marca
        // "FIAT" and Modello "PANDA" give "FIAT PANDA", which is then cut or padded as one value.
        if (p.secondOffset >= 0) {
            const QByteArrayView first = trimmedBytes(text);
            const QByteArrayView second = trimmedBytes(storedBytes(record, p.secondOffset, p.secondCapacity));
            std::copy(first.begin(), first.end(), joined);
            joined[first.size()] = ' ';
            std::copy(second.begin(), second.end(), joined + first.size() + 1);
            text = QByteArrayView(joined, first.size() + 1 + second.size());
        }
        // A whole piece is trimmed but neither cut nor padded, so its length follows the value.
        if (p.width == kWhole)
            out.append(trimmedBytes(text));
        else
            appendFixedWidth(out, text, p.width);
    }
}

QByteArray LineLayout::build(QByteArrayView record) const
{
    QByteArray out;
    build(record, out);
    return out;
}

const LineLayout &driverLine()
{
    static const LineLayout line(driver::kLayout, kDriverSegments);
    return line;
}

const LineLayout &tripsLine()
{
    static const LineLayout line(driver::kLayout, kTripsSegments);
    return line;
}

const LineLayout &openSheetLine()
{
    static const LineLayout line(sheet::kLayout, kSheetHead, kOpenSheetTail);
    return line;
}

const LineLayout &sheetResultLine()
{
    static const LineLayout line(sheet::kLayout, kSheetHead, kSheetResultTail);
    return line;
}

bool lineLess(QByteArrayView a, QByteArrayView b)
{
    // Keys are compared over the common length; when one line is a prefix of the other the shorter
    // comes first, so "ab" sorts before "AB " and ties with "AB".
    const qsizetype n = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t ka = kSortKeys[static_cast<unsigned char>(a[i])];
        const char16_t kb = kSortKeys[static_cast<unsigned char>(b[i])];
        if (ka != kb)
            return ka < kb;
    }
    return a.size() < b.size();
}

void sortLines(QList<QByteArray> &lines)
{
    // stable_sort keeps lines that compare equal, such as ones differing only in A-Z case, in the
    // order the archive gave them.
    std::stable_sort(lines.begin(), lines.end(),
                     [](const QByteArray &a, const QByteArray &b) { return lineLess(a, b); });
}

QList<QByteArray> Collector::take()
{
    // Sorting happens once, at take, and the collector is left empty, so a second take returns an
    // empty list.
    if (m_sorted)
        sortLines(m_lines);
    return std::exchange(m_lines, {});
}

void EntryFinder::offer(qint64 position, QByteArrayView record)
{
    m_line.build(record, m_built);
    // Each equal record overwrites the position and bytes kept so far, which is how the last one
    // wins.
    if (trimmedBytes(m_built) == m_entry) {
        m_position = position;
        m_record = record.toByteArray();
    }
}

QString decode(QByteArrayView line) { return cp1252::decode(line); }

bool containsFolded(QByteArrayView haystack, QByteArrayView needle)
{
    // A needle longer than the haystack cannot fit, so no folded copy is made.
    if (needle.isEmpty() || needle.size() > haystack.size())
        return false;
    // The folded copy lives on the stack for fields up to 1024 bytes and uses a heap buffer only
    // for longer ones.
    char local[1024];
    QByteArray heap;
    char *folded = local;
    if (haystack.size() > qsizetype(sizeof local)) {
        heap.resize(haystack.size());
        folded = heap.data();
    }
    for (qsizetype i = 0; i < haystack.size(); ++i)
        folded[i] = char(kFold[static_cast<unsigned char>(haystack[i])]);
    return QByteArrayView(folded, haystack.size()).indexOf(needle) >= 0;
}

bool foldedNeedle(QStringView text, QByteArray &needle)
{
    // On failure the needle is left as the caller passed it; the caller keeps the false result as
    // the criterion's state.
    if (!cp1252::canEncode(text))
        return false;
    needle = cp1252::encode(text);
    for (char &c : needle)
        c = char(kFold[static_cast<unsigned char>(c)]);
    return true;
}

} // namespace lines
