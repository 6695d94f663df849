/*
 * Streams an archive through a buffer of about a megabyte. Each whole record goes to the visitor
 * with a position counted from 1, and a partial record left at the end of a read is carried over
 * to the next one.
 */
#include "search/RecordFile.h"

#include <QFile>

#include <cstring>

bool readRecordsOnly(const QString &path, int recordSize,
                     const std::function<void(qint64, QByteArrayView)> &visit)
{
    QFile file(path);
    if (!file.exists())
        return true;
    if (!file.open(QIODevice::ReadOnly))
        return false;
    // Whole records per block; a partial record at the end is never read as one.
    const qint64 block = qint64(recordSize) * qMax(1, (1 << 20) / recordSize);
    // Example: 300-byte records give 1048576 / 300 = 3495 records, a 1048500-byte block; qMax
    // gives a record over a megabyte a block of its own.
    QByteArray buffer(block, Qt::Uninitialized);
    qint64 position = 0;
    qint64 held = 0;
    for (;;) {
        const qint64 got = file.read(buffer.data() + held, block - held);
        if (got < 0)
            return false;
        held += got;
        const qint64 whole = held / recordSize;
        for (qint64 i = 0; i < whole; ++i)
            visit(++position, QByteArrayView(buffer.constData() + i * recordSize, recordSize));
        const qint64 rest = held - whole * recordSize;
        // The end test comes after the visits, so the whole records of the last read are still
        // handed over. Bytes short of a record at the end are dropped.
        if (got == 0)
            return true;
        std::memmove(buffer.data(), buffer.constData() + whole * recordSize, size_t(rest));
        held = rest;
    }
}
