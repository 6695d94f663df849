#pragma once

#include "storage/Record.h"

#include <QString>

#include <array>
#include <span>

// One column of a worksheet export: the worksheet's title and width, the record fields whose
// trimmed texts it joins with single spaces, and the grid's own title and width.
struct ExportColumn
{
    const char16_t *title;
    int width;
    std::array<int, 3> fields; // field indexes, -1 where unused
    const char16_t *gridTitle;
    int gridWidth;
    bool editable;

    int fieldCount() const
    {
        int n = 0;
        while (n < int(fields.size()) && fields[n] >= 0)
            ++n;
        return n;
    }
};

// What an archive's export is: which archive, its columns, which file and worksheet it becomes.
struct ExportSet
{
    const RecordLayout *layout;
    const char16_t *archiveName;
    const char16_t *fileName;
    const char16_t *worksheet;
    std::span<const ExportColumn> columns;
};

namespace exports {
const ExportSet &sheets();
const ExportSet &drivers();

// The grid's leading row-number column.
inline constexpr char16_t kNumberTitle[] = u"N.";
inline constexpr int kNumberWidth = 60;
} // namespace exports
