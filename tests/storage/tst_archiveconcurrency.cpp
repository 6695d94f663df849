// Several copies of the program on one folder: three writers append and rewrite their own records
// while a fourth process reads. No position may be handed out twice, no save reported done may be
// lost, and no read may return a record that is half one version and half another.
#include "ChildProcess.h"
#include "RecordPattern.h"
#include "storage/ArchiveFile.h"

#include <QFile>
#include <QMap>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <random>
#include <unistd.h>

namespace {

constexpr int kSize = 256 * 4096 + 100; // many pages: a read without the lock would catch a rewrite mid-way
constexpr int kWriters = 3;
constexpr int kRunMs = 8000; // the writers and the reader work side by side this long

struct Owned
{
    quint64 id;
    quint64 version;
};

// A writer, until told to stop: appends records tagged (its id, version 0) and rewrites its own ones with the
// next version, one open/save/close per action as the editors do. A failed call (a lock not had in time)
// changes nothing and is simply not counted. Its final map goes to a log: position, id, version.
int writer(const QString &path, int number, const QString &log, const QString &stop)
{
    std::mt19937 rng(number);
    QMap<qint64, Owned> owned;
    quint64 next = 0;
    while (!QFile::exists(stop)) {
        ArchiveFile archive(path, kSize);
        if (!archive.open())
            continue;
        if (owned.size() < 3 || (owned.size() < 12 && rng() % 8 == 0)) {
            const quint64 id = quint64(number) << 32 | next++;
            const qint64 position = archive.append(pattern::record(id, 0, kSize));
            if (position != 0) {
                if (owned.contains(position))
                    return 2;
                owned[position] = {id, 0};
            }
        } else {
            // Mostly its newest records, so the reader often meets one being rewritten.
            auto it = std::prev(owned.end(), 1 + qsizetype(rng() % 2));
            if (archive.write(it.key(), pattern::record(it->id, it->version + 1, kSize)))
                ++it->version;
        }
    }
    QFile out(log);
    if (!out.open(QIODevice::WriteOnly))
        return 3;
    for (auto it = owned.cbegin(); it != owned.cend(); ++it)
        out.write(QByteArray::number(it.key()) + ' ' + QByteArray::number(it->id) + ' ' +
                  QByteArray::number(it->version) + '\n');
    return 0;
}

// The reader: one of the newest records (the ones being rewritten) and, now and then, the whole
// archive, until told to stop. Exits 0 only
// if it read something and every record it saw was whole.
int reader(const QString &path, const QString &stop)
{
    std::mt19937 rng(99);
    int reads = 0;
    for (int round = 0; !QFile::exists(stop); ++round) {
        ArchiveFile archive(path, kSize);
        // A third of the rounds (whole scans among them) read only, as the command-line tools do.
        if (round % 3 ? !archive.open() : archive.openForReading() != ArchiveFile::Opened::Yes)
            continue;
        const qint64 count = archive.count();
        if (count == 0)
            continue;
        quint64 a, b;
        if (round % 20 == 19) {
            bool whole = true;
            archive.forEach([&](qint64, QByteArrayView bytes) { return whole = pattern::read(bytes, a, b); });
            if (!whole)
                return 2;
        } else {
            QByteArray bytes;
            if (archive.read(count - qint64(rng() % quint64(qMin<qint64>(count, 6))), bytes) &&
                !pattern::read(bytes, a, b))
                return 2;
        }
        ++reads;
    }
    return reads > 0 ? 0 : 3;
}

} // namespace

class TestArchiveConcurrency : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void writersAndAReaderAtOnce()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(u"Conducenti.pro"_qs);
        const QString stop = dir.filePath(u"stop"_qs);
        auto log = [&](int w) { return dir.filePath(u"writer%1.log"_qs.arg(w)); };

        const int readerPid = startChild([&] { return reader(path, stop); });
        QList<int> writers;
        for (int w = 1; w <= kWriters; ++w)
            writers << startChild([&, w] { return writer(path, w, log(w), stop); });
        QThread::msleep(kRunMs);
        QFile(stop).open(QIODevice::WriteOnly);
        for (int pid : writers)
            QCOMPARE(waitChild(pid), 0);
        QCOMPARE(waitChild(readerPid), 0); // 2 would be a mixed record seen

        QMap<qint64, Owned> expected;
        for (int w = 1; w <= kWriters; ++w) {
            QFile in(log(w));
            QVERIFY(in.open(QIODevice::ReadOnly));
            for (const QByteArray &line : in.readAll().split('\n')) {
                const QList<QByteArray> f = line.split(' ');
                if (f.size() != 3)
                    continue;
                QVERIFY2(!expected.contains(f[0].toLongLong()), "one position handed to two writers");
                expected[f[0].toLongLong()] = {f[1].toULongLong(), f[2].toULongLong()};
            }
        }
        ArchiveFile archive(path, kSize);
        QVERIFY(archive.open());
        QVERIFY(expected.size() >= 3 * kWriters);
        QCOMPARE(archive.count(), expected.size());
        QVERIFY(!archive.hasPartialTail());
        for (auto it = expected.cbegin(); it != expected.cend(); ++it) {
            QByteArray bytes;
            QVERIFY(archive.read(it.key(), bytes));
            QCOMPARE(bytes, pattern::record(it->id, it->version, kSize));
        }
    }
};

QTEST_GUILESS_MAIN(TestArchiveConcurrency)
#include "tst_archiveconcurrency.moc"
