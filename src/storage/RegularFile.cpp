#include "storage/RegularFile.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace regularfile {

int open(const QString &path, int flags, unsigned mode)
{
    const QByteArray name = QFile::encodeName(path);
    int fd;
    do {
        fd = ::open(name.constData(), flags | O_NONBLOCK | O_CLOEXEC, mode);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0)
        return -1;
    struct stat st
    {
    };
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) ||
        ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0) {
        ::close(fd);
        errno = EINVAL;
        return -1;
    }
    return fd;
}

ReadStatus readAll(const QString &path, qint64 maxBytes, QByteArray &contents)
{
    const int fd = open(path, O_RDONLY);
    if (fd < 0)
        return errno == ENOENT ? ReadStatus::Missing : ReadStatus::Unreadable;
    struct stat st
    {
    };
    ReadStatus status = ReadStatus::Unreadable;
    if (::fstat(fd, &st) == 0 && st.st_size <= maxBytes) {
        // Reads until end of file, never past the bound: a file that grew since fstat is refused.
        QByteArray bytes;
        char chunk[8192];
        for (;;) {
            const ssize_t n = ::read(fd, chunk, sizeof chunk);
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0 || bytes.size() + n > maxBytes)
                break;
            if (n == 0) {
                contents = std::move(bytes);
                status = ReadStatus::Ok;
                break;
            }
            bytes.append(chunk, n);
        }
    }
    ::close(fd);
    return status;
}

Target lookAt(const QString &path)
{
    struct stat st
    {
    };
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
        return errno == ENOENT ? Target::Missing : Target::Other;
    return S_ISREG(st.st_mode) ? Target::Regular : Target::Other;
}

bool isRealFolder(const QString &path)
{
    struct stat st
    {
    };
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 && S_ISDIR(st.st_mode);
}

namespace {

// The folder a path lies in, open for the *at() calls, so the checks, the temporary file and the
// rename all happen in that one folder even if its name is changed meanwhile.
class Folder
{
public:
    explicit Folder(const QString &path)
        : m_fd(::open(QFile::encodeName(QFileInfo(path).absolutePath()).constData(),
                      O_RDONLY | O_DIRECTORY | O_CLOEXEC))
    {
    }
    ~Folder()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    Folder(const Folder &) = delete;
    Folder &operator=(const Folder &) = delete;
    int fd() const { return m_fd; }

private:
    int m_fd;
};

// 0 for a missing name, the file's mode for a regular file this user may write; -1 with errno set
// for anything else.
int replaceableAt(int folder, const QByteArray &name)
{
    struct stat st
    {
    };
    if (::fstatat(folder, name.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0)
        return errno == ENOENT ? 0 : -1;
    if (!S_ISREG(st.st_mode)) {
        errno = S_ISLNK(st.st_mode) ? ELOOP : EINVAL;
        return -1;
    }
    // The rename needs only the folder's permission: a file the user protected (read-only, or
    // another user's) is refused as writing into it would be.
    if (::faccessat(folder, name.constData(), W_OK, AT_EACCESS | AT_SYMLINK_NOFOLLOW) != 0)
        return -1;
    return int(st.st_mode & 07777);
}

// A new, exclusively created file beside the target, never reached through a link. Its name is short
// and of one length whatever the target's, so any name the folder takes can be replaced.
int createTemporary(int folder, QByteArray &temporary)
{
    for (int attempt = 0; attempt < 16; ++attempt) {
        temporary = ".navolta-";
        for (int i = 0; i < 10; ++i)
            temporary += "0123456789abcdefghijklmnopqrstuvwxyz"[QRandomGenerator::global()->bounded(36)];
        temporary += ".tmp";
        const int fd = ::openat(folder, temporary.constData(),
                                O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;
}

} // namespace

bool replaceWith(const QString &path, const std::function<bool(QIODevice &)> &write)
{
    const Folder folder(path);
    if (folder.fd() < 0)
        return false;
    const QByteArray name = QFile::encodeName(QFileInfo(path).fileName());
    const int mode = replaceableAt(folder.fd(), name);
    if (mode < 0)
        return false;
    QByteArray temporary;
    const int fd = createTemporary(folder.fd(), temporary);
    if (fd < 0)
        return false;

    bool written = false;
    {
        QFile out;
        if (out.open(fd, QIODevice::WriteOnly, QFileDevice::DontCloseHandle)) {
            written = write(out) && out.flush() && out.error() == QFileDevice::NoError;
            out.close();
        }
    }
    // The contents on disk before the new name can point at them: a power cut after the rename must
    // never leave an empty or partial file under the old name.
    written = written && (mode == 0 || ::fchmod(fd, mode_t(mode)) == 0) && ::fsync(fd) == 0;
    written = ::close(fd) == 0 && written;
    // Looked at again just before the rename: something planted meanwhile is not replaced either.
    if (written && replaceableAt(folder.fd(), name) >= 0 &&
        ::renameat(folder.fd(), temporary.constData(), folder.fd(), name.constData()) == 0) {
        ::fsync(folder.fd());
        return true;
    }
    const int failure = errno;
    ::unlinkat(folder.fd(), temporary.constData(), 0);
    errno = failure;
    return false;
}

void failWritesPastSizeLimit() { ::signal(SIGXFSZ, SIG_IGN); }

bool syncFolder(const QString &folder)
{
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    const bool ok = fd >= 0 && ::fsync(fd) == 0;
    if (fd >= 0)
        ::close(fd);
    return ok;
}

bool copyAll(QIODevice &from, QIODevice &to)
{
    QByteArray block(1 << 20, Qt::Uninitialized);
    for (;;) {
        const qint64 n = from.read(block.data(), block.size());
        if (n == 0)
            return true;
        if (n < 0 || to.write(block.constData(), n) != n)
            return false;
    }
}

bool replaceContents(const QString &path, QByteArrayView contents)
{
    return replaceWith(path, [contents](QIODevice &out) {
        return out.write(contents.data(), contents.size()) == contents.size();
    });
}

} // namespace regularfile
