#include "cli/BackupCommand.h"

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
#include <sys/stat.h>
#include <unistd.h>

namespace cli {

namespace {

constexpr qsizetype kBlockBytes = 1 << 20;

// The firm's files besides the archives, copied when they are there.
constexpr const char16_t *kPlainFiles[] = {files::kSettings, files::kPassword, u"Navolta.xls",
                                           u"Conducenti.xls"};

// In a backup, EINVAL is a name the destination's disk refuses (a FAT stick takes no ':' or '?').
QString lastError()
{
    return errno == EINVAL ? u"nome non ammesso su questo disco"_qs : syserror::reason(errno);
}

// Writes everything or fails, across interrupted and partial writes.
bool writeFully(int fd, QByteArrayView bytes)
{
    const char *at = bytes.data();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, at, size_t(left));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        at += n;
        left -= n;
    }
    return true;
}

// A line of SHA256SUMS, escaped as sha256sum writes a name holding a backslash or a line break.
QByteArray sumLine(const QByteArray &sha256, const QString &relative)
{
    QByteArray name = QFile::encodeName(relative);
    const bool escaped = name.contains('\\') || name.contains('\n') || name.contains('\r');
    if (escaped)
        name.replace('\\', "\\\\").replace('\n', "\\n").replace('\r', "\\r");
    return (escaped ? "\\" : "") + sha256.toHex() + "  " + name + '\n';
}

// The backup folder being filled. Everything in it is created new by this process: the folder must
// not exist, and no file is ever opened through a link or over something already there.
class Backup
{
public:
    explicit Backup(QString root) : m_root(std::move(root)) {}

    const QString &failure() const { return m_failure; }
    qsizetype files() const { return m_copied.size(); }

    bool create()
    {
        if (::mkdir(QFile::encodeName(m_root).constData(), 0700) == 0) {
            m_folders.append(m_root);
            return true;
        }
        return fail(errno == EEXIST ? m_root + u" esiste già: indicare una cartella nuova"_qs
                                    : u"impossibile creare "_qs + m_root + u": "_qs + lastError());
    }

    bool makeFolder(const QString &relative)
    {
        const QString path = m_root + u'/' + relative;
        if (::mkdir(QFile::encodeName(path).constData(), 0700) != 0)
            return fail(u"impossibile creare "_qs + path + u": "_qs + lastError());
        m_folders.append(path);
        return true;
    }

    // Creates relative and fills it with what produce hands to its writer, which returns false once a
    // write has failed; produce returns false to give up. Flushed to disk before it counts. Made with
    // the original's permission bits, so a restored file is as open or as private as it was.
    bool copy(const QString &relative, mode_t mode,
              const std::function<bool(const std::function<bool(QByteArrayView)> &)> &produce)
    {
        const QString path = m_root + u'/' + relative;
        const int fd = ::open(QFile::encodeName(path).constData(),
                              O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd < 0)
            return fail(u"impossibile creare "_qs + path + u": "_qs + lastError());
        QCryptographicHash hash(QCryptographicHash::Sha256);
        int writeErrno = 0;
        const bool produced = produce([&](QByteArrayView bytes) {
            if (writeErrno == 0 && !writeFully(fd, bytes))
                writeErrno = errno ? errno : EIO;
            hash.addData(bytes);
            return writeErrno == 0;
        });
        if (writeErrno == 0 && (::fchmod(fd, mode & 0777) != 0 || ::fsync(fd) != 0))
            writeErrno = errno;
        if (::close(fd) != 0 && writeErrno == 0)
            writeErrno = errno;
        if (writeErrno != 0) {
            errno = writeErrno;
            return fail(u"impossibile scrivere "_qs + path + u": "_qs + lastError());
        }
        if (!produced)
            return false;
        m_copied.append({relative, hash.result()});
        return true;
    }

    // The SHA256SUMS file, then every file read back from the disk and checked against what was
    // written, then the folders' entries made durable.
    bool seal()
    {
        QByteArray sums;
        for (const Copied &c : std::as_const(m_copied))
            sums += sumLine(c.sha256, c.relative);
        if (!copy(u"SHA256SUMS"_qs, 0644, [&](const auto &write) { return write(sums); }))
            return false;
        for (const Copied &c : std::as_const(m_copied)) {
            if (!readsBack(c))
                return fail(u"la copia di "_qs + c.relative + u" non si rilegge uguale"_qs);
        }
        for (const QString &folder : std::as_const(m_folders)) {
            if (!regularfile::syncFolder(folder))
                return fail(u"impossibile scrivere "_qs + folder + u": "_qs + lastError());
        }
        return true;
    }

