#pragma once

#include <QString>

#include <functional>

class ProgramFolder;
class QIODevice;

namespace cli {

// Writes a command's output to `target`, or to standard output when it is "-". Refuses, with an
// Italian reason on stderr, a target that is one of the folder's own files (archives, journals,
// INI files, password file; compared by device and inode, so another name for the same file is
// caught too), a symbolic link, or anything but a regular file or a missing name. Otherwise the
// file is replaced whole only once `write` has succeeded and everything is on disk; a failure
// leaves the old file as it was. False on any failure, the reason already printed.
bool writeOutput(const QString &target, const ProgramFolder &folder,
                 const std::function<bool(QIODevice &)> &write);

} // namespace cli
