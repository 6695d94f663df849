#pragma once

#include <QStringView>

#include <span>

// Looking up a row of the list tables, which are kept in the order of their kinds.
namespace tables {

template <class Row, class Kind> const Row &row(std::span<const Row> rows, Kind kind)
{
    Q_ASSERT(rows[size_t(kind)].kind == kind);
    return rows[size_t(kind)];
}

// The row with this command-line name, or nullptr.
template <class Row> const Row *byCommand(std::span<const Row> rows, QStringView name)
{
    for (const Row &r : rows) {
        if (name == QStringView(r.command))
            return &r;
    }
    return nullptr;
}

} // namespace tables
