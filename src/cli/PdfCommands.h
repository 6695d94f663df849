#pragma once

#include "reports/Report.h"

#include <QStringList>

class Record;

namespace cli {
// The record's texts by control name, as the editor would show them: what a printout is filled from.
report::ControlTexts controlTexts(const Record &record);

// navolta-cli pdf fogli|conducenti FILE.pdf [CARTELLA] [--da N] [--a M]: the printout of every
// record (or of positions N to M) in archive order, in one PDF.
int pdfAllCommand(const QStringList &args);
} // namespace cli
