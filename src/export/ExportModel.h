#pragma once

#include "export/ExportSet.h"
#include "export/Html.h"
#include "storage/Text.h"

#include <QAbstractTableModel>
#include <QByteArray>
#include <QHash>

#include <vector>

// The export grid's rows: one per record, in archive order. Each row keeps only the significant,
// trimmed bytes of the fields its columns show, packed end to end, and a cell is decoded only
// when the grid asks for it, so a whole archive fits in less memory than the file itself.
// Edits of the editable columns live beside the rows and change only what is exported.
class ExportModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    explicit ExportModel(const ExportSet &set, QObject *parent = nullptr);

    const ExportSet &exportSet() const { return *m_set; }

    // Filling: between beginFill() and endFill() the views are not told of each row.
    void beginFill(qint64 expectedRecords = 0);
    // record: one whole record of the set's layout.
    void appendRecord(QByteArrayView record);
    void endFill();

    qint64 records() const { return qint64(m_rows.size()); }
    // The bytes the rows take in memory.
    qint64 memoryBytes() const;

    // The cell as the grid shows it: the fields' trimmed texts joined with single spaces, or
    // the user's edit. column counts the set's columns from 0 (the row number is not one).
    QString cellText(qint64 row, int column) const;
    // Appends every cell of the row as it is exported (Windows-1252, trimmed, HTML-escaped), each
    // between open and close.
    void appendExportRow(html::Sink &out, qint64 row, QByteArrayView open, QByteArrayView close) const;
    // Calls stored(bytes) for each cell of the row as it is exported (Windows-1252, trimmed, not
    // escaped), or edited(text) for a cell the user edited, in column order.
    template <class Stored, class Edited>
    void forEachExportCell(qint64 row, Stored stored, Edited edited) const;

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;

private:
    // The stored bytes of each kept field of a row, walked once rather than once per cell.
    using RowFields = std::array<QByteArrayView, 64>;
    void rowFields(qint64 row, RowFields &fields) const;
    // The stored bytes of one field of a row.
    QByteArrayView slot(qint64 row, int slot) const;
    static quint64 editKey(qint64 row, int column) { return quint64(row) << 8 | quint64(column); }

    const ExportSet *m_set;
    static constexpr size_t kMaxStoredFields = std::tuple_size_v<RowFields>;
    std::vector<int> m_storedFields; // field indexes kept per row, in record order
    std::vector<int> m_offsets;      // where each kept field lies in a record
    std::vector<int> m_capacities;
    std::vector<std::array<int, 3>> m_columnSlots; // per column: positions in m_storedFields
    std::vector<QByteArray> m_chunks;              // rows packed end to end; a row never straddles two
    std::vector<quint64> m_rows;                   // per row: chunk << 32 | offset
    QHash<quint64, QString> m_edits;
};

namespace exports::detail {
// A column's fields joined with single spaces; `field` gives the stored bytes of a slot. The join
// is not trimmed: it begins or ends with a space where a field is empty, as the grid shows it.
template <class FieldAt>
QByteArrayView joined(html::Sink &out, const std::array<int, 3> &slots, FieldAt field)
{
    out.clear();
    for (int i = 0; i < 3 && slots[i] >= 0; ++i) {
        if (i > 0)
            out.append(' ');
        out.append(field(slots[i]));
    }
    return out.bytes();
}
} // namespace exports::detail

template <class Stored, class Edited>
void ExportModel::forEachExportCell(qint64 row, Stored stored, Edited edited) const
{
    RowFields fields;
    rowFields(row, fields);
    html::Sink buffer;
    for (int c = 0; c < int(m_columnSlots.size()); ++c) {
        const auto edit = m_edits.isEmpty() ? m_edits.cend() : m_edits.constFind(editKey(row, c));
        if (edit != m_edits.cend()) {
            edited(*edit);
        } else if (const std::array<int, 3> &slots = m_columnSlots[size_t(c)]; slots[1] < 0) {
            stored(fields[size_t(slots[0])]);
        } else {
            // The exported cell is the grid's, trimmed.
            stored(text::trimmedBytes(
                exports::detail::joined(buffer, slots, [&](int s) { return fields[size_t(s)]; })));
        }
    }
}
