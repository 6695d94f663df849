#pragma once

#include "search/Lines.h"

#include <QByteArray>
#include <QList>

// The four summary lists: which records each lists, with which line, in which order.
namespace summaries {

enum class Archive
{
    Sheets,
    Drivers
};

enum class Summary
{
    Servizio,
    Ferie,
    Trasferte,
    FogliAperti
};

struct Definition
{
    Summary kind;
    const char16_t *window;  // the window's object name
    const char16_t *command; // its name on the command line
    const char16_t *caption;
    Archive archive;
    bool (*listed)(QByteArrayView record);
    const lines::LineLayout &(*line)();
    bool sorted;
    const char16_t *printTitle;
    const char16_t *banner;
};

const Definition &definition(Summary kind);
// The summary with this command-line name, or nullptr.
const Definition *byCommand(QStringView name);

// A collector of the summary's lines.
lines::Collector collector(const Definition &def);

} // namespace summaries
