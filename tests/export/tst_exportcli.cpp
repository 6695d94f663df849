#include "Files.h"
#include "cli/RunCli.h"
#include "export/ExportFill.h"
#include "export/ExportModel.h"
#include "storage/Archives.h"
#include "storage/Text.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QXmlStreamReader>

namespace {

CliRun cli(const QStringList &args) { return runCli(QStringList{u"export"_qs} + args); }

using Grid = QList<QStringList>;

// The title row, then every cell as the export writes it: the grid's text, trimmed.
Grid expectedCells(const ExportSet &set, const ProgramFolder &folder)
{
    Grid grid{{}};
    for (const ExportColumn &column : set.columns)
        grid[0] << QString::fromUtf16(column.title);
    ExportModel model(set);
    ArchiveFile archive(folder.file(set.archiveName), set.layout->size());
    if (!exports::fillFromArchive(model, archive))
        return {};
    for (qint64 row = 0; row < model.records(); ++row) {
        grid << QStringList();
        for (int c = 0; c < int(set.columns.size()); ++c)
            grid.last() << text::trimmed(model.cellText(row, c));
    }
    return grid;
}

// The cells as a spreadsheet reading the .csv shows them: a cell that would be a formula was written
// behind an apostrophe, which the spreadsheet takes as "text follows" and does not show. Empty when a
// cell would still run: a formula sign at its start, also behind blanks the spreadsheet trims.
Grid asSpreadsheetShowsCsv(Grid grid)
{
    for (QStringList &row : grid) {
        for (QString &cell : row) {
            const QString shown = cell.startsWith(u'\'') ? cell.mid(1) : cell;
            static const QRegularExpression formula(u"^\\s*[=+\\-@]"_qs);
            if (formula.match(cell).hasMatch())
                return {};
            cell = shown;
        }
    }
    return grid;
}

// RFC 4180 with ";" between cells, after the UTF-8 byte order mark; every line must end in CRLF.
Grid parseCsv(const QByteArray &bytes)
{
    if (!bytes.startsWith("\xEF\xBB\xBF") || !bytes.endsWith("\r\n"))
        return {};
    const QString text = QString::fromUtf8(bytes.sliced(3));
    Grid grid{{}};
    QString cell;
    bool quoted = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (quoted) {
            if (c == u'"' && i + 1 < text.size() && text[i + 1] == u'"')
                cell += text[++i];
            else if (c == u'"')
                quoted = false;
            else
                cell += c;
        } else if (c == u'"' && cell.isEmpty()) {
            quoted = true;
        } else if (c == u';') {
            grid.last() << std::exchange(cell, {});
        } else if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') {
            grid.last() << std::exchange(cell, {});
            grid << QStringList();
            ++i;
        } else if (c == u'\r' || c == u'\n') {
            return {}; // a bare line break outside quotes
        } else {
            cell += c;
        }
    }
    grid.removeLast();
    return grid;
}

// True when every part's checksum and sizes in the zip hold.
bool zipIsSound(const QString &zip)
{
    QProcess unzip;
    unzip.start(u"unzip"_qs, {u"-tq"_qs, zip});
    return unzip.waitForFinished() && unzip.exitStatus() == QProcess::NormalExit && unzip.exitCode() == 0;
}

QByteArray unzipped(const QString &zip, const QString &member)
{
    QProcess unzip;
    unzip.start(u"unzip"_qs, {u"-p"_qs, zip, member});
    unzip.waitForFinished();
    return unzip.readAllStandardOutput();
}

// The workbook's only sheet read back: its name, its cells (every one an inline text), its column
// widths in pixels, the frozen title row and the filter over every row and column.
struct Workbook
{
    QString sheetName;
    Grid cells;
    QList<int> widths;
    bool titleFrozen = false;
    QString filter;
    bool allText = true;
};

int columnOf(QStringView ref)
{
    int column = 0;
    for (const QChar c : ref) {
        if (!c.isLetter())
            break;
        column = column * 26 + (c.unicode() - u'A' + 1);
    }
    return column - 1;
}

