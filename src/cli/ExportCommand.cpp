/*
 * Runs the export command: it reads the options, picks the sheets' or drivers' export set and
 * format, and then streams the archive into the chosen document writer through writeOutput.
 * Records are gathered into an ExportModel batch of at most kBatchRecords rows, and each full
 * batch is written and the batch refilled. A failed write stops any further rows from being added,
 * while the scan still runs to its end. The writer's refusal is taken inside the output callback
 * and printed only after writeOutput returns.
 */
#include "cli/ExportCommand.h"

#include "cli/Output.h"
#include "cli/Reading.h"
#include "export/ExportFormats.h"
#include "export/ExportModel.h"
#include "storage/ArchiveFile.h"
#include "storage/ProgramFolder.h"

namespace {

// Rows held between reading and writing: enough that the per-batch work vanishes, few enough that
// memory stays the same whatever the archive's size.
constexpr qint64 kBatchRecords = 1024;

} // namespace

int exportCommand(const QStringList &given)
{
    QStringList args = given;
    const qsizetype options = cli::splitOptions(args);
    // Only the arguments before any "--" are searched, so a file named "--formato" after "--"
    // stays a name.
    const qsizetype option = args.first(options).indexOf(u"--formato"_qs);
    exports::Format format = exports::Format::Xls;
    bool named = false;
    if (option >= 0) {
        // The flag needs a value that is also before the "--"; removing both leaves, for example,
        // "fogli out.csv" from "--formato csv fogli out.csv".
        if (option + 1 >= options || !exports::formatNamed(args[option + 1], format))
            return 2; // the caller prints the usage
        named = true;
        args.remove(option, 2);
    }
    if (args.size() < 2 || args.size() > 3 || (args[0] != u"fogli" && args[0] != u"conducenti"))
        return 2;
    const ExportSet &set = args[0] == u"fogli" ? exports::sheets() : exports::drivers();
    const QString &target = args[1];
    // Without --formato, the format follows the target's name.
    if (!named)
        format = exports::formatOfPath(target);
    const ProgramFolder folder = cli::folderOr(args.value(2));
    if (!cli::folderExists(folder.path()))
        return 1;

    QString refusal;
    const bool written = cli::writeOutput(target, folder, [&](QIODevice &out) {
        const auto writer = exports::DocumentWriter::create(format, out, set);
        ExportModel batch(set);
        bool ok = true;
        // Closes the current batch, writes its rows once all earlier batches have succeeded, and
        // opens a fresh batch for the next records.
        const auto writeBatch = [&] {
            batch.endFill();
            ok = ok && writer->writeRows(batch, 0, batch.records());
            batch.beginFill(kBatchRecords);
        };
        ArchiveFile archive(folder.file(set.archiveName), set.layout->size());
        batch.beginFill(kBatchRecords);
        const bool read = cli::scanArchive(archive, [&](qint64, QByteArrayView record) {
            if (!ok)
                return;
            batch.appendRecord(record);
            if (batch.records() == kBatchRecords)
                writeBatch();
        });
        // Writes whatever is left after the scan, which is fewer than kBatchRecords rows and may
        // be none.
        writeBatch();
        refusal = writer->refusal();
        return read && ok && writer->finish();
    });
    if (!refusal.isEmpty())
        cli::printErr(u"Impossibile scrivere "_qs + target + u": "_qs + refusal + u'.');
    return written ? 0 : 1;
}
