// Every writer of the program, watched at the system calls: what it flushes before it moves on, and
// what it leaves when the disk fills up. The test runs with tests/support/SyncTrace preloaded.
#include "ChildProcess.h"
#include "Files.h"
#include "RecordingMessageBox.h"
#include "app/PasswordStore.h"
#include "drivers/AllegaCartella.h"
#include "export/ExportDocument.h"
#include "export/ExportModel.h"
#include "export/ExportSet.h"
#include "reports/Printouts.h"
#include "reports/ReportOutput.h"
#include "storage/Archives.h"
#include "storage/IniProfile.h"

#include <QDir>
#include <QPrinter>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace {

struct Event
{
    QString op; // write, sync, rename, link, create
    quint64 inode = 0;
    QString path;
    QString to;    // rename and link only
    int flags = 0; // create only: the open flags
};

// Logs every write, flush and rename while it lives.
class Trace
{
public:
    Trace() : m_log(m_dir.filePath(u"trace"_qs)) { qputenv("NAVOLTA_SYNC_TRACE", QFile::encodeName(m_log)); }
    ~Trace() { qunsetenv("NAVOLTA_SYNC_TRACE"); }
    Trace(const Trace &) = delete;
    Trace &operator=(const Trace &) = delete;

    QList<Event> events() const
    {
        QList<Event> all;
        for (const QByteArray &line : fileBytes(m_log).split('\n')) {
            const QList<QByteArray> parts = line.split(' ');
            if (parts.size() < 3)
                continue;
            Event e{QString::fromUtf8(parts[0]), parts[1].toULongLong(), QString::fromUtf8(parts[2]), {}};
            if (e.op == u"rename" || e.op == u"link")
                e.to = QString::fromUtf8(parts.value(3));
            else if (e.op == u"create" && parts.size() > 3)
                e.flags = parts[2].toInt(nullptr, 16), e.path = QString::fromUtf8(parts[3]);
            else // a file without a name reads as "/dir/#123 (deleted)"
                e.path = QString::fromUtf8(line.mid(parts[0].size() + parts[1].size() + 2));
            all << e;
        }
        return all;
    }

private:
    QTemporaryDir m_dir;
    QString m_log;
};

// Indexes of the events of one kind on one file, in order.
QList<int> where(const QList<Event> &events, const QString &op, const QString &path)
{
    QList<int> found;
    for (int i = 0; i < events.size(); ++i)
        if (events[i].op == op && events[i].path == path)
            found << i;
    return found;
}

QList<int> where(const QList<Event> &events, const QString &op, quint64 inode)
{
    QList<int> found;
    for (int i = 0; i < events.size(); ++i)
        if (events[i].op == op && events[i].inode == inode)
            found << i;
    return found;
}

QString describe(const QList<Event> &events)
{
    QString s;
    for (const Event &e : events)
        s += u"\n  %1 %2 %3 %4 %5"_qs.arg(e.op).arg(e.inode).arg(e.path, e.to).arg(e.flags, 0, 16);
    return s;
}

constexpr int kSize = 16;
QByteArray recordOf(char c) { return QByteArray(kSize, c); }

const QByteArray kOld = "old contents\n";

// The program's whole-file writers, each putting about `payload` new bytes at its target in dir.
// Returns the target; `ok` says whether the writer reported success.
QString targetOf(const QString &writer, const QDir &dir)
{
    if (writer == u"INI")
        return dir.filePath(u"Navolta.ini"_qs);
    if (writer == u"password")
        return dir.filePath(u"unins000.dll"_qs);
    if (writer == u"export")
        return dir.filePath(u"uscita.xls"_qs);
    if (writer == u"attachment copy")
        return dir.filePath(u"copia.pdf"_qs);
    if (writer == u"print to file")
        return dir.filePath(u"stampa.pdf"_qs);
    return dir.filePath(u"scheda.pdf"_qs);
}

