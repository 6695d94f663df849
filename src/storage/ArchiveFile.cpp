#include "storage/ArchiveFile.h"

#include "storage/RegularFile.h"

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>

#include <array>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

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

// The first `size` bytes of a file, or all of a shorter one.
QByteArray readUpTo(int fd, qint64 size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    qint64 got = 0;
    while (got < size) {
        const ssize_t n = ::pread(fd, bytes.data() + got, size_t(size - got), off_t(got));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        got += n;
    }
    bytes.truncate(got);
    return bytes;
}

bool sync(int fd) { return ::fdatasync(fd) == 0; }

// Takes an flock, polling, until the deadline; another program's lock then fails the call rather
// than freezing the window that asked.
bool flockUntil(int fd, int operation, const QDeadlineTimer &deadline)
{
    int pauseMs = 1;
    for (;;) {
        if (::flock(fd, operation | LOCK_NB) == 0)
            return true;
        if (errno == EINTR)
            continue;
        if (errno != EWOULDBLOCK || deadline.hasExpired())
            return false;
        std::this_thread::sleep_for(
            std::chrono::milliseconds(qMin<qint64>(pauseMs, deadline.remainingTime() + 1)));
        pauseMs = qMin(pauseMs * 2, 4);
    }
}

// CRC-32 (the zip polynomial): a journal that was cut short or half written never passes.
quint32 crc32(QByteArrayView bytes)
{
    static const std::array<quint32, 256> table = [] {
        std::array<quint32, 256> t{};
        for (quint32 i = 0; i < 256; ++i) {
            quint32 c = i;
            for (int k = 0; k < 8; ++k)
                c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[i] = c;
        }
        return t;
    }();
    quint32 c = 0xFFFFFFFFu;
    for (char b : bytes)
        c = table[(c ^ quint8(b)) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

// The journal of one in-place write: magic, record size, position, the stamp, then the record's
// previous bytes and its new bytes, then a CRC-32 of all that. Numbers are little-endian 64-bit.
// Holding both versions lets the next opener tell a save cut short (the record a mix of the two) from
// one that finished (the record wholly new) and from a journal that belongs to another file (neither).
// The stamp binds the journal to the archive as it was: the journal's own change time, in
// nanoseconds, from the file system's clock at the granularity the archive's change time has there.
// The save writes its record right after, so a save cut short leaves the archive changed at most
// kStampSlackMs after the stamp; an archive changed later (a backup copied over it by hand) is not
// the one the journal was written for. Journals of the earlier format (magic ending in '2', no stamp)
// are still read, unbound.
constexpr char kMagic[8] = {'N', 'V', 'J', 'R', 'N', 'L', '3', '\n'};
constexpr char kUnboundMagic[8] = {'N', 'V', 'J', 'R', 'N', 'L', '2', '\n'};
constexpr qint64 kHeaderBytes = 8 + 8 + 8 + 8;
constexpr qint64 kUnboundHeaderBytes = 8 + 8 + 8;
constexpr qint64 kStampSlackMs = 2000;

void putNumber(char *at, quint64 n)
{
    for (int i = 0; i < 8; ++i)
        at[i] = char(n >> (8 * i));
}

quint64 number(const char *at)
{
    quint64 n = 0;
    for (int i = 0; i < 8; ++i)
        n |= quint64(quint8(at[i])) << (8 * i);
    return n;
}

qint64 nanoseconds(const struct timespec &t) { return qint64(t.tv_sec) * 1000000000 + t.tv_nsec; }

QByteArray journalFor(qint64 position, qint64 stamp, const QByteArray &previous, const QByteArray &next)
{
    QByteArray j(kHeaderBytes, Qt::Uninitialized);
    std::memcpy(j.data(), kMagic, 8);
    putNumber(j.data() + 8, quint64(previous.size()));
    putNumber(j.data() + 16, quint64(position));
    putNumber(j.data() + 24, quint64(stamp));
    j += previous;
    j += next;
    char crc[4];
    const quint32 c = crc32(j);
    for (int i = 0; i < 4; ++i)
        crc[i] = char(c >> (8 * i));
    j.append(crc, 4);
    return j;
}

qint64 journalBytes(int recordSize, qint64 header = kHeaderBytes)
{
    return header + 2 * qint64(recordSize) + 4;
}

struct JournalEntry
{
    qint64 position = 0;
    bool bound = false;
    qint64 stamp = 0;
    QByteArray previous;
    QByteArray next;
};

// The journal's entry, when it is whole and meant for records of this size. `j` holds the journal's
// first journalBytes(recordSize) bytes, or all of a shorter one (the earlier format has no stamp).
bool parseJournal(QByteArray j, int recordSize, JournalEntry &entry)
{
    const bool bound = j.startsWith(QByteArrayView(kMagic, 8));
    if (!bound && !j.startsWith(QByteArrayView(kUnboundMagic, 8)))
        return false;
    const qint64 header = bound ? kHeaderBytes : kUnboundHeaderBytes;
    j.truncate(journalBytes(recordSize, header));
    if (j.size() != journalBytes(recordSize, header) || number(j.constData() + 8) != quint64(recordSize))
        return false;
    quint32 stored = 0;
    for (int i = 0; i < 4; ++i)
        stored |= quint32(quint8(j[j.size() - 4 + i])) << (8 * i);
    if (stored != crc32(QByteArrayView(j).first(j.size() - 4)))
        return false;
    entry.position = qint64(number(j.constData() + 16));
    entry.bound = bound;
    entry.stamp = bound ? qint64(number(j.constData() + 24)) : 0;
    entry.previous = j.sliced(header, recordSize);
    entry.next = j.sliced(header + recordSize, recordSize);
    return entry.position >= 1;
}

// What a journal entry says of the record now in the archive.
enum class Outcome
{
    Torn,     // every byte is the previous or the new version's, and not all the new: put it back
    Finished, // wholly the new version: the save completed
    Foreign,  // neither: the journal was written for another file (a restored copy, say)
};

Outcome outcomeFor(const JournalEntry &entry, QByteArrayView record)
{
    if (record == entry.next)
        return Outcome::Finished;
    for (qsizetype i = 0; i < record.size(); ++i) {
        if (record[i] != entry.previous[i] && record[i] != entry.next[i])
            return Outcome::Foreign;
    }
    return Outcome::Torn;
}

// Marks a journal as done by zeroing its magic. The file keeps its size and blocks, so the next
// save overwrites it in place and its flushes stay data-only (no file-system metadata to commit).
// Not flushed: a retirement lost to a power cut leaves a journal whose record is wholly the new
// version (or already put back), which the next opener only retires again.
bool retire(int journal)
{
    const char zeros[sizeof kMagic] = {};
    return writeFully(journal, zeros, sizeof zeros, 0);
}

// The journal is never reached through a symbolic link: a link planted under its name would
// otherwise have a save write into whatever file it points to, or apply another folder's journal.
int openJournal(const QString &path, int flags, unsigned mode = 0)
{
    return regularfile::open(path, flags | O_NOFOLLOW, mode);
}

class Fd
{
public:
    explicit Fd(int fd) : m_fd(fd) {}
    ~Fd()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    Fd(const Fd &) = delete;
    Fd &operator=(const Fd &) = delete;
    int get() const { return m_fd; }

private:
    int m_fd;
};

} // namespace

// Holds the archive's shared or exclusive lock for its lifetime; a lock already held by the same
// object is reused (and a shared one upgraded for the duration). Taking any lock first repairs a
// save that another process left half done.
class ArchiveFile::Lock
{
public:
    Lock(const ArchiveFile &archive, bool exclusive, int waitMs = kLockWaitMs) : m_archive(archive)
    {
        if (archive.m_fd < 0)
            return;
        const QDeadlineTimer deadline(waitMs);
        if (archive.m_lockDepth > 0) {
            if (exclusive && !archive.m_exclusive) {
                if (!flockUntil(archive.m_fd, LOCK_EX, deadline))
                    return;
                m_upgraded = true;
                archive.m_exclusive = true;
            }
            ++archive.m_lockDepth;
            m_held = true;
            return;
        }
        archive.m_undoPosition = 0;
        archive.m_undoBytes.clear();
        for (;;) {
            if (!flockUntil(archive.m_fd, exclusive ? LOCK_EX : LOCK_SH, deadline))
                return;
            // A file put in its place while we waited (a restore) is the archive now: this one is
            // not to be written.
            if (exclusive && !archive.stillUnderItsName()) {
                ::flock(archive.m_fd, LOCK_UN);
                return;
            }
            if (!archive.journalIsHot())
                break;
            if (archive.m_readOnly) {
                if (archive.readUndo())
                    break;
                ::flock(archive.m_fd, LOCK_UN);
                return;
            }
            // Only the exclusive holder may repair; a reader trades up, repairs, and starts over.
            if (!exclusive && !flockUntil(archive.m_fd, LOCK_EX, deadline)) {
                ::flock(archive.m_fd, LOCK_UN);
                return;
            }
            const bool repaired = archive.rollBack();
            if (exclusive) {
                if (!repaired) {
                    ::flock(archive.m_fd, LOCK_UN);
                    return;
                }
                break;
            }
            ::flock(archive.m_fd, LOCK_UN);
            if (!repaired)
                return;
        }
        archive.m_lockDepth = 1;
        archive.m_exclusive = exclusive;
        m_held = true;
    }
    ~Lock()
    {
        if (!m_held)
            return;
        if (--m_archive.m_lockDepth == 0) {
            ::flock(m_archive.m_fd, LOCK_UN);
            m_archive.m_exclusive = false;
            m_archive.m_undoPosition = 0;
            m_archive.m_undoBytes.clear();
        } else if (m_upgraded) {
            // Back to the outer reader's shared lock.
            flockUntil(m_archive.m_fd, LOCK_SH, QDeadlineTimer(kLockWaitMs));
            m_archive.m_exclusive = false;
        }
    }
    Lock(const Lock &) = delete;
    Lock &operator=(const Lock &) = delete;

    explicit operator bool() const { return m_held; }

private:
    const ArchiveFile &m_archive;
    bool m_held = false;
    bool m_upgraded = false;
};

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
    // An existing file is kept as it is; a missing one is created empty, exclusively, so a dangling
    // link under the name never creates a file wherever it points.
    m_fd = regularfile::open(m_path, O_RDWR);
    for (int attempt = 0; m_fd < 0 && errno == ENOENT && attempt < 2; ++attempt) {
        m_fd = regularfile::open(m_path, O_RDWR | O_CREAT | O_EXCL);
        if (m_fd < 0 && errno == EEXIST) // created meanwhile by another program, or a dangling link
            m_fd = regularfile::open(m_path, O_RDWR);
    }
    if (m_fd < 0)
        return false;
    // A save interrupted in an earlier run is repaired now, so the file on disk is whole again for
    // any program that reads it. A journal in use by a save under way elsewhere is left to it (the
    // lock is busy); every later call repairs under its own lock in any case.
    if (journalIsHot())
        const Lock repair(*this, true, 0);
    return true;
}

