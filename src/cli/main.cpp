// navolta-cli: headless companion commands for a Navolta program folder.
#include "checks/Verdicts.h"
#include "cli/BackupCommand.h"
#include "cli/ExportCommand.h"
#include "cli/PdfCommands.h"
#include "cli/Reading.h"
#include "cli/RestoreCommand.h"
#include "cli/SearchCommands.h"
#include "cli/VerifyCommand.h"
#include "reports/Report.h"
#include "storage/Archives.h"
#include "storage/RecordJson.h"
#include "storage/RegularFile.h"
#include "storage/Text.h"

#include <QCoreApplication>
#include <QGuiApplication>

#include <cstdio>

namespace {

constexpr int kUsageError = 2;

void printUsage(std::FILE *to)
{
    std::fputs("Uso:\n"
               "  navolta-cli dump fogli|conducenti [CARTELLA]\n"
               "      stampa ogni scheda di Navolta.pro o Conducenti.pro della cartella,\n"
               "      una riga JSON per scheda\n"
               "  navolta-cli check codice-fiscale|partita-iva|carta|iban VALORE\n"
               "      controlla il valore: esce con 0 se valido, 1 se errato\n"
               "  navolta-cli pdf foglio|conducente POSIZIONE FILE.pdf [CARTELLA]\n"
               "      scrive in PDF la stampa della scheda in quella posizione dell'archivio:\n"
               "      un numero da solo è la posizione (1 è la prima scheda salvata)\n"
               "  navolta-cli pdf foglio --numero NUMERO FILE.pdf [CARTELLA]\n"
               "      scrive in PDF la stampa dell'ultimo foglio salvato con quel N. progressivo\n"
               "  navolta-cli pdf fogli|conducenti FILE.pdf [CARTELLA] [--da N] [--a M]\n"
               "      scrive in un solo PDF la stampa di ogni scheda, nell'ordine dell'archivio\n"
               "      (con --da e --a solo le posizioni da N a M)\n"
               "  navolta-cli riepilogo servizio|ferie|trasferte|fogli-aperti [CARTELLA]\n"
               "      stampa le righe del riepilogo, nell'ordine della finestra\n"
               "  navolta-cli cerca fogli|conducenti [--CAMPO TESTO]... [CARTELLA]\n"
               "      stampa le righe delle schede che contengono ogni TESTO nel proprio CAMPO\n"
               "      (fogli: numero tipo id prenotazione conducente codfisc targa committente\n"
               "      prelevamento arrivo; conducenti: conducente codfisc patenti citta veicolo\n"
               "      targa marca modello programma note)\n"
               "  navolta-cli export fogli|conducenti FILE [CARTELLA] [--formato xls|xlsx|csv]\n"
               "      scrive in FILE il foglio di lavoro di Navolta.pro o Conducenti.pro,\n"
               "      come l'esportazione in Excel del programma; il formato segue l'estensione\n"
               "      (.xlsx, .csv, altrimenti .xls); con FILE uguale a - lo scrive sullo\n"
               "      standard output\n"
               "  navolta-cli backup DESTINAZIONE [CARTELLA]\n"
               "      copia archivi, file INI, password, allegati ed esportazioni nella cartella\n"
               "      nuova DESTINAZIONE, con SHA256SUMS, e rilegge la copia per verificarla\n"
               "  navolta-cli ripristina BACKUP [CARTELLA]\n"
               "      controlla la copia BACKUP con il suo SHA256SUMS e rimette ogni suo file nella\n"
               "      cartella, con gli archivi bloccati contro i salvataggi nel frattempo\n"
               "  navolta-cli verifica [CARTELLA]\n"
               "      controlla gli archivi senza modificarli: esce con 0 se integri, 1 se danneggiati\n"
               "  navolta-cli --version\n"
               "  navolta-cli --help\n"
               "La CARTELLA predefinita è quella del programma; per il programma installato\n"
               "è ~/Navolta, o la cartella indicata da NAVOLTA_FOLDER.\n"
               "Dopo -- ogni argomento è un nome di file o di cartella, anche se comincia con -.\n",
               to);
}

int usage()
{
    printUsage(stderr);
    return kUsageError;
}

using cli::printErr;

// Scripts read standard error as this tool's own Italian messages; Qt's warnings (in English, about
// the desktop session or fonts) are no concern of theirs. Only a fatal error is still said.
void keepQtQuiet(QtMsgType type, const QMessageLogContext &, const QString &text)
{
    if (type == QtCriticalMsg || type == QtFatalMsg)
        printErr(text);
}

// A command's exit code once its output is out: a listing cut short on a full disk (or a closed pipe)
// is a failure, said as one, never an exit 0 with half a file.
int outputDone(int code)
{
    if (code == 0 && (std::fflush(stdout) != 0 || std::ferror(stdout))) {
        printErr(u"Impossibile scrivere sullo standard output."_qs);
        return 1;
    }
    return code;
}

// Prints every record as a JSON line, reading the archive without ever creating or changing it.
template <class R> int dump(const QString &path)
{
    ArchiveFile archive(path, R::size());
    bool missing = false;
    if (!cli::openToRead(archive, missing))
        return 1;
    // A block of records at a time, each read under its own lock and printed with none held: memory
    // stays flat whatever the archive's size, and a reader paging through the output does not keep
    // the windows' saves waiting.
    const qint64 perBlock = archive.recordsPerBlock();
    QByteArray out;
    for (qint64 next = 1; !missing;) {
        out.clear();
        if (!archive.forEach(
                [&](qint64 position, QByteArrayView bytes) {
                    out += recordToJsonLine(R(bytes.toByteArray()), position);
                    return ++next % perBlock != 1;
                },
                next)) {
            cli::cannotRead(archive, cli::busyReason());
            return 1;
        }
        if (out.isEmpty())
            break;
        // A failed write is said by outputDone, from the stream's error flag.
        if (std::fwrite(out.constData(), 1, size_t(out.size()), stdout) != size_t(out.size()))
            return 0;
    }
    if (const qint64 tail = archive.partialTailBytes())
        printErr(u"Archivio danneggiato: "_qs + path + u" termina con "_qs + QString::number(tail) +
                 u" byte che non formano una scheda intera."_qs);
    return 0;
}

int dumpCommand(const QStringList &args)
{
    if (args.size() < 1 || args.size() > 2)
        return usage();
    const QString kind = args[0].toLower();
    const ProgramFolder folder = cli::folderOr(args.value(1));
    if (!cli::folderExists(folder.path()))
        return 1;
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
        // An IBAN is written in groups of four: the blanks between them are no part of it, as its
        // check reads it.
        const Verdict verdict = judge(args[0] == u"iban" ? QString(args[1]).remove(u' ') : args[1]);
        std::fputs((QString(verdict.message).replace(u"\r\n"_qs, u"\n"_qs) + u'\n').toUtf8().constData(),
                   stdout);
        return verdict.kind == Verdict::Valid ? 0 : 1;
    }
    return usage();
}

