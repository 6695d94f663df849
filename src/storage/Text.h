#pragma once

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

// True when the text, trimmed, is empty.
inline bool isBlank(QStringView s) { return trimmed(s).isEmpty(); }

} // namespace text
