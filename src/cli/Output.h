#pragma once

#include <QString>

#include <functional>

class ProgramFolder;
class QIODevice;

namespace cli {
// Writes a command's output to `target`, or to standard output when it is "-". Refuses, with an
// Italian reason on stderr, a target that is one of the folder's own files (archives, journals,
// INI files, password file; compared by device and inode), a symbolic link, or anything but a
// regular file or a missing name. Otherwise replaces the file whole through
// regularfile::replaceWith (temporary file beside it, checked writes and flush, rename only when
// complete). Returns false on any failure (reason already printed).
bool writeOutput(const QString &target, const ProgramFolder &folder,
                 const std::function<bool(QIODevice &)> &write);
} // namespace cli
