#include "cli/ExportCommand.h"

#include "cli/Output.h"
#include "cli/Reading.h"
#include "export/ExportDocument.h"
#include "export/ExportModel.h"
#include "storage/ArchiveFile.h"
#include "storage/ProgramFolder.h"

int exportCommand(const QStringList &args)
{
    if (args.size() < 2 || args.size() > 3 || (args[0] != u"fogli" && args[0] != u"conducenti"))
        return 2; // the caller prints the usage
    const ExportSet &set = args[0] == u"fogli" ? exports::sheets() : exports::drivers();
    const ProgramFolder folder = cli::folderOr(args.value(2));
    if (!cli::folderExists(folder.path()))
        return 1;
    ExportModel model(set);
    ArchiveFile archive(folder.file(set.archiveName), set.layout->size());
    model.beginFill();
    const bool read =
        cli::scanArchive(archive, [&](qint64, QByteArrayView record) { model.appendRecord(record); });
    model.endFill();
    if (!read)
        return 1;
    return cli::writeOutput(args[1], folder,
                            [&](QIODevice &out) {
                                return exports::writeDocument(out, model) == exports::WriteResult::Written;
                            })
               ? 0
               : 1;
}
