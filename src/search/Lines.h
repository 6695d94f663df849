#pragma once

#include "storage/Record.h"
#include "storage/Text.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <functional>
#include <span>
#include <vector>

// List lines in the archives' own bytes. Archive text is single-byte Windows-1252, so a character
// is a byte of the stored field: lines are built, trimmed, compared and sorted as bytes, and decoded
// only when shown. The results are those of the same steps on the decoded text.
namespace lines {

// "…" in Windows-1252: the last byte of a value cut at its column.
inline constexpr char kCutMark = '\x85';

// A fixed-width segment: the text trimmed, then padded with spaces to exactly `width` bytes, or cut
// to `width` - 1 bytes followed by the cut mark.
void appendFixedWidth(QByteArray &out, QByteArrayView field, int width);
QByteArray fixedWidth(QByteArrayView field, int width);

// One piece of a line: a literal, or a field (optionally joined to a second field by one space) cut
// to a width; a width of kWhole keeps the trimmed text whole.
inline constexpr int kWhole = -1;
struct Segment
{
    const char *literal; // nullptr for a field
    int field = -1;
    int second = -1; // a field joined to the first: "first second", both trimmed, as one text
    int width = kWhole;
};

// A line made of segments over one record layout.
class LineLayout
{
public:
    LineLayout(const RecordLayout &layout, std::span<const Segment> head, std::span<const Segment> tail = {});

    // Builds the record's line into `out` (emptied first), in Windows-1252.
    void build(QByteArrayView record, QByteArray &out) const;
    QByteArray build(QByteArrayView record) const;
    const RecordLayout &layout() const { return *m_layout; }

private:
    void add(const Segment &segment);

    struct Piece
    {
        QByteArray literal;
        int offset = -1;
        int capacity = 0;
        int secondOffset = -1;
        int secondCapacity = 0;
        int width = kWhole;
    };
    const RecordLayout *m_layout;
    std::vector<Piece> m_pieces;
};

// The driver line of the in-service and on-holiday lists (26/14/26/12, then the holiday programme),
// of the trips list and the driver search (30/14/30/12, then the notes), the open-sheets line and the
// sheet search's result line.
const LineLayout &driverLine();
const LineLayout &tripsLine();
const LineLayout &openSheetLine();
const LineLayout &sheetResultLine();

// The list order: byte by byte by the character's code, with a-z taken as A-Z.
bool lineLess(QByteArrayView a, QByteArrayView b);
// Sorts in that order; equal lines keep their archive order.
void sortLines(QList<QByteArray> &lines);

// Takes the records one after another and keeps the lines of those that `keep` accepts.
class Collector
{
public:
    Collector(const LineLayout &line, bool sorted, std::function<bool(QByteArrayView)> keep)
        : m_line(line), m_sorted(sorted), m_keep(std::move(keep))
    {
    }
    void offer(QByteArrayView record)
    {
        if (m_keep(record))
            m_lines.append(m_line.build(record));
    }
    // The lines in the list's order.
    QList<QByteArray> take();

private:
    const LineLayout &m_line;
    bool m_sorted;
    std::function<bool(QByteArrayView)> m_keep;
    QList<QByteArray> m_lines;
};

// Finds the record behind a list entry: every record offered has its line rebuilt and compared with
// the entry, both trimmed; the last equal one wins.
class EntryFinder
{
public:
    EntryFinder(const LineLayout &line, QByteArrayView entry)
        : m_line(line), m_entry(text::trimmedBytes(entry).toByteArray())
    {
    }
    void offer(qint64 position, QByteArrayView record);
    // 0 when no record gave the entry.
    qint64 position() const { return m_position; }
    const QByteArray &record() const { return m_record; }

private:
    const LineLayout &m_line;
    QByteArray m_entry;
    QByteArray m_built;
    qint64 m_position = 0;
    QByteArray m_record;
};

// A line for the screen.
QString decode(QByteArrayView line);

// Case-insensitive containment as the searches use it: `needle` is already lowered (A-Z to a-z)
// and is looked for in `haystack` with its A-Z lowered. An empty needle is never found.
bool containsFolded(QByteArrayView haystack, QByteArrayView needle);

// The search text as bytes, A-Z lowered; false when it holds a character the code page cannot
// hold (such a text is found nowhere).
bool foldedNeedle(QStringView text, QByteArray &needle);

} // namespace lines