    void removeAll() { QDir(m_root).removeRecursively(); }

    bool fail(const QString &reason)
    {
        if (m_failure.isEmpty())
            m_failure = reason;
        return false;
    }

private:
    struct Copied
    {
        QString relative;
        QByteArray sha256;
    };

    bool readsBack(const Copied &c) const
    {
        QByteArray sha256;
        return sha256FromDisk(m_root + u'/' + c.relative, sha256) && sha256 == c.sha256;
    }

    QString m_root;
    QString m_failure;
    QList<Copied> m_copied;
    QStringList m_folders;
};

// Copies the archive's whole records under one shared lock, so no save is half in the copy; a save
// left half done by a killed program is copied as its journal would repair it.
template <class R> bool copyArchive(Backup &backup, const ProgramFolder &folder, const char16_t *name)
{
    ArchiveFile archive(folder.file(name), R::size());
    const QString cannot = u"impossibile leggere "_qs + archive.path();
    bool missing = false;
    if (!openToRead(archive, missing))
        return backup.fail(cannot);
    if (missing)
        return true;
    const QString relative = QString::fromUtf16(name);
    struct stat st
    {
    };
    if (::stat(QFile::encodeName(archive.path()).constData(), &st) != 0)
        return backup.fail(cannot + u": "_qs + lastError());
    if (!backup.copy(relative, st.st_mode, [&](const auto &write) {
            QByteArray block;
            bool written = true;
            const bool read = archive.forEach([&](qint64, QByteArrayView record) {
                block += record;
                if (block.size() >= kBlockBytes) {
                    written = write(block);
                    block.clear();
                }
                return written;
            });
            if (!read) {
                cannotRead(archive, busyReason());
                return backup.fail(cannot);
            }
            return written && write(block);
        }))
        return false;
    if (const qint64 tail = archive.partialTailBytes())
        printErr(u"Nota: "_qs + relative + u" termina con "_qs + QString::number(tail) +
                 u" byte che non formano una scheda intera; la copia ha solo le schede intere."_qs);
    return true;
}

// Copies a regular file as it is; a missing one is skipped.
bool copyFile(Backup &backup, const QString &from, const QString &relative)
{
    const int fd = regularfile::open(from, O_RDONLY);
    if (fd < 0)
        return errno == ENOENT || backup.fail(u"impossibile leggere "_qs + from + u": "_qs + lastError());
    bool read = true;
    struct stat st
    {
    };
    if (::fstat(fd, &st) != 0) {
        ::close(fd);
        return backup.fail(u"impossibile leggere "_qs + from + u": "_qs + lastError());
    }
    const bool copied = backup.copy(relative, st.st_mode, [&](const auto &write) {
        QByteArray block(kBlockBytes, Qt::Uninitialized);
        for (;;) {
            const ssize_t n = ::read(fd, block.data(), size_t(block.size()));
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0) {
                read = n == 0;
                return read || backup.fail(u"impossibile leggere "_qs + from + u": "_qs + lastError());
            }
            if (!write(QByteArrayView(block.constData(), n)))
                return false;
        }
    });
    ::close(fd);
    return copied && read;
}

// Copies a folder's files and subfolders. Links and anything but files and folders are left out,
// with a note: a backup never follows a link out of the program folder.
bool copyFolder(Backup &backup, const QString &from, const QString &relative, const QString &skip)
{
    if (!backup.makeFolder(relative))
        return false;
    const QFileInfoList entries = QDir(from).entryInfoList(
        QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDir::Name);
    for (const QFileInfo &entry : entries) {
        const QString inside = relative + u'/' + entry.fileName();
        if (entry.absoluteFilePath() == skip)
            continue;
        const bool copied =
            entry.isSymLink() || !(entry.isFile() || entry.isDir())
                ? (printErr(u"Nota: "_qs + inside + u" non è un file ordinario: non copiato."_qs), true)
            : entry.isDir() ? copyFolder(backup, entry.absoluteFilePath(), inside, skip)
                            : copyFile(backup, entry.absoluteFilePath(), inside);
        if (!copied)
            return false;
    }
    return true;
}

