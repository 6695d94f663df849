#pragma once

#include <QStringList>

// navolta-cli export fogli|conducenti FILE [CARTELLA] [--formato xls|xlsx|csv]: writes the
// worksheet the export windows write (or the same cells as .xlsx or .csv), from an unedited grid,
// as the archive is read, without ever creating or changing an archive.
int exportCommand(const QStringList &args);
