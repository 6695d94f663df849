#include "cli/RestoreCommand.h"

#include "cli/BackupCommand.h"
#include "cli/Reading.h"
#include "storage/Archives.h"
#include "storage/RegularFile.h"
#include "storage/SystemError.h"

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

// Why `relative` cannot be put into the folder, or empty: every folder on its way must be a real
// one, and the file a regular one (or missing) that this user may replace.
QString cannotPut(const QString &root, const QString &relative)
{
    QString at = root;
    const QStringList parts = relative.split(u'/');
    for (qsizetype i = 0; i + 1 < parts.size(); ++i) {
        at += u'/' + parts[i];
        if (regularfile::lookAt(at) != regularfile::Target::Missing && !regularfile::isRealFolder(at))
            return u"un suo nome è occupato da qualcosa che non è una cartella"_qs;
        if (!regularfile::isRealFolder(at))
            return ::access(QFile::encodeName(QFileInfo(at).absolutePath()).constData(), W_OK | X_OK) == 0
                       ? QString()
                       : syserror::reason(errno);
    }
    const QString target = at + u'/' + parts.last();
    switch (regularfile::lookAt(target)) {
    case regularfile::Target::Other:
        return syserror::reason(EINVAL);
    case regularfile::Target::Regular:
        if (::faccessat(AT_FDCWD, QFile::encodeName(target).constData(), W_OK,
                        AT_EACCESS | AT_SYMLINK_NOFOLLOW) != 0)
            return syserror::reason(errno);
        [[fallthrough]];
    case regularfile::Target::Missing:
        break;
    }
    return ::access(QFile::encodeName(at).constData(), W_OK | X_OK) == 0 ? QString()
                                                                         : syserror::reason(errno);
}

int refuse(const QString &why)
{
    printErr(u"Ripristino rifiutato: "_qs + why + u". Nulla è stato cambiato."_qs);
    return 1;
}

} // namespace

int restoreCommand(const QStringList &args)
{
    if (args.size() < 1 || args.size() > 2)
        return 2; // the caller prints the usage
    const QString backup = QFileInfo(args[0]).absoluteFilePath();
    const ProgramFolder folder = folderOr(args.value(1));
    if (!folderExists(backup) || !folderExists(folder.path()))
        return 1;
    if (QFileInfo(backup).canonicalFilePath() == QFileInfo(folder.path()).canonicalFilePath())
        return refuse(u"la copia e la cartella del programma sono la stessa cartella"_qs);

    // A damaged copy is refused whole, before anything in the folder is touched.
    QList<Listed> listed;
    if (!readSums(backup, listed))
        return refuse(backup + u" non contiene un SHA256SUMS leggibile: non è una copia fatta con backup"_qs);
    for (const Listed &file : std::as_const(listed)) {
        QByteArray sha256;
        if (!sha256FromDisk(backup + u'/' + file.relative, sha256))
            return refuse(u"la copia è danneggiata, "_qs + file.relative + u" manca o non si legge"_qs);
        if (sha256 != file.sha256)
            return refuse(u"la copia è danneggiata, "_qs + file.relative +
                          u" non corrisponde a SHA256SUMS"_qs);
    }

    // Only the firm's files, never a program file or a journal, whatever the list says; and a backup
    // without an archive the folder has would leave that archive beside the restored one.
    const QStringList firmFiles = backedUpFileNames();
    const QString attachments = QString::fromUtf16(files::kAttachments) + u'/';
    for (const Listed &file : std::as_const(listed)) {
        if (!firmFiles.contains(file.relative) && !file.relative.startsWith(attachments))
            return refuse(file.relative + u" non è un file che backup copia"_qs);
    }
    for (const char16_t *name : {sheet::kArchiveName, driver::kArchiveName}) {
        const QString archive = QString::fromUtf16(name);
        if (std::none_of(listed.begin(), listed.end(),
                         [&](const Listed &f) { return f.relative == archive; }) &&
            regularfile::lookAt(folder.file(archive)) != regularfile::Target::Missing)
            return refuse(u"la copia non contiene "_qs + archive + u", che la cartella ha"_qs);
    }
    // What would stop the restore halfway is found before anything is replaced.
    for (const Listed &file : std::as_const(listed)) {
        if (const QString why = cannotPut(folder.path(), file.relative); !why.isEmpty())
            return refuse(folder.file(file.relative) + u": "_qs + why);
    }

    // The windows' reads and saves wait meanwhile; one that was under way is repaired first.
    ArchiveFile archives[] = {sheetArchive(folder), driverArchive(folder)};
    for (ArchiveFile &archive : archives) {
        const bool opened = archive.open();
        if (!opened || !archive.holdExclusively())
            return refuse(archive.path() + u": "_qs + (opened ? busyReason() : systemReason()));
        if (regularfile::isRealFolder(archive.journalPath()))
            return refuse(archive.journalPath() + u" è una cartella: toglierla prima"_qs);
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
        // An archive's journal belongs to the archive just replaced: it goes with it, whatever stands
        // under its name (a FIFO or a link there would fail every save).
        const QString journal = ArchiveFile::journalPathFor(target);
        const bool archive = file.relative == QStringView(sheet::kArchiveName) ||
                             file.relative == QStringView(driver::kArchiveName);
        if (archive && regularfile::lookAt(journal) != regularfile::Target::Missing &&
            ::unlink(QFile::encodeName(journal).constData()) != 0) {
            printErr(u"Ripristino interrotto: impossibile togliere "_qs + journal + u": "_qs +
                     systemReason() + u". L'archivio è stato ripristinato; togliere il giornale a mano."_qs);
            return 1;
        }
    }
    std::fputs((u"Ripristino completato: "_qs + QString::number(restored) + u" file da "_qs + backup +
                u" in "_qs + folder.path() + u".\n"_qs)
                   .toUtf8()
                   .constData(),
               stdout);
    return 0;
}

} // namespace cli
