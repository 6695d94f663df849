#pragma once

#include <QByteArrayView>
#include <QString>

// The program's own text rules. They differ from QString::trimmed()/toUpper() on purpose:
// stored records and passwords depend on exactly these character ranges.
namespace text {

// Removes every leading and trailing character whose code is 32 or less.
QString trimmed(QStringView s);

// Turns only a-z into A-Z; accented letters and everything else stay as they are.
QString capitals(QStringView s);

// Turns only A-Z into a-z (the case-insensitive comparisons of searches).
QString smallLetters(QStringView s);

// The same trimming on Windows-1252 bytes, where the characters of code 32 or less are exactly the
// bytes of value 32 or less: stored text can be trimmed without decoding it.
QByteArrayView trimmedBytes(QByteArrayView bytes);

// True when the text, trimmed, is empty.
inline bool isBlank(QStringView s) { return trimmed(s).isEmpty(); }

} // namespace text