ArchiveFile::Opened ArchiveFile::openForReading()
{
    close();
    m_fd = regularfile::open(m_path, O_RDONLY);
    if (m_fd < 0)
        return errno == ENOENT ? Opened::Missing : Opened::Unusable;
    m_readOnly = true;
    return Opened::Yes;
}

bool ArchiveFile::holdExclusively()
{
    if (m_held)
        return true;
    m_held = std::make_unique<Lock>(*this, true);
    if (!*m_held)
        m_held.reset();
    return m_held != nullptr;
}

bool ArchiveFile::stillUnderItsName() const
{
    struct stat open
    {
    }, named{};
    return ::fstat(m_fd, &open) == 0 && ::stat(QFile::encodeName(m_path).constData(), &named) == 0 &&
           open.st_dev == named.st_dev && open.st_ino == named.st_ino;
}

void ArchiveFile::close()
{
    m_held.reset();
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
        m_lockDepth = 0;
        m_exclusive = false;
    }
    m_readOnly = false;
    m_undoPosition = 0;
    m_undoBytes.clear();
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

qint64 ArchiveFile::partialTailBytes() const
{
    const qint64 size = fileSize();
    return size > 0 ? size % m_recordSize : 0;
}

bool ArchiveFile::journalIsHot() const
{
    // A save to undo starts with the magic; a retired journal has it zeroed. Anything under that name
    // that is not a regular file was never written by a save (a save cannot journal into it).
    const Fd journal(openJournal(journalPath(), O_RDONLY));
    char magic[sizeof kMagic];
    return journal.get() >= 0 && readFully(journal.get(), magic, sizeof magic, 0) &&
           (std::memcmp(magic, kMagic, sizeof magic) == 0 ||
            std::memcmp(magic, kUnboundMagic, sizeof magic) == 0);
}

