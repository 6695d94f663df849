#include "cli/Reading.h"

#include "storage/ArchiveFile.h"
#include "storage/ProgramFolder.h"

#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace cli {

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

bool scanArchive(ArchiveFile &archive, const std::function<void(qint64, QByteArrayView)> &visit)
{
    QString reason;
    switch (archive.openForReading()) {
    case ArchiveFile::Opened::Missing:
        return true;
    case ArchiveFile::Opened::Unusable:
        reason =
            errno == EINVAL ? u"non è un file ordinario"_qs : QString::fromLocal8Bit(std::strerror(errno));
        break;
    case ArchiveFile::Opened::Yes:
        if (archive.forEach([&](qint64 position, QByteArrayView record) {
                visit(position, record);
                return true;
            }))
            return true;
        reason = u"l'archivio è in uso da un altro programma o non si lascia leggere"_qs;
        break;
    }
    printErr(u"Impossibile leggere "_qs + archive.path() + u": "_qs + reason);
    return false;
}

} // namespace cli
