#pragma once

#include <QByteArray>
#include <QtEndian>

#include <cstring>

// Test records that tell on themselves: two 64-bit tags, then bytes derived from the tags, so a
// record made of two different versions (torn by a crash, or read while being rewritten) never
// passes as whole.
namespace pattern {

inline quint64 mix(quint64 x)
{
    x += 0x9E3779B97F4A7C15ull;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
    return x ^ (x >> 31);
}

inline QByteArray record(quint64 a, quint64 b, int size)
{
    QByteArray r(qMax(size, 16), Qt::Uninitialized);
    qToLittleEndian(a, r.data());
    qToLittleEndian(b, r.data() + 8);
    quint64 x = mix(a) ^ mix(~b);
    for (int i = 16; i < size; i += 8) {
        x = mix(x);
        const quint64 word = qToLittleEndian(x);
        std::memcpy(r.data() + i, &word, size_t(qMin(8, size - i)));
    }
    r.truncate(size);
    return r;
}

// True when bytes are one whole record; a and b then hold its tags.
inline bool read(QByteArrayView bytes, quint64 &a, quint64 &b)
{
    if (bytes.size() < 16)
        return false;
    a = qFromLittleEndian<quint64>(bytes.data());
    b = qFromLittleEndian<quint64>(bytes.data() + 8);
    return bytes == record(a, b, int(bytes.size()));
}

} // namespace pattern
