#include "cli/Output.h"

#include "cli/Reading.h"
#include "storage/ProgramFolder.h"
#include "storage/RegularFile.h"
#include "storage/SystemError.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <sys/stat.h>

namespace cli {

namespace {

bool sameFile(const QString &a, const QString &b)
{
    struct stat sa
    {
    };
    struct stat sb
    {
    };
    return ::stat(QFile::encodeName(a).constData(), &sa) == 0 &&
           ::stat(QFile::encodeName(b).constData(), &sb) == 0 && sa.st_dev == sb.st_dev &&
           sa.st_ino == sb.st_ino;
}

// True for a name of the firm's files, in any folder (another program folder's, a backup copy's,
// a stick's), and for the folder's own files under any other name (a hard link).
bool isOwnFile(const QString &target, const ProgramFolder &folder)
{
    if (files::isDataFileName(QFileInfo(target).fileName()))
        return true;
    const QStringList names = files::dataFileNames();
    return std::any_of(names.begin(), names.end(),
                       [&](const QString &name) { return sameFile(target, folder.file(name)); });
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
    if (target.isEmpty()) {
        printErr(u"Manca il nome del file da scrivere."_qs);
        return false;
    }
    const QString cannot = u"Impossibile scrivere "_qs + target + u": "_qs;
    if (isOwnFile(target, folder)) {
        printErr(cannot + u"è un archivio del programma o un suo file di impostazioni o password."_qs);
        return false;
    }
    if (regularfile::lookAt(target) == regularfile::Target::Other) {
        // Anything but a missing name is not a file to replace, unless the name could not be looked at.
        printErr(cannot + syserror::reason(errno == ENAMETOOLONG ? errno : EINVAL) + u'.');
        return false;
    }
    errno = 0;
    if (regularfile::replaceWith(target, write))
        return true;
    // No system error: the writing gave up for a reason already said.
    printErr(errno ? cannot + syserror::reason(errno) + u'.' : u"Impossibile scrivere "_qs + target + u'.');
    return false;
}

} // namespace cli
