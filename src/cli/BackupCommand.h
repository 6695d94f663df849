#pragma once

#include <QByteArray>
#include <QStringList>

namespace cli {
// navolta-cli backup DESTINAZIONE [CARTELLA]: a new folder holding a consistent, checked copy of
// the firm's files and their SHA256SUMS.
int backupCommand(const QStringList &args);

// The names of the files a backup holds beside the attachment folder: both archives, the INI and
// password files and the last exports.
QStringList backedUpFileNames();

// The SHA-256 of a regular file as the disk holds it (its cached pages dropped first), never read
// through a link; false when it cannot be read whole.
bool sha256FromDisk(const QString &path, QByteArray &sha256);
} // namespace cli