// The inputs a writer reads, put in place before it runs.
void prepare(const QString &writer, const QDir &dir, qint64 payload)
{
    if (writer == u"attachment copy") {
        writeFileBytes(dir.filePath(u"originale.pdf"_qs), QByteArray(payload, 'a'));
    } else if (writer == u"PDF") {
        ArchiveFile a = driverArchive(ProgramFolder(dir.path()));
        QVERIFY(a.open());
        DriverRecord r;
        r.setText(driver::Field::Conducente, u"Rossi Mario"_qs);
        QCOMPARE(a.append(r.bytes()), 1);
    }
    writeFileBytes(targetOf(writer, dir), kOld);
}

bool writeInProcess(const QString &writer, const QDir &dir, qint64 payload)
{
    const QString target = targetOf(writer, dir);
    if (writer == u"INI")
        return IniProfile(target).write(u"Denominazione", u"Vettore NCC", QString(payload, u'V'));
    if (writer == u"password")
        return PasswordStore(target).store(QString(payload / 2, u'P')); // two digits a character
    if (writer == u"export") {
        ExportModel model(exports::drivers());
        model.beginFill();
        DriverRecord r;
        r.setText(driver::Field::Note, QString(200, u'n'));
        for (qint64 written = 0; written < payload; written += 200)
            model.appendRecord(r.bytes());
        model.endFill();
        return exports::saveDocument(target, model) == exports::WriteResult::Written;
    }
    if (writer == u"print to file") {
        const RecordingMessageBox messages;
        report::Template sheet = printouts::serviceSheet();
        printouts::fillServiceSheet(sheet, {{u"txtNumero"_qs, QString(payload / 10, u'1')}});
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(target);
        return ReportOutput::printOn(printer, sheet, nullptr) && messages.shown.isEmpty();
    }
    return attachments::copyWhole(dir.filePath(u"originale.pdf"_qs), target);
}

// How a writer ended: done, or said it failed; anything else (killed, hung) is neither.
enum class Outcome
{
    Written,
    Failed,
    Other
};

// Runs a writer; with a limit, as a program whose files cannot grow past it (a full disk).
Outcome runWriter(const QString &writer, const QDir &dir, qint64 payload, qint64 limit = -1)
{
    int code = -1;
    if (writer == u"PDF") {
        const QStringList cli{qEnvironmentVariable("NAVOLTA_CLI"),
                              u"pdf"_qs,
                              u"conducente"_qs,
                              u"1"_qs,
                              targetOf(writer, dir),
                              dir.path()};
        QProcess p;
        // Started as a shell starts it: this test ignores SIGXFSZ, and an ignored signal is inherited.
        p.setChildProcessModifier([] { ::signal(SIGXFSZ, SIG_DFL); });
        if (limit < 0)
            p.start(cli[0], cli.mid(1));
        else
            p.start(u"prlimit"_qs, QStringList{u"--fsize=%1"_qs.arg(limit)} + cli);
        if (p.waitForFinished(30000) && p.exitStatus() == QProcess::NormalExit)
            code = p.exitCode();
    } else if (limit < 0) {
        code = writeInProcess(writer, dir, payload) ? 0 : 1;
    } else {
        const QString path = dir.path();
        code = runInChild([=] { return writeInProcess(writer, QDir(path), payload) ? 0 : 1; },
                          {.fileSizeLimit = limit});
    }
    return code == 0 ? Outcome::Written : code == 1 ? Outcome::Failed : Outcome::Other;
}

void addWholeFileWriters(std::initializer_list<const char *> writers)
{
    QTest::addColumn<QString>("writer");
    for (const char *w : writers)
        QTest::newRow(w) << QString::fromLatin1(w);
}

} // namespace

class TestWriters : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_path;

    QString folder() const { return QFileInfo(m_dir->path()).canonicalFilePath(); }

