// Every file the program writes whole is written only where its name says: a link, a FIFO, a device,
// a folder or one of the folder's own files planted under that name is refused, left as it was, and
// nothing is created elsewhere or left behind.
#include "ChildProcess.h"
#include "Files.h"
#include "RecordingMessageBox.h"
#include "cli/RunCli.h"

#include "app/PasswordStore.h"
#include "drivers/AllegaCartella.h"
#include "export/ExportDocument.h"
#include "export/ExportModel.h"
#include "export/ExportSet.h"
#include "reports/PdfFile.h"
#include "reports/Printouts.h"
#include "reports/ReportOutput.h"
#include "storage/Archives.h"
#include "storage/IniProfile.h"

#include <QDir>
#include <QDirIterator>
#include <QPrinter>
#include <QTemporaryDir>

#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace {

const QByteArray kOutside = "the user's own file";

// What each writer is given: the program folder and the name it writes.
using Writer = std::function<bool(const ProgramFolder &, const QString &)>;

const report::Template &sheetTemplate()
{
    static const report::Template sheet = [] {
        report::Template t = printouts::serviceSheet();
        printouts::fillServiceSheet(t, {{u"txtNumero"_qs, u"12"_qs}});
        return t;
    }();
    return sheet;
}

QList<report::PreparedPage> sheetPages() { return sheetTemplate().prepare(); }

const QList<std::pair<const char *, Writer>> &writers()
{
    static const QList<std::pair<const char *, Writer>> all = {
        {"ini",
         [](const ProgramFolder &, const QString &path) {
             return IniProfile(path).write(u"Denominazione"_qs, u"Vettore NCC"_qs, u"Rossi"_qs);
         }},
        {"password",
         [](const ProgramFolder &, const QString &path) { return PasswordStore(path).store(u"NUOVA"_qs); }},
        {"export",
         [](const ProgramFolder &, const QString &path) {
             const ExportModel model(exports::sheets());
             return exports::saveDocument(path, model) == exports::WriteResult::Written;
         }},
        {"pdf", [](const ProgramFolder &,
                   const QString &path) { return report::savePdf(sheetPages(), u"Foglio"_qs, path); }},
        {"print to file",
         [](const ProgramFolder &, const QString &path) {
             const RecordingMessageBox messages;
             QPrinter printer(QPrinter::HighResolution);
             printer.setOutputFormat(QPrinter::PdfFormat);
             printer.setOutputFileName(path);
             const bool printed = ReportOutput::printOn(printer, sheetTemplate(), nullptr);
             // A refusal is said with the access message, once.
             return printed && messages.shown.isEmpty();
         }},
        {"attachment",
         [](const ProgramFolder &folder, const QString &path) {
             const QString source = folder.file(u"sorgente.pdf"_qs);
             writeFileBytes(source, "document");
             const bool copied = attachments::copyWhole(source, path);
             QFile::remove(source);
             return copied;
         }},
        {"cli export",
         [](const ProgramFolder &folder, const QString &path) {
             const CliRun run = runCli({u"export"_qs, u"fogli"_qs, path, folder.path()});
             return run.code == 0 || !run.err.contains("Impossibile scrivere");
         }},
        {"cli pdf",
         [](const ProgramFolder &folder, const QString &path) {
             const CliRun run = runCli({u"pdf"_qs, u"foglio"_qs, u"1"_qs, path, folder.path()});
             return run.code == 0 || !run.err.contains("Impossibile scrivere");
         }},
    };
    return all;
}

// One sheet in the folder's archive, so the command-line writers have something to write.
bool addSheet(const ProgramFolder &folder)
{
    ArchiveFile archive = sheetArchive(folder);
    return archive.open() && archive.append(ServiceSheetRecord().bytes()) > 0;
}

// Everything under a folder, with what each entry is and holds, to see that nothing changed.
QStringList snapshot(const QString &root)
{
    QStringList entries;
    QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo info(it.next());
        QString kind = info.isSymLink() ? u"link to "_qs + info.symLinkTarget()
                       : info.isDir()   ? u"folder"_qs
                       : info.isFile() ? u"file "_qs + QString::fromLatin1(fileBytes(info.filePath()).toHex())
                                       : u"special"_qs;
        entries << info.filePath() + u": "_qs + kind;
    }
    entries.sort();
    return entries;
}

} // namespace

