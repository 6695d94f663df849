#include "cli/ExportCommand.h"

#include "export/ExportDocument.h"
#include "export/ExportFill.h"
#include "export/ExportModel.h"
#include "storage/ProgramFolder.h"

#include <QFileInfo>

#include <cstdio>

namespace {

void printErr(const QString &s) { std::fputs((s + u'\n').toUtf8().constData(), stderr); }

} // namespace

int exportCommand(const QStringList &args)
{
    if (args.size() < 2 || args.size() > 3 || (args[0] != u"fogli" && args[0] != u"conducenti")) {
        std::fputs("Uso:\n"
                   "  navolta-cli export fogli|conducenti FILE [CARTELLA]\n"
                   "      scrive in FILE il foglio di lavoro di Navolta.pro o Conducenti.pro,\n"
                   "      come l'esportazione in Excel del programma\n",
                   stderr);
        return 2;
    }
    const ExportSet &set = args[0] == u"fogli" ? exports::sheets() : exports::drivers();
    const ProgramFolder folder = args.size() > 2 ? ProgramFolder(args[2]) : ProgramFolder::ofRunningProgram();
    if (!QFileInfo(folder.path()).isDir()) {
        printErr(u"Cartella inesistente: "_qs + folder.path());
        return 1;
    }
    ExportModel model(set);
    const QString archive = folder.file(set.archiveName);
    QString error;
    if (!exports::fillReadOnly(model, archive, &error)) {
        printErr(u"Impossibile leggere "_qs + archive + u": "_qs + error);
        return 1;
    }
    if (exports::saveDocument(args[1], model) != exports::WriteResult::Written) {
        printErr(u"Impossibile scrivere "_qs + args[1] + u'.');
        return 1;
    }
    return 0;
}