private Q_SLOTS:
    void initTestCase()
    {
        // A full disk shows as EFBIG under the size limit; the command line inherits this.
        ::signal(SIGXFSZ, SIG_IGN);
        QTemporaryDir dir;
        const QString probe = dir.filePath(u"probe"_qs);
        Trace trace;
        const int fd = ::open(QFile::encodeName(probe).constData(), O_WRONLY | O_CREAT, 0600);
        QVERIFY(fd >= 0 && ::write(fd, "x", 1) == 1 && ::fsync(fd) == 0);
        ::close(fd);
        QVERIFY2(trace.events().size() == 3, "run with LD_PRELOAD naming the navolta_synctrace library");
    }

    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        m_path = QDir(folder()).filePath(u"a.pro"_qs);
    }

    // A save in place: the journal is on disk before the record is touched, the record is on disk
    // before the save says it is done, and only then is the journal retired. A journal the save had
    // to create has its name made durable by one flush of the folder.
    void saveInPlace_data()
    {
        QTest::addColumn<bool>("journalStanding");
        QTest::newRow("new journal") << false;
        QTest::newRow("journal standing") << true;
    }
    void saveInPlace()
    {
        QFETCH(bool, journalStanding);
        writeFileBytes(m_path, recordOf('a') + recordOf('b'));
        ArchiveFile a(m_path, kSize);
        QVERIFY(a.open());
        if (journalStanding)
            QVERIFY(a.write(1, recordOf('A')));
        QCOMPARE(QFile::exists(a.journalPath()), journalStanding);

        Trace trace;
        QVERIFY(a.write(2, recordOf('B')));
        const QList<Event> events = trace.events();
        const QString journal = a.journalPath();
        const QString log = describe(events);

        const QList<int> recordWrites = where(events, u"write"_qs, m_path);
        const QList<int> recordSyncs = where(events, u"sync"_qs, m_path);
        const QList<int> journalWrites = where(events, u"write"_qs, journal);
        const QList<int> journalSyncs = where(events, u"sync"_qs, journal);
        QVERIFY2(!recordWrites.isEmpty() && !journalWrites.isEmpty(), qPrintable(log));
        const int touched = recordWrites.first();
        const auto before = [](const QList<int> &in, int at) {
            return std::count_if(in.begin(), in.end(), [at](int i) { return i < at; });
        };
        // The journal's entry, then its flush, then the record.
        QVERIFY2(journalWrites.first() < touched, qPrintable(log));
        QVERIFY2(!journalSyncs.isEmpty() && journalSyncs.first() > journalWrites.first() &&
                     journalSyncs.first() < touched,
                 qPrintable(log));
        QVERIFY2(before(journalWrites, touched) > 0 &&
                     journalWrites[before(journalWrites, touched) - 1] < journalSyncs.first(),
                 qPrintable(log));
        // The record, then its flush, then the journal's retirement.
        QVERIFY2(!recordSyncs.isEmpty() && recordSyncs.last() > recordWrites.last(), qPrintable(log));
        QVERIFY2(journalWrites.last() > recordSyncs.last(), qPrintable(log));
        // One flush each, the journal's retirement needing none: a journal found standing after a power
        // cut holds the record's new bytes too and changes nothing.
        QCOMPARE(journalSyncs.size(), 1);
        QCOMPARE(recordSyncs.size(), 1);
        // The folder is flushed for a journal just created, and only then.
        QCOMPARE(where(events, u"sync"_qs, folder()).size(), journalStanding ? 0 : 1);
        QCOMPARE(fileBytes(m_path), (journalStanding ? recordOf('A') : recordOf('a')) + recordOf('B'));
    }

    // An append needs no journal: the record, then its flush.
    void append()
    {
        writeFileBytes(m_path, recordOf('a'));
        ArchiveFile a(m_path, kSize);
        QVERIFY(a.open());
        Trace trace;
        QCOMPARE(a.append(recordOf('b')), 2);
        const QList<Event> events = trace.events();
        const QList<int> writes = where(events, u"write"_qs, m_path);
        const QList<int> syncs = where(events, u"sync"_qs, m_path);
        QVERIFY2(!writes.isEmpty() && !syncs.isEmpty() && syncs.last() > writes.last(),
                 qPrintable(describe(events)));
        QVERIFY(where(events, u"write"_qs, a.journalPath()).isEmpty());
    }

    // Whatever is written whole goes to a temporary file beside the target, created new and never
    // through a link (a link planted under its name would otherwise receive the contents), which is
    // flushed after its last write and only then renamed onto the target.
    void wholeFileFlushedBeforeTheRename_data()
    {
        addWholeFileWriters({"INI", "password", "export", "attachment copy", "PDF", "print to file"});
    }
    void wholeFileFlushedBeforeTheRename()
    {
        QFETCH(QString, writer);
        const QDir dir(folder());
        prepare(writer, dir, 300);
        const QString target = targetOf(writer, dir);

        Trace trace;
        QCOMPARE(runWriter(writer, dir, 300), Outcome::Written);
        const QList<Event> events = trace.events();
        const QString log = describe(events);
        QVERIFY(fileBytes(target) != kOld);

        int renamed = -1;
        for (int i = 0; i < events.size(); ++i)
            if (events[i].op == u"rename" && events[i].to == target)
                renamed = i;
        QVERIFY2(renamed >= 0, qPrintable(u"never renamed onto the target:"_qs + log));
        const Event &rename = events[renamed];
        QCOMPARE(QFileInfo(rename.path).absolutePath(), dir.path());
        const QList<int> writes = where(events.first(renamed), u"write"_qs, rename.inode);
        const QList<int> syncs = where(events.first(renamed), u"sync"_qs, rename.inode);
        QVERIFY2(!writes.isEmpty(), qPrintable(log));
        QVERIFY2(!syncs.isEmpty() && syncs.last() > writes.last(), qPrintable(u"not flushed:"_qs + log));
        const QList<int> created = where(events.first(renamed), u"create"_qs, rename.inode);
        QVERIFY2(!created.isEmpty() && created.last() < writes.first(), qPrintable(u"not created:"_qs + log));
        QVERIFY2((events[created.last()].flags & (O_EXCL | O_NOFOLLOW)) == (O_EXCL | O_NOFOLLOW),
                 qPrintable(u"created without O_EXCL|O_NOFOLLOW:"_qs + log));
        QVERIFY2(where(events, u"write"_qs, target).isEmpty(), qPrintable(u"written in place:"_qs + log));
    }

    // A full disk: each whole-file writer says it failed, and the old file stays whole with nothing
    // left beside it. A small payload sits in a buffer until the flush or the close, which is where
    // it fails (a PDF of a page or two included); a large one fails at a write.
    void fullDiskKeepsTheOldFile_data()
    {
        QTest::addColumn<QString>("writer");
        QTest::addColumn<qint64>("payload");
        QTest::addColumn<qint64>("limit");
        for (const char *w : {"INI", "password", "export", "attachment copy", "PDF", "print to file"})
            QTest::addRow("%s, fails at the flush", w)
                << QString::fromLatin1(w) << qint64(600) << qint64(200);
        QTest::newRow("attachment copy, fails at a write")
            << u"attachment copy"_qs << qint64(3 << 20) << qint64(64 << 10);
    }
    void fullDiskKeepsTheOldFile()
    {
        QFETCH(QString, writer);
        QFETCH(qint64, payload);
        QFETCH(qint64, limit);
        const QDir dir(folder());
        prepare(writer, dir, payload);
        const QStringList before = dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
        QCOMPARE(runWriter(writer, dir, payload, limit), Outcome::Failed);
        QCOMPARE(fileBytes(targetOf(writer, dir)), kOld);
        QCOMPARE(dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), before);
        QCOMPARE(runWriter(writer, dir, payload), Outcome::Written); // with room again it works
    }
};

QTEST_MAIN(TestWriters)
#include "tst_writers.moc"
