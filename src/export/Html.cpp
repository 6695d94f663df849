/*
 * Escapes cell text for an HTML table written as Windows-1252 bytes. The byte form swaps the four
 * markup characters for named entities straight into a Sink. The string form trims the text,
 * encodes what the code page holds, and writes anything else as a decimal character reference.
 */
#include "export/Html.h"

#include "storage/Cp1252.h"
#include "storage/Text.h"

#include <array>

namespace html {

namespace {

// For each byte, the entity that stands for it (index into kEntities), or 0 for the byte itself.
constexpr std::array<quint8, 256> kEntityOf = [] {
    // Zero-filled, so every other byte maps to entry 0, the empty slot in kEntities, and is copied
    // as it is.
    std::array<quint8, 256> table{};
    table['&'] = 1;
    table['<'] = 2;
    table['>'] = 3;
    table['"'] = 4;
    return table;
}();
constexpr QByteArrayView kEntities[] = {{}, "&amp;", "&lt;", "&gt;", "&quot;"};

} // namespace

void appendEscaped(Sink &out, QByteArrayView cp1252)
{
    constexpr qsizetype kLongestEntity = 6;
    // Reserves the worst case, every byte becoming the six-byte &quot;: 10 bytes reserve 60, and
    // used(to) then keeps only what was written.
    char *to = out.room(cp1252.size() * kLongestEntity);
    const char *from = cp1252.data();
    const char *const end = from + cp1252.size();
    while (from < end) {
        // The run up to the next byte that needs an entity goes over in one copy: most cells have none.
        const char *special = from;
        while (special < end && kEntityOf[static_cast<unsigned char>(*special)] == 0)
            ++special;
        std::memcpy(to, from, size_t(special - from));
        to += special - from;
        if (special == end)
            break;
        const QByteArrayView entity = kEntities[kEntityOf[static_cast<unsigned char>(*special)]];
        std::memcpy(to, entity.data(), size_t(entity.size()));
        to += entity.size();
        from = special + 1;
    }
    out.used(to);
}

void appendEscaped(Sink &out, QStringView text)
{
    const QString trimmed = text::trimmed(text);
    QString held;
    held.reserve(trimmed.size());
    for (qsizetype i = 0; i < trimmed.size(); ++i) {
        const QStringView one = QStringView(trimmed).sliced(i, 1);
        if (cp1252::canEncode(one) && !one[0].isSurrogate()) {
            held.append(one);
            continue;
        }
        char32_t code = one[0].unicode();
        // A high surrogate followed by a low one is one character, so the pair for U+1F600 becomes
        // &#128512;. A lone surrogate is written as its own code unit.
        if (one[0].isHighSurrogate() && i + 1 < trimmed.size() && trimmed[i + 1].isLowSurrogate()) {
            code = QChar::surrogateToUcs4(one[0], trimmed[i + 1]);
            ++i;
        }
        // The run held so far goes out first, so the reference lands after it in reading order.
        appendEscaped(out, cp1252::encode(held));
        held.clear();
        out.append("&#");
        out.append(QByteArray::number(quint32(code)));
        out.append(';');
    }
    appendEscaped(out, cp1252::encode(held));
}

} // namespace html
