#pragma once

#include <QByteArrayView>
#include <QString>

#include <functional>

// Reads every whole record of an archive in order without ever creating or changing it: a missing
// file has no records. For the command line and the measurements; the windows go through
// ArchiveFile. Returns false when the file exists but cannot be read to its end.
bool readRecordsOnly(const QString &path, int recordSize,
                     const std::function<void(qint64 position, QByteArrayView record)> &visit);
