#include "ChildProcess.h"
#include "Files.h"
#include "NotAFile.h"
#include "storage/ArchiveFile.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr int kSize = 16;

QByteArray recordOf(char c) { return QByteArray(kSize, c); }

// Saves 'B' over record 2 of an archive holding `records`, then makes the save's journal hot again,
// as a kill before its retirement leaves it. Returns the journal's bytes, empty on failure.
QByteArray hotJournalOfSave(const QString &path, const QByteArray &records)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(records) != records.size())
        return {};
    file.close();
    {
        ArchiveFile a(path, kSize);
        if (!a.open() || !a.write(2, recordOf('B')))
            return {};
    }
    QFile journal(path + u"-journal"_qs);
    if (!journal.open(QIODevice::ReadWrite) || journal.write("NVJRNL3\n") != 8 || !journal.seek(0))
        return {};
    return journal.readAll();
}

} // namespace

class TestArchiveFile : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    QString m_path;

private Q_SLOTS:
    void init()
    {
        // Whatever a failed case left under either name (a folder, a FIFO, a link) must not reach the next.
        m_path = m_dir.filePath(u"a.pro"_qs);
        for (const QString &path : {m_path, m_path + u"-journal"_qs}) {
            const QFileInfo left(path);
            if (left.isDir() && !left.isSymLink())
                QDir(path).removeRecursively();
            else
                QFile::remove(path);
        }
    }

    void missingFileIsCreatedEmpty()
    {
        ArchiveFile a(m_path, kSize);
        QVERIFY(a.open());
        QVERIFY(QFile::exists(m_path));
        QCOMPARE(a.count(), 0);
        QByteArray r;
        QVERIFY(!a.read(1, r));
        QVERIFY(!a.write(1, recordOf('x'))); // no record 1 yet: never written as a gap
        QCOMPARE(QFileInfo(m_path).size(), 0);
    }

    void appendThenOverwriteInPlace()
    {
        ArchiveFile a(m_path, kSize);
        QVERIFY(a.open());
        QCOMPARE(a.append(recordOf('a')), 1);
        QCOMPARE(a.append(recordOf('b')), 2);
        QCOMPARE(a.append(recordOf('c')), 3);
        QVERIFY(a.write(2, recordOf('B')));
        QVERIFY(!a.write(4, recordOf('x')));
        QVERIFY(!a.append(QByteArray(kSize - 1, 'x'))); // only whole records
        a.close();
        QCOMPARE(fileBytes(m_path), recordOf('a') + recordOf('B') + recordOf('c'));

        // Reopening keeps the data: an existing archive is never recreated.
        QVERIFY(a.open());
        QCOMPARE(a.count(), 3);
        QByteArray r;
        QVERIFY(a.read(3, r));
        QCOMPARE(r, recordOf('c'));
        QList<qint64> seen;
        QVERIFY(a.forEach([&](qint64 p, QByteArrayView bytes) {
            seen << p;
            return bytes[0] != 'B'; // stop at the second
        }));
        QCOMPARE(seen, (QList<qint64>{1, 2}));
    }

    void partialTailIsNeverARecord()
    {
        writeFileBytes(m_path, recordOf('a') + QByteArray(5, 'z'));
        ArchiveFile a(m_path, kSize);
        QVERIFY(a.open());
        QCOMPARE(a.count(), 1);
        QVERIFY(a.hasPartialTail());
        QByteArray r;
        QVERIFY(!a.read(2, r));
        int visited = 0;
        QVERIFY(a.forEach([&](qint64, QByteArrayView) { return ++visited, true; }));
        QCOMPARE(visited, 1);
        // The append lands on the record boundary, so later records stay aligned.
        QCOMPARE(a.append(recordOf('b')), 2);
        QCOMPARE(fileBytes(m_path), recordOf('a') + recordOf('b'));
    }

    void readOnlyFileIsRefusedAndUnchanged()
    {
        writeFileBytes(m_path, recordOf('a'));
        openUpForNobody(QFile::encodeName(m_dir.path()).constData(), 0755);
        openUpForNobody(QFile::encodeName(m_path).constData(), 0444);
        const QString path = m_path;
        const int code = runInChild(
            [path] {
                ArchiveFile a(path, kSize);
                return a.open() ? 1 : 0;
            },
            {.asNobody = true});
        QCOMPARE(code, 0);
        QCOMPARE(fileBytes(m_path), recordOf('a'));
    }

    void readOnlyFolderCannotCreate()
    {
        openUpForNobody(QFile::encodeName(m_dir.path()).constData(), 0555);
        const QString path = m_path;
        const int code =
            runInChild([path] { return ArchiveFile(path, kSize).open() ? 1 : 0; }, {.asNobody = true});
        openUpForNobody(QFile::encodeName(m_dir.path()).constData(), 0700);
        QCOMPARE(code, 0);
        QVERIFY(!QFile::exists(m_path));
    }

    void fullDiskAppendLeavesTheFileAsItWas()
    {
        writeFileBytes(m_path, recordOf('a'));
        const QString path = m_path;
        // Room for one and a half records: the second append cannot land whole.
        const int code = runInChild(
            [path] {
                ArchiveFile a(path, kSize);
                return a.open() && a.append(recordOf('b')) == 0 ? 0 : 1;
            },
            {.fileSizeLimit = kSize + kSize / 2});
        QCOMPARE(code, 0);
        QCOMPARE(fileBytes(m_path), recordOf('a'));
    }

    // No room for the journal: the in-place save fails before the record is touched.
    void fullDiskInPlaceSaveLeavesTheRecord()
    {
        const QByteArray before = recordOf('a') + recordOf('b') + recordOf('c') + recordOf('d');
        writeFileBytes(m_path, before);
        const QString path = m_path;
        const int code = runInChild(
            [path] {
                ArchiveFile a(path, kSize);
                return a.open() && !a.write(2, recordOf('x')) ? 0 : 1;
            },
            {.fileSizeLimit = kSize * 2});
        QCOMPARE(code, 0);
        QCOMPARE(fileBytes(m_path), before);
        ArchiveFile a(m_path, kSize);
        QVERIFY(a.open()); // and what it began of the journal undoes nothing
        QCOMPARE(fileBytes(m_path), before);
    }

    // Another program holding the file: every call gives up after the bounded wait (two seconds, so
    // well within three) instead of freezing, a shared hold still lets us read, and nothing is changed.
    void lockHeldByAnotherProgram()
    {
        writeFileBytes(m_path, recordOf('a'));
        const int other = ::open(QFile::encodeName(m_path).constData(), O_RDONLY);
        QVERIFY(other >= 0);
        ArchiveFile a(m_path, kSize);
        QVERIFY(a.open());
        QByteArray r;
        const auto failsSoon = [](const char *what, const std::function<bool()> &call) {
            QElapsedTimer timer;
            timer.start();
            const bool ok = call();
            QVERIFY2(!ok, what);
            QVERIFY2(timer.elapsed() < 3000, what);
        };

        QCOMPARE(::flock(other, LOCK_SH), 0);
        QVERIFY(a.read(1, r));
        QVERIFY(a.forEach([](qint64, QByteArrayView) { return true; }));
        failsSoon("write", [&] { return a.write(1, recordOf('b')); });
        ArchiveFile reader(m_path, kSize);
        QCOMPARE(reader.openForReading(), ArchiveFile::Opened::Yes);

        QCOMPARE(::flock(other, LOCK_EX), 0);
        failsSoon("read", [&] { return a.read(1, r); });
        failsSoon("forEach", [&] { return a.forEach([](qint64, QByteArrayView) { return true; }); });
        failsSoon("append", [&] { return a.append(recordOf('c')) != 0; });
        failsSoon("write", [&] { return a.write(1, recordOf('b')); });
        failsSoon("read for reading only", [&] { return reader.read(1, r); });

        ::close(other);
        QCOMPARE(fileBytes(m_path), recordOf('a'));
        QVERIFY(a.write(1, recordOf('d'))); // released: all is well again
        QVERIFY(a.read(1, r));
        QCOMPARE(r, recordOf('d'));
    }

    // A scan may read and rewrite records through the same object without locking itself out, and
    // leaves the file unlocked.
    void scanMayReadAndWriteThroughTheSameArchive()
    {
        writeFileBytes(m_path, recordOf('a') + recordOf('b'));
        ArchiveFile a(m_path, kSize);
        QVERIFY(a.open());
        bool ok = true;
        QVERIFY(a.forEach([&](qint64 p, QByteArrayView) {
            QByteArray r;
            return ok = a.read(p, r) && a.write(p, recordOf(char('A' + p - 1)));
        }));
        QVERIFY(ok);
        QCOMPARE(fileBytes(m_path), recordOf('A') + recordOf('B'));
        const int other = ::open(QFile::encodeName(m_path).constData(), O_RDONLY);
        QCOMPARE(::flock(other, LOCK_EX | LOCK_NB), 0);
        ::close(other);
    }

    // Whatever lies under the archive's name and is not a plain file is refused at once, not read.
    void onlyARegularFileIsAnArchive_data() { notafile::addRows(); }
    void onlyARegularFileIsAnArchive()
    {
        QFETCH(QString, kind);
        QVERIFY(notafile::make(kind, m_path));
        QVERIFY(!ArchiveFile(m_path, kSize).open());
        QCOMPARE(ArchiveFile(m_path, kSize).openForReading(), ArchiveFile::Opened::Unusable);
        notafile::remove(m_path);
    }

    // A journal that is not whole (a save killed while writing it) never reached the archive: it is
    // emptied and the records are left as they are. One that cannot be written at all (a folder in
    // its place) makes the in-place save fail rather than run unprotected.
    void brokenJournals()
    {
        writeFileBytes(m_path, recordOf('a') + recordOf('b'));
        const QString journal = m_path + u"-journal"_qs;
        writeFileBytes(journal, QByteArray("NVJRNL3\n") + QByteArray(30, '\x01'));
        {
            ArchiveFile a(m_path, kSize);
            QVERIFY(a.open());
            QCOMPARE(fileBytes(m_path), recordOf('a') + recordOf('b'));
            QVERIFY(a.write(2, recordOf('c')));
        }
        QCOMPARE(fileBytes(m_path), recordOf('a') + recordOf('c'));
        ArchiveFile again(m_path, kSize);
        QVERIFY(again.open()); // the retired journal undoes nothing
        QCOMPARE(fileBytes(m_path), recordOf('a') + recordOf('c'));

        QVERIFY(QFile::remove(journal));
        QVERIFY(QDir().mkdir(journal));
        ArchiveFile a(m_path, kSize);
        QVERIFY(a.open());
        QVERIFY(!a.write(1, recordOf('x')));
        QByteArray r;
        QVERIFY(a.read(1, r));
        QCOMPARE(r, recordOf('a'));
        QCOMPARE(a.append(recordOf('d')), 3); // appends need no journal
        QVERIFY(QDir().rmdir(journal));
    }

    // Opened for reading only, the archive is never created or changed; the lock rules still hold.
    void readingOnly()
    {
        ArchiveFile a(m_path, kSize);
        QCOMPARE(a.openForReading(), ArchiveFile::Opened::Missing);
        QVERIFY(!QFile::exists(m_path));

        const QByteArray stored = recordOf('a') + recordOf('b') + QByteArray(5, 'z');
        writeFileBytes(m_path, stored);
        QCOMPARE(a.openForReading(), ArchiveFile::Opened::Yes);
        QCOMPARE(a.count(), 2);
        QCOMPARE(a.partialTailBytes(), 5);
        QByteArray r;
        QVERIFY(a.read(2, r));
        QCOMPARE(r, recordOf('b'));
        QVERIFY(!a.write(1, recordOf('x')));
        QCOMPARE(a.append(recordOf('x')), 0);
        QCOMPARE(fileBytes(m_path), stored);
        QVERIFY(!QFile::exists(a.journalPath()));

        const int other = ::open(QFile::encodeName(m_path).constData(), O_RDONLY);
        QCOMPARE(::flock(other, LOCK_SH), 0);
        QVERIFY(a.forEach([](qint64, QByteArrayView) { return true; }));
        QCOMPARE(::flock(other, LOCK_EX), 0);
        QVERIFY(!a.forEach([](qint64, QByteArrayView) { return true; }));
        QVERIFY(!a.read(1, r));
        ::close(other);
    }

    // A save killed between its journal and its end may have left its record half written. A reader
    // that may not repair gets the journal's previous bytes, which are what the repair puts back.
    void readingOnlyNeverSeesATornRecord()
    {
        // A save's journal left hot, and its record torn as a kill mid-write leaves it.
        const QString journal = m_path + u"-journal"_qs;
        const QByteArray hot = hotJournalOfSave(m_path, recordOf('a') + recordOf('b') + recordOf('c'));
        QVERIFY(!hot.isEmpty());
        const QByteArray torn =
            recordOf('a') + recordOf('B').left(kSize / 2) + recordOf('b').mid(kSize / 2) + recordOf('c');
        writeFileBytes(m_path, torn);

        ArchiveFile reader(m_path, kSize);
        QCOMPARE(reader.openForReading(), ArchiveFile::Opened::Yes);
        QByteArray seen;
        QVERIFY(reader.forEach([&](qint64 p, QByteArrayView bytes) {
            QByteArray again;
            return reader.read(p, again) && again == bytes && (seen += bytes.toByteArray(), true);
        }));
        QCOMPARE(seen, recordOf('a') + recordOf('b') + recordOf('c'));
        QCOMPARE(fileBytes(m_path), torn);
        QCOMPARE(fileBytes(journal), hot);

        ArchiveFile writer(m_path, kSize);
        QVERIFY(writer.open()); // the repair puts back what the reader was shown
        QCOMPARE(fileBytes(m_path), seen);

        // A journal cut short never reached the archive: the records are read as they are.
        writeFileBytes(journal, QByteArray("NVJRNL3\n") + QByteArray(30, '\x01'));
        QCOMPARE(reader.openForReading(), ArchiveFile::Opened::Yes);
        QVERIFY(reader.read(2, seen));
        QCOMPARE(seen, recordOf('b'));
    }

    // A complete journal is applied only to the record it can have produced: a record that is a mix
    // of its two versions is put back; one wholly new (the save finished), or neither (a backup copy
    // restored over the archive), is left byte for byte as it stands. The journal is retired either way.
    // A backup copied over the archive by hand a while after the save was cut short is left as copied,
    // even when its record happens to be a mix of the journal's two versions.
    void journalRepairsOnlyItsOwnRecord_data()
    {
        QTest::addColumn<QByteArray>("found");
        QTest::addColumn<bool>("copiedLater");
        QTest::addColumn<QByteArray>("expected");
        const QByteArray torn = recordOf('B').left(kSize / 2) + recordOf('b').mid(kSize / 2);
        QTest::newRow("torn mid-save") << torn << false << recordOf('b');
        QTest::newRow("not yet touched") << recordOf('b') << false << recordOf('b');
        QTest::newRow("save finished") << recordOf('B') << false << recordOf('B');
        QTest::newRow("restored backup") << recordOf('z') << false << recordOf('z');
        const QByteArray partly = recordOf('b').left(kSize - 1) + 'z';
        QTest::newRow("backup all but one byte the old one") << partly << false << partly;
        QTest::newRow("backup copied later, a mix of both") << torn << true << torn;
    }
    void journalRepairsOnlyItsOwnRecord()
    {
        QFETCH(QByteArray, found);
        QFETCH(bool, copiedLater);
        QFETCH(QByteArray, expected);
        const QString journal = m_path + u"-journal"_qs;
        QVERIFY(!hotJournalOfSave(m_path, recordOf('a') + recordOf('b') + recordOf('c')).isEmpty());
        if (copiedLater)
            QTest::qWait(2500);
        writeFileBytes(m_path, recordOf('a') + found + recordOf('c'));

        ArchiveFile reader(m_path, kSize);
        QCOMPARE(reader.openForReading(), ArchiveFile::Opened::Yes);
        QByteArray r;
        QVERIFY(reader.read(2, r));
        QCOMPARE(r, expected);
        reader.close();

        ArchiveFile a(m_path, kSize);
        QVERIFY(a.open());
        QCOMPARE(fileBytes(m_path), recordOf('a') + expected + recordOf('c'));
        QVERIFY(fileBytes(journal).startsWith(QByteArray(8, '\0')));
    }

    // A save in place writes only over the record it expects; otherwise it hands back what is stored.
    void replaceWritesOnlyOverTheExpectedRecord()
    {
        writeFileBytes(m_path, recordOf('a') + recordOf('b'));
        ArchiveFile a(m_path, kSize);
        QVERIFY(a.open());
        QByteArray stored;
        QCOMPARE(a.replace(2, recordOf('X'), recordOf('a'), stored), ArchiveFile::Replaced::Changed);
        QCOMPARE(stored, recordOf('b'));
        QCOMPARE(fileBytes(m_path), recordOf('a') + recordOf('b'));
        QCOMPARE(a.replace(2, recordOf('X'), recordOf('b'), stored), ArchiveFile::Replaced::Yes);
        QCOMPARE(stored, recordOf('X'));
        QCOMPARE(fileBytes(m_path), recordOf('a') + recordOf('X'));
        QCOMPARE(a.replace(3, recordOf('X'), recordOf('b'), stored), ArchiveFile::Replaced::Failed);
    }

    // Nothing is reached through a link: a save fails rather than write its journal into a linked
    // file, a linked complete journal from elsewhere is never applied, and a dangling link under the
    // archive's name creates nothing where it points.
    void linksAreNeverFollowedToWrite()
    {
        QTemporaryDir outside;
        const QString journal = m_path + u"-journal"_qs;
        const QString users = outside.filePath(u"lettera.txt"_qs);
        writeFileBytes(users, QByteArray(100, 'u'));
        writeFileBytes(m_path, recordOf('a') + recordOf('b'));
        QVERIFY(QFile::link(users, journal));
        {
            ArchiveFile a(m_path, kSize);
            QVERIFY(a.open());
            QVERIFY(!a.write(2, recordOf('B')));
        }
        QCOMPARE(fileBytes(users), QByteArray(100, 'u'));
        QCOMPARE(fileBytes(m_path), recordOf('a') + recordOf('b'));
        QVERIFY(QFile::remove(journal));

        // A hot journal of the same records in another folder, linked in beside a torn record.
        const QString other = outside.filePath(u"a.pro"_qs);
        const QByteArray hot = hotJournalOfSave(other, recordOf('a') + recordOf('b'));
        QVERIFY(!hot.isEmpty());
        const QByteArray torn = recordOf('a') + recordOf('B').left(kSize / 2) + recordOf('b').mid(kSize / 2);
        writeFileBytes(m_path, torn);
        QVERIFY(QFile::link(other + u"-journal"_qs, journal));
        {
            ArchiveFile a(m_path, kSize);
            QVERIFY(a.open());
            QByteArray r;
            QVERIFY(a.read(1, r));
        }
        QCOMPARE(fileBytes(m_path), torn);
        QCOMPARE(fileBytes(other + u"-journal"_qs), hot);
        QVERIFY(QFile::remove(journal));

        const QString dangling = m_dir.filePath(u"b.pro"_qs);
        QVERIFY(QFile::link(outside.filePath(u"nuovo.pro"_qs), dangling));
        QVERIFY(!ArchiveFile(dangling, kSize).open());
        QVERIFY(!QFileInfo::exists(outside.filePath(u"nuovo.pro"_qs)));
        QVERIFY(QFile::remove(dangling));
    }

    // Two programs sharing the folder: every append gets a position of its own.
    void concurrentAppendsGetDistinctPositions()
    {
        const QString path = m_path;
        constexpr int kEach = 200;
        auto appender = [path](char c) {
            return [path, c] {
                for (int i = 0; i < kEach; ++i) {
                    ArchiveFile a(path, kSize);
                    if (!a.open())
                        return 1;
                    QByteArray r = recordOf(c);
                    const qint64 p = a.append(r);
                    QByteArray back;
                    if (p == 0 || !a.read(p, back) || back != r)
                        return 2;
                }
                return 0;
            };
        };
        const int a = startChild(appender('a'));
        const int b = startChild(appender('b'));
        QCOMPARE(waitChild(a), 0);
        QCOMPARE(waitChild(b), 0);
        const QByteArray all = fileBytes(m_path);
        QCOMPARE(all.size(), 2 * kEach * kSize);
        QCOMPARE(all.count('a'), kEach * kSize);
        for (int p = 0; p < 2 * kEach; ++p) {
            const QByteArray r = all.mid(p * kSize, kSize);
            QVERIFY2(r == recordOf('a') || r == recordOf('b'), "records interleaved");
        }
    }
};

QTEST_GUILESS_MAIN(TestArchiveFile)
#include "tst_archivefile.moc"
