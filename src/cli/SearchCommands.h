#pragma once

#include <QStringList>

// navolta-cli riepilogo and cerca: the lines the summary and search windows would list.
namespace cli {

// Both take the arguments after the command's name and return the exit code: 0 with the lines,
// 1 when the folder or an archive cannot be read, 2 for a usage error.
int summaryCommand(const QStringList &args);
int searchCommand(const QStringList &args);

// Their lines of the usage text.
} // namespace cli
