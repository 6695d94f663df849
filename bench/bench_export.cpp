// Worksheet export on archives of 100,000 sheets and 100,000 drivers, and the command line's streamed
// export in each format and its dump on 100,000 and 1,000,000 sheets. Every figure is printed as a ratio to a
// baseline measured in the same run: a plain read of the archive and a plain write of a file as long
// as the document.
#include "export/ExpArchivio.h"
#include "export/ExportDocument.h"
#include "export/ExportFill.h"
#include "export/ExportModel.h"
#include "storage/Archives.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>
#include <fcntl.h>
#include <functional>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr qint64 kRecords = 100000;
constexpr int kRuns = 3;

double seconds1(const std::function<void()> &work)
{
    QElapsedTimer t;
    t.start();
    work();
    return double(t.nsecsElapsed()) / 1e9;
}

double seconds(const std::function<void()> &work)
{
    double best = 1e9;
    for (int i = 0; i < kRuns; ++i) {
        QElapsedTimer t;
        t.start();
        work();
        best = qMin(best, double(t.nsecsElapsed()) / 1e9);
    }
    return best;
}

// A kB figure from /proc/self/status ("VmRSS", "VmHWM").
qint64 statusKb(const char *key)
{
    QFile f(u"/proc/self/status"_qs);
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : f.readAll().split('\n')) {
        if (line.startsWith(key))
            return line.mid(qstrlen(key) + 1).trimmed().split(' ').value(0).toLongLong();
    }
    return 0;
}

// Fields filled to between a tenth and nine tenths of their capacity, with accents and euro
// signs; one field in sixteen also holds characters that must be escaped.
void writeArchive(const QString &path, const RecordLayout &layout, qint64 records = kRecords)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        std::exit(1);
    const QString words = u"Via Roma 12 è € Rossi NCC s.r.l. Forlì 00184 "_qs;
    const QString escaped = u"Via Roma 12 è € & <Rossi> \"NCC\" Forlì 00184 "_qs;
    // The fill repeats every 144 records (9 lengths, 16 escapes): those are made once.
    QList<QByteArray> pattern;
    for (qint64 n = 0; n < 144; ++n) {
        Record r(layout);
        for (int f = 0; f < layout.fieldCount(); ++f) {
            const int capacity = layout.field(f).capacity;
            const int length = qMax(1, capacity * int(1 + (n * 7 + f * 13) % 9) / 10);
            const QString &text = (n + f) % 16 == 0 ? escaped : words;
            r.setText(f, text.repeated(capacity / int(text.size()) + 1).left(length));
        }
        pattern << r.bytes();
    }
    QByteArray block;
    for (qint64 n = 0; n < records; ++n) {
        block += pattern[n % pattern.size()];
        if (block.size() >= (1 << 20)) {
            file.write(block);
            block.clear();
        }
    }
    file.write(block);
    file.flush();
    ::fdatasync(file.handle());
}

void report(const char *what, double measured, double baseline)
{
    std::printf("  %-52s %6.2f x baseline  (%.3f s vs %.3f s)\n", what, measured / baseline, measured,
                baseline);
}