// The position of the last sheet stored with that number ("N. progressivo"); 0, with the reason
// printed, when there is none or the archive cannot be read.
qint64 lastSheetNumbered(const ProgramFolder &folder, const QString &number)
{
    if (!cli::folderExists(folder.path()))
        return 0;
    ArchiveFile archive(folder.file(sheet::kArchiveName), ServiceSheetRecord::size());
    const QString wanted = text::trimmed(number);
    qint64 found = 0;
    if (!cli::scanArchive(archive, [&](qint64 position, QByteArrayView bytes) {
            const ServiceSheetRecord record(bytes.toByteArray());
            if (text::trimmed(record.text(sheet::Field::Numero)).compare(wanted, Qt::CaseInsensitive) == 0)
                found = position;
        }))
        return 0;
    if (!found)
        printErr(u"Nessun foglio di servizio con N. progressivo "_qs + wanted + u'.');
    return found;
}

int pdfCommand(QStringList args)
{
    // "foglio --numero NUMERO" names the sheet by its number; otherwise a bare number is a position.
    const bool byNumber = cli::splitOptions(args) > 1 && args[1] == u"--numero";
    if (byNumber)
        args.removeAt(1);
    if (args.size() < 3 || args.size() > 4 || (byNumber && args[0] != u"foglio"))
        return usage();
    bool numeric = byNumber;
    qint64 position = byNumber ? 0 : args[1].toLongLong(&numeric);
    if (!numeric)
        return usage();
    const bool sheets = args[0] == u"foglio";
    if (!sheets && args[0] != u"conducente")
        return usage();
    const ProgramFolder folder = cli::folderOr(args.value(3));
    if (byNumber && (position = lastSheetNumbered(folder, args[1])) == 0)
        return 1;
    const QString none =
        (sheets ? u"Nessun foglio di servizio in posizione "_qs : u"Nessun conducente in posizione "_qs) +
        args[1] + u'.';
    return cli::printRecords(sheets, folder, position, position, args[2], none);
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc == 2 && qstrcmp(argv[1], "--version") == 0) {
        std::puts("navolta-cli " NAVOLTA_VERSION);
        return 0;
    }
    if (argc == 2 && (qstrcmp(argv[1], "--help") == 0 || qstrcmp(argv[1], "-h") == 0)) {
        printUsage(stdout);
        return 0;
    }
    regularfile::failWritesPastSizeLimit();
    qInstallMessageHandler(keepQtQuiet);
    // Only the printouts need fonts and painting; they need no screen either.
    const bool printing = argc > 1 && qstrcmp(argv[1], "pdf") == 0;
    if (printing && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Qt gets the program's name alone: every argument is this tool's, and none (a file named
    // "-platform" or "-reverse") may be taken for one of Qt's own options.
    int qtArgc = 1;
    char *qtArgv[] = {argv[0], nullptr};
    std::unique_ptr<QCoreApplication> application(printing ? new QGuiApplication(qtArgc, qtArgv)
                                                           : new QCoreApplication(qtArgc, qtArgv));
    if (printing)
        report::registerFontSubstitutes();
    QStringList args;
    for (int i = 1; i < argc; ++i)
        args << QString::fromLocal8Bit(argv[i]);
    if (args.isEmpty())
        return usage();
    const QString command = args.takeFirst();
    // A command without options still takes "--" before its names.
    const auto namesOnly = [&args] {
        cli::splitOptions(args);
        return args;
    };
    if (command == u"dump")
        return outputDone(dumpCommand(namesOnly()));
    if (command == u"check")
        return checkCommand(namesOnly());
    if (command == u"pdf" && !args.isEmpty() && (args[0] == u"fogli" || args[0] == u"conducenti")) {
        const int code = cli::pdfAllCommand(args);
        return code == kUsageError ? usage() : code;
    }
    if (command == u"pdf")
        return pdfCommand(args);
    for (const auto &[name, run, options] :
         {std::tuple{u"riepilogo", &cli::summaryCommand, false},
          std::tuple{u"cerca", &cli::searchCommand, true}, std::tuple{u"export", &exportCommand, true},
          std::tuple{u"backup", &cli::backupCommand, false},
          std::tuple{u"ripristina", &cli::restoreCommand, false},
          std::tuple{u"verifica", &cli::verifyCommand, false}}) {
        if (command == QStringView(name)) {
            const int code = run(options ? args : namesOnly());
            return code == kUsageError ? usage() : outputDone(code);
        }
    }
    printErr(u"Comando sconosciuto: "_qs + command);
    return usage();
}
