/*
 * Runs the navolta-cli backup and ripristina commands as child processes on a temporary program
 * folder. It checks what they write, what they refuse and what they leave behind. fillFolder
 * builds the folder most tests start from: two archives written through ArchiveFile, settings and
 * other data files, and attachments, two of them with names sha256sum must escape. Backup is
 * expected to copy the firm's files with their permission bits, add a SHA256SUMS list, and leave
 * no folder when anything fails. Restore is expected to check that list before changing anything.
 * Other tests set up faults from outside: a preloaded library that changes a byte, a file-size
 * limit, a hot journal, and a second process saving while copies are taken.
 */
#include "ChildProcess.h"
#include "Files.h"
#include "cli/RunCli.h"
#include "storage/Archives.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QDirIterator>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <sys/resource.h>
#include <sys/stat.h>

namespace {

CliRun backup(const QString &destination, const QString &folder)
{
    // Every path passed is absolute, so the child's working directory does not matter.
    return runCli({u"backup"_qs, destination, folder});
}

// Every file under root, by its path inside it.
QStringList filesUnder(const QString &root)
{
    QStringList found;
    // QDir::Hidden lists dotfiles too. Only files are listed, so empty folders never show up in a
    // comparison.
    QDirIterator it(root, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        found << QDir(root).relativeFilePath(it.next());
    // Sorted, so a listing can be compared with a literal list whatever order the filesystem
    // returns.
    found.sort();
    return found;
}

ServiceSheetRecord sheetNumbered(const QString &number)
{
    ServiceSheetRecord r;
    r.setText(sheet::Field::Numero, number);
    // Committente holds the number 20 times, so two records with different numbers differ in that
    // field as well as in Numero.
    r.setText(sheet::Field::Committente, number.repeated(20));
    return r;
}

// A folder with every kind of file the firm has.
void fillFolder(const ProgramFolder &folder)
{
    ArchiveFile sheets = sheetArchive(folder);
    QVERIFY(sheets.open());
    for (int n = 1; n <= 3; ++n)
        QCOMPARE(sheets.append(sheetNumbered(QString::number(n)).bytes()), n);
    ArchiveFile drivers = driverArchive(folder);
    QVERIFY(drivers.open());
    DriverRecord d;
    d.setText(driver::Field::Conducente, u"Forlì Niccolò"_qs);
    d.setText(driver::Field::File01, u"patente.pdf"_qs);
    QCOMPARE(drivers.append(d.bytes()), 1);
    writeFileBytes(folder.file(files::kSettings), "[Denominazione]\r\nVettore NCC=Rossi\r\n");
    writeFileBytes(folder.file(files::kPassword), "[Accesso]\r\nValore=xyz\r\n");
    writeFileBytes(folder.file(u"Navolta.xls"), "<html></html>");
    writeFileBytes(folder.file(u"Conducenti.xls"), "<html><table></table></html>");
    QVERIFY(QDir(folder.path()).mkpath(u"Documenti_Allegati/vecchi"_qs));
    // 300000 bytes, three times the file-size limit that fullDiskLeavesNoFolder sets.
    writeFileBytes(folder.file(u"Documenti_Allegati/patente.pdf"), QByteArray(300000, 'p'));
    writeFileBytes(folder.file(u"Documenti_Allegati/vecchi/contratto 1.pdf"), "contratto");
    // Names sha256sum must escape in its list.
    writeFileBytes(folder.file(u"Documenti_Allegati/riga\nnuova.pdf"), "a capo");
    writeFileBytes(folder.file(u"Documenti_Allegati/barra\\inversa.pdf"), "barra");
}

} // namespace

class TestBackup : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void copiesEveryFileWithChecksums()
    {
        QTemporaryDir dir;
        const ProgramFolder folder(dir.path());
        fillFolder(folder);
        // altro.txt is not one of the firm's files, so it must not appear in the copy.
        writeFileBytes(dir.filePath(u"altro.txt"_qs), "not the firm's");
        // Each copy keeps its original's permission bits, so a restored folder is as it was.
        for (const auto &[file, mode] : {std::pair{u"Navolta.pro", 0640}, std::pair{u"unins000.dll", 0600},
                                         std::pair{u"Documenti_Allegati/patente.pdf", 0604}})
            QCOMPARE(::chmod(QFile::encodeName(dir.filePath(QString::fromUtf16(file))).constData(), mode), 0);
        const QString copy = dir.filePath(u"copia"_qs);
        const CliRun run = backup(copy, dir.path());
        QCOMPARE(run.code, 0);
        // The count of 11 matches the list below, SHA256SUMS included.
        QVERIFY2(run.out.startsWith("Copia completa e verificata: 11 file"), run.out.constData());

