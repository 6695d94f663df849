#pragma once

#include <QStringList>

// navolta-cli export fogli|conducenti FILE [CARTELLA]: writes the worksheet the export windows
// write, from an unedited grid, without ever creating or changing an archive.
int exportCommand(const QStringList &args);