Workbook readXlsx(const QString &path)
{
    Workbook book;
    QXmlStreamReader workbook(unzipped(path, u"xl/workbook.xml"_qs));
    while (workbook.readNextStartElement() || !workbook.atEnd()) {
        if (workbook.isStartElement() && workbook.name() == u"sheet")
            book.sheetName = workbook.attributes().value(QLatin1StringView("name")).toString();
    }
    QXmlStreamReader xml(unzipped(path, u"xl/worksheets/sheet1.xml"_qs));
    while (!xml.atEnd()) {
        if (!xml.readNext() || !xml.isStartElement())
            continue;
        const QXmlStreamAttributes a = xml.attributes();
        if (xml.name() == u"row") {
            // A row with no cell is not written at all.
            while (book.cells.size() < a.value(QLatin1StringView("r")).toInt())
                book.cells << QStringList();
        } else if (xml.name() == u"c") {
            book.allText = book.allText && a.value(QLatin1StringView("t")) == u"inlineStr";
            const int column = columnOf(a.value(QLatin1StringView("r")));
            while (book.cells.last().size() < column)
                book.cells.last() << QString();
            book.cells.last() << QString();
        } else if (xml.name() == u"t") {
            // Control characters XML cannot carry are written as _xHHHH_.
            static const QRegularExpression escaped(u"_x([0-9A-Fa-f]{4})_"_qs);
            const QString text = xml.readElementText();
            QString cell;
            qsizetype from = 0;
            for (const QRegularExpressionMatch &m : escaped.globalMatch(text)) {
                cell += QStringView(text).sliced(from, m.capturedStart() - from);
                cell += QChar(m.captured(1).toUShort(nullptr, 16));
                from = m.capturedEnd();
            }
            book.cells.last().last() = cell + text.sliced(from);
        } else if (xml.name() == u"col") {
            // A width is stored in characters of the default font, 7 pixels each, padding included.
            book.widths << qRound(a.value(QLatin1StringView("width")).toDouble() * 7);
        } else if (xml.name() == u"pane") {
            book.titleFrozen = a.value(QLatin1StringView("ySplit")) == u"1" &&
                               a.value(QLatin1StringView("state")) == u"frozen";
        } else if (xml.name() == u"autoFilter") {
            book.filter = a.value(QLatin1StringView("ref")).toString();
        }
    }
    return xml.hasError() ? Workbook() : book;
}

// What a spreadsheet shows of a file: every cell's text, and how many cells hold a formula. Read by
// LibreOffice, headless, turned into its flat XML; a .csv is read with its formulas evaluated, as its
// import offers. Empty when LibreOffice is not there or cannot read the file.
struct Opened
{
    bool read = false;
    QStringList texts;
    int formulas = 0;
};

Opened openInSpreadsheet(const QString &file, const QString &workDir)
{
    QStringList args{u"-env:UserInstallation=file://"_qs + workDir + u"/profilo"_qs, u"--headless"_qs};
    if (file.endsWith(u".csv"))
        // ";" between cells, '"' around them, UTF-8, from line 1, Italian, ... evaluate formulas.
        args << u"--infilter=CSV:59,34,76,1,,1040,false,false,false,false,false,-1,true"_qs;
    args << u"--convert-to"_qs << u"fods"_qs << u"--outdir"_qs << workDir << file;
    QProcess soffice;
    soffice.start(u"soffice"_qs, args);
    if (!soffice.waitForFinished(120000))
        return {};
    QFile fods(workDir + u'/' + QFileInfo(file).completeBaseName() + u".fods"_qs);
    if (!fods.open(QIODevice::ReadOnly))
        return {};
    Opened opened{true, {}, 0};
    QXmlStreamReader xml(&fods);
    bool inParagraph = false;
    while (!xml.atEnd()) {
        xml.readNext();
        const QStringView name = xml.qualifiedName();
        if (xml.isStartElement() && name == u"table:table-cell") {
            opened.formulas += xml.attributes().hasAttribute(u"table:formula"_qs);
            opened.texts << QString();
        } else if (opened.texts.isEmpty()) {
            continue; // the document's settings and styles before the table
        } else if (xml.isStartElement() && name == u"text:p") {
            if (inParagraph || !opened.texts.last().isEmpty())
                opened.texts.last() += u'\n';
            inParagraph = true;
        } else if (xml.isEndElement() && name == u"text:p") {
            inParagraph = false;
        } else if (xml.isStartElement() && name == u"text:s") {
            opened.texts.last() += QString(qMax(1, xml.attributes().value(u"text:c"_qs).toInt()), u' ');
        } else if (xml.isCharacters() && inParagraph) {
            opened.texts.last() += xml.text();
        }
    }
    return xml.hasError() ? Opened() : opened;
}

