#pragma once

#include <QStringList>

namespace cli {
// navolta-cli pdf fogli|conducenti FILE.pdf [CARTELLA] [--da N] [--a M]: the printout of every
// record (or of positions N to M) in archive order, in one PDF.
int pdfAllCommand(const QStringList &args);
} // namespace cli