        const QStringList copied = filesUnder(copy);
        QCOMPARE(copied,
                 (QStringList{u"Conducenti.pro"_qs, u"Conducenti.xls"_qs,
                              u"Documenti_Allegati/barra\\inversa.pdf"_qs,
                              u"Documenti_Allegati/patente.pdf"_qs, u"Documenti_Allegati/riga\nnuova.pdf"_qs,
                              u"Documenti_Allegati/vecchi/contratto 1.pdf"_qs, u"Navolta.ini"_qs,
                              u"Navolta.pro"_qs, u"Navolta.xls"_qs, u"SHA256SUMS"_qs, u"unins000.dll"_qs}));
        // Each copied file must match its source byte for byte and in permissions. SHA256SUMS has
        // no source and is skipped.
        for (const QString &file : copied) {
            if (file == u"SHA256SUMS")
                continue;
            QCOMPARE(fileBytes(copy + u'/' + file), fileBytes(dir.filePath(file)));
            QCOMPARE(QFileInfo(copy + u'/' + file).permissions(),
                     QFileInfo(dir.filePath(file)).permissions());
        }
        QProcess check;
        check.setWorkingDirectory(copy);
        // --strict makes sha256sum fail on any badly formed line. The names holding a newline and
        // a backslash must therefore be written in the escaped form it reads back.
        check.start(u"sha256sum"_qs, {u"--check"_qs, u"--strict"_qs, u"SHA256SUMS"_qs});
        QVERIFY(check.waitForFinished());
        QVERIFY2(check.exitCode() == 0, check.readAllStandardError().constData());
        // Ten OK lines: every file except SHA256SUMS itself is listed.
        QCOMPARE(check.readAllStandardOutput().count(": OK\n"), 10);
    }

    // A stick that changes a byte of what it is given: the copy does not read back as written, so
    // the backup fails and leaves no folder that a later check would find wrong.
    void copyThatReadsBackWrongFails_data()
    {
        QTest::addColumn<QString>("changed");
        QTest::newRow("an archive") << u"Navolta.pro"_qs;
        QTest::newRow("an attachment") << u"Documenti_Allegati/patente.pdf"_qs;
        QTest::newRow("the checksums") << u"SHA256SUMS"_qs;
    }
    void copyThatReadsBackWrongFails()
    {
        QFETCH(QString, changed);
        QTemporaryDir dir;
        const ProgramFolder folder(dir.path());
        fillFolder(folder);
        // The canonical path is used because it is the text handed to the preloaded library
        // through NAVOLTA_FLIP_BYTE, so a temporary folder reached through a link still names the
        // file the CLI writes.
        const QString copy = QFileInfo(dir.path()).canonicalFilePath() + u"/copia"_qs;
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // The preloaded library changes a byte of what is written to the file named in
        // NAVOLTA_FLIP_BYTE. ASan's link-order check is turned off because a preloaded library
        // would otherwise come before the sanitizer runtime and stop the program at start.
        env.insert(u"LD_PRELOAD"_qs, qEnvironmentVariable("NAVOLTA_FLIP_BYTE_LIBRARY"));
        env.insert(u"ASAN_OPTIONS"_qs, u"verify_asan_link_order=0"_qs);
        env.insert(u"NAVOLTA_FLIP_BYTE"_qs, copy + u'/' + changed);
        p.setProcessEnvironment(env);
        p.start(qEnvironmentVariable("NAVOLTA_CLI"), {u"backup"_qs, copy, dir.path()});
        QVERIFY(p.waitForFinished());
        QCOMPARE(p.exitStatus(), QProcess::NormalExit);
        // Exit code 1 with nothing on standard output, and the copy folder is gone.
        QVERIFY2(p.exitCode() == 1, p.readAllStandardOutput().constData());
        QVERIFY(p.readAllStandardOutput().isEmpty());
        QVERIFY(!QFileInfo::exists(copy));
    }

