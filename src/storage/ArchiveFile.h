#pragma once

#include <QByteArray>
#include <QString>

#include <functional>

// A file of fixed-size records with no header: record P (1-based) starts at (P - 1) * size.
//
// Safety rules:
// - open() creates a missing file empty and never replaces, truncates or recreates an existing one;
// - a record is written whole with one positioned write and is reported written only once it is
//   flushed to disk;
// - append() takes its position from where the record actually lands, under an advisory lock held
//   only for the append, so two programs sharing the folder never get the same position;
// - a partial record at the end (left by a crash or a full disk elsewhere) is never read as a
//   record; an append lands on the next whole-record boundary, over that fragment.
class ArchiveFile
{
public:
    ArchiveFile(QString path, int recordSize);
    ~ArchiveFile();
    ArchiveFile(const ArchiveFile &) = delete;
    ArchiveFile &operator=(const ArchiveFile &) = delete;

    // Opens for reading and writing, creating the file empty when it is missing.
    bool open();
    void close();

    // Whole records in the file; a partial tail does not count.
    qint64 count() const;
    // True when the file ends with a fragment shorter than a record.
    bool hasPartialTail() const;

    // Reads record P (1 <= P <= count) whole.
    bool read(qint64 position, QByteArray &record) const;
    // Overwrites record P (1 <= P <= count) in place.
    bool write(qint64 position, const QByteArray &record);
    // Appends a record; returns its position (the new count), or 0 on failure. On failure the file
    // is left as long as it was.
    qint64 append(const QByteArray &record);

    // Calls visit(position, bytes) for every record in order; stops early when visit returns false.
    // Reads in large blocks. Returns false on a read failure.
    bool forEach(const std::function<bool(qint64, QByteArrayView)> &visit) const;

    const QString &path() const { return m_path; }

    // The message every archive action shows when the file cannot be used.
    static QString accessMessage();

private:
    qint64 fileSize() const;
    bool writeAt(qint64 offset, const QByteArray &record);

    QString m_path;
    int m_recordSize;
    int m_fd = -1;
};
