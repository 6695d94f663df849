/*
 * Runs the command-line "verifica" on a temporary program folder and checks its report. Each data
 * row builds the folder whole, then damages it in one way. The test checks the exit code, one
 * expected line, the report's opening lines and how many "Danno: " lines appear. wholeFolder
 * writes two service sheets, one driver and that driver's attachment file; patch overwrites bytes
 * in place; leaveJournalHot saves the driver again and leaves its journal as an interrupted save
 * would. After each run the archives' bytes and the folder's entries are compared with a snapshot
 * taken before it, so the command must only read.
 */
#include "Files.h"
#include "cli/RunCli.h"
#include "storage/Archives.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

namespace {

// A whole folder: two sheets, one driver with an attachment that is there.
void wholeFolder(const ProgramFolder &folder)
{
    // The sheets and the drivers go through separate ArchiveFile objects, one per archive kind,
    // each opened before it is appended to.
    ArchiveFile sheets = sheetArchive(folder);
    QVERIFY(sheets.open());
    ServiceSheetRecord s;
    s.setText(sheet::Field::Numero, u"1"_qs);
    // append returns the new record's number, counting from 1. The "duplicate" row later relies on
    // sheet 1 holding the number "1" and sheet 2 coming straight after it.
    QCOMPARE(sheets.append(s.bytes()), 1);
    s.setText(sheet::Field::Numero, u"2"_qs);
    QCOMPARE(sheets.append(s.bytes()), 2);
    ArchiveFile drivers = driverArchive(folder);
    QVERIFY(drivers.open());
    DriverRecord d;
    d.setText(driver::Field::Ferie, driver::kYes);
    d.setText(driver::Field::Trasferte, driver::kNo);
    // The attachment name holds a non-ASCII letter, so the "missing attachment" and "shared" rows
    // also check how the report writes such a name.
    d.setText(driver::Field::File02, u"patente è.pdf"_qs);
    QCOMPARE(drivers.append(d.bytes()), 1);
    // The folder and the file must match the name stored in File02 exactly; the "attachment" row
    // then removes just this file.
    QVERIFY(QDir(folder.path()).mkdir(u"Documenti_Allegati"_qs));
    writeFileBytes(folder.file(u"Documenti_Allegati/patente è.pdf"), "pdf");
}

// Overwrites bytes at an offset without truncating, so the file keeps its length unless the write
// runs past the end. The "tail" row uses that to grow the sheets file.
void patch(const QString &path, qint64 at, const QByteArray &bytes)
{
    // QVERIFY and QCOMPARE return from this helper on failure, and QTest still records the failure
    // for the calling test.
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadWrite));
    QVERIFY(f.seek(at));
    QCOMPARE(f.write(bytes), bytes.size());
}

// Saves the driver again with its name and last description changed, then leaves the save's journal
// hot as a kill before its end does: with the record half written (torn) or wholly new.
void leaveJournalHot(const QString &drivers, bool torn)
{
    // The archive is opened with the driver record size, the same size the verifying command
    // expects for this file.
    ArchiveFile archive(drivers, DriverRecord::size());
    QVERIFY(archive.open());
    QByteArray before;
    QVERIFY(archive.read(1, before));
    DriverRecord record(before);
    record.setText(driver::Field::Conducente, u"Rossi"_qs);
    record.setText(driver::Field::Desc03, u"Carta di circolazione"_qs);
    QVERIFY(archive.write(1, record.bytes()));
    archive.close();
    // Runs after close(), so only this patch and the optional torn write leave the journal and the
    // record changed afterwards.
    patch(drivers + u"-journal"_qs, 0, "NVJRNL3\n");
    // For a torn record every byte from size()/2 onward is put back to its value from before the
    // save, so the record holds new bytes in its first half and old bytes in the rest.
    if (torn) // the first half new, the rest as it was
        patch(drivers, DriverRecord::size() / 2, before.mid(DriverRecord::size() / 2));
}

} // namespace

