#pragma once

#include <QStringList>

namespace cli {
// navolta-cli backup DESTINAZIONE [CARTELLA]: a new folder holding a consistent, checked copy of
// the firm's files and their SHA256SUMS.
int backupCommand(const QStringList &args);
} // namespace cli