// True, with the record's position and previous bytes, when the journal open at fd covers a save
// cut short that must be put back. A journal that is not whole was cut short before its save touched
// the archive; one naming a record beyond the end, a record it cannot have produced, or an archive
// changed after its save (a copy put over it later) belongs to another file; a finished save needs
// nothing put back.
bool ArchiveFile::tornRecord(int fd, qint64 &position, QByteArray &previous) const
{
    JournalEntry entry;
    struct stat archive
    {
    };
    if (!parseJournal(readUpTo(fd, journalBytes(m_recordSize)), m_recordSize, entry) ||
        entry.position > count() || ::fstat(m_fd, &archive) != 0 ||
        (entry.bound && nanoseconds(archive.st_ctim) > entry.stamp + kStampSlackMs * 1000000))
        return false;
    QByteArray record(m_recordSize, Qt::Uninitialized);
    if (!readFully(m_fd, record.data(), m_recordSize, (entry.position - 1) * m_recordSize) ||
        outcomeFor(entry, record) != Outcome::Torn)
        return false;
    previous = std::move(entry.previous);
    position = entry.position;
    return true;
}

// Under the exclusive lock: puts back the previous bytes of a save cut short, then retires the
// journal. A finished save, or a journal of another file, is only retired: nothing is written.
bool ArchiveFile::rollBack() const
{
    const Fd journal(openJournal(journalPath(), O_RDWR));
    if (journal.get() < 0)
        return false;
    qint64 position = 0;
    QByteArray previous;
    if (tornRecord(journal.get(), position, previous)) {
        if (!writeFully(m_fd, previous.constData(), m_recordSize, (position - 1) * m_recordSize) ||
            !sync(m_fd))
            return false;
    }
    return retire(journal.get());
}

