// Summaries and searches on archives of 100,000 sheets and 100,000 drivers written with the
// program's own codec. Every figure is a ratio to the plain sequential read of the same file,
// measured in the same run; each figure is the best of a few runs.
#include "search/ArchiveLists.h"
#include "search/Criteria.h"
#include "search/QuickFind.h"
#include "storage/Archives.h"

#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <cstdio>
#include <unistd.h>

namespace {

constexpr qint64 kRecords = 100000;
constexpr int kRuns = 3;

// Runs the work kRuns times and keeps the fastest, so one slow run from cold caches or a busy disk
// does not count; the work must therefore give the same result on every repeat.
template <class F> double best(F &&work)
{
    double fastest = 1e9;
    for (int i = 0; i < kRuns; ++i) {
        QElapsedTimer t;
        t.start();
        work();
        fastest = std::min(fastest, double(t.nsecsElapsed()) / 1e9);
    }
    return fastest;
}

void report(const char *what, double measured, double baseline)
{
    std::printf("%-62s %6.2f x raw read  (%.3f s vs %.3f s)\n", what, measured / baseline, measured,
                baseline);
}

// The baseline every figure is divided by: 1 MiB blocks until a read comes back empty, which also
// ends the loop at once if the open failed.
double rawRead(const QString &path)
{
    return best([&] {
        QFile f(path);
        f.open(QIODevice::ReadOnly);
        QByteArray block;
        while (!(block = f.read(1 << 20)).isEmpty()) {
        }
    });
}

const QStringList kFirst = {u"Mario"_qs,  u"Luca"_qs,      u"Anna"_qs,   u"Giulia"_qs,
                            u"Marco"_qs,  u"Francesca"_qs, u"Paolo"_qs,  u"Chiara"_qs,
                            u"Andrea"_qs, u"Sofia"_qs,     u"Nicolò"_qs, u"Elisa"_qs};
const QStringList kLast = {u"Rossi"_qs,    u"Bianchi"_qs, u"Verdi"_qs,    u"Esposito"_qs, u"Romano"_qs,
                           u"Colombo"_qs,  u"Ricci"_qs,   u"Marino"_qs,   u"Greco"_qs,    u"Bruno"_qs,
                           u"Gallo"_qs,    u"Conti"_qs,   u"De Luca"_qs,  u"Mancini"_qs,  u"Costa"_qs,
                           u"Giordano"_qs, u"Rizzo"_qs,   u"Lombardi"_qs, u"Moretti"_qs,  u"Barbieri"_qs};
const QStringList kCities = {u"Roma"_qs,  u"Milano"_qs, u"Napoli"_qs,  u"Torino"_qs,
                             u"Forlì"_qs, u"Cantù"_qs,  u"Firenze"_qs, u"Bologna"_qs};
// Each entry holds a make and a model joined by '|', split apart for the driver's two fields.
const QStringList kCars = {u"Mercedes|Classe E"_qs, u"Fiat|Doblò"_qs,    u"Volkswagen|Passat"_qs,
                           u"BMW|Serie 5"_qs,       u"Audi|A6 Avant"_qs, u"Skoda|Superb"_qs};

// Uniform choice from the list; the list must not be empty.
QString pick(QRandomGenerator &g, const QStringList &from) { return from[g.bounded(int(from.size()))]; }

// Two letters, a number from 100 to 999 (bounded(900) gives 0 to 899), then two letters, for
// example "AB123CD".
QString plate(QRandomGenerator &g)
{
    auto letter = [&] { return QChar(u'A' + g.bounded(26)); };
    return QString(letter()) + letter() + QString::number(100 + g.bounded(900)) + letter() + letter();
}

bool writeArchives(const ProgramFolder &folder)
{
    // A fixed seed makes every run write the same archives, so the found and listed counts are the
    // same from one run to the next.
    QRandomGenerator g(42);
    QFile sheets(folder.file(sheet::kArchiveName));
    QFile drivers(folder.file(driver::kArchiveName));
    if (!sheets.open(QIODevice::WriteOnly) || !drivers.open(QIODevice::WriteOnly))
        return false;
    using S = sheet::Field;
    using D = driver::Field;
    // Numbering starts at 1 and i also goes into the sheet number and the driver's email, so each
    // pair of records is told apart.
    for (qint64 i = 1; i <= kRecords; ++i) {
        const QString name = pick(g, kFirst) + u' ' + pick(g, kLast);
        const QString city = pick(g, kCities);
        const QStringList car = pick(g, kCars).split(u'|');
        // Name, city and plate are shared by the sheet and the driver written for the same i.
        const QString carPlate = plate(g);

        ServiceSheetRecord s;
        s.setText(S::Numero, QString::number(i));
        s.setText(S::Tipo, QString(QChar(u'A' + g.bounded(3))));
        s.setText(S::Id, u"FS/2026/%1"_qs.arg(g.bounded(100000)));
        s.setText(S::Prenotazione, u"%1/03/2026 ore %2:30"_qs.arg(1 + g.bounded(28)).arg(g.bounded(24)));
        s.setText(S::Vettore, u"NCC Servizi Autonoleggio s.r.l."_qs);
        s.setText(S::Conducente, name);
        s.setText(S::CodFisc, u"RSSMRA80A01H501U"_qs);
        s.setText(S::Targa, carPlate);
        s.setText(
            S::Committente,
            u"Hotel %1 Palace, via Garibaldi %2, %3"_qs.arg(pick(g, kLast)).arg(g.bounded(200)).arg(city));
        s.setText(S::Prelevamento, u"%1, piazza della Stazione, ore 9:15"_qs.arg(city));
        s.setText(S::Arrivo, u"Aeroporto di %1, terminal %2"_qs.arg(pick(g, kCities)).arg(1 + g.bounded(3)));
        s.setText(S::Partenza, u"%1 km %2"_qs.arg(city).arg(g.bounded(200000)));
        s.setText(S::Rientro, u"%1 km %2"_qs.arg(city).arg(g.bounded(200000)));
        s.setText(S::Contratto, u"Contratto n. %1 stipulato in sede"_qs.arg(g.bounded(9999)));
        // About one sheet in three gets a Chiusura value; the rest leave it empty.
        if (g.bounded(3) == 0)
            s.setText(S::Chiusura, u"12/03/2026 18:00"_qs);
        sheets.write(s.bytes());

        DriverRecord d;
        d.setText(D::Conducente, name);
        d.setText(D::Patenti, g.bounded(2) ? u"B, KB, NCC"_qs : u"B, D, CQC"_qs);
        d.setText(D::Via, u"Via Roma %1"_qs.arg(g.bounded(300)));
        d.setText(D::Citta, city);
        // 10,000,000 plus 0 to 89,999,998 always gives eight digits after "33".
        d.setText(D::TelCel, u"33%1"_qs.arg(10000000 + g.bounded(89999999)));
        d.setText(D::Email, u"conducente%1@example.it"_qs.arg(i));
        d.setText(D::Veicolo, u"Berlina"_qs);
        d.setText(D::Marca, car[0]);
        d.setText(D::Modello, car[1]);
        d.setText(D::Targa, carPlate);
        d.setText(D::Programma, g.bounded(2) ? u"Ferie dal 1 al 15 agosto"_qs : QString());
        d.setText(D::Note, u"Disponibile nei fine settimana, parla inglese"_qs);
        d.setText(D::Ferie, g.bounded(4) == 0 ? driver::kYes : driver::kNo);
        d.setText(D::Trasferte, g.bounded(2) ? driver::kYes : driver::kNo);
        drivers.write(d.bytes());
    }
    // && stops at the first failure: a failed flush skips both syncs and main exits with 1.
    return sheets.flush() && drivers.flush() && ::fdatasync(sheets.handle()) == 0 &&
           ::fdatasync(drivers.handle()) == 0;
}

} // namespace

