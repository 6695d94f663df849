/*
 * Builds raw record bytes for the search tests and writes them out as archive files. recordBytes
 * starts from R::size() zero bytes and, for each given field, writes a length byte at the field's
 * layout offset followed by the text in CP-1252. driverBytes and sheetBytes fix R to the two
 * record types, and writeArchive stores records back to back in one file.
 */
#pragma once

#include "storage/Cp1252.h"
#include "storage/DriverRecord.h"
#include "storage/ServiceSheetRecord.h"

#include <QByteArray>
#include <QFile>
#include <QList>

#include <initializer_list>
#include <utility>

// Records as another program following the layout could write them: each text stored exactly as
// given, blanks included (the program's own codec would trim them).
template <class R> QByteArray recordBytes(std::initializer_list<std::pair<typename R::Field, QString>> fields)
{
    QByteArray bytes(R::size(), '\0');
    for (const auto &[field, text] : fields) {
        const QByteArray encoded = cp1252::encode(text);
        if (encoded.size() > R::layout().field(int(field)).capacity)
            qFatal("text longer than its field");
        const int at = R::layout().offset(int(field));
        // A single length byte at the field's offset comes first, then the text; the unused bytes
        // of the field stay zero.
        bytes[at] = char(encoded.size());
        bytes.replace(at + 1, encoded.size(), encoded);
    }
    return bytes;
}

inline QByteArray driverBytes(std::initializer_list<std::pair<driver::Field, QString>> fields)
{
    return recordBytes<DriverRecord>(fields);
}

inline QByteArray sheetBytes(std::initializer_list<std::pair<sheet::Field, QString>> fields)
{
    return recordBytes<ServiceSheetRecord>(fields);
}

inline bool writeArchive(const QString &path, const QList<QByteArray> &records)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    for (const QByteArray &r : records)
        f.write(r);
    return true;
}
