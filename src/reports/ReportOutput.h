#pragma once

#include "reports/Report.h"

class QWidget;

// Where a prepared printout goes: the modal preview or the printer through the print dialog.
// Tests replace it so that printouts land in PDF files instead.
class ReportBackend
{
public:
    virtual ~ReportBackend() = default;
    // False when the engine or the device fails; a print dialog the user cancels is no failure.
    virtual bool preview(const report::Template &t, QWidget *parent) = 0;
    virtual bool print(const report::Template &t, QWidget *parent) = 0;
};

class QPrinter;

namespace ReportOutput {
bool preview(const report::Template &t, QWidget *parent);
bool print(const report::Template &t, QWidget *parent);
// Prints on a printer the user has set up. A print to a PDF file is written through the checked
// whole-file write; a link, a folder or a device under the file's name is refused with the access
// message (which counts as handled, not as a failure).
bool printOn(QPrinter &printer, const report::Template &t, QWidget *parent);
// Replaces the real output (nullptr brings it back). The backend is not owned.
void setBackend(ReportBackend *backend);
} // namespace ReportOutput
