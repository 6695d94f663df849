#include "cli/Output.h"

#include "cli/Reading.h"
#include "storage/ArchiveFile.h"
#include "storage/DriverRecord.h"
#include "storage/ProgramFolder.h"
#include "storage/RegularFile.h"
#include "storage/ServiceSheetRecord.h"

#include <QFile>

#include <cerrno>
#include <cstdio>
#include <sys/stat.h>

namespace cli {

namespace {

// The files a command must never write onto, whatever name it is given for them.
QStringList ownFiles(const ProgramFolder &folder)
{
    QStringList files;
    for (const char16_t *archive : {sheet::kArchiveName, driver::kArchiveName}) {
        files << folder.file(archive);
        files << ArchiveFile(folder.file(archive), 1).journalPath();
    }
    files << folder.file(files::kSettings) << folder.file(files::kPassword);
    return files;
}

bool isOwnFile(const QString &target, const ProgramFolder &folder)
{
    struct stat t
    {
    };
    if (::stat(QFile::encodeName(target).constData(), &t) != 0)
        return false;
    for (const QString &own : ownFiles(folder)) {
        struct stat o
        {
        };
        if (::stat(QFile::encodeName(own).constData(), &o) == 0 && o.st_dev == t.st_dev &&
            o.st_ino == t.st_ino)
            return true;
    }
    return false;
}

QString reasonFor(int error)
{
    switch (error) {
    case ENOSPC:
    case EFBIG:
    case EDQUOT:
        return u"spazio su disco esaurito"_qs;
    case EACCES:
    case EPERM:
    case EROFS:
        return u"permesso negato"_qs;
    case ENOENT:
    case ENOTDIR:
        return u"cartella inesistente"_qs;
    default:
        return {};
    }
}

bool toStandardOutput(const std::function<bool(QIODevice &)> &write)
{
    QFile out;
    return out.open(stdout, QIODevice::WriteOnly, QFileDevice::DontCloseHandle) && write(out) &&
           out.flush() && out.error() == QFileDevice::NoError;
}

} // namespace

bool writeOutput(const QString &target, const ProgramFolder &folder,
                 const std::function<bool(QIODevice &)> &write)
{
    if (target == u"-") {
        if (toStandardOutput(write))
            return true;
        printErr(u"Impossibile scrivere sullo standard output."_qs);
        return false;
    }
    const QString cannot = u"Impossibile scrivere "_qs + target + u": "_qs;
    if (isOwnFile(target, folder)) {
        printErr(cannot + u"è un file della cartella del programma (archivio, impostazioni o password)."_qs);
        return false;
    }
    if (regularfile::lookAt(target) == regularfile::Target::Other) {
        printErr(cannot + u"non è un file normale (collegamento, cartella o dispositivo)."_qs);
        return false;
    }
    if (regularfile::replaceWith(target, write))
        return true;
    const QString reason = reasonFor(errno);
    printErr(reason.isEmpty() ? u"Impossibile scrivere "_qs + target + u'.' : cannot + reason + u'.');
    return false;
}

} // namespace cli
