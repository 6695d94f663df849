/*
 * Keeps the export grid's rows in compact form and serves cells to views and exporters. The
 * constructor works out once which record fields the columns need, where they lie and which slot
 * each column reads. beginFill, appendRecord and endFill must run in that order: each row is
 * packed as length-prefixed trimmed fields into large chunks, and m_rows records where it starts.
 * Reads walk those prefixes, and setData stores edits beside the rows without touching them.
 */
#include "export/ExportModel.h"

#include "export/Html.h"
#include "storage/Cp1252.h"
#include "storage/Record.h"
#include "storage/Text.h"

#include <algorithm>
#include <cstring>

namespace {

// Large enough that the per-chunk overhead vanishes, small enough that the last one wastes little.
constexpr qsizetype kChunkBytes = 1 << 20;

} // namespace

ExportModel::ExportModel(const ExportSet &set, QObject *parent) : QAbstractTableModel(parent), m_set(&set)
{
    for (const ExportColumn &column : set.columns) {
        for (int i = 0; i < column.fieldCount(); ++i)
            m_storedFields.push_back(column.fields[i]);
    }
    // Sorting and removing duplicates stores a field shared by several columns only once per row,
    // in record order.
    std::sort(m_storedFields.begin(), m_storedFields.end());
    m_storedFields.erase(std::unique(m_storedFields.begin(), m_storedFields.end()), m_storedFields.end());
    Q_ASSERT(m_storedFields.size() <= kMaxStoredFields);
    for (int field : m_storedFields) {
        m_offsets.push_back(set.layout->offset(field));
        m_capacities.push_back(set.layout->field(field).capacity);
    }
    for (const ExportColumn &column : set.columns) {
        // For example, columns using fields {7,3} and {3} give stored fields {3,7} and slots
        // {1,0,-1} and {0,-1,-1}; -1 ends a column's slots.
        std::array<int, 3> slots{-1, -1, -1};
        for (int i = 0; i < column.fieldCount(); ++i)
            slots[i] = int(std::find(m_storedFields.begin(), m_storedFields.end(), column.fields[i]) -
                           m_storedFields.begin());
        m_columnSlots.push_back(slots);
    }
}

void ExportModel::beginFill(qint64 expectedRecords)
{
    beginResetModel();
    m_chunks.clear();
    m_rows.clear();
    m_edits.clear();
    // A negative expected count is clamped to zero before reserving.
    m_rows.reserve(size_t(qMax<qint64>(0, expectedRecords)));
}

void ExportModel::appendRecord(QByteArrayView record)
{
    const RecordLayout &layout = *m_set->layout;
    Q_ASSERT(record.size() == layout.size());
    const qsizetype maxRow = layout.size();
    // A chunk is started whenever the current one lacks room for a whole record's size, which
    // keeps each row inside one chunk.
    if (m_chunks.empty() || m_chunks.back().size() + maxRow > m_chunks.back().capacity()) {
        m_chunks.emplace_back();
        m_chunks.back().reserve(qMax(kChunkBytes, maxRow));
    }
    QByteArray &chunk = m_chunks.back();
    // For example, a row starting at offset 100 of chunk 2 is stored as 2<<32|100.
    m_rows.push_back(quint64(m_chunks.size() - 1) << 32 | quint64(chunk.size()));
    // The chunk has room for the whole row: copy straight into it.
    const qsizetype start = chunk.size();
    chunk.resize(start + maxRow);
    char *out = chunk.data() + start;
    for (size_t i = 0; i < m_storedFields.size(); ++i) {
        const QByteArrayView field = text::trimmedBytes(storedBytes(record, m_offsets[i], m_capacities[i]));
        *out++ = char(field.size());
        std::memcpy(out, field.data(), size_t(field.size()));
        out += field.size();
    }
    // The chunk is shrunk back to the packed size, since trimming usually leaves the row shorter
    // than the record.
    chunk.resize(out - chunk.constData());
}

