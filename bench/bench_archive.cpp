// Archive speed on a service-sheet archive of 100,000 records. Every figure is printed as a ratio
// to a baseline measured in the same run on the same file, so machines of any speed compare.
#include "storage/Archives.h"

#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

constexpr qint64 kRecords = 100000;

template <class F> double seconds(F &&work)
{
    QElapsedTimer t;
    t.start();
    work();
    return double(t.nsecsElapsed()) / 1e9;
}

void report(const char *what, double measured, double baseline)
{
    std::printf("%-58s %8.2f x baseline  (%.3f s vs %.3f s)\n", what, measured / baseline, measured,
                baseline);
}

} // namespace

int main()
{
    QTemporaryDir dir;
    const ProgramFolder folder(dir.path());
    const QString path = folder.file(sheet::kArchiveName);
    {
        ServiceSheetRecord r;
        for (int f = 0; f < sheet::kLayout.fieldCount(); ++f)
            r.Record::setText(f, u"Testo di prova per il campo %1 è €"_qs.arg(f));
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            return 1;
        for (qint64 i = 0; i < kRecords; ++i)
            file.write(r.bytes());
        // Flush now, or the first timed flush below would pay for the whole file.
        file.flush();
        ::fdatasync(file.handle());
    }
    std::printf("Archive of %lld sheets, %lld MB\n", kRecords, kRecords * ServiceSheetRecord::size() >> 20);

    // Baseline: the plain sequential read of the whole file.
    const double rawRead = seconds([&] {
        QFile f(path);
        f.open(QIODevice::ReadOnly);
        QByteArray block;
        while (!(block = f.read(1 << 20)).isEmpty()) {
        }
    });
    ArchiveFile archive = sheetArchive(folder);
    archive.open();
    qint64 visited = 0;
    report("read every record (forEach)",
           seconds([&] { archive.forEach([&](qint64, QByteArrayView) { return ++visited, true; }); }),
           rawRead);
    qint64 chars = 0;
    report("read and decode every field of every record", seconds([&] {
               archive.forEach([&](qint64, QByteArrayView bytes) {
                   const ServiceSheetRecord r{bytes.toByteArray()};
                   for (int f = 0; f < sheet::kLayout.fieldCount(); ++f)
                       chars += r.Record::text(f).size();
                   return true;
               });
           }),
           rawRead);

    // Showing a record: open, read one record at a random position, close.
    constexpr int kShows = 2000;
    auto *rng = QRandomGenerator::global();
    const double rawShows = seconds([&] {
        for (int i = 0; i < kShows; ++i) {
            const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY);
            char buf[2716];
            ::pread(fd, buf, sizeof buf, off_t(rng->bounded(kRecords)) * 2716);
            ::close(fd);
        }
    });
    report("show a random record (open, read, close) x2000", seconds([&] {
               for (int i = 0; i < kShows; ++i) {
                   ArchiveFile a = sheetArchive(folder);
                   QByteArray bytes;
                   a.open();
                   a.read(1 + rng->bounded(kRecords), bytes);
               }
           }),
           rawShows);

    // Saving: the safe append (lock, write, flush) against a bare write and flush.
    constexpr int kSaves = 200;
    const QByteArray record = ServiceSheetRecord().bytes();
    const double rawSaves = seconds([&] {
        const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_APPEND);
        for (int i = 0; i < kSaves; ++i) {
            if (::write(fd, record.constData(), size_t(record.size())) < 0)
                break;
            ::fdatasync(fd);
        }
        ::close(fd);
    });
    report("append a sheet (open, lock, write, flush, close) x200", seconds([&] {
               for (int i = 0; i < kSaves; ++i) {
                   ArchiveFile a = sheetArchive(folder);
                   a.open();
                   a.append(record);
               }
           }),
           rawSaves);

    // Updating in place: the journaled save against the unjournaled one it replaced (lock, one
    // positioned write, flush). The journal adds a flushed write of both versions before, and an
    // unflushed mark after. A flush's cost swings with what else the disk is doing, so the two take
    // turns, each round starting from a synced disk, and the median rounds are compared.
    constexpr int kRounds = 10;
    QList<double> unjournaled, journaled;
    bool updated = true;
    for (int round = 0; round < kRounds; ++round) {
        ::sync();
        unjournaled << seconds([&] {
            for (int i = 0; i < kSaves / kRounds; ++i) {
                const int fd = ::open(QFile::encodeName(path).constData(), O_RDWR);
                ::flock(fd, LOCK_EX);
                if (::pwrite(fd, record.constData(), size_t(record.size()),
                             off_t(rng->bounded(kRecords)) * record.size()) < 0)
                    break;
                ::fdatasync(fd);
                ::close(fd);
            }
        });
        ::sync();
        journaled << seconds([&] {
            for (int i = 0; i < kSaves / kRounds; ++i) {
                ArchiveFile a = sheetArchive(folder);
                updated = a.open() && a.write(1 + rng->bounded(kRecords), record) && updated;
            }
        });
    }
    std::sort(unjournaled.begin(), unjournaled.end());
    std::sort(journaled.begin(), journaled.end());
    report("update a sheet in place, journaled (median of 10 rounds of 20)", journaled[kRounds / 2],
           unjournaled[kRounds / 2]);
    return visited == kRecords && chars > 0 && updated ? 0 : 1;
}
