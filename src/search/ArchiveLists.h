#pragma once

#include "search/Lines.h"
#include "search/Summaries.h"
#include "storage/ProgramFolder.h"

#include <functional>

// What the list windows do with their archive, through ArchiveFile (a missing archive is created
// empty on the way).
namespace archivelists {

// Opens the chosen record in an editor: its position and its bytes.
using Receiver = std::function<void(qint64 position, const QByteArray &record)>;

// Offers every record of the archive to the collector; false on a file error (the collector keeps
// what was read).
bool collect(const ProgramFolder &folder, summaries::Archive archive, lines::Collector &collector);

// The last record whose line equals the entry: true with *position set (0 when none gave it), false
// on a file error.
bool findEntry(const ProgramFolder &folder, summaries::Archive archive, const lines::LineLayout &line,
               const QByteArray &entry, qint64 *position, QByteArray *record);

} // namespace archivelists