// Cells made to trip a writer: accents, euro signs, quotes, separators, line breaks, leading
// zeros, formulas and a phone number that a spreadsheet would read as a number.
void writeTrickyArchives(const ProgramFolder &folder)
{
    ArchiveFile sheets = sheetArchive(folder);
    QVERIFY(sheets.open());
    ServiceSheetRecord s;
    s.setText(sheet::Field::Numero, u"0012"_qs);
    s.setText(sheet::Field::Conducente, u"Niccolò Forlì"_qs);
    s.setText(sheet::Field::Committente, u"Hotel \"Bella Vista\"; Spa & <Terme> €"_qs);
    s.setText(sheet::Field::Prelevamento, u"=SOMMA(A1:A3)"_qs);
    s.setText(sheet::Field::Arrivo, u"+39 0543 123456"_qs);
    s.setText(sheet::Field::Variazione, u"riga uno\r\nriga\x01due;\"tre\""_qs);
    s.setText(sheet::Field::Partenza, u"=HYPERLINK(\"http://x.invalid/\";\"clic\")"_qs);
    s.setText(sheet::Field::Rientro, u"@SOMMA(A1)"_qs);
    s.setText(sheet::Field::Annullamento, u"-1+2"_qs);
    s.setText(sheet::Field::Chiusura, u"=cmd|' /C calc'!A0"_qs);
    s.setText(sheet::Field::Targa, u"_x0041_"_qs); // reads as an escape unless written as one
    QCOMPARE(sheets.append(s.bytes()), 1);
    QCOMPARE(sheets.append(ServiceSheetRecord().bytes()), 2);

    ArchiveFile drivers = driverArchive(folder);
    QVERIFY(drivers.open());
    DriverRecord d;
    d.setText(driver::Field::Conducente, u"D'Annunzio Gabriele"_qs);
    d.setText(driver::Field::Cap, u"00184"_qs);
    d.setText(driver::Field::Citta, u"Roma"_qs);
    d.setText(driver::Field::Modello, u"Panda"_qs);
    d.setText(driver::Field::Note, u"=1+1\nsecondo rigo"_qs);
    d.setText(driver::Field::Ferie, driver::kYes);
    d.setText(driver::Field::Trasferte, driver::kNo);
    QCOMPARE(drivers.append(d.bytes()), 1);
}

} // namespace

