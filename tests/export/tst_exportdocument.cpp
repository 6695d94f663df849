/*
 * Tests the export of archive records as an HTML table that a spreadsheet can open. It covers the
 * header of each export set, the escaping and code-page encoding of cells, joined columns, edited
 * cells, a round trip through an archive file, and what saving leaves behind on failure or
 * cancellation. The helpers fill a model with beginFill, one appendRecord per record and then
 * endFill. They write the model to memory and cut out the rows between header and footer, so tests
 * compare only data rows. Each test builds its own ExportModel from exports::sheets() or
 * exports::drivers() and checks the grid's data against the exported bytes.
 */
#include "ChildProcess.h"
#include "Files.h"
#include "export/ExportDocument.h"
#include "export/ExportFill.h"
#include "export/ExportModel.h"
#include "storage/Archives.h"
#include "storage/Cp1252.h"
#include "storage/Text.h"

#include <QBuffer>
#include <QTemporaryDir>
#include <QTest>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextTable>

namespace {

// The opening tag every exported data cell carries. Header cells differ: they are bold and have
// widths.
const QByteArray kCell = R"(<td style="text-align: left;" sdnum="1040;0;@">)";

// The text must already be encoded, since comparisons are byte for byte: callers write code-page
// bytes such as "\xF2" and HTML entities themselves.
QByteArray cell(const QByteArray &text) { return kCell + text + "</td>"; }

// Returns an empty array unless writeDocument reports Written, so a failed write shows up as a
// mismatch and not as a partial document.
QByteArray documentOf(const ExportModel &model)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    if (exports::writeDocument(buffer, model) != exports::WriteResult::Written)
        return {};
    return buffer.data();
}

// The data rows of a document: what lies between the header and the footer.
QByteArray rowsOf(const ExportModel &model)
{
    // A wrong header or footer yields the readable "not a document" in the comparison output.
    const QByteArray doc = documentOf(model);
    const QByteArray head = exports::header(model.exportSet());
    if (!doc.startsWith(head) || !doc.endsWith(exports::kFooter))
        return "not a document";
    // Example: a 1000-byte document with an 800-byte header and a 20-byte footer gives mid(800,
    // 180).
    return doc.mid(head.size(), doc.size() - head.size() - qsizetype(strlen(exports::kFooter)));
}

// Records go in as their raw bytes, as they lie in the archive; the append calls must sit between
// beginFill and endFill.
template <class R> void fill(ExportModel &model, const QList<R> &records)
{
    model.beginFill();
    for (const R &r : records)
        model.appendRecord(r.bytes());
    model.endFill();
}

// Fields not listed keep whatever a default DriverRecord holds.
DriverRecord driverWith(std::initializer_list<std::pair<driver::Field, QString>> values)
{
    DriverRecord r;
    for (const auto &[field, value] : values)
        r.setText(field, value);
    return r;
}

} // namespace