    void refusals_data()
    {
        QTest::addColumn<QString>("destination");
        QTest::addColumn<QByteArray>("says");
        // {dir} is replaced with the temporary folder in both the destination and the expected
        // message.
        QTest::newRow("the attachment folder, which it copies")
            << u"{dir}/Documenti_Allegati"_qs
            << QByteArray("ha il nome di un file della cartella del programma");
        // collegamento is a link to another temporary folder. The backup must refuse it, and that
        // folder stays empty.
        QTest::newRow("destination is a link") << u"{dir}/collegamento"_qs << QByteArray("esiste già");
        QTest::newRow("no parent folder")
            << u"{dir}/manca/copia"_qs
            << QByteArray("impossibile creare {dir}/manca/copia: cartella inesistente.");
        // 256 characters is longer than the 255-byte name limit of common Linux filesystems.
        QTest::newRow("name too long")
            << u"{dir}/"_qs + QString(256, u'n') << QByteArray("nome del file troppo lungo.");
        // A folder under the journal's name would fail every later save in place.
        QTest::newRow("the journal's name")
            << u"{dir}/Navolta.pro-journal"_qs
            << QByteArray("ha il nome di un file della cartella del programma");
        // A name that matches a data file only in letter case is refused as well.
        QTest::newRow("a data file's name in another case")
            << u"{dir}/navolta.INI"_qs << QByteArray("ha il nome di un file della cartella del programma");
        // Inside the attachments it would copy itself into itself.
        QTest::newRow("inside the attachments")
            << u"{dir}/Documenti_Allegati/vecchi/copia"_qs << QByteArray("sarebbe dentro");
        // allegati is a link to the attachment folder, so links must be resolved before deciding
        // whether the destination lies inside it.
        QTest::newRow("inside the attachments through a link")
            << u"{dir}/allegati/copia"_qs << QByteArray("sarebbe dentro");
    }
    void refusals()
    {
        QFETCH(QString, destination);
        QFETCH(QByteArray, says);
        QTemporaryDir dir;
        const ProgramFolder folder(dir.path());
        fillFolder(folder);
        QTemporaryDir elsewhere;
        QVERIFY(QFile::link(elsewhere.path(), dir.filePath(u"collegamento"_qs)));
        QVERIFY(QFile::link(folder.file(files::kAttachments), dir.filePath(u"allegati"_qs)));
        // A listing taken before the run, so any file a refused backup leaves or creates shows up
        // in the comparison below.
        const QStringList before = filesUnder(dir.path());
        const CliRun run = backup(destination.replace(u"{dir}"_qs, dir.path()), dir.path());
        says.replace("{dir}", QFile::encodeName(dir.path()));
        QCOMPARE(run.code, 1);
        QVERIFY2(run.err.startsWith("Copia non riuscita: ") && run.err.contains(says), run.err.constData());
        QCOMPARE(filesUnder(dir.path()), before);
        // Nothing was written through the link into the other folder.
        QVERIFY(QDir(elsewhere.path()).isEmpty());
    }

