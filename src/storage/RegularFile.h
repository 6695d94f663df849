#pragma once

#include <QByteArray>
#include <QString>

class QIODevice;

#include <functional>

// Opening files that only ever should be plain files. A FIFO, a device or a folder put where a
// data file belongs would hang a read or feed it endless bytes, so every open is non-blocking and
// checked with fstat before a byte is read.
namespace regularfile {

// open(2) with O_NONBLOCK added (and cleared again once the file is known to be regular).
// Returns the descriptor, or -1 with errno set; ENOENT still means the file is missing. A file
// that is not regular gives -1 with errno EINVAL.
int open(const QString &path, int flags, unsigned mode = 0666);

enum class ReadStatus
{
    Ok,
    Missing,
    Unreadable, // not a regular file, larger than the bound, or a read error
};

// Reads a whole regular file of at most maxBytes bytes.
ReadStatus readAll(const QString &path, qint64 maxBytes, QByteArray &contents);

// What stands at a path, seen without following a symbolic link.
enum class Target
{
    Missing,
    Regular,
    Other, // a link, a folder, a FIFO, a device, a socket; or the path cannot be looked at
};
Target lookAt(const QString &path);

// Replaces a file's whole contents through a temporary file beside it and an atomic rename.
// `write` puts the new contents into the device and returns false to give up. Every write, the
// flush to disk and the close are checked before the rename, so on failure, or when `write` gives
// up, the old file is left whole and no temporary file is left behind.
//
// Only a regular file or a missing name is ever replaced: a symbolic link (dangling or not), a
// folder, a FIFO or a device at the path is refused with errno ELOOP or EINVAL before anything is
// written, so nothing outside the folder is ever created or overwritten through a planted name.
// An existing file this user may not write (read-only, another user's) is refused with EACCES, as
// writing into it would be. The temporary file is created exclusively and never through a link.
bool replaceWith(const QString &path, const std::function<bool(QIODevice &)> &write);
bool replaceContents(const QString &path, QByteArrayView contents);

// True for a real folder at the path (not a link to one).
bool isRealFolder(const QString &path);

// Flushes a folder's entries to disk, so the names of files just created or renamed in it survive a
// power cut.
bool syncFolder(const QString &folder);

// Copies everything `from` still has to give into `to`, in large blocks; false on a failed read or
// write.
bool copyAll(QIODevice &from, QIODevice &to);

// Makes a write past the process's file-size limit (ulimit -f) fail with EFBIG, as on a full disk,
// instead of killing the program with SIGXFSZ: the writers then report it and clean up. Called
// once at start-up by each program.
void failWritesPastSizeLimit();

} // namespace regularfile