// Why the backup may not go to `root`, or empty. A folder under a data file's name (the journal's,
// say) would make every later save fail; one inside the attachment folder, however reached, would
// copy itself into itself without end.
QString refusedDestination(const QString &root, const ProgramFolder &folder)
{
    // The folder's own files and those a backup copies, the attachment folder among them.
    QStringList names = files::dataFileNames() + backedUpFileNames();
    names << QString::fromUtf16(files::kAttachments);
    names.removeDuplicates();
    const QString name = QFileInfo(root).fileName();
    const bool inProgramFolder = QFileInfo(QFileInfo(root).absolutePath()).canonicalFilePath() ==
                                 QFileInfo(folder.path()).canonicalFilePath();
    if (files::isDataFileName(name) || (inProgramFolder && names.contains(name, Qt::CaseInsensitive)))
        return root + u" ha il nome di un file della cartella del programma: indicare un'altra cartella"_qs;
    struct Own
    {
        QString path;
        struct stat st;
    };
    QList<Own> own;
    for (const QString &n : std::as_const(names)) {
        Own o{folder.file(n), {}};
        if (::stat(QFile::encodeName(o.path).constData(), &o.st) == 0)
            own << o;
    }
    // Every folder the new one would lie in, links resolved.
    for (QString at = QFileInfo(QFileInfo(root).absolutePath()).canonicalFilePath(); !at.isEmpty();) {
        struct stat st
        {
        };
        if (::stat(QFile::encodeName(at).constData(), &st) == 0) {
            for (const Own &o : std::as_const(own)) {
                if (o.st.st_dev == st.st_dev && o.st.st_ino == st.st_ino)
                    return root + u" sarebbe dentro "_qs + o.path +
                           u", che la copia stessa deve copiare: indicare un'altra cartella"_qs;
            }
        }
        const QString up = QFileInfo(at).absolutePath();
        at = up == at ? QString() : up;
    }
    return {};
}

} // namespace

bool sha256FromDisk(const QString &path, QByteArray &sha256)
{
    const int fd = regularfile::open(path, O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return false;
    // A file just written is on disk already: dropping its pages from the cache makes this read the
    // disk.
    ::posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
    QCryptographicHash hash(QCryptographicHash::Sha256);
    QByteArray block(kBlockBytes, Qt::Uninitialized);
    ssize_t n;
    while ((n = ::read(fd, block.data(), size_t(block.size()))) > 0 || (n < 0 && errno == EINTR)) {
        if (n > 0)
            hash.addData(QByteArrayView(block.constData(), n));
    }
    ::close(fd);
    sha256 = hash.result();
    return n == 0;
}

QStringList backedUpFileNames()
{
    QStringList names{QString::fromUtf16(sheet::kArchiveName), QString::fromUtf16(driver::kArchiveName)};
    for (const char16_t *name : kPlainFiles)
        names << QString::fromUtf16(name);
    return names;
}

int backupCommand(const QStringList &args)
{
    if (args.size() < 1 || args.size() > 2)
        return 2; // the caller prints the usage
    const ProgramFolder folder = folderOr(args.value(1));
    if (!folderExists(folder.path()))
        return 1;
    const QString root = QFileInfo(args[0]).absoluteFilePath();
    if (const QString refused = refusedDestination(root, folder); !refused.isEmpty()) {
        printErr(u"Copia non riuscita: "_qs + refused + u'.');
        return 1;
    }
    Backup backup(root);
    if (!backup.create()) {
        printErr(u"Copia non riuscita: "_qs + backup.failure() + u'.');
        return 1;
    }
    bool ok = copyArchive<ServiceSheetRecord>(backup, folder, sheet::kArchiveName) &&
              copyArchive<DriverRecord>(backup, folder, driver::kArchiveName);
    for (const char16_t *name : kPlainFiles)
        ok = ok && copyFile(backup, folder.file(name), QString::fromUtf16(name));
    const QString attachments = folder.file(files::kAttachments);
    const QFileInfo attached(attachments);
    if (ok && attached.isSymLink())
        printErr(u"Nota: "_qs + QString::fromUtf16(files::kAttachments) +
                 u" è un collegamento: non copiato."_qs);
    else if (ok && attached.isDir())
        ok = copyFolder(backup, attachments, QString::fromUtf16(files::kAttachments), root);
    if (!ok || !backup.seal()) {
        backup.removeAll();
        printErr(u"Copia non riuscita: "_qs + backup.failure() + u". La cartella "_qs + root +
                 u" è stata rimossa."_qs);
        return 1;
    }
    std::fputs((u"Copia completa e verificata: "_qs + QString::number(backup.files()) + u" file in "_qs +
                root + u".\n"_qs)
                   .toUtf8()
                   .constData(),
               stdout);
    return 0;
}

} // namespace cli
