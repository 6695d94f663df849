#include "Files.h"
#include "cli/RunCli.h"
#include "export/ExportDocument.h"
#include "export/ExportFill.h"
#include "export/ExportModel.h"
#include "storage/Archives.h"

#include <QBuffer>
#include <QDir>
#include <QTemporaryDir>
#include <QTest>

namespace {

CliRun cli(const QStringList &args) { return runCli(QStringList{u"export"_qs} + args); }

} // namespace

class TestExportCli : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void writesWhatTheWindowWrites()
    {
        QTemporaryDir dir;
        const ProgramFolder folder(dir.path());
        {
            ArchiveFile a = sheetArchive(folder);
            QVERIFY(a.open());
            ServiceSheetRecord r;
            r.setText(sheet::Field::Numero, u"0012"_qs);
            r.setText(sheet::Field::Committente, u"Hotel \"Bella Vista\" & <Spa> €"_qs);
            QCOMPARE(a.append(r.bytes()), 1);
        }
        const QByteArray archive = fileBytes(folder.file(sheet::kArchiveName));
        const QString out = dir.filePath(u"uscita.xls"_qs);
        const CliRun run = cli({u"fogli"_qs, out, dir.path()});
        QCOMPARE(run.code, 0);
        QCOMPARE(run.err, QByteArray());

        ExportModel model(exports::sheets());
        ArchiveFile a = sheetArchive(folder);
        QVERIFY(exports::fillFromArchive(model, a));
        QBuffer expected;
        expected.open(QIODevice::WriteOnly);
        QCOMPARE(exports::writeDocument(expected, model), exports::WriteResult::Written);
        QCOMPARE(fileBytes(out), expected.data());
        QCOMPARE(fileBytes(folder.file(sheet::kArchiveName)), archive);
    }

    void missingArchiveIsEmptyAndNotCreated()
    {
        QTemporaryDir dir;
        const QString out = dir.filePath(u"c.xls"_qs);
        QCOMPARE(cli({u"conducenti"_qs, out, dir.path()}).code, 0);
        QCOMPARE(fileBytes(out), exports::header(exports::drivers()) + exports::kFooter);
        QVERIFY(!QFile::exists(dir.filePath(u"Conducenti.pro"_qs)));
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

    // A FIFO or another program's exclusive lock: the export fails soon and writes nothing.
    void failsSoonOnAFifoOrALock_data() { obstacle::addRows(); }
    void failsSoonOnAFifoOrALock()
    {
        QFETCH(QString, kind);
        QTemporaryDir dir;
        const obstacle::Placed placed(kind, dir.filePath(u"Navolta.pro"_qs), ServiceSheetRecord().bytes());
        QVERIFY(placed);
        const QString out = dir.filePath(u"x.xls"_qs);
        const CliRun run = cli({u"fogli"_qs, out, dir.path()});
        QVERIFY(obstacle::endedSoon(run));
        QCOMPARE(run.code, 1);
        QVERIFY(run.err.startsWith("Impossibile leggere "));
        QVERIFY(!QFile::exists(out));
    }
};

QTEST_MAIN(TestExportCli)
#include "tst_exportcli.moc"
