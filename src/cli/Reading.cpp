/*
 * Holds the helpers shared by the cli commands: option splitting, UTF-8 messages on stderr, the
 * choice of folder, and read-only access to archives. openToRead maps the archive's open result to
 * success, failure or missing. scanArchive and readRecord build on it and print busyReason when a
 * locked or failed read stops them.
 */
#include "cli/Reading.h"

#include "storage/ArchiveFile.h"
#include "storage/ProgramFolder.h"
#include "storage/SystemError.h"

#include <QFileInfo>

#include <cerrno>
#include <cstdio>

namespace cli {

qsizetype splitOptions(QStringList &args)
{
    // For ["a", "--", "-x"] this removes the "--" and returns 1, so only "a" may be an option.
    const qsizetype end = args.indexOf(u"--"_qs);
    if (end < 0)
        return args.size();
    args.removeAt(end);
    return end;
}

void printErr(const QString &text) { std::fputs((text + u'\n').toUtf8().constData(), stderr); }

ProgramFolder folderOr(const QString &given)
{
    return given.isEmpty() ? ProgramFolder::ofRunningProgram() : ProgramFolder(given);
}

bool folderExists(const QString &path)
{
    if (QFileInfo(path).isDir())
        return true;
    printErr(u"Cartella inesistente: "_qs + path);
    return false;
}

QString busyReason() { return u"l'archivio è in uso da un altro programma o non si lascia leggere"_qs; }

bool cannotRead(const ArchiveFile &archive, const QString &reason)
{
    printErr(u"Impossibile leggere "_qs + archive.path() + u": "_qs + reason);
    return false;
}

bool openToRead(ArchiveFile &archive, bool &missing)
{
    // Every failure in this switch is reported through cannotRead, which returns false.
    switch (archive.openForReading()) {
    case ArchiveFile::Opened::Missing:
        missing = true;
        return true;
    case ArchiveFile::Opened::Unusable:
        return cannotRead(archive, syserror::reason(errno));
    case ArchiveFile::Opened::Yes:
        missing = false;
        return true;
    }
    // Reached only by a value outside the three enumerators.
    return false;
}

bool scanArchive(ArchiveFile &archive, const std::function<void(qint64, QByteArrayView)> &visit)
{
    bool missing = false;
    if (!openToRead(archive, missing))
        return false;
    // The visitor always returns true, so a false from forEach can only come from a lock or read
    // failure, not from the caller.
    if (missing || archive.forEach([&](qint64 position, QByteArrayView record) {
            visit(position, record);
            return true;
        }))
        return true;
    return cannotRead(archive, busyReason());
}

bool readRecord(ArchiveFile &archive, qint64 position, QByteArray &record)
{
    record.clear();
    bool missing = false;
    if (!openToRead(archive, missing))
        return false;
    // A position outside 1..count is no error: record stays empty, and the callers read that as
    // "not there".
    if (missing || position < 1 || position > archive.count())
        return true;
    // A failed read prints the busy reason and returns false.
    return archive.read(position, record) || cannotRead(archive, busyReason());
}

} // namespace cli
