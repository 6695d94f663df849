/*
 * Streams every archive record into the model between beginFill and endFill, calling progress at
 * positions that are multiples of 1000.
 */
#include "export/ExportFill.h"

#include "export/ExportModel.h"
#include "storage/ArchiveFile.h"

namespace exports {

namespace {
constexpr qint64 kRowsPerProgress = 1000;
}

bool fillFromArchive(ExportModel &model, ArchiveFile &archive, const Progress &progress)
{
    const bool opened = archive.isOpen() || archive.open();
    model.beginFill(opened ? archive.count() : 0);
    bool complete = opened && archive.forEach([&](qint64 position, QByteArrayView record) {
        model.appendRecord(record);
        if (progress && position % kRowsPerProgress == 0)
            progress(position);
        return true;
    });
    // The archive is closed even when the caller opened it, and endFill still runs after a failure
    // so the model's reset is always ended.
    archive.close();
    model.endFill();
    return complete;
}

} // namespace exports