    // ripristina puts a checked backup back whole, sets the folder's journals aside so none can touch
    // the restored archives, and refuses a damaged backup before changing anything.
    void restore()
    {
        QTemporaryDir dir;
        QTemporaryDir backups;
        const ProgramFolder folder(dir.path());
        fillFolder(folder);
        const QString copy = backups.filePath(u"copia"_qs);
        QCOMPARE(backup(copy, dir.path()).code, 0);
        const QStringList backedUp = filesUnder(copy);

        // Work after the backup: a new sheet, another carrier, an attachment gone, a save cut short.
        {
            ArchiveFile sheets = sheetArchive(folder);
            QVERIFY(sheets.open());
            QCOMPARE(sheets.append(sheetNumbered(u"4"_qs).bytes()), 4);
            // Record numbers are 1-based, as append's results show: this overwrites the first
            // sheet with sheet X.
            QVERIFY(sheets.write(1, sheetNumbered(u"X"_qs).bytes()));
        }
        QFile journal(folder.file(sheet::kArchiveName) + u"-journal"_qs);
        // Writing the header over the journal's start makes it hot, as a save killed midway would
        // leave it; the open does not truncate.
        QVERIFY(journal.open(QIODevice::ReadWrite) && journal.write("NVJRNL3\n") == 8);
        journal.close();
        writeFileBytes(folder.file(files::kSettings), "[Denominazione]\r\nVettore NCC=Bianchi\r\n");
        QVERIFY(QFile::remove(folder.file(u"Documenti_Allegati/patente.pdf")));

        // A damaged backup: refused, nothing changed.
        const QString sheetsCopy = copy + u"/Navolta.pro"_qs;
        QByteArray bytes = fileBytes(sheetsCopy);
        // Flipping the low bit of byte 100 damages the copy but keeps its size, so only the
        // checksum can catch it.
        bytes[100] = char(bytes[100] ^ 1);
        writeFileBytes(sheetsCopy, bytes);
        const QByteArray sheetsNow = fileBytes(folder.file(sheet::kArchiveName));
        // Every sum must be checked before the folder is touched: the archive and the hot journal
        // stay as they were.
        CliRun run = runCli({u"ripristina"_qs, copy, dir.path()});
        QCOMPARE(run.code, 1);
        QVERIFY2(run.err.contains("la copia \xc3\xa8 danneggiata, Navolta.pro non corrisponde"),
                 run.err.constData());
        QCOMPARE(fileBytes(folder.file(sheet::kArchiveName)), sheetsNow);
        QVERIFY(journal.exists());

        // Flipping the same bit again puts the good byte back.
        bytes[100] = char(bytes[100] ^ 1);
        writeFileBytes(sheetsCopy, bytes);
        // A file backup never copies (the program, say), though its sum is right: refused.
        const QString sums = copy + u"/SHA256SUMS"_qs;
        const QByteArray goodSums = fileBytes(sums);
        writeFileBytes(copy + u"/navolta-cli"_qs, "#!/bin/sh\n");
        // The extra file gets a correct sum appended. The refusal therefore has to come from the
        // set of names backup writes, not from a checksum.
        writeFileBytes(sums, goodSums +
                                 QCryptographicHash::hash("#!/bin/sh\n", QCryptographicHash::Sha256).toHex() +
                                 "  navolta-cli\n");
        run = runCli({u"ripristina"_qs, copy, dir.path()});
        QCOMPARE(run.code, 1);
        QVERIFY2(run.err.contains("navolta-cli non \xc3\xa8 un file che backup copia"), run.err.constData());
        QCOMPARE(fileBytes(folder.file(sheet::kArchiveName)), sheetsNow);
        writeFileBytes(sums, goodSums);
        QVERIFY(QFile::remove(copy + u"/navolta-cli"_qs));

        // A FIFO under the other journal's name would fail every save: it goes with its archive.
        const QString fifo = folder.file(driver::kArchiveName) + u"-journal"_qs;
        // A FIFO at the drivers' journal path. Restore must set it aside, since opening it would
        // wait for a writer.
        QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
        run = runCli({u"ripristina"_qs, copy, dir.path()});
        QVERIFY2(run.code == 0, run.err.constData());
        QVERIFY(!QFileInfo::exists(fifo));
        // The count excludes SHA256SUMS, which is not restored into the folder.
        QVERIFY(run.out.startsWith("Ripristino completato: " + QByteArray::number(backedUp.size() - 1) +
                                   " file da "));
        for (const QString &file : backedUp) {
            if (file != u"SHA256SUMS")
                QCOMPARE(fileBytes(dir.filePath(file)), fileBytes(copy + u'/' + file));
        }
        // The sheets journal made hot above is no longer at its path, so it cannot act on the
        // restored archive.
        QVERIFY(!journal.exists());
        // The next opening leaves the restored archive exactly as the backup holds it.
        ArchiveFile reopened = sheetArchive(folder);
        // Opening runs whatever recovery the archive does on open, and the bytes must still equal
        // the backup's.
        QVERIFY(reopened.open());
        reopened.close();
        QCOMPARE(fileBytes(folder.file(sheet::kArchiveName)), fileBytes(sheetsCopy));
    }

