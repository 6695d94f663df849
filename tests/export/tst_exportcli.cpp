#include "Files.h"
#include "export/ExportDocument.h"
#include "export/ExportFill.h"
#include "export/ExportModel.h"
#include "storage/Archives.h"

#include <QBuffer>
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {

struct Run
{
    int code;
    QString err;
};

Run cli(const QStringList &args)
{
    QProcess p;
    p.start(qEnvironmentVariable("NAVOLTA_CLI"), QStringList{u"export"_qs} + args);
    p.waitForFinished();
    return {p.exitCode(), QString::fromUtf8(p.readAllStandardError())};
}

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
        const Run run = cli({u"fogli"_qs, out, dir.path()});
        QCOMPARE(run.code, 0);
        QCOMPARE(run.err, QString());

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
        const Run run = cli(args);
        QCOMPARE(run.code, code);
        QVERIFY2(run.err.startsWith(says), qPrintable(run.err));
        QVERIFY(!QFile::exists(dir.filePath(u"x.xls"_qs)));
    }
};

QTEST_MAIN(TestExportCli)
#include "tst_exportcli.moc"
