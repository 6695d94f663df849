#pragma once

#include <QByteArray>
#include <QString>

// Windows-1252, the single-byte code page of the archives and the INI files.
// Every byte decodes to one character that encodes back to the same byte (the five bytes the
// code page leaves unassigned decode to the C1 control of the same value), so a record read and
// written back is byte-identical. A character the code page cannot hold encodes as '?'.
namespace cp1252 {

QString decode(QByteArrayView bytes);
QByteArray encode(QStringView text);

// True when every character of the text has a byte of its own in the code page.
bool canEncode(QStringView text);

} // namespace cp1252