// Read-only, under the shared lock. No save can be under way while it is held, so a hot journal was
// left by a killed one: a record it finds torn is handed out as its previous bytes, exactly as a
// repair would put them back.
bool ArchiveFile::readUndo() const
{
    const Fd journal(openJournal(journalPath(), O_RDONLY));
    if (journal.get() < 0)
        return false;
    qint64 position = 0;
    QByteArray previous;
    if (tornRecord(journal.get(), position, previous)) {
        m_undoPosition = position;
        m_undoBytes = std::move(previous);
    }
    return true;
}

bool ArchiveFile::pendingRepair(qint64 &position) const
{
    const Lock lock(*this, false);
    if (!lock)
        return false;
    position = m_undoPosition;
    return true;
}

bool ArchiveFile::read(qint64 position, QByteArray &record) const
{
    if (m_fd < 0 || position < 1)
        return false;
    const Lock lock(*this, false);
    if (!lock || position > count())
        return false;
    if (position == m_undoPosition) {
        record = m_undoBytes;
        return true;
    }
    QByteArray bytes(m_recordSize, Qt::Uninitialized);
    if (!readFully(m_fd, bytes.data(), m_recordSize, (position - 1) * m_recordSize))
        return false;
    record = std::move(bytes);
    return true;
}

bool ArchiveFile::writeAt(qint64 offset, const QByteArray &record)
{
    return record.size() == m_recordSize && writeFully(m_fd, record.constData(), m_recordSize, offset) &&
           sync(m_fd);
}

bool ArchiveFile::write(qint64 position, const QByteArray &record)
{
    QByteArray stored;
    return replace(position, record, nullptr, stored) == Replaced::Yes;
}

ArchiveFile::Replaced ArchiveFile::replace(qint64 position, const QByteArray &record,
                                           const QByteArray &expected, QByteArray &stored)
{
    return replace(position, record, &expected, stored);
}

