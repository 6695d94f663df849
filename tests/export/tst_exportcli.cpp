#include "Files.h"
#include "cli/RunCli.h"
#include "storage/Archives.h"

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
};

QTEST_MAIN(TestExportCli)
#include "tst_exportcli.moc"
