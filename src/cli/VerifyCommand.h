#pragma once

#include <QStringList>

namespace cli {
// navolta-cli verifica [CARTELLA]: reads the folder's archives without changing anything and
// reports, in Italian, what is damaged (exit 1) and what is only worth a note (exit 0).
int verifyCommand(const QStringList &args);
} // namespace cli
