#pragma once

#include <QByteArray>
#include <QString>

// Cell text for the worksheet's HTML table, in Windows-1252.
namespace html {

// The bytes without leading and trailing bytes of value 32 or less. In Windows-1252 these are
// exactly the characters the program's trimming removes.
QByteArrayView trimmedBytes(QByteArrayView bytes);

// Appends Windows-1252 text with &, <, > and " escaped, so a cell reads back as it was written.
void appendEscaped(QByteArray &out, QByteArrayView cp1252);
// The same for text typed by the user, trimmed first; a character the code page cannot hold is
// written as a numeric character reference instead of being lost.
void appendEscaped(QByteArray &out, QStringView text);

} // namespace html