class TestVerifica : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Columns: the damage key read by reportsWhatIsDamaged, the expected exit code and one line
    // expected somewhere in the output. Rows that only yield a "Nota" ("finished", "empty flag",
    // "shared", "duplicate") expect 0; every "Danno" row expects 1.
    void reportsWhatIsDamaged_data()
    {
        QTest::addColumn<QString>("damage");
        QTest::addColumn<int>("code");
        QTest::addColumn<QByteArray>("line");
        QTest::newRow("whole") << u""_qs << 0 << QByteArray("Nessun danno trovato.");
        QTest::newRow("partial tail")
            << u"tail"_qs << 1 << QByteArray("Danno: 5 byte dopo l'ultima scheda intera (coda parziale).");
        QTest::newRow("hot journal, record torn")
            << u"torn"_qs << 1
            << QByteArray(
                   "Danno: il giornale Conducenti.pro-journal contiene ancora un salvataggio non concluso "
                   "della scheda 1");
        QTest::newRow("hot journal, save finished, a note")
            << u"finished"_qs << 0
            << QByteArray("Nota: il giornale Conducenti.pro-journal non \xc3\xa8 stato chiuso");
        QTest::newRow("bad flag, trasferte")
            << u"flag trasferte"_qs << 1
            << QByteArray("Danno: scheda 1, campo trasferte: \"Si\" invece di \"S\xc3\xac\" o \"No\".");
        QTest::newRow("bad flag, in ferie")
            << u"flag ferie"_qs << 1
            << QByteArray("Danno: scheda 1, campo ferie: \"Si\" invece di \"S\xc3\xac\" o \"No\".");
        QTest::newRow("missing attachment")
            << u"attachment"_qs << 1
            << QByteArray("Danno: scheda 1, campo file02: l'allegato \"patente \xc3\xa8.pdf\" manca da "
                          "Documenti_Allegati.");
        QTest::newRow("length byte")
            << u"length"_qs << 1
            << QByteArray("Danno: scheda 2, campo numero: lunghezza 200 oltre i 20 caratteri.");
        QTest::newRow("journal name a folder")
            << u"journal folder"_qs << 1
            << QByteArray(
                   "Danno: il giornale Conducenti.pro-journal \xc3\xa8 una cartella: nessuna modifica a "
                   "una scheda gi\xc3\xa0 in archivio pu\xc3\xb2 essere salvata.");
        QTest::newRow("archive a dangling link")
            << u"archive link"_qs << 1
            << QByteArray(
                   "Conducenti.pro: non utilizzabile.\n  Danno: Conducenti.pro \xc3\xa8 un collegamento "
                   "a un file che non esiste, non un archivio");
        QTest::newRow("settings a FIFO")
            << u"ini fifo"_qs << 1
            << QByteArray("Navolta.ini: non utilizzabile.\n  Danno: Navolta.ini \xc3\xa8 un file speciale");
        QTest::newRow("empty flag, a note")
            << u"empty flag"_qs << 0 << QByteArray("Nota: scheda 1, campo trasferte: vuoto");
        QTest::newRow("one document for two drivers, a note")
            << u"shared"_qs << 0
            << QByteArray(
                   "Nota: l'allegato \"patente \xc3\xa8.pdf\" \xc3\xa8 nominato da pi\xc3\xb9 schede: 1, 2.");
        QTest::newRow("same number, a note")
            << u"duplicate"_qs << 0
            << QByteArray("Nota: il numero \"1\" \xc3\xa8 in pi\xc3\xb9 schede: 1, 2.");
    }
    // Builds a whole folder, applies the row's damage, snapshots the files, runs the command and
    // checks both the report and that nothing on disk moved.
    void reportsWhatIsDamaged()
    {
        QFETCH(QString, damage);
        QFETCH(int, code);
        QFETCH(QByteArray, line);
        // A fresh temporary folder per row, so one row's damage never carries into the next.
        QTemporaryDir dir;
        const ProgramFolder folder(dir.path());
        wholeFolder(folder);
        const QString sheets = folder.file(sheet::kArchiveName);
        const QString drivers = folder.file(driver::kArchiveName);
        // Driver 1 is the first record, so a field's offset in the layout is also its offset in
        // the file.
        const int trasferte = driver::kLayout.offset(int(driver::Field::Trasferte));
        const int ferie = driver::kLayout.offset(int(driver::Field::Ferie));
        // Worked cases: "tail" writes the 5 bytes of "resto" just past the two whole sheets,
        // giving the "5 byte" line. "length" sets the first byte of sheet 2 to 200, reported as
        // the numero field's length over its limit of 20. "archive link" swaps the drivers archive
        // for a link to a missing file. "ini fifo" puts a FIFO where the settings file goes;
        // mkfifo returns 0 on success.
        if (damage == u"tail")
            patch(sheets, 2 * ServiceSheetRecord::size(), "resto");
        else if (damage == u"torn" || damage == u"finished")
            leaveJournalHot(drivers, damage == u"torn");
        else if (damage == u"flag trasferte")
            patch(drivers, trasferte, shortString("Si"));
        else if (damage == u"flag ferie")
            patch(drivers, ferie, shortString("Si"));
        else if (damage == u"attachment")
            QVERIFY(QFile::remove(folder.file(u"Documenti_Allegati/patente è.pdf")));
        else if (damage == u"length")
            patch(sheets, ServiceSheetRecord::size(), QByteArray(1, char(200)));
        else if (damage == u"journal folder")
            QVERIFY(QDir().mkdir(drivers + u"-journal"_qs));
        else if (damage == u"archive link")
            QVERIFY(QFile::remove(drivers) && QFile::link(dir.filePath(u"manca.pro"_qs), drivers));
        else if (damage == u"ini fifo")
            QCOMPARE(::mkfifo(QFile::encodeName(folder.file(files::kSettings)).constData(), 0600), 0);
        else if (damage == u"empty flag")
            patch(drivers, trasferte, shortString(""));
        else if (damage == u"shared") {
            // "shared" appends a second driver that names the same document in File01, so two
            // records point at one attachment and the report only adds a note.
            ArchiveFile archive = driverArchive(folder);
            DriverRecord d;
            d.setText(driver::Field::Ferie, driver::kNo);
            d.setText(driver::Field::Trasferte, driver::kNo);
            d.setText(driver::Field::File01, u"patente è.pdf"_qs);
            QVERIFY(archive.open());
            QCOMPARE(archive.append(d.bytes()), 2);
        } else if (damage == u"duplicate")
            patch(sheets, ServiceSheetRecord::size(), shortString("1"));
        // Snapshot taken after the damage and before the run; the comparisons at the end prove the
        // command changed none of it.
        const QByteArray sheetBytes = fileBytes(sheets);
        const QByteArray driverBytes = fileBytes(drivers);
        // Hidden entries are listed too, so even a hidden file created by the run would show up as
        // a difference.
        const QStringList filesBefore = QDir(folder.path()).entryList(QDir::AllEntries | QDir::Hidden);

        // runCli returns the exit code and the captured standard output as bytes, so the expected
        // lines are compared as bytes.
        const CliRun run = runCli({u"verifica"_qs, dir.path()});
        QCOMPARE(run.code, code);
        QVERIFY2(run.out.contains(line), run.out.constData());
        // Every row leaves two whole sheets, so the sheets line always reads 2; the "tail" row's
        // extra 5 bytes make no third sheet.
        QVERIFY(run.out.startsWith("Cartella: " + folder.path().toUtf8() + "\nNavolta.pro: 2 schede.\n"));
        // The number of "Danno: " lines equals the code, so each damaging row reports exactly one
        // damage and each note row none.
        QCOMPARE(run.out.count("Danno: "), code);
        // Nothing changed, the journal not repaired either.
        QCOMPARE(fileBytes(sheets), sheetBytes);
        QCOMPARE(fileBytes(drivers), driverBytes);
        QCOMPARE(QDir(folder.path()).entryList(QDir::AllEntries | QDir::Hidden), filesBefore);
    }

    // An empty folder reports both archives as absent and no damage, and exits with 0.
    void emptyFolderAndUsage()
    {
        QTemporaryDir dir;
        const CliRun run = runCli({u"verifica"_qs, dir.path()});
        QCOMPARE(run.code, 0);
        QCOMPARE(run.out, "Cartella: " + dir.path().toUtf8() +
                              "\nNavolta.pro: assente, nessuna scheda.\nConducenti.pro: assente, nessuna "
                              "scheda.\nNessun danno trovato.\n");
        // The command creates nothing in the folder, not even the missing archives.
        QVERIFY(QDir(dir.path()).isEmpty());
        // An extra argument gives exit code 2, a missing folder gives 1: usage errors and
        // unreadable folders get different codes.
        QCOMPARE(runCli({u"verifica"_qs, dir.path(), u"altro"_qs}).code, 2);
        QCOMPARE(runCli({u"verifica"_qs, dir.filePath(u"manca"_qs)}).code, 1);
    }
};

QTEST_GUILESS_MAIN(TestVerifica)
#include "tst_verifica.moc"
