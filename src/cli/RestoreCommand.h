#pragma once

#include <QStringList>

namespace cli {
// navolta-cli ripristina BACKUP [CARTELLA]: puts a checked backup made by `backup` back into the
// program folder, with both archives locked against the windows' saves meanwhile.
int restoreCommand(const QStringList &args);
} // namespace cli
