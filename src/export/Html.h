#pragma once

#include <QByteArray>
#include <QString>

#include <cstring>

// Cell text for the worksheet's HTML table, in Windows-1252.
namespace html {

// A growing byte buffer for writing a document piece by piece: plain copies, none of the checks a
// QByteArray append makes, which dominate when a document is millions of small pieces.
class Sink
{
public:
    void append(QByteArrayView bytes)
    {
        const qsizetype n = bytes.size();
        if (m_used + n > m_bytes.size())
            m_bytes.resize(qMax(2 * m_bytes.size(), m_used + n + 4096));
        std::memcpy(m_bytes.data() + m_used, bytes.data(), size_t(n));
        m_used += n;
    }
    void append(char c) { append(QByteArrayView(&c, 1)); }
    // Room for up to n more bytes, written through the pointer returned; then used(end) says
    // where the writing stopped.
    char *room(qsizetype n)
    {
        if (m_used + n > m_bytes.size())
            m_bytes.resize(qMax(2 * m_bytes.size(), m_used + n + 4096));
        return m_bytes.data() + m_used;
    }
    void used(const char *end) { m_used = end - m_bytes.constData(); }
    template <qsizetype N> void append(const char (&literal)[N]) { append(QByteArrayView(literal, N - 1)); }

    qsizetype size() const { return m_used; }
    QByteArrayView bytes() const { return QByteArrayView(m_bytes.constData(), m_used); }
    void clear() { m_used = 0; }

private:
    QByteArray m_bytes;
    qsizetype m_used = 0;
};

// Appends Windows-1252 text with &, <, > and " escaped, so a cell reads back as it was written.
void appendEscaped(Sink &out, QByteArrayView cp1252);
// The same for text typed by the user, trimmed first; a character the code page cannot hold is
// written as a numeric character reference instead of being lost.
void appendEscaped(Sink &out, QStringView text);

} // namespace html
