#include "export/Html.h"

#include "storage/Cp1252.h"
#include "storage/Text.h"

#include <array>

namespace html {

namespace {

// For each byte, the entity that stands for it (index into kEntities), or 0 for the byte itself.
constexpr std::array<quint8, 256> kEntityOf = [] {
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
    char *to = out.room(cp1252.size() * kLongestEntity);
    for (const char c : cp1252) {
        const quint8 entity = kEntityOf[static_cast<unsigned char>(c)];
        if (entity == 0) {
            *to++ = c;
            continue;
        }
        std::memcpy(to, kEntities[entity].data(), size_t(kEntities[entity].size()));
        to += kEntities[entity].size();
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
        if (one[0].isHighSurrogate() && i + 1 < trimmed.size() && trimmed[i + 1].isLowSurrogate()) {
            code = QChar::surrogateToUcs4(one[0], trimmed[i + 1]);
            ++i;
        }
        appendEscaped(out, cp1252::encode(held));
        held.clear();
        out.append("&#");
        out.append(QByteArray::number(quint32(code)));
        out.append(';');
    }
    appendEscaped(out, cp1252::encode(held));
}

} // namespace html
