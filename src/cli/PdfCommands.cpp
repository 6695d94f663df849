/*
 * Prints archive records into a single PDF. pdfAllCommand reads the fogli or conducenti choice,
 * the target, an optional folder and an optional --da/--a range, and passes them to printRecords.
 * printRecords picks a Printing (archive name, layout, blank template and filler) and reads the
 * first record before any output exists. Only then does it open writeOutput and render each
 * position in turn. controlTexts turns a Record into the control-name map that the fillers use.
 */
#include "cli/PdfCommands.h"

#include "cli/Output.h"
#include "cli/Reading.h"
#include "reports/PdfFile.h"
#include "reports/Printouts.h"
#include "storage/Archives.h"

#include <QDateTime>

#include <cstdio>
#include <unistd.h>

namespace cli {

namespace {

constexpr int kUsageError = 2;

// What a kind of archive prints as.
struct Printing
{
    const char16_t *archive;
    const RecordLayout *layout;
    report::Template (*blank)();
    std::function<bool(report::Template &, const report::ControlTexts &)> fill;
};

// Takes "--da N" and "--a M" out of the first `options` args. False when one is given without a
// whole number >= 1.
bool takeRange(QStringList &args, qsizetype options, qint64 &from, qint64 &to)
{
    // Handles each flag the same way. For "--da 3 --a 5 fogli x.pdf" with options 6, the result is
    // from 3 and to 5, and args is left as "fogli x.pdf".
    for (const auto &[name, value] : {std::pair{u"--da", &from}, std::pair{u"--a", &to}}) {
        const qsizetype at = args.first(options).indexOf(QString::fromUtf16(name));
        if (at < 0)
            continue;
        bool number = false;
        *value = args.value(at + 1).toLongLong(&number);
        // A value that lies past the "--" does not count, even when it is a number.
        if (at + 1 >= options || !number || *value < 1)
            return false;
        args.remove(at, 2);
        // The args are now shorter, so the second flag is looked for only among the options that
        // remain.
        options -= 2;
    }
    // With no flags the defaults stand (1 to the largest qint64), so only a range given backwards
    // fails here.
    return from <= to;
}

} // namespace

// Keys each field's text by its layout's control name, one entry per field in layout order.
report::ControlTexts controlTexts(const Record &record)
{
    report::ControlTexts texts;
    for (int f = 0; f < record.layout().fieldCount(); ++f)
        texts.insert(QLatin1StringView(record.layout().field(f).control), record.text(f));
    return texts;
}

int printRecords(bool sheets, const ProgramFolder &folder, qint64 from, qint64 to, const QString &target,
                 const QString &none)
{
    // Taken once, so every driver printout in one PDF shows the same print time.
    const QDateTime printedAt = QDateTime::currentDateTime();
    const Printing printing = sheets
                                  ? Printing{sheet::kArchiveName, &sheet::kLayout, &printouts::serviceSheet,
                                             &printouts::fillServiceSheet}
                                  : Printing{driver::kArchiveName, &driver::kLayout, &printouts::driverRecord,
                                             [&](report::Template &t, const report::ControlTexts &texts) {
                                                 return printouts::fillDriverRecord(t, texts, printedAt);
                                             }};
    if (!folderExists(folder.path()))
        return 1;

    // Each record is read under its own lock, as it is printed: a long printout must not keep the
    // program's saves waiting.
    ArchiveFile archive(folder.file(printing.archive), printing.layout->size());
    QByteArray bytes;
    // The first record is read before writeOutput, so an unreadable archive or an empty first
    // position returns before any target is created or replaced.
    if (!readRecord(archive, from, bytes))
        return 1;
    // Clamps the end to the records there are; a missing archive is not open and counts as 0.
    const qint64 last = qMin(to, archive.isOpen() ? archive.count() : 0);
    if (bytes.isEmpty()) {
        printErr(none);
        return 1;
    }
    // Counting is shown only for more than one record, and only when stderr is a terminal.
    const bool progress = last > from && ::isatty(STDERR_FILENO);
    const report::Template blank = printing.blank();
    const bool written = writeOutput(target, folder, [&](QIODevice &out) {
        report::PdfDocument pdf(out, blank.name());
        for (qint64 position = from; position <= last; ++position) {
            // The first position was already read above, so it is not read again.
            if (position > from && !readRecord(archive, position, bytes))
                return false;
            // An empty read means the position is no longer there, so printing stops with the
            // pages made so far.
            if (bytes.isEmpty())
                break;
            // Each record fills its own copy of the blank template.
            report::Template printout = blank;
            if (!printing.fill(printout, controlTexts(Record(*printing.layout, std::move(bytes)))) ||
                !pdf.add(printout.prepare()))
                return false;
            if (progress)
                std::fprintf(stderr, "\rScheda %lld di %lld", position - from + 1, last - from + 1);
        }
        if (progress)
            std::fputc('\n', stderr);
        return pdf.finish();
    });
    return written ? 0 : 1;
}

int pdfAllCommand(const QStringList &given)
{
    QStringList args = given;
    qint64 from = 1;
    qint64 to = std::numeric_limits<qint64>::max();
    if (!takeRange(args, splitOptions(args), from, to) || args.size() < 2 || args.size() > 3)
        return kUsageError;
    const bool sheets = args[0] == u"fogli";
    if (!sheets && args[0] != u"conducenti")
        return kUsageError;
    // The target is the second argument and the optional folder the third.
    return printRecords(sheets, folderOr(args.value(2)), from, to, args[1],
                        sheets ? u"Nessun foglio di servizio da stampare."_qs
                               : u"Nessun conducente da stampare."_qs);
}

} // namespace cli
