/*
 * Tests the command-line tool by running its executable, whose path comes from the NAVOLTA_CLI
 * environment variable, as a separate process against archives written into temporary folders
 * through the storage classes. Most tests build a ProgramFolder inside a QTemporaryDir and append
 * records with ArchiveFile in an inner scope, so the archive object is gone before the tool reads
 * the folder. Each test then checks the exit code, standard output, standard error and the files
 * left behind. A wrong command line is expected to give exit code 2 and a failed read or write
 * exit code 1. Data-driven tests pair a _data slot that adds rows with a slot that fetches them,
 * and placeholders such as {dir} and {out} in the arguments are replaced before each run.
 */
#include "Files.h"
#include "PdfText.h"
#include "cli/RunCli.h"
#include "export/ExportDocument.h"
#include "export/ExportSet.h"
#include "storage/Archives.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Runs navolta-cli with its standard error on a pseudo-terminal, as in a terminal window; the run's
// err holds what the terminal received.
CliRun runCliOnTerminal(const QStringList &args)
{
    CliRun run;
    // Opens the master side of a new pseudo-terminal; O_NOCTTY keeps it from becoming this test
    // process's controlling terminal.
    const int terminal = ::posix_openpt(O_RDWR | O_NOCTTY);
    // If any step of setting up the terminal fails, the run is returned as it was
    // default-constructed and the tool is never started.
    if (terminal < 0 || ::grantpt(terminal) != 0 || ::unlockpt(terminal) != 0)
        return run;
    // ptsname gives the path of the slave device; the lambda captures it by value because the
    // lambda runs in the child process.
    const QByteArray name = ::ptsname(terminal);
    QProcess p;
    // The modifier runs in the child after fork and before exec, so only the child's standard
    // error is replaced by the slave. Standard output stays the pipe read below. If the open
    // fails, the child keeps the standard error QProcess gave it.
    p.setChildProcessModifier([name] {
        const int fd = ::open(name.constData(), O_RDWR | O_NOCTTY);
        if (fd >= 0)
            ::dup2(fd, STDERR_FILENO);
    });
    p.start(qEnvironmentVariable("NAVOLTA_CLI"), args);
    // On a timeout, code and out keep their default values, and the terminal is still drained
    // below.
    if (p.waitForFinished(30000)) {
        run.code = p.exitCode();
        run.out = p.readAllStandardOutput();
    }
    ::fcntl(terminal, F_SETFL, O_NONBLOCK);
    char buffer[4096];
    ssize_t n;
    while ((n = ::read(terminal, buffer, sizeof buffer)) > 0)
        run.err.append(buffer, n);
    ::close(terminal);
    return run;
}

} // namespace

