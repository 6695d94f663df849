#pragma once

#include <QFile>
#include <QTest>

inline QByteArray fileBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

inline void writeFileBytes(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// A short-string field as it lies on disk: the length byte, then the text in Windows-1252.
inline QByteArray shortString(const QByteArray &cp1252) { return char(cp1252.size()) + cp1252; }
