#pragma once

#include "export/ExportDocument.h"

class ArchiveFile;
class ExportModel;

namespace exports {

// Fills the model with every record of the archive, in order, through ArchiveFile (opened here unless
// the caller already has, creating a missing archive empty). False when the archive cannot be opened or a read fails: the model then
// holds the records read before the failure.
bool fillFromArchive(ExportModel &model, ArchiveFile &archive, const Progress &progress = {});

} // namespace exports
