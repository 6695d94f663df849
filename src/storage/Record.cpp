/*
 * Reads and writes the short-string fields of one record inside its byte buffer, placing each
 * through the layout's offset and capacity for that field.
 */
#include "storage/Record.h"

#include "storage/Cp1252.h"
#include "storage/Text.h"

int RecordLayout::indexOf(QLatin1StringView name) const
{
    for (int i = 0; i < m_count; ++i) {
        // Names match exactly and case-sensitively against the table; a name that is not in the
        // table gives -1.
        if (name == QLatin1StringView(m_fields[i].name))
            return i;
    }
    return -1;
}

Record::Record(const RecordLayout &layout) : m_layout(&layout), m_bytes(layout.size(), '\0') {}

Record::Record(const RecordLayout &layout, QByteArray bytes) : m_layout(&layout), m_bytes(std::move(bytes))
{
    Q_ASSERT(m_bytes.size() == layout.size());
    // If assertions are off, this pads a short buffer with zeros or cuts a long one, so m_bytes is
    // always one record long.
    m_bytes.resize(layout.size(), '\0');
}

QString Record::text(int field) const { return text::trimmed(cp1252::decode(rawField(field))); }

void Record::setText(int field, QStringView value)
{
    // For example, a field of capacity 16 given "  ABC  " stores length byte 3, then "ABC", then
    // 13 zero bytes.
    const int at = m_layout->offset(field);
    const int capacity = m_layout->field(field).capacity;
    const QByteArray encoded = cp1252::encode(text::trimmed(value)).left(capacity);
    m_bytes[at] = char(encoded.size());
    m_bytes.replace(at + 1, encoded.size(), encoded);
    // Clear the rest so a shorter text leaves no trace of a longer one.
    m_bytes.replace(at + 1 + encoded.size(), capacity - encoded.size(),
                    QByteArray(capacity - encoded.size(), '\0'));
}
