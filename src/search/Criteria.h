#pragma once

#include "search/Lines.h"
#include "search/Summaries.h"

#include <QByteArray>
#include <QList>
#include <QStringList>

#include <span>

// The two searches: up to ten criteria, each a text looked for inside one record field.
namespace criteria {

// One criterion box: tab order is table order and Enter moves to the next row (the last back to the
// first).
struct Box
{
    const char16_t *name;
    const char16_t *label;
    int field;
    const char16_t *highlight;
    bool wide; // takes the whole width below the two columns
};

enum class Search
{
    Sheets,
    Drivers
};

struct Definition
{
    Search kind;
    const char16_t *window;
    const char16_t *command; // its name on the command line
    const char16_t *caption;
    summaries::Archive archive;
    const RecordLayout &layout;
    std::span<const Box> boxes;
    const lines::LineLayout &(*line)();
    bool sorted;
    const char16_t *countStart; // the count line: countStart, the number, " schede."
    const char16_t *printTitle;
    bool findHighlight; // txtTrova has its yellow highlight
};

const Definition &definition(Search kind);
const Definition *byCommand(QStringView name);

// The criteria of one search, made once before the archive is read. A criterion whose text, trimmed,
// is empty is no criterion at all. A record is listed when every given criterion, exactly as typed
// with A-Z lowered, is found in its field as stored (not trimmed), with A-Z lowered likewise. A
// criterion the code page cannot hold is found nowhere.
class Matcher
{
public:
    // texts[i] is the text typed in def.boxes[i].
    Matcher(const Definition &def, const QStringList &texts);
    int given() const { return int(m_criteria.size()); }
    bool matches(QByteArrayView record) const;

private:
    struct Criterion
    {
        int offset;
        int capacity;
        QByteArray needle;
        bool encodable;
    };
    QList<Criterion> m_criteria;
};

// A collector of the search's result lines.
lines::Collector collector(const Definition &def, const QStringList &texts);

QString countLine(const Definition &def, qsizetype found);

} // namespace criteria
