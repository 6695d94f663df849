/*
 * Applies the program's fixed character rules: trimming of codes 32 and below on text or on
 * Windows-1252 bytes, and case changes limited to plain ASCII letters.
 */
#include "storage/Text.h"

namespace text {

namespace {
bool isTrimmable(QChar c) { return c.unicode() <= 32; }
bool isTrimmable(char c) { return static_cast<unsigned char>(c) <= 32; }

// Returns a slice of the same data, so trimmedBytes' result is valid only while the input bytes
// are.
template <typename View> View trimmedView(View s)
{
    qsizetype begin = 0;
    qsizetype end = s.size();
    while (begin < end && isTrimmable(s[begin]))
        ++begin;
    while (end > begin && isTrimmable(s[end - 1]))
        --end;
    return s.sliced(begin, end - begin);
}

QString mapAscii(QStringView s, char16_t from, char16_t to)
{
    QString out = s.toString();
    for (QChar &c : out) {
        // The range holds the 26 letters starting at `from`; for example 'c' becomes 'c' - 'a' +
        // 'A' = 'C', and accented letters lie outside it.
        if (c.unicode() >= from && c.unicode() <= from + 25)
            c = QChar(char16_t(c.unicode() - from + to));
    }
    return out;
}
} // namespace

QString trimmed(QStringView s) { return trimmedView(s).toString(); }

QByteArrayView trimmedBytes(QByteArrayView bytes) { return trimmedView(bytes); }

QString capitals(QStringView s) { return mapAscii(s, u'a', u'A'); }

QString smallLetters(QStringView s) { return mapAscii(s, u'A', u'a'); }

} // namespace text
