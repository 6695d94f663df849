// navolta-cli: headless companion commands for a Navolta program folder.
#include "checks/Verdicts.h"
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
               "      una riga JSON per scheda\n"
               "  navolta-cli check codice-fiscale|partita-iva|carta|iban VALORE\n"
               "      controlla il valore: esce con 0 se valido, 1 se errato\n",
               stderr);
    return kUsageError;
}

void printErr(const QString &s) { std::fputs((s + u'\n').toUtf8().constData(), stderr); }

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

// Checks one identifier, in the words the check windows use.
int checkCommand(const QStringList &args)
{
    if (args.size() != 2)
        return usage();
    const std::pair<const char16_t *, Verdict (*)(const QString &)> kinds[] = {
        {u"codice-fiscale", &codiceFiscaleVerdict},
        {u"partita-iva", &partitaIvaVerdict},
        {u"carta", &cardVerdict},
        {u"iban", &ibanVerdict},
    };
    for (const auto &[name, judge] : kinds) {
        if (args[0] != QStringView(name))
            continue;
        const Verdict verdict = judge(args[1]);
        std::fputs((QString(verdict.message).replace(u"\r\n"_qs, u"\n"_qs) + u'\n').toUtf8().constData(),
                   stdout);
        return verdict.kind == Verdict::Valid ? 0 : 1;
    }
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
    if (command == u"check")
        return checkCommand(args);
    return usage();
}