class TestExportCli : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // One sheet with every character that needs an entity and a few the code page holds in one byte,
    // against the document written out by hand.
    void writesTheExpectedDocument()
    {
        QTemporaryDir dir;
        const ProgramFolder folder(dir.path());
        {
            ArchiveFile a = sheetArchive(folder);
            QVERIFY(a.open());
            ServiceSheetRecord r;
            r.setText(sheet::Field::Numero, u"0012"_qs);
            r.setText(sheet::Field::Tipo, u"A"_qs);
            r.setText(sheet::Field::Vettore, u" NCC Città & Figli "_qs);
            r.setText(sheet::Field::Conducente, u"Niccolò Forlì"_qs);
            r.setText(sheet::Field::Targa, u"AB123CD"_qs);
            r.setText(sheet::Field::Committente, u"Hotel \"Bella Vista\" & <Spa> €"_qs);
            QCOMPARE(a.append(r.bytes()), 1);
        }
        const QByteArray archive = fileBytes(folder.file(sheet::kArchiveName));
        const QString out = dir.filePath(u"uscita.xls"_qs);
        const CliRun run = cli({u"fogli"_qs, out, dir.path()});
        QCOMPARE(run.code, 0);
        QCOMPARE(run.err, QByteArray());
        const QByteArray expected = fileBytes(QFINDTESTDATA("fixtures/fogli-una-scheda.xls"));
        QVERIFY(!expected.isEmpty());
        QCOMPARE(fileBytes(out), expected);
        QCOMPARE(fileBytes(folder.file(sheet::kArchiveName)), archive);
    }

    // Every format holds exactly the export's cells, chosen by the extension or by --formato, to a
    // file or to standard output.
    void formatsReadBack_data()
    {
        QTest::addColumn<QString>("archive");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("format");
        for (const QString &archive : {u"fogli"_qs, u"conducenti"_qs}) {
            for (const QString &format : {u"xlsx"_qs, u"csv"_qs}) {
                const QByteArray kind = archive.toLatin1() + ' ' + format.toLatin1();
                QTest::newRow(kind + " by extension")
                    << archive << u"uscita."_qs + format.toUpper() << QString();
                QTest::newRow(kind + " by option") << archive << u"uscita.txt"_qs << format;
                QTest::newRow(kind + " to stdout") << archive << u"-"_qs << format;
            }
        }
    }
    void formatsReadBack()
    {
        QFETCH(QString, archive);
        QFETCH(QString, file);
        QFETCH(QString, format);
        QTemporaryDir dir;
        const ProgramFolder folder(dir.path());
        writeTrickyArchives(folder);
        const ExportSet &set = archive == u"fogli" ? exports::sheets() : exports::drivers();

        const QString out = file == u"-" ? file : dir.filePath(file);
        QStringList args{archive, out, dir.path()};
        if (!format.isEmpty())
            args << u"--formato"_qs << format;
        const CliRun run = cli(args);
        QCOMPARE(run.code, 0);
        QCOMPARE(run.err, QByteArray());
        QString written = out;
        if (file == u"-") {
            written = dir.filePath(u"stdout"_qs);
            writeFileBytes(written, run.out);
        } else {
            QVERIFY(run.out.isEmpty());
        }

        const Grid expected = expectedCells(set, folder);
        QCOMPARE(expected.size(), archive == u"fogli" ? 3 : 2);
        if (format == u"csv" || file.endsWith(u".CSV")) {
            const QByteArray csv = fileBytes(written);
            QCOMPARE(asSpreadsheetShowsCsv(parseCsv(csv)), expected);
            if (archive == u"fogli") {
                for (const char *cell : {";\"'@SOMMA(A1)\";", ";\"'-1+2\";", ";\"'=cmd|' /C calc'!A0\"\r\n",
                                         ";\"'=HYPERLINK(\"\"http://x.invalid/\"\";\"\"clic\"\")\";"})
                    QVERIFY2(csv.contains(cell), cell);
            }
            return;
        }
        QVERIFY(zipIsSound(written));
        Workbook book = readXlsx(written);
        QCOMPARE(book.sheetName, QString::fromUtf16(set.worksheet));
        const QChar lastColumn(u'A' + int(set.columns.size()) - 1);
        QCOMPARE(book.filter, u"A1:"_qs + lastColumn + QString::number(expected.size()));
        QVERIFY(book.cells.size() <= expected.size());
        book.cells.resize(expected.size()); // the filter covers the empty rows at the end
        for (qsizetype r = 0; r < expected.size(); ++r) {
            QStringList row = book.cells[r];
            while (row.size() < expected[r].size()) // an empty cell is not written
                row << QString();
            QCOMPARE(row, expected[r]);
        }
        QVERIFY(book.allText);
        QVERIFY(book.titleFrozen);
        QList<int> widths;
        for (const ExportColumn &column : set.columns)
            widths << column.width;
        QCOMPARE(book.widths, widths);
    }

    // A spreadsheet opening any export shows the formula-looking cells as text and runs none of
    // them; in the .csv they show behind the apostrophe that keeps them from running.
    void formulasStayText_data()
    {
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("shownBefore");
        QTest::newRow("xls") << u"xls"_qs << QString();
        QTest::newRow("xlsx") << u"xlsx"_qs << QString();
        QTest::newRow("csv") << u"csv"_qs << u"'"_qs;
    }
    void formulasStayText()
    {
        QFETCH(QString, format);
        QFETCH(QString, shownBefore);
        if (QStandardPaths::findExecutable(u"soffice"_qs).isEmpty())
            QSKIP("LibreOffice is not installed (scripts/setup.sh installs it)");
        QTemporaryDir dir;
        const ProgramFolder folder(dir.path());
        writeTrickyArchives(folder);
        const QString out = dir.filePath(u"uscita."_qs + format);
        QCOMPARE(cli({u"fogli"_qs, out, dir.path()}).code, 0);
        const Opened opened = openInSpreadsheet(out, dir.path());
        QVERIFY(opened.read);
        QCOMPARE(opened.formulas, 0);
        if (format != u"csv") // a .csv has no cell types: leading zeros are the reader's affair
            QVERIFY(opened.texts.contains(u"0012"_qs));
        for (const QString &formula : {u"=SOMMA(A1:A3)"_qs, u"=HYPERLINK(\"http://x.invalid/\";\"clic\")"_qs,
                                       u"@SOMMA(A1)"_qs, u"-1+2"_qs, u"=cmd|' /C calc'!A0"_qs})
            QVERIFY2(opened.texts.contains(shownBefore + formula), qPrintable(formula));
    }

    // The worksheet document is the same whether the name asks for it, the option does, or it goes
    // to standard output.
    void xlsEverywhereIsTheSameDocument()
    {
        QTemporaryDir dir;
        const ProgramFolder folder(dir.path());
        writeTrickyArchives(folder);
        const QString xls = dir.filePath(u"a.xls"_qs);
        QCOMPARE(cli({u"fogli"_qs, xls, dir.path()}).code, 0);
        const QString other = dir.filePath(u"b.dat"_qs);
        QCOMPARE(cli({u"fogli"_qs, other, dir.path()}).code, 0);
        const CliRun out = cli({u"--formato"_qs, u"XLS"_qs, u"fogli"_qs, u"-"_qs, dir.path()});
        QCOMPARE(out.code, 0);
        QCOMPARE(fileBytes(other), fileBytes(xls));
        QCOMPARE(out.out, fileBytes(xls));
    }

    // Any name the file system takes is written, whatever room the temporary file needs; a longer
    // one is refused with its reason.
    void namesOfAnyLength_data()
    {
        QTest::addColumn<int>("bytes");
        QTest::addColumn<QByteArray>("says");
        for (const int bytes : {240, 250, 255})
            QTest::newRow(QByteArray::number(bytes)) << bytes << QByteArray();
        QTest::newRow("256") << 256 << QByteArray(": nome del file troppo lungo.\n");
    }
    void namesOfAnyLength()
    {
        QFETCH(int, bytes);
        QFETCH(QByteArray, says);
        QTemporaryDir dir;
        const ProgramFolder folder(dir.path());
        writeTrickyArchives(folder);
        const QStringList before = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden);
        // "à" is two bytes: the limit is the name's bytes, not its characters.
        const QString name = u"à"_qs + QString(bytes - 6, u'x') + u".csv"_qs;
        QCOMPARE(QFile::encodeName(name).size(), bytes);
        const CliRun run = cli({u"fogli"_qs, dir.filePath(name), dir.path()});
        QStringList after = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden);
        if (says.isEmpty()) {
            QVERIFY2(run.code == 0, run.err.constData());
            QVERIFY(fileBytes(dir.filePath(name)).startsWith("\xEF\xBB\xBF"));
            after.removeOne(name);
        } else {
            QCOMPARE(run.code, 1);
            QVERIFY2(run.err.endsWith(says), run.err.constData());
        }
        QCOMPARE(after, before);
    }

    // The workbook is written straight into its place: nothing goes to the temporary folder, which
    // may be small, shared, or not there at all.
    void xlsxLeavesTheTemporaryFolderAlone_data()
    {
        QTest::addColumn<QString>("tmpdir");
        // Where nothing can be made, so a temporary copy would fail the export.
        QTest::newRow("missing folder") << u"{tmp}/manca"_qs;
        QTest::newRow("a file") << u"{tmp}/file"_qs;
    }
    void xlsxLeavesTheTemporaryFolderAlone()
    {
        QFETCH(QString, tmpdir);
        QTemporaryDir dir;
        QTemporaryDir tmp;
        const ProgramFolder folder(dir.path());
        writeTrickyArchives(folder);
        tmpdir.replace(u"{tmp}"_qs, tmp.path());
        writeFileBytes(tmp.filePath(u"file"_qs), "x");
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(u"TMPDIR"_qs, tmpdir);
        p.setProcessEnvironment(env);
        const QString out = dir.filePath(u"uscita.xlsx"_qs);
        p.start(qEnvironmentVariable("NAVOLTA_CLI"), {u"export"_qs, u"fogli"_qs, out, dir.path()});
        QVERIFY(p.waitForFinished());
        QVERIFY2(p.exitCode() == 0, p.readAllStandardError().constData());
        QCOMPARE(QDir(tmp.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
                 QStringList{u"file"_qs});
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
                 (QStringList{u"Conducenti.pro"_qs, u"Navolta.pro"_qs, u"uscita.xlsx"_qs}));
        QVERIFY(zipIsSound(out));
        QCOMPARE(readXlsx(out).cells.value(1).value(0), u"0012"_qs);
    }

    void failures_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("says");
        QTest::newRow("archive is a folder")
            << QStringList{u"fogli"_qs, u"{dir}/x.xls"_qs, u"{dir}"_qs} << 1 << u"Impossibile leggere "_qs;
        QTest::newRow("file cannot be written")
            << QStringList{u"conducenti"_qs, u"{dir}/manca/x.xls"_qs, u"{dir}"_qs} << 1
            << u"Impossibile scrivere "_qs;
        QTest::newRow("no such folder") << QStringList{u"fogli"_qs, u"{dir}/x.xls"_qs, u"{dir}/manca"_qs} << 1
                                        << u"Cartella inesistente: "_qs;
        QTest::newRow("unknown archive") << QStringList{u"clienti"_qs, u"{dir}/x.xls"_qs} << 2 << u"Uso:"_qs;
        QTest::newRow("no file") << QStringList{u"fogli"_qs} << 2 << u"Uso:"_qs;
        QTest::newRow("unknown format")
            << QStringList{u"fogli"_qs, u"{dir}/x.xls"_qs, u"--formato"_qs, u"ods"_qs} << 2 << u"Uso:"_qs;
    }
    void failures()
    {
        QFETCH(QStringList, args);
        QFETCH(int, code);
        QFETCH(QString, says);
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkdir(u"Navolta.pro"_qs));
        args.replaceInStrings(u"{dir}"_qs, dir.path());
        const CliRun run = cli(args);
        QCOMPARE(run.code, code);
        QVERIFY2(QString::fromUtf8(run.err).startsWith(says), run.err.constData());
        QVERIFY(!QFile::exists(dir.filePath(u"x.xls"_qs)));
    }
};

QTEST_MAIN(TestExportCli)
#include "tst_exportcli.moc"
