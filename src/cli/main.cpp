// navolta-cli: headless companion commands for a Navolta program folder.
#include "storage/Archives.h"
#include "storage/RecordJson.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <cstdio>

namespace {

constexpr int kUsageError = 2;

int usage()
{
    std::fputs("Uso:\n"
               "  navolta-cli dump fogli|conducenti CARTELLA\n"
               "      stampa ogni scheda di Navolta.pro o Conducenti.pro della cartella,\n"
               "      una riga JSON per scheda\n",
               stderr);
    return kUsageError;
}

void printErr(const QString &s)
{
    std::fputs(qPrintable(s + u'\n'), stderr);
}

// Reads an archive without ever creating or changing it.
template <class R> int dump(const QString &path)
{
    QFile file(path);
    if (!file.exists())
        return 0;
    if (!file.open(QIODevice::ReadOnly)) {
        printErr(u"Impossibile leggere "_qs + path + u": "_qs + file.errorString());
        return 1;
    }
    const qint64 size = R::size();
    qint64 position = 0;
    for (;;) {
        const QByteArray bytes = file.read(size);
        if (bytes.size() < size) {
            if (!bytes.isEmpty())
                printErr(u"Archivio danneggiato: "_qs + path + u" termina con "_qs +
                         QString::number(bytes.size()) + u" byte che non formano una scheda intera."_qs);
            break;
        }
        const QByteArray line = recordToJsonLine(R(bytes), ++position);
        std::fwrite(line.constData(), 1, size_t(line.size()), stdout);
    }
    return 0;
}

int dumpCommand(const QStringList &args)
{
    if (args.size() != 2)
        return usage();
    const QString kind = args[0].toLower();
    const ProgramFolder folder(args[1]);
    if (!QFileInfo(folder.path()).isDir()) {
        printErr(u"Cartella inesistente: "_qs + folder.path());
        return 1;
    }
    if (kind == u"fogli" || kind == u"navolta.pro")
        return dump<ServiceSheetRecord>(folder.file(sheet::kArchiveName));
    if (kind == u"conducenti" || kind == u"conducenti.pro")
        return dump<DriverRecord>(folder.file(driver::kArchiveName));
    return usage();
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    if (args.isEmpty())
        return usage();
    const QString command = args.takeFirst();
    if (command == u"dump")
        return dumpCommand(args);
    return usage();
}
