#pragma once

#include <QDir>
#include <QFile>
#include <QTest>

#include <sys/stat.h>

// What can lie under a data file's name without being a plain file. Each must be refused at once and
// never read: a FIFO would hang the reader, a device would never end.
namespace notafile {

inline void addRows()
{
    QTest::addColumn<QString>("kind");
    for (const char *kind : {"fifo", "device", "folder", "symlink loop"})
        QTest::newRow(kind) << QString::fromLatin1(kind);
}

// Puts one of them at path.
inline bool make(const QString &kind, const QString &path)
{
    if (kind == u"fifo")
        return ::mkfifo(QFile::encodeName(path).constData(), 0666) == 0;
    if (kind == u"device")
        return QFile::link(u"/dev/zero"_qs, path);
    if (kind == u"folder")
        return QDir().mkdir(path);
    return QFile::link(path, path);
}

inline void remove(const QString &path)
{
    QFile::remove(path);
    QDir().rmdir(path);
}

} // namespace notafile
