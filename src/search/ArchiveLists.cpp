/*
 * Reads a whole archive through ArchiveFile for the list windows: collect hands every record to a
 * collector, and findEntry hands every record with its position to an EntryFinder. findEntry
 * writes its outputs only when the open and the whole read succeed.
 */
#include "search/ArchiveLists.h"

#include "storage/Archives.h"

namespace archivelists {

namespace {
ArchiveFile archiveFile(const ProgramFolder &folder, summaries::Archive archive)
{
    // Any archive other than Sheets opens the driver archive.
    return archive == summaries::Archive::Sheets ? sheetArchive(folder) : driverArchive(folder);
}
} // namespace

bool collect(const ProgramFolder &folder, summaries::Archive archive, lines::Collector &collector)
{
    ArchiveFile file = archiveFile(folder, archive);
    // The && skips the read entirely when the open fails; the callback's true keeps forEach going
    // to the last record.
    return file.open() && file.forEach([&](qint64, QByteArrayView record) {
        collector.offer(record);
        return true;
    });
}

bool findEntry(const ProgramFolder &folder, summaries::Archive archive, const lines::LineLayout &line,
               const QByteArray &entry, qint64 *position, QByteArray *record)
{
    ArchiveFile file = archiveFile(folder, archive);
    lines::EntryFinder finder(line, entry);
    if (!file.open() || !file.forEach([&](qint64 p, QByteArrayView r) {
            finder.offer(p, r);
            return true;
        }))
        return false;
    *position = finder.position();
    *record = finder.record();
    return true;
}

} // namespace archivelists
