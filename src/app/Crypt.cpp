/*
 * Both directions start from kStartKey and advance the key from the scrambled byte, never from the
 * plain character. This lets UnscrambleText rebuild the key sequence from the hex digits alone.
 */
#include "app/Crypt.h"

#include <QList>

namespace Crypt {

namespace {

constexpr quint16 kStartKey = 9362;
constexpr quint16 kMultiplier = 30517;
constexpr quint16 kAddend = 52883;

quint16 nextKey(quint16 key, quint8 scrambled)
{
    // The casts keep the arithmetic in 16 bits, wrapping modulo 65536 after the addition and again
    // at the end.
    return quint16(quint16(scrambled + key) * kMultiplier + kAddend);
}

int hexValue(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= u'A' && u <= u'F')
        return u - u'A' + 10;
    if (u >= u'a' && u <= u'f')
        return u - u'a' + 10;
    return -1;
}

} // namespace

QString ScrambleText(QStringView text)
{
    QString out;
    out.reserve(text.size() * 2);
    quint16 key = kStartKey;
    for (QChar ch : text) {
        // Only the low eight bits of each character take part, so UnscrambleText yields characters
        // from 0 to 255.
        const auto c = quint8(quint8(ch.unicode() & 0xFF) ^ (key >> 8));
        // A byte of 10 prints as a, becomes A and is padded to 0A, so the output has two digits
        // per input character.
        out += QString::number(c, 16).toUpper().rightJustified(2, u'0');
        key = nextKey(key, c);
    }
    return out;
}

std::optional<QString> UnscrambleText(QStringView hex)
{
    const qsizetype n = hex.size() / 2;
    QList<quint8> values;
    values.reserve(n);
    for (qsizetype i = 0; i < n; ++i) {
        const int high = hexValue(hex[2 * i]);
        const int low = hexValue(hex[2 * i + 1]);
        // Every pair is checked before decoding starts, so one bad digit gives nullopt rather than
        // a partial string. Empty input gives an empty string.
        if (high < 0 || low < 0)
            return std::nullopt;
        values.append(quint8(high * 16 + low));
    }
    QString out;
    out.reserve(n);
    quint16 key = kStartKey;
    for (quint8 c : values) {
        out += QChar(char16_t(c ^ (key >> 8)));
        key = nextKey(key, c);
    }
    return out;
}

} // namespace Crypt
