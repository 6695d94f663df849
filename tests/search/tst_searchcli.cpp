#include "Records.h"
#include "cli/RunCli.h"

#include "search/Lines.h"
#include "storage/ProgramFolder.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

using D = driver::Field;
using S = sheet::Field;

namespace {

QString line(const lines::LineLayout &def, const QByteArray &record)
{
    return lines::decode(def.build(record));
}

const QByteArray kRossi = driverBytes({{D::Conducente, u"Rossi Mario"_qs},
                                       {D::Citta, u"Forlì"_qs},
                                       {D::Targa, u"AB123CD"_qs},
                                       {D::Ferie, u"No"_qs},
                                       {D::Trasferte, u"Sì"_qs}});
const QByteArray kBianchi = driverBytes({{D::Conducente, u"bianchi Lucà"_qs}, {D::Ferie, u"No"_qs}});
const QByteArray kVerdi =
    driverBytes({{D::Conducente, u"Verdi Anna"_qs}, {D::Targa, u"AB999ZZ"_qs}, {D::Ferie, u"Sì"_qs}});
const QByteArray kOpen = sheetBytes({{S::Numero, u"7"_qs}, {S::Conducente, u"Rossi Mario"_qs}});
const QByteArray kClosed = sheetBytes({{S::Numero, u"8"_qs}, {S::Chiusura, u"ieri"_qs}});

} // namespace

class TestSearchCli : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    QTemporaryDir m_unreadable; // its sheet archive is a folder

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(
            writeArchive(ProgramFolder(m_dir.path()).file(driver::kArchiveName), {kRossi, kBianchi, kVerdi}));
        QVERIFY(writeArchive(ProgramFolder(m_dir.path()).file(sheet::kArchiveName), {kOpen, kClosed}));
        QVERIFY(QDir(m_unreadable.path()).mkdir(u"Navolta.pro"_qs));
    }

    void printsTheWindowsLines_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("code");
        QTest::addColumn<QStringList>("lines");

        const QString folder = m_dir.path();
        QTest::newRow("in service, sorted")
            << QStringList{u"riepilogo"_qs, u"servizio"_qs, folder} << 0
            << QStringList{line(lines::driverLine(), kBianchi), line(lines::driverLine(), kRossi)};
        QTest::newRow("trips") << QStringList{u"riepilogo"_qs, u"trasferte"_qs, folder} << 0
                               << QStringList{line(lines::tripsLine(), kRossi)};
        QTest::newRow("open sheets") << QStringList{u"riepilogo"_qs, u"fogli-aperti"_qs, folder} << 0
                                     << QStringList{line(lines::openSheetLine(), kOpen)};
        QTest::newRow("two criteria") << QStringList{u"cerca"_qs,    u"conducenti"_qs, u"--conducente"_qs,
                                                     u"rossi ma"_qs, u"--targa"_qs,    u"ab1"_qs,
                                                     folder}
                                      << 0 << QStringList{line(lines::tripsLine(), kRossi)};
        QTest::newRow("accented criterion")
            << QStringList{u"cerca"_qs, u"conducenti"_qs, folder, u"--citta"_qs, u"FORLì"_qs} << 0
            << QStringList{line(lines::tripsLine(), kRossi)};
        QTest::newRow("no criteria, sorted")
            << QStringList{u"cerca"_qs, u"conducenti"_qs, folder} << 0
            << QStringList{line(lines::tripsLine(), kBianchi), line(lines::tripsLine(), kRossi),
                           line(lines::tripsLine(), kVerdi)};
        QTest::newRow("sheets, archive order")
            << QStringList{u"cerca"_qs, u"fogli"_qs, u"--numero"_qs, u" "_qs, folder} << 0
            << QStringList{line(lines::sheetResultLine(), kOpen), line(lines::sheetResultLine(), kClosed)};
        QTest::newRow("field not searchable")
            << QStringList{u"cerca"_qs, u"fogli"_qs, u"--chiusura"_qs, u"ieri"_qs, folder} << 2
            << QStringList{};
        QTest::newRow("criterion without text")
            << QStringList{u"cerca"_qs, u"fogli"_qs, u"--numero"_qs} << 2 << QStringList{};
        QTest::newRow("two folders") << QStringList{u"cerca"_qs, u"fogli"_qs, folder, folder} << 2
                                     << QStringList{};
        QTest::newRow("unknown summary")
            << QStringList{u"riepilogo"_qs, u"tutti"_qs, folder} << 2 << QStringList{};
        QTest::newRow("unreadable archive")
            << QStringList{u"cerca"_qs, u"fogli"_qs, m_unreadable.path()} << 1 << QStringList{};
        QTest::newRow("missing folder")
            << QStringList{u"riepilogo"_qs, u"ferie"_qs, folder + u"/nessuna"_qs} << 1 << QStringList{};
    }
    void printsTheWindowsLines()
    {
        QFETCH(QStringList, args);
        QFETCH(int, code);
        QFETCH(QStringList, lines);
        const CliRun run = runCli(args);
        QCOMPARE(run.code, code);
        QCOMPARE(QString::fromUtf8(run.out), lines.isEmpty() ? QString() : lines.join(u'\n') + u'\n');
    }

    void aMissingArchiveListsNothingAndStaysMissing()
    {
        QTemporaryDir empty;
        const CliRun run = runCli({u"riepilogo"_qs, u"fogli-aperti"_qs, empty.path()});
        QCOMPARE(run.code, 0);
        QVERIFY(run.out.isEmpty());
        QVERIFY(!QFile::exists(ProgramFolder(empty.path()).file(sheet::kArchiveName)));
    }

    // A FIFO or another program's exclusive lock: the command fails soon, prints no line and never
    // a record caught half written.
    void failsSoonOnAFifoOrALock_data() { obstacle::addRows(); }
    void failsSoonOnAFifoOrALock()
    {
        QFETCH(QString, kind);
        QTemporaryDir dir;
        const obstacle::Placed placed(kind, ProgramFolder(dir.path()).file(driver::kArchiveName), kRossi);
        QVERIFY(placed);
        for (const QStringList &args :
             {QStringList{u"riepilogo"_qs, u"servizio"_qs, dir.path()},
              QStringList{u"cerca"_qs, u"conducenti"_qs, u"--conducente"_qs, u"rossi"_qs, dir.path()}}) {
            const CliRun run = runCli(args);
            QVERIFY2(obstacle::endedSoon(run), qPrintable(args[0]));
            QCOMPARE(run.code, 1);
            QVERIFY(run.out.isEmpty());
            QVERIFY(run.err.startsWith("Impossibile leggere "));
        }
    }
};

QTEST_GUILESS_MAIN(TestSearchCli)
#include "tst_searchcli.moc"
