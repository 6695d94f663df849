#pragma once

#include <QByteArray>
#include <QString>

#include <functional>
#include <memory>

// A file of fixed-size records with no header: record P (1-based) starts at (P - 1) * size.
//
// Safety rules:
// - open() creates a missing file empty and never replaces, truncates or recreates an existing one;
// - a record is written whole with one positioned write and is reported written only once it is
//   flushed to disk;
// - append() takes its position from where the record actually lands, under an advisory lock held
//   only for the append, so two programs sharing the folder never get the same position;
// - a partial record at the end (left by a crash or a full disk elsewhere) is never read as a
//   record; an append lands on the next whole-record boundary, over that fragment;
// - an overwrite in place is journaled: the record's previous bytes go to a side file (the path plus
//   "-journal") with the new ones, flushed, before the record is touched, and the side file is
//   marked done once the new record is on disk. Whoever next locks the archive and finds a complete
//   journal whose record is a mix of the two versions puts the old bytes back, so a kill or power
//   cut mid-save leaves the old version whole; a record that is neither (the journal of another
//   file, a restored copy of the archive), or an archive changed after the save's own write (a
//   backup copied over it by hand), is left alone. The journal is never reached through a
//   link. The archive itself keeps its plain format; a reader that knows nothing of the journal can
//   still read it;
// - reads hold a shared lock, writes the exclusive one, and no lock is waited for longer than
//   kLockWaitMs: a file held by another program makes the call fail instead of hanging;
// - only a regular file is opened: a FIFO or a device under the archive's name is refused at once,
//   and a missing archive is never created through a dangling link.
//
// Opened for reading only, the archive is never created or changed and writes are refused. A save
// left half done by a killed program cannot be repaired from there: the journal's previous bytes
// are handed out in place of the record it covers, which is what a repair would put back.
class ArchiveFile
{
public:
    ArchiveFile(QString path, int recordSize);
    ~ArchiveFile();
    ArchiveFile(const ArchiveFile &) = delete;
    ArchiveFile &operator=(const ArchiveFile &) = delete;

    // Opens for reading and writing, creating the file empty when it is missing.
    bool open();

    enum class Opened
    {
        Yes,
        Missing,  // no file under the name: nothing was created
        Unusable, // not a regular file, or not readable; errno says why (EINVAL: not a regular file)
    };
    // Opens an existing archive for reading only.
    Opened openForReading();

    void close();
    bool isOpen() const { return m_fd >= 0; }

    // Whole records in the file; a partial tail does not count.
    qint64 count() const;
    // The bytes of a fragment shorter than a record at the end of the file, if any.
    qint64 partialTailBytes() const;
    bool hasPartialTail() const { return partialTailBytes() > 0; }

    // Reads record P (1 <= P <= count) whole.
    bool read(qint64 position, QByteArray &record) const;
    // Overwrites record P (1 <= P <= count) in place.
    bool write(qint64 position, const QByteArray &record);

    enum class Replaced
    {
        Yes,
        Changed, // the record no longer holds what was expected: nothing was written
        Failed,
    };
    // Overwrites record P only if it still holds `expected`, compared under the exclusive lock, so a
    // save never overwrites what another program saved meanwhile. `stored` receives the record as it
    // now stands: the new bytes, or with Changed the ones another program wrote.
    Replaced replace(qint64 position, const QByteArray &record, const QByteArray &expected,
                     QByteArray &stored);
    // Appends a record; returns its position (the new count), or 0 on failure. On failure the file
    // is left as long as it was.
    qint64 append(const QByteArray &record);

    // Calls visit(position, bytes) for every record in order, from position `from` on; stops early
    // when visit returns false. Reads in large blocks, under one shared lock for the whole scan (visit
    // may read through this same object). Returns false on a read failure or when the lock cannot be
    // had.
    bool forEach(const std::function<bool(qint64, QByteArrayView)> &visit, qint64 from = 1) const;
    // How many records forEach reads in one block.
    qint64 recordsPerBlock() const;

    // Opened for reading: the position of a record that a save cut short left half written, which
    // the next opener for writing puts back (0 when there is none). False when the lock cannot be had.
    bool pendingRepair(qint64 &position) const;

    const QString &path() const { return m_path; }
    QString journalPath() const { return journalPathFor(m_path); }
    // The side file that holds a save in place of the archive at `archivePath` (a name works too).
    static QString journalPathFor(const QString &archivePath) { return archivePath + u"-journal"_qs; }
    // True while the journal holds a save not yet retired: one under way, finished but not yet
    // marked done, or cut short; whether it has anything to repair is pendingRepair's to tell.
    bool journalIsHot() const;

    // Takes the exclusive lock and holds it until close(), waiting no longer than the other calls:
    // meanwhile no other program reads or saves. A save cut short is repaired first.
    bool holdExclusively();

    // The longest a call waits for another process to release the file.
    static constexpr int kLockWaitMs = 2000;

    // The message every archive action shows when the file cannot be used.
    static QString accessMessage();

private:
    class Lock;
    friend class Lock;

    qint64 fileSize() const;
    bool writeAt(qint64 offset, const QByteArray &record);
    Replaced replace(qint64 position, const QByteArray &record, const QByteArray *expected,
                     QByteArray &stored);
    bool writeJournal(int fd, bool created, qint64 position, const QByteArray &previous,
                      const QByteArray &record) const;
    bool tornRecord(int journal, qint64 &position, QByteArray &previous) const;
    bool rollBack() const;
    bool readUndo() const;

    bool stillUnderItsName() const;

    QString m_path;
    int m_recordSize;
    std::unique_ptr<Lock> m_held;
    int m_fd = -1;
    bool m_readOnly = false;
    // Locks held by this object, so nested calls (a read inside forEach) share the outer lock.
    mutable int m_lockDepth = 0;
    mutable bool m_exclusive = false;
    // Read-only: the record a hot journal covers and its previous bytes, for the lock being held.
    mutable qint64 m_undoPosition = 0;
    mutable QByteArray m_undoBytes;
};
