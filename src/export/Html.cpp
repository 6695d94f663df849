#include "export/Html.h"

#include "storage/Cp1252.h"
#include "storage/Text.h"

namespace html {

QByteArrayView trimmedBytes(QByteArrayView bytes)
{
    qsizetype begin = 0;
    qsizetype end = bytes.size();
    while (begin < end && static_cast<unsigned char>(bytes[begin]) <= 32)
        ++begin;
    while (end > begin && static_cast<unsigned char>(bytes[end - 1]) <= 32)
        --end;
    return bytes.sliced(begin, end - begin);
}

void appendEscaped(QByteArray &out, QByteArrayView cp1252)
{
    qsizetype plain = 0;
    for (qsizetype i = 0; i < cp1252.size(); ++i) {
        const char *entity = nullptr;
        switch (cp1252[i]) {
        case '&':
            entity = "&amp;";
            break;
        case '<':
            entity = "&lt;";
            break;
        case '>':
            entity = "&gt;";
            break;
        case '"':
            entity = "&quot;";
            break;
        default:
            continue;
        }
        out.append(cp1252.sliced(plain, i - plain));
        out.append(entity);
        plain = i + 1;
    }
    out.append(cp1252.sliced(plain));
}

void appendEscaped(QByteArray &out, QStringView text)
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
        out.append("&#" + QByteArray::number(quint32(code)) + ';');
    }
    appendEscaped(out, cp1252::encode(held));
}

} // namespace html
