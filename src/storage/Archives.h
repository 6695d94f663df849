/*
 * Pairs each of a program folder's two archives with the record size of its own layout, so no
 * caller can open one with the other's size.
 */
#pragma once

#include "storage/ArchiveFile.h"
#include "storage/DriverRecord.h"
#include "storage/ProgramFolder.h"
#include "storage/ServiceSheetRecord.h"

// The two archives of a program folder.
inline ArchiveFile sheetArchive(const ProgramFolder &folder)
{
    return ArchiveFile(folder.file(sheet::kArchiveName), ServiceSheetRecord::size());
}

inline ArchiveFile driverArchive(const ProgramFolder &folder)
{
    return ArchiveFile(folder.file(driver::kArchiveName), DriverRecord::size());
}
