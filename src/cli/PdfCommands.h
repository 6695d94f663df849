#pragma once

#include "reports/Report.h"

#include <QStringList>

class ProgramFolder;
class Record;

namespace cli {
// The record's texts by control name, as the editor would show them: what a printout is filled from.
report::ControlTexts controlTexts(const Record &record);

// Prints the records at positions `from` to `to` (or to the last) of the sheets' or the drivers'
// archive into one PDF at `target`, through writeOutput. `none` is said when the first is not there.
// The exit code: 0, or 1 with the reason said.
int printRecords(bool sheets, const ProgramFolder &folder, qint64 from, qint64 to, const QString &target,
                 const QString &none);

// navolta-cli pdf fogli|conducenti FILE.pdf [CARTELLA] [--da N] [--a M]: the printout of every
// record (or of positions N to M) in archive order, in one PDF.
int pdfAllCommand(const QStringList &args);
} // namespace cli
