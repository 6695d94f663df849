// A writer saving records in a loop is killed with SIGKILL at random moments, hundreds of times.
// After every kill the archive must hold only whole records, each a version that some save wrote
// in full, and every save the writer was told was done.
#include "ChildProcess.h"
#include "RecordPattern.h"
#include "storage/ArchiveFile.h"

#include <QMap>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <random>
#include <unistd.h>

namespace {

// Many pages, not page-aligned: the longer one write takes, the more kills land between two of its
// pages, which is what tears a record when nothing protects it.
constexpr int kSize = (1 << 20) + 100;
constexpr int kMaxRecords = 12;
constexpr int kKillsInsideUpdates = 250;
constexpr int kMaxKills = 2000;
constexpr int kMaxDelayUs = 20000;

// Tags of a record here: its position and its version.
QByteArray version(qint64 position, quint64 v) { return pattern::record(quint64(position), v, kSize); }

void say(int fd, char what, char kind, qint64 position, quint64 v)
{
    const QByteArray line = QByteArray(1, what) + ' ' + kind + ' ' + QByteArray::number(position) + ' ' +
                            QByteArray::number(v) + '\n';
    [[maybe_unused]] const ssize_t n = ::write(fd, line.constData(), size_t(line.size()));
}

// The child: saves for ever, as the editors do (open, one save, close), telling the parent "B" before
// each save and "D" once it has been reported done. Mostly in-place updates, some appends.
int writer(const QString &path, QMap<qint64, quint64> versions, int report, quint32 seed)
{
    std::mt19937 rng(seed);
    for (;;) {
        ArchiveFile archive(path, kSize);
        const bool append = versions.size() < kMaxRecords && rng() % 4 == 0;
        const qint64 position = append ? versions.size() + 1 : 1 + qint64(rng() % quint32(versions.size()));
        const quint64 v = append ? 0 : versions[position] + 1;
        say(report, 'B', append ? 'a' : 'u', position, v);
        if (!archive.open())
            return 1;
        if (append ? archive.append(version(position, v)) != position
                   : !archive.write(position, version(position, v)))
            return 2;
        archive.close();
        say(report, 'D', append ? 'a' : 'u', position, v);
        versions[position] = v;
    }
}

struct Save
{
    char kind = 0; // 'a' or 'u'; 0 for none
    qint64 position = 0;
    quint64 v = 0;
};

} // namespace

class TestArchiveCrash : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void killedWriterNeverTearsARecord()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(u"Navolta.pro"_qs);
        QMap<qint64, quint64> versions; // what is known to be on disk, whole
        {
            ArchiveFile archive(path, kSize);
            QVERIFY(archive.open());
            for (qint64 p = 1; p <= 4; ++p) {
                QCOMPARE(archive.append(version(p, 0)), p);
                versions[p] = 0;
            }
        }

        std::mt19937 rng(20261212);
        int kills = 0, insideUpdates = 0, landedUpdates = 0;
        while (insideUpdates < kKillsInsideUpdates && kills < kMaxKills) {
            int channel[2];
            QCOMPARE(::pipe(channel), 0);
            const quint32 seed = rng();
            const int pid = startChild([&] {
                ::close(channel[0]);
                return writer(path, versions, channel[1], seed);
            });
            ::close(channel[1]);
            char first;
            QCOMPARE(::read(channel[0], &first, 1), 1); // the writer is at work
            ::usleep(useconds_t(rng() % kMaxDelayUs));
            ::kill(pid, SIGKILL);
            QCOMPARE(waitChild(pid), 128 + SIGKILL);
            ++kills;

            QByteArray log(1, first);
            char buffer[4096];
            for (ssize_t n; (n = ::read(channel[0], buffer, sizeof buffer)) > 0;)
                log.append(buffer, n);
            ::close(channel[0]);

            Save pending;
            for (const QByteArray &line : log.split('\n')) {
                const QList<QByteArray> w = line.split(' ');
                if (w.size() != 4)
                    continue;
                const Save save{w[1][0], w[2].toLongLong(), w[3].toULongLong()};
                if (w[0] == "B") {
                    pending = save;
                } else {
                    versions[save.position] = save.v; // reported done: must be on disk
                    pending = {};
                }
            }
            if (pending.kind == 'u')
                ++insideUpdates;

            // Opening repairs whatever the kill interrupted; then every record must be whole.
            ArchiveFile archive(path, kSize);
            QVERIFY(archive.open());
            const qint64 count = archive.count();
            QVERIFY2(count == versions.size() || (pending.kind == 'a' && count == versions.size() + 1),
                     "a reported append is missing");
            bool sound = true;
            QVERIFY(archive.forEach([&](qint64 position, QByteArrayView bytes) {
                quint64 p, v;
                if (!pattern::read(bytes, p, v) || qint64(p) != position) {
                    qWarning("kill %d: record %lld is torn", kills, position);
                    return sound = false;
                }
                const bool inFlight = pending.kind && pending.position == position && pending.v == v;
                if (versions.value(position, ~0ull) != v && !inFlight) {
                    qWarning("kill %d: record %lld holds version %llu, not the one saved", kills, position,
                             v);
                    return sound = false;
                }
                if (inFlight && pending.kind == 'u')
                    ++landedUpdates;
                versions[position] = v;
                return true;
            }));
            QVERIFY(sound);
            QVERIFY2(versions.size() == count, "the archive does not hold what was saved");
        }
        qInfo("%d kills, %d inside in-place saves (%d of those saves landed whole, the others left the "
              "previous version)",
              kills, insideUpdates, landedUpdates);
        QVERIFY(insideUpdates >= kKillsInsideUpdates);
    }
};

QTEST_GUILESS_MAIN(TestArchiveCrash)
#include "tst_archivecrash.moc"
