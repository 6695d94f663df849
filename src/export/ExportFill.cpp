#include "export/ExportFill.h"

#include "export/ExportModel.h"
#include "storage/ArchiveFile.h"

#include <QFile>
#include <QFileInfo>

namespace exports {

namespace {
constexpr qint64 kRowsPerProgress = 1000;
}

bool fillFromArchive(ExportModel &model, ArchiveFile &archive, const Progress &progress)
{
    const bool opened = archive.open();
    model.beginFill(opened ? archive.count() : 0);
    bool complete = opened && archive.forEach([&](qint64 position, QByteArrayView record) {
        model.appendRecord(record);
        if (progress && position % kRowsPerProgress == 0)
            progress(position);
        return true;
    });
    archive.close();
    model.endFill();
    return complete;
}

bool fillReadOnly(ExportModel &model, const QString &path, QString *error)
{
    model.beginFill();
    const QFileInfo info(path);
    if (!info.exists()) {
        model.endFill();
        return true;
    }
    QFile file(path);
    if (!info.isFile() || !file.open(QIODevice::ReadOnly)) {
        model.endFill();
        *error = info.isFile() ? file.errorString() : u"non è un file"_qs;
        return false;
    }
    const qint64 size = model.exportSet().layout->size();
    const qint64 perBlock = qMax<qint64>(1, (1 << 20) / size);
    QByteArray block(perBlock * size, Qt::Uninitialized);
    for (;;) {
        qint64 got = 0;
        while (got < block.size()) {
            const qint64 n = file.read(block.data() + got, block.size() - got);
            if (n < 0) {
                model.endFill();
                *error = file.errorString();
                return false;
            }
            if (n == 0)
                break;
            got += n;
        }
        // A fragment shorter than a record at the end is not a record.
        for (qint64 at = 0; at + size <= got; at += size)
            model.appendRecord(QByteArrayView(block).sliced(at, size));
        if (got < block.size())
            break;
    }
    model.endFill();
    return true;
}

} // namespace exports