class TestWriteTargets : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void plantedTargetsAreRefused_data()
    {
        QTest::addColumn<QString>("writer");
        QTest::addColumn<QString>("planted");
        const char *planted[] = {"fifo",          "device", "link to a file outside",
                                 "dangling link", "folder", "link to the folder's archive"};
        for (const auto &[name, writer] : writers()) {
            for (const char *p : planted)
                QTest::addRow("%s, %s", name, p) << QString::fromLatin1(name) << QString::fromLatin1(p);
        }
        // A name the user types or picks: the command line, and the print dialog's output file (where
        // a hard link under another name is no mistake a user makes, and its rename would spare the
        // archive anyway).
        for (const char *chooser : {"cli export", "cli pdf", "print to file"}) {
            for (const char *own :
                 {"the folder's archive", "the archive by another path", "a hard link to the archive",
                  "the folder's password file", "the archive's journal, not there yet",
                  "another program folder's archive", "another program folder's archive, in small letters"}) {
                if (qstrcmp(chooser, "print to file") != 0 || qstrcmp(own, "a hard link to the archive") != 0)
                    QTest::addRow("%s, %s", chooser, own)
                        << QString::fromLatin1(chooser) << QString::fromLatin1(own);
            }
        }
    }
    void plantedTargetsAreRefused()
    {
        QFETCH(QString, writer);
        QFETCH(QString, planted);
        QTemporaryDir dir, outside;
        const ProgramFolder folder(dir.path());
        QVERIFY(addSheet(folder));
        writeFileBytes(folder.file(files::kPassword), "[Accesso]\r\nValore=00\r\n");
        const QString outsideFile = outside.filePath(u"documento.txt"_qs);
        writeFileBytes(outsideFile, kOutside);
        const QString archive = folder.file(sheet::kArchiveName);

        QString target = folder.file(u"Navolta.xls"_qs);
        const QByteArray name = QFile::encodeName(target);
        if (planted == u"fifo") {
            QCOMPARE(::mkfifo(name.constData(), 0666), 0);
        } else if (planted == u"device") {
            // A device like /dev/null: harmless should the refusal fail. Needs root, as CI is.
            if (::mknod(name.constData(), S_IFCHR | 0666, makedev(1, 3)) != 0)
                QSKIP("device nodes need root");
        } else if (planted == u"link to a file outside") {
            QVERIFY(QFile::link(outsideFile, target));
        } else if (planted == u"dangling link") {
            QVERIFY(QFile::link(outside.filePath(u"nuovo.txt"_qs), target));
        } else if (planted == u"folder") {
            QVERIFY(QDir().mkdir(target));
        } else if (planted == u"link to the folder's archive") {
            QVERIFY(QFile::link(archive, target));
        } else if (planted == u"the folder's archive") {
            target = archive;
        } else if (planted == u"the archive by another path") {
            target = dir.path() + u"/./sub/../Navolta.pro"_qs;
            QVERIFY(QDir().mkdir(dir.filePath(u"sub"_qs)));
        } else if (planted == u"a hard link to the archive") {
            QCOMPARE(::link(QFile::encodeName(archive).constData(), name.constData()), 0);
        } else if (planted == u"the folder's password file") {
            target = folder.file(files::kPassword);
        } else if (planted == u"another program folder's archive") {
            // A backup copy, say, while the command reads the live folder.
            target = outside.filePath(u"Navolta.pro"_qs);
            writeFileBytes(target, fileBytes(archive));
        } else if (planted == u"another program folder's archive, in small letters") {
            // The same file on a stick that ignores case.
            target = outside.filePath(u"navolta.pro"_qs);
            writeFileBytes(target, fileBytes(archive));
        } else if (planted == u"the archive's journal, not there yet") {
            target = dir.path() + u"/sub/../Navolta.pro-journal"_qs;
            QVERIFY(QDir().mkdir(dir.filePath(u"sub"_qs)));
        }

        const QStringList before = snapshot(dir.path()) + snapshot(outside.path());
        const auto it = std::find_if(writers().begin(), writers().end(),
                                     [&](const auto &w) { return writer == QLatin1StringView(w.first); });
        QVERIFY(!it->second(folder, target));
        QCOMPARE(snapshot(dir.path()) + snapshot(outside.path()), before);
    }

    // The refusals leave the ordinary case alone: a regular file is replaced, a missing one made.
    void regularTargetsAreWritten_data()
    {
        QTest::addColumn<QString>("writer");
        QTest::addColumn<bool>("existing");
        for (const auto &[name, writer] : writers()) {
            QTest::addRow("%s, new file", name) << QString::fromLatin1(name) << false;
            QTest::addRow("%s, replaced file", name) << QString::fromLatin1(name) << true;
        }
    }
    void regularTargetsAreWritten()
    {
        QFETCH(QString, writer);
        QFETCH(bool, existing);
        QTemporaryDir dir;
        const ProgramFolder folder(dir.path());
        QVERIFY(addSheet(folder));
        const QString target = folder.file(u"uscita.dat"_qs);
        if (existing) {
            writeFileBytes(target, "old");
            QCOMPARE(::chmod(QFile::encodeName(target).constData(), 0640), 0);
        }
        const auto it = std::find_if(writers().begin(), writers().end(),
                                     [&](const auto &w) { return writer == QLatin1StringView(w.first); });
        QVERIFY(it->second(folder, target));
        QVERIFY(QFileInfo(target).isFile());
        QVERIFY(fileBytes(target) != "old");
        struct stat st
        {
        };
        QCOMPARE(::stat(QFile::encodeName(target).constData(), &st), 0);
        if (existing) // a replaced file keeps its permissions
            QCOMPARE(st.st_mode & 0777, 0640u);
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
                 (QStringList{u"Navolta.pro"_qs, u"uscita.dat"_qs}));
    }

    // "-" sends the export to standard output and writes no file.
    // A file the user protected stays protected: the rename over it needs only the folder's
    // permission, yet a read-only file, or another user's, is refused as writing into it would be.
    // Run as "nobody", for whom permission bits count.
    void protectedFilesAreRefused_data()
    {
        QTest::addColumn<QString>("writer");
        QTest::addColumn<bool>("readOnly");
        for (const char *writer : {"ini", "password", "export", "pdf", "attachment"}) {
            QTest::addRow("%s, read-only", writer) << QString::fromLatin1(writer) << true;
            QTest::addRow("%s, another user's", writer) << QString::fromLatin1(writer) << false;
        }
    }
    void protectedFilesAreRefused()
    {
        QFETCH(QString, writer);
        QFETCH(bool, readOnly);
        QTemporaryDir dir;
        openUpForNobody(QFile::encodeName(dir.path()).constData(), 0777);
        const ProgramFolder folder(dir.path());
        const QString path = dir.filePath(u"bersaglio.xls"_qs);
        writeFileBytes(path, kOutside);
        const QByteArray name = QFile::encodeName(path);
        QCOMPARE(::chmod(name.constData(), readOnly ? 0444 : 0644), 0);
        if (readOnly) // the user's own file, made read-only
            QCOMPARE(::chown(name.constData(), 65534, 65534), 0);
        const auto found = std::find_if(writers().begin(), writers().end(),
                                        [&](const auto &w) { return writer == QLatin1StringView(w.first); });
        QVERIFY(found != writers().end());
        const Writer write = found->second;
        QCOMPARE(runInChild([&] { return write(folder, path) ? 1 : 0; }, {.asNobody = true}), 0);
        QCOMPARE(fileBytes(path), kOutside);
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{u"bersaglio.xls"_qs});
    }

    void exportToStandardOutput()
    {
        QTemporaryDir dir;
        const CliRun run = runCli({u"export"_qs, u"conducenti"_qs, u"-"_qs, dir.path()});
        QCOMPARE(run.code, 0);
        QVERIFY(run.out.startsWith("<html"));
        QVERIFY(run.out.endsWith("</table></body></html>"));
        QVERIFY(!QFileInfo::exists(dir.filePath(u"-"_qs)));

        // An empty name is said as such, not as a missing folder.
        const CliRun empty = runCli({u"export"_qs, u"conducenti"_qs, QString(), dir.path()});
        QCOMPARE(empty.code, 1);
        QCOMPARE(empty.err, QByteArray("Manca il nome del file da scrivere.\n"));
    }

    // A full disk while the PDF is written: an error and exit 1, the old file whole, no fragment left.
    void pdfOnAFullDisk()
    {
        QTemporaryDir dir;
        const ProgramFolder folder(dir.path());
        QVERIFY(addSheet(folder));
        const QString target = dir.filePath(u"foglio.pdf"_qs);
        writeFileBytes(target, "old pdf");
        const QStringList before = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden);
        // The size limit makes write() fail with EFBIG, as a full disk would with ENOSPC.
        QProcess p;
        p.start(u"bash"_qs,
                {u"-c"_qs, u"trap '' XFSZ; ulimit -f 4; exec \"$0\" \"$@\""_qs,
                 qEnvironmentVariable("NAVOLTA_CLI"), u"pdf"_qs, u"foglio"_qs, u"1"_qs, target, dir.path()});
        QVERIFY(p.waitForFinished(30000));
        QCOMPARE(p.exitCode(), 1);
        QVERIFY(p.readAllStandardError().contains("spazio su disco esaurito"));
        QCOMPARE(fileBytes(target), QByteArray("old pdf"));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), before);
    }
};

QTEST_MAIN(TestWriteTargets)
#include "tst_writetargets.moc"
