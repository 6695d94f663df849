/*
 * Runs the command-line front end through runCli on a temporary program folder and checks its exit
 * code and the exact text it prints. initTestCase writes a driver archive of three records and a
 * sheet archive of two. Each row gives the arguments (riepilogo with a summary, or cerca with a
 * search, options and a folder) and the lines expected, joined by newlines with a final one. Code
 * 0 prints lines, 2 marks refused arguments, and 1 a folder or archive that cannot be read; in
 * both failure cases nothing reaches the output.
 */
#include "Records.h"
#include "cli/RunCli.h"

#include "storage/ProgramFolder.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

using D = driver::Field;
using S = sheet::Field;

namespace {

// A segment of fixed width: cut or filled with blanks.
QString w(const QString &text, int width) { return text.leftJustified(width, u' ', true); }

// The lines of the records below, put together here segment by segment.
const QString kRossiInService = w(u"Rossi Mario"_qs, 26) + u"  Cel. "_qs + w({}, 14) + u"  "_qs + w({}, 26) +
                                u"  Targa: "_qs + w(u"AB123CD"_qs, 12) + u"  "_qs;
// bianchi Lucà sorts before Rossi Mario because a-z count as A-Z, and its à goes through CP-1252
// both ways.
const QString kBianchiInService = w(u"bianchi Lucà"_qs, 26) + u"  Cel. "_qs + w({}, 14) + u"  "_qs +
                                  w({}, 26) + u"  Targa: "_qs + w({}, 12) + u"  "_qs;
// The trips line puts name and car in 30, the plate in 12, and an empty note last.
QString trips(const QString &name, const QString &plate)
{
    return w(name, 30) + u"  Cel. "_qs + w({}, 14) + u"  "_qs + w({}, 30) + u"  Targa: "_qs + w(plate, 12) +
           u"  Note: "_qs;
}
// last is the final segment: blanks and the empty Partenza for an open sheet, or Chiuso: and the
// closing for a search result.
QString sheetLine(const QString &numero, const QString &driver, const QString &last)
{
    return u"Foglio n. "_qs + w(numero, 10) + u"  Tipo: "_qs + w({}, 1) + u"  Autista: "_qs + w(driver, 26) +
           u"  Targa: "_qs + w({}, 10) + u"  Cliente: "_qs + w({}, 26) + last;
}

// Rossi is in service and on trips, Bianchi in service only, and Verdi on holiday. kClosed has a
// closing, so kOpen is the only open sheet.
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
        // A folder takes the sheet archive's name, so that archive cannot be opened as a file.
        QVERIFY(QDir(m_unreadable.path()).mkdir(u"Navolta.pro"_qs));
    }

    void printsTheWindowsLines_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("code");
        QTest::addColumn<QStringList>("lines");

        const QString folder = m_dir.path();
        QTest::newRow("in service, sorted") << QStringList{u"riepilogo"_qs, u"servizio"_qs, folder} << 0
                                            << QStringList{kBianchiInService, kRossiInService};
        QTest::newRow("trips") << QStringList{u"riepilogo"_qs, u"trasferte"_qs, folder} << 0
                               << QStringList{trips(u"Rossi Mario"_qs, u"AB123CD"_qs)};
        QTest::newRow("open sheets") << QStringList{u"riepilogo"_qs, u"fogli-aperti"_qs, folder} << 0
                                     << QStringList{sheetLine(u"7"_qs, u"Rossi Mario"_qs, u"  "_qs)};
        // Both criteria must be found: rossi ma in Rossi Mario, ab1 in AB123CD.
        QTest::newRow("two criteria") << QStringList{u"cerca"_qs,    u"conducenti"_qs, u"--conducente"_qs,
                                                     u"rossi ma"_qs, u"--targa"_qs,    u"ab1"_qs,
                                                     folder}
                                      << 0 << QStringList{trips(u"Rossi Mario"_qs, u"AB123CD"_qs)};
        // Criteria and folder may come in either order, and FORLì finds Forlì because capitals and
        // small letters of a-z count the same.
        QTest::newRow("accented criterion")
            << QStringList{u"cerca"_qs, u"conducenti"_qs, folder, u"--citta"_qs, u"FORLì"_qs} << 0
            << QStringList{trips(u"Rossi Mario"_qs, u"AB123CD"_qs)};
        QTest::newRow("no criteria, sorted")
            << QStringList{u"cerca"_qs, u"conducenti"_qs, folder} << 0
            << QStringList{trips(u"bianchi Lucà"_qs, {}), trips(u"Rossi Mario"_qs, u"AB123CD"_qs),
                           trips(u"Verdi Anna"_qs, u"AB999ZZ"_qs)};
        // A blank criterion is no criterion, so every sheet is listed, in archive order rather
        // than sorted.
        QTest::newRow("sheets, archive order")
            << QStringList{u"cerca"_qs, u"fogli"_qs, u"--numero"_qs, u" "_qs, folder} << 0
            << QStringList{sheetLine(u"7"_qs, u"Rossi Mario"_qs, u"  Chiuso: "_qs),
                           sheetLine(u"8"_qs, {}, u"  Chiuso: ieri"_qs)};
        // Usage errors exit with 2: a field the sheet search does not offer, an option with no
        // text after it, a second folder, or an unknown summary.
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
};

QTEST_GUILESS_MAIN(TestSearchCli)
#include "tst_searchcli.moc"
