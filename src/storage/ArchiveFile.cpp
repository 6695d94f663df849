#include "storage/ArchiveFile.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Holds an advisory lock on an open file for the lifetime of the guard.
class FileLock
{
public:
    explicit FileLock(int fd) : m_fd(fd)
    {
        while (::flock(m_fd, LOCK_EX) != 0 && errno == EINTR) {
        }
    }
    ~FileLock() { ::flock(m_fd, LOCK_UN); }
    FileLock(const FileLock &) = delete;
    FileLock &operator=(const FileLock &) = delete;

private:
    int m_fd;
};

// Runs a positioned read or write until every byte has gone through.
template <typename Buffer, typename Call>
bool whole(Call call, int fd, Buffer data, qint64 size, qint64 offset)
{
    while (size > 0) {
        const ssize_t n = call(fd, data, size_t(size), off_t(offset));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        data += n;
        size -= n;
        offset += n;
    }
    return true;
}

bool writeFully(int fd, const char *data, qint64 size, qint64 offset)
{
    return whole(::pwrite, fd, data, size, offset);
}

bool readFully(int fd, char *data, qint64 size, qint64 offset)
{
    return whole(::pread, fd, data, size, offset);
}

} // namespace

ArchiveFile::ArchiveFile(QString path, int recordSize) : m_path(std::move(path)), m_recordSize(recordSize) {}

ArchiveFile::~ArchiveFile() { close(); }

QString ArchiveFile::accessMessage()
{
    return QStringLiteral(u"Attenzione: il sistema non permette di accedere all'archivio.\n\r\n\r"
                          u"Accertarsi di possedere i privilegi di scrittura nella cartella di "
                          u"installazione del programma.");
}

bool ArchiveFile::open()
{
    close();
    // O_CREAT without O_TRUNC: a missing file is created empty, an existing one is kept as it is.
    const QByteArray name = QFile::encodeName(m_path);
    do {
        m_fd = ::open(name.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    } while (m_fd < 0 && errno == EINTR);
    if (m_fd < 0)
        return false;
    struct stat st
    {
    };
    if (::fstat(m_fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        close();
        return false;
    }
    return true;
}

void ArchiveFile::close()
{
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
}

qint64 ArchiveFile::fileSize() const
{
    struct stat st
    {
    };
    if (m_fd < 0 || ::fstat(m_fd, &st) != 0)
        return -1;
    return st.st_size;
}

qint64 ArchiveFile::count() const
{
    const qint64 size = fileSize();
    return size < 0 ? 0 : size / m_recordSize;
}

bool ArchiveFile::hasPartialTail() const
{
    const qint64 size = fileSize();
    return size > 0 && size % m_recordSize != 0;
}

bool ArchiveFile::read(qint64 position, QByteArray &record) const
{
    if (m_fd < 0 || position < 1 || position > count())
        return false;
    QByteArray bytes(m_recordSize, Qt::Uninitialized);
    if (!readFully(m_fd, bytes.data(), m_recordSize, (position - 1) * m_recordSize))
        return false;
    record = std::move(bytes);
    return true;
}

bool ArchiveFile::writeAt(qint64 offset, const QByteArray &record)
{
    return record.size() == m_recordSize && writeFully(m_fd, record.constData(), m_recordSize, offset) &&
           ::fdatasync(m_fd) == 0;
}

bool ArchiveFile::write(qint64 position, const QByteArray &record)
{
    if (m_fd < 0 || position < 1)
        return false;
    FileLock lock(m_fd);
    if (position > count())
        return false;
    return writeAt((position - 1) * m_recordSize, record);
}

qint64 ArchiveFile::append(const QByteArray &record)
{
    if (m_fd < 0 || record.size() != m_recordSize)
        return 0;
    FileLock lock(m_fd);
    const qint64 size = fileSize();
    if (size < 0)
        return 0;
    const qint64 position = size / m_recordSize + 1;
    if (writeAt((position - 1) * m_recordSize, record))
        return position;
    // A full disk may have taken part of the record: give the file back its old length so no
    // fragment is left behind.
    if (::ftruncate(m_fd, off_t(size)) == 0)
        ::fdatasync(m_fd);
    return 0;
}

bool ArchiveFile::forEach(const std::function<bool(qint64, QByteArrayView)> &visit) const
{
    if (m_fd < 0)
        return false;
    const qint64 total = count();
    constexpr qint64 kBlockBytes = 1 << 20;
    const qint64 perBlock = qMax<qint64>(1, kBlockBytes / m_recordSize);
    QByteArray block(perBlock * m_recordSize, Qt::Uninitialized);
    for (qint64 first = 1; first <= total; first += perBlock) {
        const qint64 n = qMin(perBlock, total - first + 1);
        if (!readFully(m_fd, block.data(), n * m_recordSize, (first - 1) * m_recordSize))
            return false;
        for (qint64 i = 0; i < n; ++i) {
            if (!visit(first + i, QByteArrayView(block).sliced(i * m_recordSize, m_recordSize)))
                return true;
        }
    }
    return true;
}
