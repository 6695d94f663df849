/*
 * Both commands choose a definition by the command word, build a lines::Collector from it, and
 * pass it to printLines, which scans the chosen archive, offers every record to the collector and
 * prints what it keeps. searchCommand turns each --FIELD option into the text of the box with that
 * field's name, and takes any other argument as the folder, at most one.
 */
#include "cli/SearchCommands.h"

#include "cli/Reading.h"
#include "search/Criteria.h"
#include "search/Summaries.h"
#include "storage/Archives.h"

#include <cstdio>

namespace cli {

namespace {

constexpr int kUsageError = 2;

// Reads the archive without creating it and prints the collected lines, one per line, in UTF-8.
int printLines(const ProgramFolder &folder, summaries::Archive archive, lines::Collector &collector)
{
    if (!folderExists(folder.path()))
        return 1;
    ArchiveFile file = archive == summaries::Archive::Sheets ? sheetArchive(folder) : driverArchive(folder);
    // A failed scan stops before anything is printed, so a listing is all or nothing.
    if (!scanArchive(file, [&](qint64, QByteArrayView record) { collector.offer(record); }))
        return 1;
    for (const QByteArray &line : collector.take()) {
        const QByteArray text = lines::decode(line).toUtf8() + '\n';
        std::fwrite(text.constData(), 1, size_t(text.size()), stdout);
    }
    return 0;
}

} // namespace

int summaryCommand(const QStringList &args)
{
    if (args.isEmpty() || args.size() > 2)
        return kUsageError;
    const summaries::Definition *def = summaries::byCommand(args[0]);
    if (!def)
        return kUsageError;
    lines::Collector collector = summaries::collector(*def);
    return printLines(folderOr(args.value(1)), def->archive, collector);
}

int searchCommand(const QStringList &given)
{
    QStringList args = given;
    const qsizetype options = splitOptions(args);
    if (args.isEmpty())
        return kUsageError;
    const criteria::Definition *def = criteria::byCommand(args[0]);
    if (!def)
        return kUsageError;
    QStringList texts(qsizetype(def->boxes.size()));
    QString folder;
    for (qsizetype i = 1; i < args.size(); ++i) {
        // An argument at or past the index splitOptions returns is a name even when it begins with
        // "--", so a folder named "--x" can follow "--".
        if (i >= options || !args[i].startsWith(u"--"_qs)) {
            if (!folder.isEmpty())
                return kUsageError;
            folder = args[i];
            continue;
        }
        // The value must also come before that index: "cerca fogli --targa" with nothing after it
        // is a usage error.
        if (i + 1 >= options)
            return kUsageError;
        const QString field = args[i].mid(2);
        qsizetype box = -1;
        for (size_t b = 0; b < def->boxes.size(); ++b) {
            if (field == QLatin1StringView(def->layout.field(def->boxes[b].field).name))
                box = qsizetype(b);
        }
        if (box < 0) {
            printErr(u"Campo di ricerca sconosciuto: "_qs + args[i]);
            return kUsageError;
        }
        // A repeated option overwrites the earlier text, and boxes never named stay empty.
        texts[box] = args[++i];
    }
    lines::Collector collector = criteria::collector(*def, texts);
    return printLines(folderOr(folder), def->archive, collector);
}

} // namespace cli