    // A save killed halfway left its journal hot and its record torn: the copy holds the record as
    // the next opening will repair it, no journal, and the folder stays as it was.
    void hotJournalIsResolvedInTheCopy()
    {
        QTemporaryDir dir;
        const ProgramFolder folder(dir.path());
        const QString path = folder.file(sheet::kArchiveName);
        const QByteArray before = sheetNumbered(u"1"_qs).bytes() + sheetNumbered(u"2"_qs).bytes();
        writeFileBytes(path, before);
        const QByteArray saved = sheetNumbered(u"B"_qs).bytes();
        {
            ArchiveFile a = sheetArchive(folder);
            QVERIFY(a.open());
            QVERIFY(a.write(2, saved));
        }
        QFile journal(path + u"-journal"_qs);
        QVERIFY(journal.open(QIODevice::ReadWrite));
        QCOMPARE(journal.write("NVJRNL3\n"), 8); // a retired journal made hot again, as a kill leaves it
        journal.close();
        // half covers one record and a half: with records of S bytes, say S = 100, bytes 0 to 149
        // come from before and 150 to 199 from saved, tearing record 2 in the middle.
        const qint64 half = ServiceSheetRecord::size() + ServiceSheetRecord::size() / 2;
        // saved.sliced(half - S) starts at S / 2, so only the second half of the saved record is
        // laid over the old one.
        const QByteArray torn = before.first(half) + saved.sliced(half - ServiceSheetRecord::size());
        writeFileBytes(path, torn);
        const QByteArray hot = fileBytes(journal.fileName());

        const QString copy = dir.filePath(u"copia"_qs);
        QCOMPARE(backup(copy, dir.path()).code, 0);
        // The copy holds both records as before. The hot journal rolls the torn record back, and
        // the journal itself is not copied.
        QCOMPARE(fileBytes(copy + u"/Navolta.pro"_qs), before);
        QCOMPARE(filesUnder(copy), (QStringList{u"Navolta.pro"_qs, u"SHA256SUMS"_qs}));
        // The folder keeps the torn record and the hot journal exactly: the recovery happens in
        // the copy only.
        QCOMPARE(fileBytes(path), torn);
        QCOMPARE(fileBytes(journal.fileName()), hot);
    }

