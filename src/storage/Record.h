#pragma once

#include <QByteArray>
#include <QLatin1StringView>
#include <QString>

#include <array>
#include <cstddef>

// A field of capacity N occupies N + 1 bytes: a length byte, then N character bytes. The control is
// the name of the editor's control that shows the field (and of the printout object it feeds).
struct FieldSpec
{
    const char *name;
    int capacity;
    const char *control;

    constexpr int bytes() const { return capacity + 1; }
};

// The significant bytes of the short-string field at `offset` of a whole record. The length byte is
// read as at most the capacity, so a damaged length never runs into the next field.
inline QByteArrayView storedBytes(QByteArrayView record, int offset, int capacity)
{
    return record.sliced(offset + 1, qMin(int(static_cast<unsigned char>(record[offset])), capacity));
}

// A record layout: short-string fields end to end, in table order, with no gaps.
// Offsets and the record size are derived from the table, never written down twice.
class RecordLayout
{
public:
    template <std::size_t N>
    constexpr explicit RecordLayout(const std::array<FieldSpec, N> &fields)
        : m_fields(fields.data()), m_count(int(N))
    {
    }

    constexpr int fieldCount() const { return m_count; }
    constexpr const FieldSpec &field(int i) const { return m_fields[i]; }
    constexpr int offset(int i) const
    {
        int at = 0;
        for (int k = 0; k < i; ++k)
            at += m_fields[k].bytes();
        return at;
    }
    constexpr int size() const { return offset(m_count); }

    // A field's significant bytes inside a whole record of this layout.
    QByteArrayView rawField(QByteArrayView record, int field) const
    {
        return storedBytes(record, offset(field), m_fields[field].capacity);
    }

    // The index of the field with this name, or -1.
    int indexOf(QLatin1StringView name) const;

private:
    const FieldSpec *m_fields;
    int m_count;
};

// One whole record as it lies in the file. The bytes are kept as read, so a record that is read
// and written back unchanged is byte-identical, the unused bytes after each text included.
class Record
{
public:
    explicit Record(const RecordLayout &layout);
    // The bytes must be exactly one record long.
    Record(const RecordLayout &layout, QByteArray bytes);

    const RecordLayout &layout() const { return *m_layout; }
    const QByteArray &bytes() const { return m_bytes; }

    // The field's text as the windows show it: Windows-1252 decoded, trimmed.
    QString text(int field) const;
    // Stores the text trimmed, in Windows-1252, cut to the field's capacity.
    void setText(int field, QStringView text);

    // The field's significant bytes, as stored.
    QByteArrayView rawField(int field) const { return m_layout->rawField(m_bytes, field); }

private:
    const RecordLayout *m_layout;
    QByteArray m_bytes;
};

// Typed records name their fields with an enum whose values are the table indexes.
template <const RecordLayout &Layout, typename FieldEnum> class TypedRecord : public Record
{
public:
    using Field = FieldEnum;
    static constexpr const RecordLayout &layout() { return Layout; }
    static constexpr int size() { return Layout.size(); }

    TypedRecord() : Record(Layout) {}
    explicit TypedRecord(QByteArray bytes) : Record(Layout, std::move(bytes)) {}

    QString text(Field f) const { return Record::text(int(f)); }
    void setText(Field f, QStringView t) { Record::setText(int(f), t); }
};