template <class Window> void run(const char *name, const ProgramFolder &folder, const ExportSet &set)
{
    const QString archive = folder.file(set.archiveName);
    const QString document = folder.file(set.fileName);
    writeArchive(archive, *set.layout);
    const qint64 archiveBytes = QFileInfo(archive).size();

    // The window opened and filled; its model kept for the writing below.
    const qint64 rssBefore = statusKb("VmRSS:");
    qint64 rssFilled = 0;
    const double window = seconds([&] {
        Window w(folder, nullptr);
        w.show();
        QCoreApplication::processEvents();
        rssFilled = qMax(rssFilled, statusKb("VmRSS:"));
        if (w.model()->records() != kRecords)
            std::exit(2);
    });
    ExportModel model(set);
    {
        ArchiveFile a(archive, set.layout->size());
        exports::fillFromArchive(model, a);
    }
    const double written = seconds([&] {
        if (exports::saveDocument(document, model) != exports::WriteResult::Written)
            std::exit(3);
    });
    const qint64 documentBytes = QFileInfo(document).size();

    const double read = seconds([&] {
        QFile f(archive);
        f.open(QIODevice::ReadOnly);
        QByteArray block;
        while (!(block = f.read(1 << 20)).isEmpty()) {
        }
    });
    const QString plain = folder.file(u"plain.bin");
    const auto plainWrite = [&](bool durable) {
        QFile f(plain);
        f.open(QIODevice::WriteOnly);
        const QByteArray block(1 << 20, 'x');
        for (qint64 left = documentBytes; left > 0; left -= block.size())
            f.write(block.constData(), qMin<qint64>(left, block.size()));
        f.flush();
        if (durable)
            ::fdatasync(f.handle());
    };
    const double write = seconds([&] { plainWrite(false); });
    // The export is flushed to disk before it replaces the previous file, as every whole-file write is.
    const double durableWrite = seconds([&] { plainWrite(true); });

    std::printf("%s: %lld records, archive %lld MB, document %lld MB\n", name, kRecords, archiveBytes >> 20,
                documentBytes >> 20);
    report("window opened and filled / (read + write)", window, read + write);
    report("window opened and filled / read", window, read);
    report("document written / (read + write)", written, read + write);
    report("document written / (read + write flushed to disk)", written, read + durableWrite);
    std::printf("  grid's model: %.2f x archive size (%lld MB); resident while open: %lld MB more\n",
                double(model.memoryBytes()) / double(archiveBytes), model.memoryBytes() >> 20,
                (rssFilled - rssBefore) >> 10);
    QFile::remove(archive);
    QFile::remove(document);
    QFile::remove(plain);
}