    // A disk that fills up halfway leaves no partial backup behind.
    void fullDiskLeavesNoFolder()
    {
        QTemporaryDir dir;
        const ProgramFolder folder(dir.path());
        fillFolder(folder);
        const QString copy = dir.filePath(u"copia"_qs);
        QProcess p;
        p.setChildProcessModifier([] {
            // RLIMIT_FSIZE of 100000 bytes, set in the child before it starts. The 300000-byte
            // patente.pdf cannot be written in full, so the backup has to report the failure and
            // remove its folder.
            const rlimit limit{100000, 100000};
            ::setrlimit(RLIMIT_FSIZE, &limit);
        });
        // The system's own words would be English here: the reason is said in the tool's.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // LANG and LC_ALL set to C make any system error text English, so the Italian words
        // checked below must come from the tool itself.
        env.insert(u"LANG"_qs, u"C"_qs);
        env.insert(u"LC_ALL"_qs, u"C"_qs);
        p.setProcessEnvironment(env);
        p.start(qEnvironmentVariable("NAVOLTA_CLI"), {u"backup"_qs, copy, dir.path()});
        QVERIFY(p.waitForFinished());
        QCOMPARE(p.exitStatus(), QProcess::NormalExit);
        QCOMPARE(p.exitCode(), 1);
        const QByteArray err = p.readAllStandardError();
        QVERIFY2(err.contains("Copia non riuscita: impossibile scrivere ") &&
                     err.contains(": spazio su disco esaurito. La cartella ") && err.contains("rimossa"),
                 err.constData());
        // No partial copy folder remains after the failure.
        QVERIFY(!QFileInfo::exists(copy));
    }

    // Copies taken while another process saves sheet 2 over and over hold only whole versions of it.
    void copyDuringSavesHoldsWholeRecords()
    {
        QTemporaryDir dir;
        const ProgramFolder folder(dir.path());
        fillFolder(folder);
        const QByteArray versions[] = {sheetNumbered(u"A"_qs).bytes(), sheetNumbered(u"B"_qs).bytes()};
        const QString stop = dir.filePath(u"basta"_qs);
        // A user saving as fast as a window allows; never longer than the test could last.
        const int saver = startChild([&] {
            ArchiveFile archive = sheetArchive(folder);
            // The 60-second deadline bounds the saver even if the stop file is never written.
            QDeadlineTimer deadline(60000);
            if (!archive.open())
                return 1;
            // The saver alternates versions A and B in record 2 every 2 ms until the basta file
            // appears or the deadline passes. It returns 1 if the archive will not open and 2 if a
            // write fails.
            for (int n = 0; !QFile::exists(stop) && !deadline.hasExpired(); ++n) {
                if (!archive.write(2, versions[n % 2]))
                    return 2;
                QThread::msleep(2);
            }
            return 0;
        });
        // The guard writes the stop file and waits for the saver on every way out, including a
        // failed QVERIFY returning early.
        const auto stopSaver = qScopeGuard([&] {
            writeFileBytes(stop, {});
            waitChild(saver);
        });
        // Read after the saver has started, so unsaved may already be A or B; the check below
        // accepts every one of the three.
        const QByteArray before = fileBytes(folder.file(sheet::kArchiveName));
        const QByteArray first = before.first(ServiceSheetRecord::size());
        const QByteArray unsaved = before.sliced(ServiceSheetRecord::size(), ServiceSheetRecord::size());
        // Eight copies give the saver many chances to be in the middle of a write while a copy is
        // taken.
        for (int n = 0; n < 8; ++n) {
            const QString copy = dir.filePath(u"copia"_qs) + QString::number(n);
            const CliRun run = backup(copy, dir.path());
            QVERIFY2(run.code == 0, run.err.constData());
            const QByteArray copied = fileBytes(copy + u"/Navolta.pro"_qs);
            // The size stays at three records, because saves overwrite record 2 in place.
            QCOMPARE(copied.size(), 3 * ServiceSheetRecord::size());
            QCOMPARE(copied.first(ServiceSheetRecord::size()), first);
            const QByteArray second = copied.sliced(ServiceSheetRecord::size(), ServiceSheetRecord::size());
            // A torn mix of A and B matches none of the three and fails the check.
            QVERIFY(second == versions[0] || second == versions[1] || second == unsaved);
        }
    }
};

// Only child processes and files are used, so a GUI-less application is enough.
QTEST_GUILESS_MAIN(TestBackup)
#include "tst_backup.moc"