void ExportModel::endFill()
{
    // Only the last chunk can have much unused reserve, so only it is squeezed.
    if (!m_chunks.empty())
        m_chunks.back().squeeze();
    endResetModel();
}

QByteArrayView ExportModel::slot(qint64 row, int slot) const
{
    const quint64 place = m_rows[size_t(row)];
    const QByteArray &chunk = m_chunks[size_t(place >> 32)];
    qsizetype at = qsizetype(place & 0xFFFFFFFFu);
    // Skips the earlier fields through their length bytes: slot 2 skips two prefixes and their
    // bytes.
    for (int s = 0; s < slot; ++s)
        at += 1 + static_cast<unsigned char>(chunk[at]);
    return QByteArrayView(chunk).sliced(at + 1, static_cast<unsigned char>(chunk[at]));
}

QString ExportModel::cellText(qint64 row, int column) const
{
    // A user's edit replaces the stored text entirely.
    const auto edit = m_edits.constFind(editKey(row, column));
    if (edit != m_edits.cend())
        return *edit;
    html::Sink buffer;
    return cp1252::decode(
        exports::detail::joined(buffer, m_columnSlots[size_t(column)], [&](int s) { return slot(row, s); }));
}

void ExportModel::rowFields(qint64 row, RowFields &fields) const
{
    const quint64 place = m_rows[size_t(row)];
    const char *at = m_chunks[size_t(place >> 32)].constData() + (place & 0xFFFFFFFFu);
    for (size_t s = 0; s < m_storedFields.size(); ++s) {
        const auto length = static_cast<unsigned char>(*at);
        fields[s] = QByteArrayView(at + 1, length);
        at += 1 + length;
    }
}

void ExportModel::appendExportRow(html::Sink &out, qint64 row, QByteArrayView open,
                                  QByteArrayView close) const
{
    forEachExportCell(
        row,
        [&](QByteArrayView cell) {
            out.append(open);
            html::appendEscaped(out, cell);
            out.append(close);
        },
        [&](const QString &cell) {
            out.append(open);
            html::appendEscaped(out, QStringView(cell));
            out.append(close);
        });
}

qint64 ExportModel::memoryBytes() const
{
    // Capacities rather than sizes are counted, because reserved memory is held too; edits are not
    // included.
    qint64 bytes = qint64(m_rows.capacity() * sizeof(quint64));
    for (const QByteArray &chunk : m_chunks)
        bytes += chunk.capacity();
    return bytes;
}

int ExportModel::rowCount(const QModelIndex &parent) const
{
    // Views take an int row count, so it is clamped to int's largest value.
    return parent.isValid() ? 0 : int(qMin<qint64>(records(), std::numeric_limits<int>::max()));
}

int ExportModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : 1 + int(m_set->columns.size());
}

QVariant ExportModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole))
        return {};
    // Column 0 shows the 1-based row number, so set columns are shifted by one.
    if (index.column() == 0)
        return QString::number(index.row() + 1);
    return cellText(index.row(), index.column() - 1);
}

QVariant ExportModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return {};
    if (orientation == Qt::Vertical)
        return section + 1;
    return section == 0 ? QString::fromUtf16(exports::kNumberTitle)
                        : QString::fromUtf16(m_set->columns[size_t(section - 1)].gridTitle);
}

Qt::ItemFlags ExportModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (index.column() > 0 && m_set->columns[size_t(index.column() - 1)].editable)
        f |= Qt::ItemIsEditable;
    return f;
}

bool ExportModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (role != Qt::EditRole || !(flags(index) & Qt::ItemIsEditable))
        return false;
    // Stored under the set's column index; for example, row 5 and set column 2 give the key 5<<8|2
    // = 1282.
    m_edits.insert(editKey(index.row(), index.column() - 1), value.toString());
    Q_EMIT dataChanged(index, index, {Qt::DisplayRole, Qt::EditRole});
    return true;
}
