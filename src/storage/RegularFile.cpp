#include "storage/RegularFile.h"

#include <QFile>
#include <QSaveFile>

#include <cerrno>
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

bool replaceWith(const QString &path, const std::function<bool(QIODevice &)> &write)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    if (!write(file) || !file.flush() || file.error() != QFileDevice::NoError) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

bool replaceContents(const QString &path, QByteArrayView contents)
{
    return replaceWith(path, [contents](QIODevice &out) {
        return out.write(contents.data(), contents.size()) == contents.size();
    });
}

} // namespace regularfile