// Writes the journal of a save, stamped with the journal's own change time, and flushes it. The
// time is read after marking the journal done (a write, so the file system sets it; and a harmless
// state should the save stop there). A flush slow enough to eat into the slack the stamp allows is
// followed by a fresh stamp.
bool ArchiveFile::writeJournal(int fd, bool created, qint64 position, const QByteArray &previous,
                               const QByteArray &record) const
{
    for (int attempt = 0;; ++attempt) {
        struct stat st
        {
        };
        if (!retire(fd) || ::fstat(fd, &st) != 0)
            return false;
        const QByteArray entry = journalFor(position, nanoseconds(st.st_ctim), previous, record);
        QElapsedTimer flush;
        flush.start();
        // A new journal's name is flushed too: a power cut must not lose the entry of a flushed file.
        if (!writeFully(fd, entry.constData(), entry.size(), 0) || !sync(fd) ||
            (created && !regularfile::syncFolder(QFileInfo(journalPath()).absolutePath())))
            return false;
        if (flush.elapsed() < kStampSlackMs / 4 || attempt == 2)
            return true;
        created = false;
    }
}

ArchiveFile::Replaced ArchiveFile::replace(qint64 position, const QByteArray &record,
                                           const QByteArray *expected, QByteArray &stored)
{
    if (m_fd < 0 || m_readOnly || position < 1 || record.size() != m_recordSize)
        return Replaced::Failed;
    const Lock lock(*this, true);
    if (!lock || position > count())
        return Replaced::Failed;
    const qint64 offset = (position - 1) * m_recordSize;
    QByteArray previous(m_recordSize, Qt::Uninitialized);
    if (!readFully(m_fd, previous.data(), m_recordSize, offset))
        return Replaced::Failed;
    if (expected && previous != *expected) {
        stored = std::move(previous);
        return Replaced::Changed;
    }

    // 1. Both versions to the journal, on disk before the archive is touched.
    int fd = openJournal(journalPath(), O_RDWR);
    bool created = false;
    if (fd < 0 && errno == ENOENT) {
        fd = openJournal(journalPath(), O_RDWR | O_CREAT | O_EXCL, 0666);
        created = fd >= 0;
    }
    const Fd journal(fd);
    if (journal.get() < 0 || !writeJournal(journal.get(), created, position, previous, record)) {
        if (journal.get() >= 0)
            retire(journal.get());
        return Replaced::Failed;
    }

    // 2. The record in place, on disk before the save is reported done.
    if (!writeAt(offset, record)) {
        // Put the old bytes back now; if even that fails the journal stays for the next opener.
        if (writeAt(offset, previous))
            retire(journal.get());
        return Replaced::Failed;
    }

    // 3. Retire the journal. A journal still standing after a power cut finds the record wholly new
    // and changes nothing, so this needs no flush of its own.
    retire(journal.get());
    stored = record;
    return Replaced::Yes;
}

qint64 ArchiveFile::append(const QByteArray &record)
{
    if (m_fd < 0 || m_readOnly || record.size() != m_recordSize)
        return 0;
    const Lock lock(*this, true);
    if (!lock)
        return 0;
    const qint64 size = fileSize();
    if (size < 0)
        return 0;
    const qint64 position = size / m_recordSize + 1;
    if (writeAt((position - 1) * m_recordSize, record))
        return position;
    // A full disk may have taken part of the record: give the file back its old length so no
    // fragment is left behind.
    if (::ftruncate(m_fd, off_t(size)) == 0)
        sync(m_fd);
    return 0;
}

qint64 ArchiveFile::recordsPerBlock() const
{
    constexpr qint64 kBlockBytes = 1 << 20;
    return qMax<qint64>(1, kBlockBytes / m_recordSize);
}

bool ArchiveFile::forEach(const std::function<bool(qint64, QByteArrayView)> &visit, qint64 from) const
{
    if (m_fd < 0)
        return false;
    const Lock lock(*this, false);
    if (!lock)
        return false;
    const qint64 total = count();
    const qint64 perBlock = recordsPerBlock();
    QByteArray block(perBlock * m_recordSize, Qt::Uninitialized);
    for (qint64 first = qMax<qint64>(1, from); first <= total; first += perBlock) {
        const qint64 n = qMin(perBlock, total - first + 1);
        if (!readFully(m_fd, block.data(), n * m_recordSize, (first - 1) * m_recordSize))
            return false;
        for (qint64 i = 0; i < n; ++i) {
            const qint64 position = first + i;
            const QByteArrayView record = position == m_undoPosition
                                              ? QByteArrayView(m_undoBytes)
                                              : QByteArrayView(block).sliced(i * m_recordSize, m_recordSize);
            if (!visit(position, record))
                return true;
        }
    }
    return true;
}
