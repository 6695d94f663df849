#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <functional>

class ArchiveFile;
class ProgramFolder;

// What the commands share: messages on stderr, and reading an archive without ever creating or
// changing it.
namespace cli {

// Takes the "--" that ends a command's options out of args and returns how many arguments before it
// may be options (all of them when there is none). Every argument after it is a name, however it
// begins, so a file called "-x" or "--da" can be given.
qsizetype splitOptions(QStringList &args);

// Prints a line on stderr, in UTF-8.
void printErr(const QString &text);

// The folder named on the command line, or the running program's own when none is.
ProgramFolder folderOr(const QString &given);

// Why an archive held by another program past the lock wait cannot be read.
QString busyReason();
// Prints that the archive cannot be read, and why; returns false.
bool cannotRead(const ArchiveFile &archive, const QString &reason);
// Opens the archive for reading. False, with the reason printed, when it cannot be read; a missing
// archive is no failure and is left missing.
bool openToRead(ArchiveFile &archive, bool &missing);

// True when the folder exists; otherwise says so.
bool folderExists(const QString &path);

// Opens the archive for reading and calls visit for each whole record, under one shared lock; a
// missing archive has no records and is left missing. False, with the reason printed, when the file
// is not a readable regular file, is held by another program past the lock wait, or a read fails.
// The archive stays open afterwards, for what the caller wants to know of it.
bool scanArchive(ArchiveFile &archive, const std::function<void(qint64, QByteArrayView)> &visit);

// Reads record `position` the same way. False, with the reason printed, when the archive cannot be
// read; a record that is not there (in a missing archive too) leaves `record` empty.
bool readRecord(ArchiveFile &archive, qint64 position, QByteArray &record);

} // namespace cli
