#pragma once

#include "reports/Report.h"

#include <QDateTime>

// The program's three printouts: their templates and how each is filled.
namespace printouts {

// "Foglio di Servizio": the legal two-page service sheet.
report::Template serviceSheet();
// Fills it from the sheet editor's boxes, trimmed; false when an object is missing.
bool fillServiceSheet(report::Template &t, const report::ControlTexts &boxes);

// "Scheda Conducente": one driver on one page, with the time of printing in the footer.
report::Template driverRecord();
bool fillDriverRecord(report::Template &t, const report::ControlTexts &boxes, const QDateTime &printedAt);

// "Riepilogo dati": a titled list in landscape that runs over as many pages as it needs.
report::Template summary();
bool fillSummary(report::Template &t, const QString &title, const QStringList &lines, const QDate &printedOn);

} // namespace printouts
