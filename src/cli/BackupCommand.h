#pragma once

#include <QStringList>

namespace cli {
// navolta-cli backup DESTINAZIONE [CARTELLA]: a new folder holding a consistent, checked copy of
// the firm's files and their SHA256SUMS.
int backupCommand(const QStringList &args);

// The names of the files a backup holds beside the attachment folder: both archives, the INI and
// password files and the last exports.
QStringList backedUpFileNames();
} // namespace cli
