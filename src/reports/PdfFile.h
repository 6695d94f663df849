#pragma once

#include "reports/Report.h"

class QIODevice;

namespace report {

// Writes prepared sheets as a PDF document into `out`. False when painting or a write fails.
bool writePdf(const QList<PreparedPage> &sheets, const QString &title, QIODevice &out);

// Writes them as the PDF file at `path`, replacing it only once the document is complete and on
// disk: a full disk, or a link, a folder or a device at the path, leaves what was there untouched.
bool savePdf(const QList<PreparedPage> &sheets, const QString &title, const QString &path);

} // namespace report