int main()
{
    QTemporaryDir dir;
    const ProgramFolder folder(dir.path());
    if (!writeArchives(folder))
        return 1;
    std::printf("%lld sheets (%lld MB) and %lld drivers (%lld MB)\n", kRecords,
                kRecords * ServiceSheetRecord::size() >> 20, kRecords, kRecords * DriverRecord::size() >> 20);
    // Measured after writing, on the same files the searches read.
    const double sheetsRead = rawRead(folder.file(sheet::kArchiveName));
    const double driversRead = rawRead(folder.file(driver::kArchiveName));

    const auto &sheetSearch = criteria::definition(criteria::Search::Sheets);
    qsizetype found = 0;
    // Each run builds a fresh collector, so results never pile up across the kRuns repeats; found
    // keeps the count from the last run.
    auto search = [&](const QStringList &texts) {
        return best([&] {
            lines::Collector collector = criteria::collector(sheetSearch, texts);
            archivelists::collect(folder, summaries::Archive::Sheets, collector);
            found = collector.take().size();
        });
    };
    // Ten strings with only entries 4 and 6 filled and the rest empty, the same length as the
    // ten-criteria list below.
    QStringList two(10);
    two[4] = u"mario ros"_qs;
    two[6] = u"1"_qs;
    report("sheet search, two criteria", search(two), sheetsRead);
    std::printf("    (%lld sheets found)\n", qlonglong(found));
    const QStringList ten = {u"1"_qs,   u"a"_qs, u"fs/2026"_qs, u"/03/2026"_qs, u"ro"_qs,
                             u"rss"_qs, u"a"_qs, u"palace"_qs,  u"stazione"_qs, u"aeroporto"_qs};
    report("sheet search, all ten criteria", search(ten), sheetsRead);
    std::printf("    (%lld sheets found)\n", qlonglong(found));

    QList<QByteArray> inService;
    report("in-service summary: rule, lines, sort", best([&] {
               lines::Collector collector =
                   summaries::collector(summaries::definition(summaries::Summary::Servizio));
               archivelists::collect(folder, summaries::Archive::Drivers, collector);
               inService = collector.take();
           }),
           driversRead);
    std::printf("    (%lld drivers listed)\n", qlonglong(inService.size()));

    // The entry from the middle of the list; the summary must list at least one driver or this
    // index is out of range.
    const QByteArray entry = inService[inService.size() / 2];
    qint64 position = 0;
    QByteArray record;
    // findEntry writes the record's position and bytes through the two pointers; main's exit
    // status checks that the position is above zero.
    report("finding the driver behind an entry", best([&] {
               archivelists::findEntry(folder, summaries::Archive::Drivers, lines::driverLine(), entry,
                                       &position, &record);
           }),
           driversRead);

    int selected = 0;
    // Two calls per run, the second starting where the first stopped, so the time is halved to
    // give one search through the whole list.
    report("quick find through the whole list, no match (wraps)",
           best([&] {
               QuickFind find;
               selected = find.find(inService, 10, u"nessuno"_qs);
               selected = find.find(inService, selected, u"nessuno"_qs);
           }) / 2,
           driversRead);
    return selected == 10 && position > 0 ? 0 : 1;
}