class TestExportDocument : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void header()
    {
        // Only the start of the sheets header is compared whole; the rest is checked by its ending
        // and its cell count.
        const QByteArray expected =
            R"(<html xmlns:o="urn:schemas-microsoft-com:office:office" )"
            R"(xmlns:x="urn:schemas-microsoft-com:office:excel" xmlns="http://www.w3.org/TR/REC-html40">)"
            R"(<head><meta http-equiv="Content-Type" content="text/html; charset=windows-1252">)"
            R"(<!--[if gte mso 9]><xml><x:ExcelWorkbook><x:ExcelWorksheets><x:ExcelWorksheet>)"
            R"(<x:Name>Fogli di Servizio</x:Name><x:WorksheetOptions><x:Selected/><x:Panes><x:Pane>)"
            R"(<x:Number>1</x:Number><x:ActiveRow>3</x:ActiveRow></x:Pane></x:Panes>)"
            R"(<x:ProtectContents>False</x:ProtectContents><x:ProtectObjects>False</x:ProtectObjects>)"
            R"(<x:ProtectScenarios>False</x:ProtectScenarios></x:WorksheetOptions></x:ExcelWorksheet>)"
            R"(</x:ExcelWorksheets></x:ExcelWorkbook></xml><![endif]--></head><body><table x:str><tr>)"
            R"(<td style="text-align: left; font-weight: bold;" width=200>N. progressivo</td>)"
            R"(<td style="text-align: left; font-weight: bold;" width=150>Tipo Foglio</td>)";
        const QByteArray sheets = exports::header(exports::sheets());
        QVERIFY2(sheets.startsWith(expected), sheets.constData());
        QVERIFY(sheets.endsWith(R"(width=300>Chiusura compilazione</td></tr>)"));
        // Seventeen header cells, matching the seventeen data cells of the blank row in sheetRow.
        QCOMPARE(sheets.count("<td "), 17);

        const QByteArray drivers = exports::header(exports::drivers());
        QVERIFY(drivers.contains("<x:Name>Anagrafica Conducenti</x:Name>"));
        QVERIFY(drivers.contains("<tr><td style=\"text-align: left; font-weight: bold;\" width=250>Cognome e "
                                 "nome</td>"));
        // Città in Windows-1252: one byte for the accented letter.
        QVERIFY(drivers.contains("width=250>Citt\xE0</td>"));
        QVERIFY(drivers.endsWith("width=150>In ferie</td><td style=\"text-align: left; font-weight: bold;\" "
                                 "width=150>Trasferte</td></tr>"));
        // Twenty-five columns for drivers, the same count the read-back test expects from the
        // parsed table.
        QCOMPARE(drivers.count("<td "), 25);
    }

    void emptyArchiveIsHeaderOnly()
    {
        ExportModel model(exports::drivers());
        fill<DriverRecord>(model, {});
        QCOMPARE(model.rowCount(), 0);
        // With no records the document is the header immediately followed by the footer.
        QCOMPARE(documentOf(model), exports::header(exports::drivers()) + exports::kFooter);
    }

    void sheetRow()
    {
        using F = sheet::Field;
        ServiceSheetRecord r;
        // Surrounding spaces are trimmed on export, so "  0042 " is written as "0042".
        r.setText(F::Numero, u"  0042 "_qs);
        r.setText(F::Tipo, u"A"_qs);
        r.setText(F::Vettore, u"Rossi & <Figli> \"NCC\" s.r.l."_qs);
        r.setText(F::Conducente, u"Niccolò Bianchi"_qs);
        r.setText(F::Contratto, u"€ 120,00"_qs);
        ServiceSheetRecord blank;
        ExportModel model(exports::sheets());
        fill<ServiceSheetRecord>(model, {r, blank});

        // Columns 2 and 3 are empty, ampersand, angle brackets and quotes become entities, and ò
        // becomes the single byte 0xF2.
        QByteArray first = "<tr>" + cell("0042") + cell("A") + cell("") + cell("") +
                           cell("Rossi &amp; &lt;Figli&gt; &quot;NCC&quot; s.r.l.") +
                           cell("Niccol\xF2 Bianchi");
        for (int i = 0; i < 7; ++i)
            first += cell("");
        // The euro sign becomes the single byte 0x80 in the code page.
        first += cell("\x80 120,00") + cell("") + cell("") + cell("") + "</tr>";
        QByteArray second = "<tr>";
        for (int i = 0; i < 17; ++i)
            second += cell("");
        second += "</tr>";
        QCOMPARE(rowsOf(model), first + second);
        // The grid shows the text as it is, not escaped.
        QCOMPARE(model.data(model.index(0, 5)).toString(), u"Rossi & <Figli> \"NCC\" s.r.l."_qs);
        // For the second, blank record the grid's first column gives "2", though every exported
        // cell of that row is empty.
        QCOMPARE(model.data(model.index(1, 0)).toString(), u"2"_qs);
        // The grid's header text is short ("N."), while the document's header says "N.
        // progressivo".
        QCOMPARE(model.headerData(0, Qt::Horizontal).toString(), u"N."_qs);
        QCOMPARE(model.headerData(8, Qt::Horizontal).toString(), u"Targa"_qs);
    }

    void joinedCells_data()
    {
        QTest::addColumn<QString>("cap");
        QTest::addColumn<QString>("citta");
        QTest::addColumn<QString>("prov");
        QTest::addColumn<QString>("grid");
        QTest::addColumn<QByteArray>("exported");
        // The grid joins postcode, city and province with single spaces and keeps them. The export
        // trims the joined text, so an empty postcode turns " Forlì FC" into "Forlì FC". An inner
        // double space, as in "00184  RM", is kept.
        QTest::newRow("all three") << u"00184"_qs << u"Roma"_qs << u"RM"_qs << u"00184 Roma RM"_qs
                                   << QByteArray("00184 Roma RM");
        QTest::newRow("no postcode") << u""_qs << u"Forlì"_qs << u"FC"_qs << u" Forlì FC"_qs
                                     << QByteArray("Forl\xEC FC");
        QTest::newRow("no city") << u"00184"_qs << u""_qs << u"RM"_qs << u"00184  RM"_qs
                                 << QByteArray("00184  RM");
        QTest::newRow("only province") << u""_qs << u""_qs << u"RM"_qs << u"  RM"_qs << QByteArray("RM");
        // All three empty give two spaces in the grid and an empty exported cell.
        QTest::newRow("empty") << u""_qs << u""_qs << u""_qs << u"  "_qs << QByteArray();
    }
    void joinedCells()
    {
        QFETCH(QString, cap);
        QFETCH(QString, citta);
        QFETCH(QString, prov);
        QFETCH(QString, grid);
        QFETCH(QByteArray, exported);
        using F = driver::Field;
        ExportModel model(exports::drivers());
        fill<DriverRecord>(model, {driverWith({{F::Conducente, u"Verdi Anna"_qs},
                                               {F::Cap, cap},
                                               {F::Citta, citta},
                                               {F::Prov, prov},
                                               {F::Marca, u"Fiat"_qs},
                                               {F::Ferie, driver::kYes},
                                               {F::Trasferte, driver::kNo}})});
        // The joined value sits at grid column 5 but at export column 4, after Conducente and
        // three empty cells. The grid has one more leading column than the document.
        QCOMPARE(model.data(model.index(0, 5)).toString(), grid);
        QByteArray expected = "<tr>" + cell("Verdi Anna") + cell("") + cell("") + cell("") + cell(exported);
        for (int i = 0; i < 12; ++i)
            expected += cell("");
        // kYes is exported as "Sì" in the code page and kNo as "No".
        expected += cell("Fiat") + cell("") + cell("") + cell("") + cell("") + cell("") + cell("S\xEC") +
                    cell("No") + "</tr>";
        QCOMPARE(rowsOf(model), expected);
    }

    void editedCells()
    {
        using F = driver::Field;
        ExportModel model(exports::drivers());
        fill<DriverRecord>(model, {driverWith({{F::Ferie, driver::kNo}, {F::Trasferte, driver::kNo}}),
                                   driverWith({{F::Ferie, driver::kNo}})});
        // Grid column 24 corresponds to the document's "In ferie" column, the one before
        // Trasferte.
        const QModelIndex ferie = model.index(0, 24);
        QVERIFY(model.flags(ferie) & Qt::ItemIsEditable);
        QVERIFY(!(model.flags(model.index(0, 1)) & Qt::ItemIsEditable));
        // setData refuses a column that flags() does not mark editable.
        QVERIFY(!model.setData(model.index(0, 1), u"changed"_qs));

        // Trimmed on export, escaped, and a character the code page lacks kept as a reference.
        QVERIFY(model.setData(ferie, u"  Sì, dal 1° <agosto> ✓ "_qs));
        QCOMPARE(model.data(ferie).toString(), u"  Sì, dal 1° <agosto> ✓ "_qs);
        const QByteArray rows = rowsOf(model);
        QVERIFY(rows.contains(cell("S\xEC, dal 1\xB0 &lt;agosto&gt; &#10003;") + cell("No") + "</tr>"));
        // The other row keeps its own values.
        QVERIFY(rows.endsWith(cell("No") + cell("") + "</tr>"));

        ExportModel sheets(exports::sheets());
        fill<ServiceSheetRecord>(sheets, {ServiceSheetRecord()});
        // Sheets column 13 is read-only and column 14 editable; the edited text appears between
        // two empty exported cells.
        QVERIFY(!(sheets.flags(sheets.index(0, 13)) & Qt::ItemIsEditable));
        QVERIFY(sheets.setData(sheets.index(0, 14), u"Contratto n. 7"_qs));
        QVERIFY(rowsOf(sheets).contains(cell("") + cell("Contratto n. 7") + cell("")));
    }

    // What a spreadsheet reads back from the file is the archive's text, cell for cell.
    void readBackEqualsArchive()
    {
        using F = driver::Field;
        QTemporaryDir dir;
        const ProgramFolder folder(dir.path());
        const QList<DriverRecord> drivers = {
            driverWith({{F::Conducente, u"Rossi & <Figli>"_qs},
                        {F::Via, u"Via \"Garibaldi\" 5"_qs},
                        {F::Cap, u"00184"_qs},
                        {F::Citta, u"Città di Castello"_qs},
                        {F::Prov, u"PG"_qs},
                        {F::Compensi, u"€ 1.500 > minimo"_qs},
                        {F::PartitaIva, u"01234567890"_qs},
                        {F::Marca, u"Škoda"_qs},
                        {F::Modello, u"Superb"_qs},
                        {F::Ferie, driver::kYes}}),
            driverWith({{F::Conducente, u"Bianchi Luca"_qs}, {F::Citta, u"Milano"_qs}}),
        };
        {
            // The writing ArchiveFile lives only in this block, so its lifetime ends before a
            // second ArchiveFile reads the folder.
            ArchiveFile archive = driverArchive(folder);
            QVERIFY(archive.open());
            for (const DriverRecord &r : drivers)
                QVERIFY(archive.append(r.bytes()) > 0);
        }
        ExportModel model(exports::drivers());
        ArchiveFile archive = driverArchive(folder);
        QVERIFY(exports::fillFromArchive(model, archive));
        const QString path = folder.file(u"Conducenti.xls");
        QCOMPARE(exports::saveDocument(path, model), exports::WriteResult::Written);

        QTextDocument doc;
        // QTextDocument parses the decoded HTML the way a reader of the file would, turning
        // entities back into characters.
        doc.setHtml(cp1252::decode(fileBytes(path)));
        // The cursor at the start may not be inside the table, so the loop steps block by block
        // until it finds one.
        QTextTable *table = QTextCursor(&doc).currentTable();
        for (QTextCursor c(&doc); !table && !c.atEnd(); c.movePosition(QTextCursor::NextBlock))
            table = c.currentTable();
        QVERIFY(table);
        // One header row plus one row per record.
        QCOMPARE(table->rows(), 1 + drivers.size());
        QCOMPARE(table->columns(), 25);
        QCOMPARE(table->cellAt(0, 4).firstCursorPosition().block().text(), u"Città"_qs);
        for (int r = 0; r < drivers.size(); ++r) {
            for (int c = 0; c < 25; ++c) {
                const ExportColumn &column = exports::drivers().columns[c];
                QStringList parts;
                for (int i = 0; i < column.fieldCount(); ++i)
                    parts << drivers[r].Record::text(column.fields[i]);
                const QString cellText = table->cellAt(r + 1, c).firstCursorPosition().block().text();
                // Each expected cell joins the column's fields with single spaces and trims the
                // result, the same rule the export applies. For the first record the city column
                // gives "00184 Città di Castello PG".
                QCOMPARE(cellText, text::trimmed(parts.join(u' ')));
            }
        }
    }

    // A failed or cancelled export leaves the previous file whole.
    void previousFileSurvivesFailure()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(u"Navolta.xls"_qs);
        writeFileBytes(path, "previous export");
        ExportModel model(exports::sheets());
        ServiceSheetRecord r;
        r.setText(sheet::Field::Committente, QString(250, u'x'));
        // 5000 records with a 250-character field make a document far larger than the 200 KiB
        // limit below.
        fill<ServiceSheetRecord>(model, QList<ServiceSheetRecord>(5000, r));

        // The child process runs with a file-size limit, so the write fails partway. The child
        // exits with 0 only if saveDocument reported Failed, and the parent then checks that the
        // old bytes are untouched.
        const int code = runInChild(
            [&] { return exports::saveDocument(path, model) == exports::WriteResult::Failed ? 0 : 1; },
            {.fileSizeLimit = 200 * 1024});
        QCOMPARE(code, 0);
        QCOMPARE(fileBytes(path), QByteArray("previous export"));

        qint64 told = 0;
        // The callback receives the number of rows written so far; returning false cancels the
        // save. told keeps the last count it was given.
        const auto cancel = [&](qint64 rows) {
            told = rows;
            return rows < 2000;
        };
        QCOMPARE(exports::saveDocument(path, model, cancel), exports::WriteResult::Cancelled);
        QCOMPARE(told, 2000);
        QCOMPARE(fileBytes(path), QByteArray("previous export"));
        // After cancelling, no extra file is left in the directory beside the target.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{u"Navolta.xls"_qs});

        QCOMPARE(exports::saveDocument(path, model), exports::WriteResult::Written);
        // A save that succeeds replaces the old content with exactly the bytes writeDocument
        // produces in memory.
        QCOMPARE(fileBytes(path), documentOf(model));
    }
};

// QTEST_MAIN supplies main. The moc include is needed because a Q_OBJECT class is declared in this
// .cpp file.
QTEST_MAIN(TestExportDocument)
#include "tst_exportdocument.moc"