class TestCli : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void dumpPrintsOneJsonObjectPerRecord()
    {
        QTemporaryDir dir;
        const ProgramFolder folder(dir.path());
        {
            // append returns the new record's position, counted from 1, so the two appends return
            // 1 and then 2.
            ArchiveFile a = sheetArchive(folder);
            QVERIFY(a.open());
            ServiceSheetRecord r;
            r.setText(sheet::Field::Numero, u"12"_qs);
            // A quote and non-ASCII characters test the JSON escaping and the UTF-8 round trip of
            // the dump.
            r.setText(sheet::Field::Vettore, u"Città \"€\""_qs);
            QCOMPARE(a.append(r.bytes()), 1);
            // The same record is reused with only Numero changed, so the second record keeps the
            // same Vettore.
            r.setText(sheet::Field::Numero, u"13"_qs);
            QCOMPARE(a.append(r.bytes()), 2);
        }
        // Four extra bytes go after the two records. The dump must still exit 0 and print exactly
        // the two records, and it must report the damage on standard error.
        QFile f(folder.file(sheet::kArchiveName));
        QVERIFY(f.open(QIODevice::Append));
        f.write("tail");
        f.close();

        const CliRun run = runCli({u"dump"_qs, u"fogli"_qs, dir.path()});
        QCOMPARE(run.code, 0);
        // trimmed drops the final newline, so the split gives exactly one entry per printed line.
        const QList<QByteArray> lines = run.out.trimmed().split('\n');
        QCOMPARE(lines.size(), 2);
        const QJsonObject first = QJsonDocument::fromJson(lines[0]).object();
        QCOMPARE(first.value(u"posizione"_qs).toInt(), 1);
        QCOMPARE(first.value(u"vettore"_qs).toString(), u"Città \"€\""_qs);
        QCOMPARE(first.size(), 18);
        // QJsonObject sorts its keys, so the key order is checked on the raw text: posizione
        // first, then numero, then tipo, printed as an empty string when the field was never set.
        QVERIFY(lines[0].startsWith("{\"posizione\":1,\"numero\":\"12\",\"tipo\":\"\""));
        QVERIFY(run.err.contains("danneggiato"));
    }

    // A wrong command line says what was wrong, then lists every command.
    void wrongCommandLine_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QByteArray>("says");
        QTest::newRow("unknown command")
            << QStringList{u"stampa"_qs} << QByteArray("Comando sconosciuto: stampa");
        QTest::newRow("unknown search field")
            << QStringList{u"cerca"_qs, u"fogli"_qs, u"--colore"_qs, u"blu"_qs}
            << QByteArray("Campo di ricerca sconosciuto: --colore");
    }
    void wrongCommandLine()
    {
        QFETCH(QStringList, args);
        QFETCH(QByteArray, says);
        const CliRun run = runCli(args);
        // Exit code 2 with standard error opening on the specific message and a newline, followed
        // by a usage text that names each command after the tool's name.
        QCOMPARE(run.code, 2);
        QVERIFY(run.err.startsWith(says + '\n'));
        for (const char *command : {"dump", "check", "pdf foglio", "pdf fogli", "riepilogo", "cerca",
                                    "export", "backup", "verifica", "--version"})
            QVERIFY2(run.err.contains(QByteArray("navolta-cli ") + command), command);
    }

    void checkSpeaksLikeTheWindows_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("code");
        QTest::addColumn<QByteArray>("says");
        // Expected codes: 0 for a valid value, 1 for an invalid one, and 2 for an unknown kind.
        // The empty text in the last row is contained in any output, so that row checks only the
        // exit code.
        QTest::newRow("valid partita IVA")
            << QStringList{u"partita-iva"_qs, u"12345670157"_qs} << 0 << QByteArray("Comune di Milano 1.");
        QTest::newRow("wrong codice fiscale")
            << QStringList{u"codice-fiscale"_qs, u"RSSMRA85T10A562T"_qs} << 1 << QByteArray("ERRATO");
        QTest::newRow("short IBAN") << QStringList{u"iban"_qs, u"IT60"_qs} << 1 << QByteArray("27 caratteri");
        // The IBAN is given in groups separated by spaces. The row below changes only the last
        // digit and must fail, so grouping neither breaks the length check nor skips the check
        // digits.
        QTest::newRow("IBAN in groups")
            << QStringList{u"iban"_qs, u"IT60 X054 2811 1010 0000 0123 456"_qs} << 0 << QByteArray("VALIDO");
        QTest::newRow("wrong IBAN in groups")
            << QStringList{u"iban"_qs, u"IT60 X054 2811 1010 0000 0123 457"_qs} << 1 << QByteArray("ERRATO");
        QTest::newRow("card brand") << QStringList{u"carta"_qs, u"5555555555554444"_qs} << 0
                                    << QByteArray("MasterCard");
        QTest::newRow("unknown kind") << QStringList{u"targa"_qs, u"AB123CD"_qs} << 2 << QByteArray();
    }
    void checkSpeaksLikeTheWindows()
    {
        QFETCH(QStringList, args);
        QFETCH(int, code);
        QFETCH(QByteArray, says);
        const CliRun run = runCli(QStringList{u"check"_qs} + args);
        QCOMPARE(run.code, code);
        QVERIFY(run.out.contains(says));
        // Standard output must use bare line feeds, with no carriage return anywhere.
        QVERIFY(!run.out.contains('\r'));
    }

    void pdfOfAStoredRecord()
    {
        QTemporaryDir dir;
        const ProgramFolder folder(dir.path());
        {
            ArchiveFile a = driverArchive(folder);
            QVERIFY(a.open());
            DriverRecord r;
            r.setText(driver::Field::Conducente, u"Viola Piero"_qs);
            r.setText(driver::Field::Citta, u"Forlì"_qs);
            r.setText(driver::Field::Prov, u"FC"_qs);
            QCOMPARE(a.append(r.bytes()), 1);
        }
        const QString out = dir.filePath(u"scheda.pdf"_qs);
        // As from cron, with no desktop session: Qt would warn in English on standard error.
        const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
        qunsetenv("XDG_RUNTIME_DIR");
        CliRun run = runCli({u"pdf"_qs, u"conducente"_qs, u"1"_qs, out, dir.path()});
        if (!runtime.isNull())
            qputenv("XDG_RUNTIME_DIR", runtime);
        QCOMPARE(run.code, 0);
        // Standard error must be completely empty, which is what shows that no warning was printed
        // without the runtime directory.
        QCOMPARE(run.err, QByteArray());
        const PdfText pdf = PdfText::read(out);
        QCOMPARE(pdf.pages, 1);
        QVERIFY(!pdf.find(1, u"Viola Piero"_qs).isNull());
        // City and province must appear together, separated by one space.
        QVERIFY(!pdf.find(1, u"Forlì FC"_qs).isNull());

        // Only one driver is stored, so position 2 fails with exit 1 and the message names the
        // position.
        run = runCli({u"pdf"_qs, u"conducente"_qs, u"2"_qs, out, dir.path()});
        QCOMPARE(run.code, 1);
        QVERIFY(run.err.contains("posizione 2"));
        // No sheet was ever stored here; the run fails, and the check below confirms it left no
        // Navolta.pro behind.
        run = runCli({u"pdf"_qs, u"foglio"_qs, u"1"_qs, out, dir.path()});
        QCOMPARE(run.code, 1);
        QVERIFY(!QFile::exists(dir.filePath(u"Navolta.pro"_qs))); // reading never creates
    }

    void helpIsNoError_data()
    {
        QTest::addColumn<QString>("option");
        QTest::newRow("long") << u"--help"_qs;
        QTest::newRow("short") << u"-h"_qs;
    }
    void helpIsNoError()
    {
        QFETCH(QString, option);
        const CliRun run = runCli({option});
        QCOMPARE(run.code, 0);
        QVERIFY(run.err.isEmpty());
        QVERIFY(run.out.startsWith("Uso:\n"));
        // The help must document the --numero form of pdf foglio, not only its positional form.
        for (const char *command : {"dump", "check", "pdf foglio --numero", "riepilogo", "cerca", "export"})
            QVERIFY2(run.out.contains(QByteArray("navolta-cli ") + command), command);
        QVERIFY(run.out.contains("un numero da solo è la posizione"));
    }

    // "--numero" finds the last sheet stored with that number, and prints it whole however long its
    // values are; a bare number stays a position.
    void pdfOfASheetByItsNumber()
    {
        QTemporaryDir dir;
        const ProgramFolder folder(dir.path());
        // A long contract text with a typographic apostrophe and accented letters. Page 2 must
        // hold it exactly once, so none of it is cut off or reordered.
        const QString contract =
            u"Contratto di trasporto n. 118/2026 stipulato il 02/01/2026 con Alfa Servizi S.p.A. per la "
            u"disponibilità esclusiva di un’autovettura con conducente dal lunedì al venerdì dalle 07:00 "
            u"alle 20:00 e il sabato fino alle 01:00, senza limiti di km."_qs;
        {
            ArchiveFile a = sheetArchive(folder);
            QVERIFY(a.open());
            // Positions 1 to 6 in this order. "12" matches positions 1 and 5, and the later one,
            // carrying the contract, must print. "120" shows the match is on the whole number, not
            // a prefix. Searching "a/12" prints "No" from position 4 rather than the contract from
            // position 3 (" a/12 "), so the last match wins even across spaces and letter case.
            // Position 6 ("7") shows that "last" means the last match, not the last record.
            const std::pair<QString, QString> sheets[] = {{u"12"_qs, u"Contratto annullato"_qs},
                                                          {u"120"_qs, u"Altro"_qs},
                                                          {u" a/12 "_qs, contract},
                                                          {u"A/12"_qs, u"No"_qs},
                                                          {u"12"_qs, contract},
                                                          {u"7"_qs, u"Altro"_qs}};
            for (const auto &[number, text] : sheets) {
                ServiceSheetRecord r;
                r.setText(sheet::Field::Numero, number);
                r.setText(sheet::Field::Contratto, text);
                // Only success is checked here, not the exact position.
                QVERIFY(a.append(r.bytes()) > 0);
            }
        }
        const QString out = dir.filePath(u"foglio.pdf"_qs);
        CliRun run = runCli({u"pdf"_qs, u"foglio"_qs, u"--numero"_qs, u"12"_qs, out, dir.path()});
        QCOMPARE(run.code, 0);
        QCOMPARE(PdfText::read(out).pageText(2).count(contract), 1); // every word, in order
        QVERIFY(QFile::remove(out));

        run = runCli({u"pdf"_qs, u"foglio"_qs, u"--numero"_qs, u"a/12"_qs, out, dir.path()});
        QCOMPARE(run.code, 0);
        QVERIFY(PdfText::read(out).pageText(2).contains(u"Contratto di durata No"_qs));

        // No sheet has number 99: exit 1 with that exact message, ending in a newline.
        run = runCli({u"pdf"_qs, u"foglio"_qs, u"--numero"_qs, u"99"_qs, out, dir.path()});
        QCOMPARE(run.code, 1);
        QVERIFY(run.err.contains("Nessun foglio di servizio con N. progressivo 99.\n"));
        // Without --numero, 12 is a position, and only six sheets exist.
        run = runCli({u"pdf"_qs, u"foglio"_qs, u"12"_qs, out, dir.path()});
        QCOMPARE(run.code, 1);
        QVERIFY(run.err.contains("posizione 12"));
        // Both are usage errors with exit 2: --numero with a driver record, and --numero with
        // neither an output file nor a folder.
        for (const QStringList &wrong :
             {QStringList{u"conducente"_qs, u"--numero"_qs, u"1"_qs, out, dir.path()},
              QStringList{u"foglio"_qs, u"--numero"_qs, u"12"_qs}})
            QCOMPARE(runCli(QStringList{u"pdf"_qs} + wrong).code, 2);
    }

    // The demo folder that the README's pictures show holds sheets of the types the printout asks for.
    void demoSheetsHaveValidTypes()
    {
        QTemporaryDir dir;
        // The demo builder named by NAVOLTA_MKDEMO fills the folder, and it must exit 0 before the
        // dump is read.
        QCOMPARE(QProcess::execute(qEnvironmentVariable("NAVOLTA_MKDEMO"), {dir.path()}), 0);
        const CliRun run = runCli({u"dump"_qs, u"fogli"_qs, dir.path()});
        QCOMPARE(run.code, 0);
        QStringList types;
        for (const QByteArray &line : run.out.trimmed().split('\n'))
            types << QJsonDocument::fromJson(line).object().value(u"tipo"_qs).toString();
        // Exactly three sheets, with types A, B and C in archive order.
        QCOMPARE(types, (QStringList{u"A"_qs, u"B"_qs, u"C"_qs}));
    }

    // Every sheet in one PDF, two pages each in archive order; --da and --a pick positions.
    // Every argument is the tool's own: a file named like one of Qt's options is written under that
    // name, and after "--" even a name like one of the tool's options is a name.
    void namesThatLookLikeOptions_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("written");
        QTest::addColumn<QByteArray>("startsWith");
        // In each row, written is the expected file name relative to the folder, and startsWith
        // its leading bytes: "%PDF" for the PDFs and "<html" for a default export. The backup row
        // expects a folder named "-x" holding Navolta.pro; its empty prefix matches any content.
        QTest::newRow("pdf -platform")
            << QStringList{u"pdf"_qs, u"foglio"_qs, u"1"_qs, u"-platform"_qs, u"{dir}"_qs} << u"-platform"_qs
            << QByteArray("%PDF");
        // pdf conducenti takes no position, so the output name comes right after the kind.
        QTest::newRow("pdf -reverse") << QStringList{u"pdf"_qs, u"conducenti"_qs, u"-reverse"_qs, u"{dir}"_qs}
                                      << u"-reverse"_qs << QByteArray("%PDF");
        QTest::newRow("pdf -session")
            << QStringList{u"pdf"_qs, u"conducente"_qs, u"1"_qs, u"-session"_qs, u"{dir}"_qs}
            << u"-session"_qs << QByteArray("%PDF");
        QTest::newRow("export -qwindowtitle")
            << QStringList{u"export"_qs, u"fogli"_qs, u"-qwindowtitle"_qs, u"{dir}"_qs} << u"-qwindowtitle"_qs
            << QByteArray("<html");
        QTest::newRow("pdf -- --da") << QStringList{u"pdf"_qs, u"fogli"_qs, u"--"_qs, u"--da"_qs, u"{dir}"_qs}
                                     << u"--da"_qs << QByteArray("%PDF");
        QTest::newRow("export -- --formato")
            << QStringList{u"export"_qs, u"--formato"_qs, u"csv"_qs,  u"fogli"_qs,
                           u"--"_qs,     u"--formato"_qs, u"{dir}"_qs}
            << u"--formato"_qs << QByteArray("\xEF\xBB\xBF");
        QTest::newRow("backup -- -x") << QStringList{u"backup"_qs, u"--"_qs, u"-x"_qs, u"{dir}"_qs}
                                      << u"-x/Navolta.pro"_qs << QByteArray();
    }
    void namesThatLookLikeOptions()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, written);
        QFETCH(QByteArray, startsWith);
        QTemporaryDir dir;
        const ProgramFolder folder(dir.path());
        ArchiveFile sheets = sheetArchive(folder);
        ArchiveFile drivers = driverArchive(folder);
        QVERIFY(sheets.open() && drivers.open());
        // One default record in each archive gives every row something to write. Here the
        // ArchiveFile objects stay in scope while the tool runs.
        QCOMPARE(sheets.append(ServiceSheetRecord().bytes()), 1);
        QCOMPARE(drivers.append(DriverRecord().bytes()), 1);
        // Run in the folder, so each name is handed over exactly as it is.
        const CliRun run = runCli(args.replaceInStrings(u"{dir}"_qs, dir.path()), dir.path());
        QVERIFY2(run.code == 0, run.err.constData());
        // The name is relative, so it resolves against the working directory and the file must
        // appear in the folder itself.
        QVERIFY(QFileInfo(dir.filePath(written)).isFile());
        QVERIFY(fileBytes(dir.filePath(written)).startsWith(startsWith));
    }

    void pdfOfEveryRecord_data()
    {
        QTest::addColumn<QStringList>("range");
        QTest::addColumn<QStringList>("numbers");
        QTest::addColumn<bool>("terminal"); // standard error on a terminal: the progress shows there
        // range is appended after the folder argument, and numbers lists the expected sheets in
        // printing order. "--a 9" is past the third and last sheet, and it prints through the end
        // instead of failing.
        QTest::newRow("all") << QStringList() << QStringList{u"N-1"_qs, u"N-2"_qs, u"N-3"_qs} << false;
        QTest::newRow("from 2") << QStringList{u"--da"_qs, u"2"_qs} << QStringList{u"N-2"_qs, u"N-3"_qs}
                                << false;
        QTest::newRow("2 to 2") << QStringList{u"--da"_qs, u"2"_qs, u"--a"_qs, u"2"_qs}
                                << QStringList{u"N-2"_qs} << false;
        QTest::newRow("to past the end")
            << QStringList{u"--a"_qs, u"9"_qs} << QStringList{u"N-1"_qs, u"N-2"_qs, u"N-3"_qs} << false;
        QTest::newRow("from 2, on a terminal")
            << QStringList{u"--da"_qs, u"2"_qs} << QStringList{u"N-2"_qs, u"N-3"_qs} << true;
    }
    void pdfOfEveryRecord()
    {
        QFETCH(QStringList, range);
        QFETCH(QStringList, numbers);
        QFETCH(bool, terminal);
        QTemporaryDir dir;
        const ProgramFolder folder(dir.path());
        {
            ArchiveFile a = sheetArchive(folder);
            QVERIFY(a.open());
            // Three sheets numbered N-1, N-2 and N-3, at positions 1 to 3.
            for (int n = 1; n <= 3; ++n) {
                ServiceSheetRecord r;
                r.setText(sheet::Field::Numero, u"N-"_qs + QString::number(n));
                QCOMPARE(a.append(r.bytes()), n);
            }
        }
        const QString out = dir.filePath(u"fogli.pdf"_qs);
        const QStringList args = QStringList{u"pdf"_qs, u"fogli"_qs, out, dir.path()} + range;
        // Progress shows only on a terminal. With "--da 2" it counts within the range, so it shows
        // "Scheda 1 di 2" and "Scheda 2 di 2", not 2 and 3 of 3.
        const CliRun run = terminal ? runCliOnTerminal(args) : runCli(args);
        QCOMPARE(run.code, 0);
        if (terminal) // the records counted within the range
            QVERIFY2(run.err.contains("Scheda 1 di 2") && run.err.contains("Scheda 2 di 2"),
                     run.err.constData());
        else
            QVERIFY(!run.err.contains("Scheda"));
        const PdfText pdf = PdfText::read(out);
        // Two pages per sheet, so sheet i starts on page 2i+1. For example, with "--da 2", page 1
        // shows N-2, page 3 shows N-3, and no page shows another sheet's number.
        QCOMPARE(pdf.pages, 2 * int(numbers.size()));
        for (int i = 0; i < numbers.size(); ++i) {
            QVERIFY2(!pdf.find(2 * i + 1, numbers[i]).isNull(), qPrintable(numbers[i]));
            for (const QString &other : numbers)
                QVERIFY(other == numbers[i] || pdf.find(2 * i + 1, other).isNull());
        }
    }

    void pdfOfEveryRecordRefuses_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("code");
        QTest::addColumn<QByteArray>("says");
        // The archive holds only one empty sheet, at position 1. Rows with nothing to print exit
        // 1; position 0 and a range whose start is after its end are usage errors with exit 2.
        QTest::newRow("no drivers") << QStringList{u"conducenti"_qs, u"{out}"_qs, u"{dir}"_qs} << 1
                                    << QByteArray("Nessun conducente da stampare.");
        QTest::newRow("past the last sheet")
            << QStringList{u"fogli"_qs, u"{out}"_qs, u"{dir}"_qs, u"--da"_qs, u"2"_qs} << 1
            << QByteArray("Nessun foglio di servizio da stampare.");
        QTest::newRow("position 0") << QStringList{u"fogli"_qs, u"{out}"_qs, u"{dir}"_qs, u"--da"_qs, u"0"_qs}
                                    << 2 << QByteArray("Uso:");
        QTest::newRow("range backwards")
            << QStringList{u"fogli"_qs, u"{out}"_qs, u"--da"_qs, u"3"_qs, u"--a"_qs, u"2"_qs} << 2
            << QByteArray("Uso:");
    }
    void pdfOfEveryRecordRefuses()
    {
        QFETCH(QStringList, args);
        QFETCH(int, code);
        QFETCH(QByteArray, says);
        QTemporaryDir dir;
        const ProgramFolder folder(dir.path());
        {
            ArchiveFile a = sheetArchive(folder);
            QVERIFY(a.open());
            QCOMPARE(a.append(ServiceSheetRecord().bytes()), 1);
        }
        const QString out = dir.filePath(u"x.pdf"_qs);
        args.replaceInStrings(u"{out}"_qs, out).replaceInStrings(u"{dir}"_qs, dir.path());
        const CliRun run = runCli(QStringList{u"pdf"_qs} + args);
        QCOMPARE(run.code, code);
        QVERIFY2(run.err.contains(says), run.err.constData());
        // A refusal writes no PDF, and not even the conducenti row creates the driver archive.
        QVERIFY(!QFile::exists(out));
        QVERIFY(!QFile::exists(folder.file(driver::kArchiveName)));
    }

    // Every command that reads an archive, with a FIFO or another program's exclusive lock in its way:
    // it fails soon (the lock wait is two seconds), prints no line, says it cannot read the archive
    // (never that a record is not there) and writes no file.
    void failsSoonOnAFifoOrALock_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("archive");
        const QString sheets = QString::fromUtf16(sheet::kArchiveName),
                      drivers = QString::fromUtf16(driver::kArchiveName);
        // Fourteen commands, each run with both obstacles, give 28 rows named like "dump fogli,
        // fifo".
        const std::tuple<const char *, QStringList, QString> commands[] = {
            {"dump fogli", {u"dump"_qs, u"fogli"_qs, u"{dir}"_qs}, sheets},
            {"dump conducenti", {u"dump"_qs, u"conducenti"_qs, u"{dir}"_qs}, drivers},
            {"pdf foglio", {u"pdf"_qs, u"foglio"_qs, u"1"_qs, u"{dir}/x.pdf"_qs, u"{dir}"_qs}, sheets},
            {"pdf conducente",
             {u"pdf"_qs, u"conducente"_qs, u"1"_qs, u"{dir}/x.pdf"_qs, u"{dir}"_qs},
             drivers},
            {"riepilogo fogli-aperti", {u"riepilogo"_qs, u"fogli-aperti"_qs, u"{dir}"_qs}, sheets},
            {"riepilogo servizio", {u"riepilogo"_qs, u"servizio"_qs, u"{dir}"_qs}, drivers},
            {"cerca fogli", {u"cerca"_qs, u"fogli"_qs, u"--numero"_qs, u"1"_qs, u"{dir}"_qs}, sheets},
            {"cerca conducenti",
             {u"cerca"_qs, u"conducenti"_qs, u"--conducente"_qs, u"rossi"_qs, u"{dir}"_qs},
             drivers},
            {"export fogli", {u"export"_qs, u"fogli"_qs, u"{dir}/x.xls"_qs, u"{dir}"_qs}, sheets},
            {"export conducenti", {u"export"_qs, u"conducenti"_qs, u"{dir}/x.xls"_qs, u"{dir}"_qs}, drivers},
            {"export fogli xlsx", {u"export"_qs, u"fogli"_qs, u"{dir}/x.xlsx"_qs, u"{dir}"_qs}, sheets},
            {"pdf fogli", {u"pdf"_qs, u"fogli"_qs, u"{dir}/x.pdf"_qs, u"{dir}"_qs}, sheets},
            {"pdf conducenti", {u"pdf"_qs, u"conducenti"_qs, u"{dir}/x.pdf"_qs, u"{dir}"_qs}, drivers},
            {"backup", {u"backup"_qs, u"{dir}/copia"_qs, u"{dir}"_qs}, sheets},
        };
        for (const char *kind : {"fifo", "lock"})
            for (const auto &[name, args, archive] : commands)
                QTest::addRow("%s, %s", name, kind) << QString::fromLatin1(kind) << args << archive;
    }
    void failsSoonOnAFifoOrALock()
    {
        QFETCH(QString, kind);
        QFETCH(QStringList, args);
        QFETCH(QString, archive);
        QTemporaryDir dir;
        DriverRecord rossi;
        rossi.setText(driver::Field::Conducente, u"Rossi Mario"_qs);
        // A readable archive would hold one record at position 1: an empty sheet, or the driver
        // Rossi Mario. Each command would then have something to act on, so the failure must come
        // from the obstacle.
        const QByteArray record =
            archive == QString::fromUtf16(sheet::kArchiveName) ? ServiceSheetRecord().bytes() : rossi.bytes();
        // Placed puts the chosen obstacle under the archive's name; it stays alive until the end
        // of the test, so the obstacle lasts through the whole run.
        const obstacle::Placed placed(kind, dir.filePath(archive), record);
        QVERIFY(placed);
        const CliRun run = runCli(args.replaceInStrings(u"{dir}"_qs, dir.path()));
        // The run's duration in milliseconds is shown if the run did not end soon enough.
        QVERIFY2(obstacle::endedSoon(run), qPrintable(u"%1 ms"_qs.arg(run.ms)));
        QCOMPARE(run.code, 1);
        QCOMPARE(run.out, QByteArray());
        QVERIFY2(run.err.contains("Impossibile leggere "), run.err.constData());
        // The folder must list only the archive's entry, hidden and system entries included: no
        // x.pdf, x.xls or copia was made.
        QCOMPARE(
            QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System | QDir::Hidden),
            QStringList{archive});
    }

    // A command that reads a missing archive finds nothing there and never creates it.
    void aMissingArchiveStaysMissing_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("archive");
        QTest::addColumn<QByteArray>("document"); // what lands in {dir}/x.xls
        const QString sheets = QString::fromUtf16(sheet::kArchiveName),
                      drivers = QString::fromUtf16(driver::kArchiveName);
        // dump and riepilogo exit 0 and print nothing, and pdf foglio exits 1. export conducenti
        // writes an x.xls holding only the header and footer; the other rows expect no bytes
        // there.
        QTest::newRow("dump fogli") << QStringList{u"dump"_qs, u"fogli"_qs, u"{dir}"_qs} << 0 << sheets
                                    << QByteArray();
        QTest::newRow("dump conducenti")
            << QStringList{u"dump"_qs, u"conducenti"_qs, u"{dir}"_qs} << 0 << drivers << QByteArray();
        QTest::newRow("pdf foglio") << QStringList{u"pdf"_qs, u"foglio"_qs, u"1"_qs, u"{dir}/x.pdf"_qs,
                                                   u"{dir}"_qs}
                                    << 1 << sheets << QByteArray();
        QTest::newRow("riepilogo fogli-aperti")
            << QStringList{u"riepilogo"_qs, u"fogli-aperti"_qs, u"{dir}"_qs} << 0 << sheets << QByteArray();
        QTest::newRow("export conducenti")
            << QStringList{u"export"_qs, u"conducenti"_qs, u"{dir}/x.xls"_qs, u"{dir}"_qs} << 0 << drivers
            << exports::header(exports::drivers()) + exports::kFooter;
    }
    void aMissingArchiveStaysMissing()
    {
        QFETCH(QStringList, args);
        QFETCH(int, code);
        QFETCH(QString, archive);
        QFETCH(QByteArray, document);
        QTemporaryDir dir;
        const CliRun run = runCli(args.replaceInStrings(u"{dir}"_qs, dir.path()));
        QCOMPARE(run.code, code);
        // Standard output stays empty even for the runs that exit 0.
        QCOMPARE(run.out, QByteArray());
        QVERIFY(!QFile::exists(dir.filePath(archive)));
        QCOMPARE(fileBytes(dir.filePath(u"x.xls"_qs)), document);
        QVERIFY(!QFile::exists(dir.filePath(u"x.pdf"_qs)));
    }

    void wrongArchiveOrFolder()
    {
        QTemporaryDir dir;
        // An unknown archive name and an empty command line are usage errors. A folder that does
        // not exist is instead a failure with exit 1 that names it.
        QCOMPARE(runCli({u"dump"_qs, u"altro"_qs, dir.path()}).code, 2);
        QCOMPARE(runCli({}).code, 2);
        const CliRun nowhere = runCli(
            {u"pdf"_qs, u"foglio"_qs, u"1"_qs, dir.filePath(u"x.pdf"_qs), dir.filePath(u"altrove"_qs)});
        QCOMPARE(nowhere.code, 1);
        QVERIFY(nowhere.err.contains("Cartella inesistente: "));
    }

    // A FIFO or a device under an archive's name once hung the dump or never let it end.
    void dumpRefusesWhatIsNotAFile()
    {
        QTemporaryDir dir;
        // A FIFO under one archive name and a symbolic link to /dev/zero under the other, so the
        // second name resolves to a character device that never runs out of bytes.
        QCOMPARE(::mkfifo(QFile::encodeName(dir.filePath(u"Navolta.pro"_qs)).constData(), 0666), 0);
        QVERIFY(QFile::link(u"/dev/zero"_qs, dir.filePath(u"Conducenti.pro"_qs)));
        for (const QString &kind : {u"fogli"_qs, u"conducenti"_qs}) {
            const CliRun run = runCli({u"dump"_qs, kind, dir.path()});
            QCOMPARE(run.code, 1);
            QVERIFY(run.err.contains("non \xc3\xa8 un file ordinario"));
        }
        // pdf foglio with the FIFO in place must also end with exit 1.
        const CliRun run = runCli({u"pdf"_qs, u"foglio"_qs, u"1"_qs, dir.filePath(u"x.pdf"_qs), dir.path()});
        QCOMPARE(run.code, 1);
    }

    // Output sent to a full disk (`> dump.jsonl`): the command fails and says so, never exit 0 with a
    // cut-off file. /dev/full stands for the disk.
    void outputThatCannotBeWrittenFails_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::newRow("dump") << QStringList{u"dump"_qs, u"fogli"_qs, u"{dir}"_qs};
        QTest::newRow("riepilogo") << QStringList{u"riepilogo"_qs, u"fogli-aperti"_qs, u"{dir}"_qs};
        QTest::newRow("cerca") << QStringList{u"cerca"_qs, u"fogli"_qs, u"--numero"_qs, u"1"_qs, u"{dir}"_qs};
        // "-" as the export's output name writes the document to standard output.
        QTest::newRow("export") << QStringList{u"export"_qs, u"fogli"_qs, u"-"_qs, u"{dir}"_qs};
    }
    void outputThatCannotBeWrittenFails()
    {
        QFETCH(QStringList, args);
        QTemporaryDir dir;
        {
            ArchiveFile a = sheetArchive(ProgramFolder(dir.path()));
            QVERIFY(a.open());
            ServiceSheetRecord r;
            r.setText(sheet::Field::Numero, u"1"_qs);
            QCOMPARE(a.append(r.bytes()), 1);
        }
        QProcess p;
        // Writes to /dev/full fail with ENOSPC, so every command here fails to write its output.
        p.setStandardOutputFile(u"/dev/full"_qs);
        p.start(qEnvironmentVariable("NAVOLTA_CLI"), args.replaceInStrings(u"{dir}"_qs, dir.path()));
        QVERIFY(p.waitForFinished(30000));
        // The tool must exit normally with code 1 and name standard output in its error, not crash
        // or report success.
        QCOMPARE(p.exitStatus(), QProcess::NormalExit);
        QCOMPARE(p.exitCode(), 1);
        QVERIFY(p.readAllStandardError().contains("standard output"));
    }
};

// Runs the tests under a QCoreApplication, so this test process needs no display.
QTEST_GUILESS_MAIN(TestCli)
#include "tst_cli.moc"