// Runs a program and prints its wall time in seconds and its peak resident memory in kB, its
// standard output thrown away. Started afresh by runCli below: a child's peak memory counts what
// its parent held when it forked, so the command is started from this small process and not from
// the benchmark, whose archives and models would be folded into the figure.
int peakOf(char *argv[])
{
    QElapsedTimer t;
    t.start();
    const pid_t pid = ::fork();
    if (pid == 0) {
        const int null = ::open("/dev/null", O_WRONLY);
        ::dup2(null, STDOUT_FILENO);
        ::execv(argv[0], argv);
        ::_exit(127);
    }
    int status = 0;
    rusage usage{};
    if (pid < 0 || ::wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return 1;
    std::printf("%.6f %ld\n", double(t.nsecsElapsed()) / 1e9, usage.ru_maxrss);
    return 0;
}

// Runs the command line and returns its wall time in seconds and its peak resident memory in kB.
std::pair<double, qint64> runCli(const QStringList &args)
{
    QProcess p;
    p.start(
        QCoreApplication::applicationFilePath(),
        QStringList{u"--peak-of"_qs, QCoreApplication::applicationDirPath() + u"/Navolta/navolta-cli"_qs} +
            args);
    if (!p.waitForFinished(-1) || p.exitCode() != 0)
        std::exit(4);
    const QList<QByteArray> figures = p.readAllStandardOutput().trimmed().split(' ');
    return {figures.value(0).toDouble(), figures.value(1).toLongLong()};
}

// Seconds a program takes, its standard output thrown away.
double secondsOf(const QString &program, const QStringList &args)
{
    QProcess p;
    p.setStandardOutputFile(QProcess::nullDevice());
    QElapsedTimer t;
    t.start();
    p.start(program, args);
    if (!p.waitForFinished(-1) || p.exitCode() != 0)
        std::exit(5);
    return double(t.nsecsElapsed()) / 1e9;
}

// The workbook is its sheet's XML deflated: its time against gzip -6 of that same XML, read from the
// page cache. The only file the export writes is the workbook itself, under a temporary name beside
// the target until it is complete: the temporary space it needs is the workbook's own size.
void againstGzip(const ProgramFolder &folder, const QString &workbook, double cli, int runs)
{
    const QString xml = folder.file(u"sheet1.xml");
    {
        QProcess unzip;
        unzip.setStandardOutputFile(xml);
        unzip.start(u"unzip"_qs, {u"-p"_qs, workbook, u"xl/worksheets/sheet1.xml"_qs});
        if (!unzip.waitForFinished(-1) || unzip.exitCode() != 0)
            std::exit(6);
    }
    double gzip = 1e9;
    for (int i = 0; i < runs; ++i)
        gzip = qMin(gzip, secondsOf(u"gzip"_qs, {u"-6"_qs, u"-c"_qs, xml}));
    const QByteArray what =
        "    .xlsx / gzip -6 of its sheet XML (" + QByteArray::number(QFileInfo(xml).size() >> 20) + " MB)";
    report(what.constData(), cli, gzip);
    std::printf("  %-52s %6lld MB\n", "    temporary space: the workbook itself",
                QFileInfo(workbook).size() >> 20);
    QFile::remove(xml);
}

// navolta-cli export in each format against reading the archive plus writing and flushing as many
// bytes as the export wrote; the command's peak memory should not grow with the archive.
void streamed(const ProgramFolder &folder, qint64 records)
{
    const ExportSet &set = exports::sheets();
    const QString archive = folder.file(set.archiveName);
    writeArchive(archive, *set.layout, records);
    const qint64 archiveBytes = QFileInfo(archive).size();
    const int runs = records > kRecords ? 1 : kRuns;
    std::printf("navolta-cli export fogli: %lld records, archive %lld MB\n", records, archiveBytes >> 20);
    for (const QString &format : {u"xls"_qs, u"xlsx"_qs, u"csv"_qs}) {
        const QString document = folder.file(u"export."_qs + format);
        double cli = 1e9;
        qint64 peakKb = 0;
        for (int i = 0; i < runs; ++i) {
            const auto [s, kb] = runCli({u"export"_qs, u"fogli"_qs, document, folder.path()});
            cli = qMin(cli, s);
            peakKb = qMax(peakKb, kb);
        }
        const qint64 documentBytes = QFileInfo(document).size();
        const auto baseline = [&] {
            QFile in(archive);
            in.open(QIODevice::ReadOnly);
            QByteArray block;
            while (!(block = in.read(1 << 20)).isEmpty()) {
            }
            QFile out(folder.file(u"plain.bin"));
            out.open(QIODevice::WriteOnly);
            const QByteArray fill(1 << 20, 'x');
            for (qint64 left = documentBytes; left > 0; left -= fill.size())
                out.write(fill.constData(), qMin<qint64>(left, fill.size()));
            out.flush();
            ::fdatasync(out.handle());
        };
        double base = 1e9;
        for (int i = 0; i < runs; ++i)
            base = qMin(base, seconds1(baseline));
        QFile::remove(folder.file(u"plain.bin"));
        const QByteArray what = "  ." + format.toLatin1() + " (" + QByteArray::number(documentBytes >> 20) +
                                " MB) / (read + write flushed)";
        report(what.constData(), cli, base);
        std::printf("  %-52s %6lld MB\n", "    peak resident memory of navolta-cli", peakKb >> 10);
        if (format == u"xlsx")
            againstGzip(folder, document, cli, runs);
        QFile::remove(document);
    }
    // dump prints as it reads: its memory should be as flat as the export's.
    qint64 dumpKb = 0;
    double dump = 1e9;
    for (int i = 0; i < runs; ++i) {
        const auto [s, kb] = runCli({u"dump"_qs, u"fogli"_qs, folder.path()});
        dump = qMin(dump, s);
        dumpKb = qMax(dumpKb, kb);
    }
    std::printf("  %-52s %6.2f s, peak resident memory %lld MB\n", "navolta-cli dump fogli (to /dev/null)",
                dump, dumpKb >> 10);
    QFile::remove(archive);
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc > 2 && qstrcmp(argv[1], "--peak-of") == 0)
        return peakOf(argv + 2);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    const ProgramFolder folder(dir.path());
    // "cli" measures the command line's export alone.
    if (app.arguments().value(1) != u"cli") {
        run<TfrmExpFogli>("Fogli di Servizio", folder, exports::sheets());
        run<TfrmExpAnagrafica>("Conducenti", folder, exports::drivers());
    }
    for (const qint64 records : {kRecords, 10 * kRecords})
        streamed(folder, records);
    std::printf("Peak resident memory of the whole run: %lld MB\n", statusKb("VmHWM:") >> 10);
    return 0;
}
