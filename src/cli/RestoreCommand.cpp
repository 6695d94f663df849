#include "cli/RestoreCommand.h"

#include "cli/Reading.h"
#include "storage/Archives.h"
#include "storage/RegularFile.h"
#include "storage/SystemError.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace cli {

namespace {

struct Listed
{
    QString relative;
    QByteArray sha256;
};

// A name in SHA256SUMS, unescaped as sha256sum writes one holding a backslash or a line break.
bool unescape(QByteArray &name)
{
    QByteArray out;
    for (qsizetype i = 0; i < name.size(); ++i) {
        if (name[i] != '\\') {
            out += name[i];
            continue;
        }
        if (++i == name.size())
            return false;
        const char c = name[i];
        out += c == 'n' ? '\n' : c == 'r' ? '\r' : c == '\\' ? '\\' : '\0';
        if (out.endsWith('\0'))
            return false;
    }
    name = out;
    return true;
}

// A path inside the backup and the program folder: names only, never a way out of them. (A
// backslash is an ordinary character in a name here, as backup copied it.)
bool staysInside(const QString &relative)
{
    const QStringList parts = relative.split(u'/');
    return std::none_of(parts.begin(), parts.end(),
                        [](const QString &p) { return p.isEmpty() || p == u"." || p == u".."; });
}

// The files SHA256SUMS lists; false when it is missing or not as `backup` writes it.
bool readSums(const QString &backup, QList<Listed> &listed)
{
    QByteArray sums;
    if (regularfile::readAll(backup + u"/SHA256SUMS"_qs, 64 << 20, sums) != regularfile::ReadStatus::Ok)
        return false;
    for (QByteArray line : sums.split('\n')) {
        if (line.isEmpty())
            continue;
        const bool escaped = line.startsWith('\\');
        if (escaped)
            line.remove(0, 1);
        if (line.size() < 67 || line[64] != ' ' || (line[65] != ' ' && line[65] != '*'))
            return false;
        QByteArray name = line.mid(66);
        const QByteArray sha256 = QByteArray::fromHex(line.left(64));
        if (sha256.size() != 32 || (escaped && !unescape(name)))
            return false;
        const QString relative = QFile::decodeName(name);
        if (!staysInside(relative))
            return false;
        listed.append({relative, sha256});
    }
    return !listed.isEmpty();
}

bool sha256Of(const QString &path, QByteArray &sha256)
{
    const int fd = regularfile::open(path, O_RDONLY | O_NOFOLLOW);
    if (fd < 0)
        return false;
    QCryptographicHash hash(QCryptographicHash::Sha256);
    QByteArray block(1 << 20, Qt::Uninitialized);
    ssize_t n;
    while ((n = ::read(fd, block.data(), size_t(block.size()))) > 0 || (n < 0 && errno == EINTR)) {
        if (n > 0)
            hash.addData(QByteArrayView(block.constData(), n));
    }
    ::close(fd);
    sha256 = hash.result();
    return n == 0;
}

// Makes the folders a restored file lies in, as real folders of the program folder.
bool makeFolders(const QString &root, const QString &relative)
{
    QString at = root;
    const QStringList parts = relative.split(u'/');
    for (qsizetype i = 0; i + 1 < parts.size(); ++i) {
        at += u'/' + parts[i];
        if (!regularfile::isRealFolder(at) && !QDir().mkdir(at))
            return false;
    }
    return true;
}

QString systemReason() { return syserror::reason(errno); }

} // namespace

int restoreCommand(const QStringList &args)
{
    if (args.size() < 1 || args.size() > 2)
        return 2; // the caller prints the usage
    const QString backup = QFileInfo(args[0]).absoluteFilePath();
    const ProgramFolder folder = folderOr(args.value(1));
    if (!folderExists(backup) || !folderExists(folder.path()))
        return 1;
    if (QFileInfo(backup).canonicalFilePath() == QFileInfo(folder.path()).canonicalFilePath()) {
        printErr(u"Ripristino rifiutato: la copia e la cartella del programma sono la stessa cartella."_qs);
        return 1;
    }

    // A damaged copy is refused whole, before anything in the folder is touched.
    QList<Listed> listed;
    if (!readSums(backup, listed)) {
        printErr(u"Ripristino rifiutato: "_qs + backup +
                 u" non contiene un SHA256SUMS leggibile: non è una copia fatta con backup."_qs);
        return 1;
    }
    for (const Listed &file : std::as_const(listed)) {
        QByteArray sha256;
        if (!sha256Of(backup + u'/' + file.relative, sha256) || sha256 != file.sha256) {
            printErr(u"Ripristino rifiutato: la copia è danneggiata, "_qs + file.relative +
                     u" non corrisponde a SHA256SUMS. Nulla è stato cambiato."_qs);
            return 1;
        }
    }

    // The windows' reads and saves wait meanwhile; one that was under way is repaired first.
    ArchiveFile archives[] = {sheetArchive(folder), driverArchive(folder)};
    for (ArchiveFile &archive : archives) {
        const bool opened = archive.open();
        if (!opened || !archive.holdExclusively()) {
            printErr(u"Ripristino rifiutato: "_qs + archive.path() + u": "_qs +
                     (opened ? busyReason() : systemReason()) + u". Nulla è stato cambiato."_qs);
            return 1;
        }
    }
    // The journals belong to the archives being replaced: none may touch the restored ones.
    for (ArchiveFile &archive : archives) {
        if (regularfile::lookAt(archive.journalPath()) == regularfile::Target::Regular &&
            ::unlink(QFile::encodeName(archive.journalPath()).constData()) != 0) {
            printErr(u"Ripristino rifiutato: impossibile togliere "_qs + archive.journalPath() + u": "_qs +
                     systemReason() + u". Nulla è stato cambiato."_qs);
            return 1;
        }
    }
    qsizetype restored = 0;
    for (const Listed &file : std::as_const(listed)) {
        const QString target = folder.file(file.relative);
        QFile source(backup + u'/' + file.relative);
        const bool put = makeFolders(folder.path(), file.relative) && source.open(QIODevice::ReadOnly) &&
                         regularfile::replaceWith(
                             target, [&source](QIODevice &out) { return regularfile::copyAll(source, out); });
        if (!put) {
            printErr(u"Ripristino interrotto: impossibile scrivere "_qs + target + u": "_qs + systemReason() +
                     u". Ripristinati "_qs + QString::number(restored) + u" file su "_qs +
                     QString::number(listed.size()) + u"; ripetere il comando dopo aver risolto."_qs);
            return 1;
        }
        ++restored;
    }
    std::fputs((u"Ripristino completato: "_qs + QString::number(restored) + u" file da "_qs + backup +
                u" in "_qs + folder.path() + u".\n"_qs)
                   .toUtf8()
                   .constData(),
               stdout);
    return 0;
}

} // namespace cli
