/*
 * Builds the service sheet's print action: a closure that fills a fresh template from the editor's
 * boxes and hands it to an output function, which the print window gets paired with the printer.
 */
#include "sheets/StampaFoglio.h"

#include "reports/Printouts.h"
#include "reports/ReportOutput.h"

std::function<bool()> sendServiceSheet(const report::ControlTexts &boxes, QWidget *window,
                                       bool (*out)(const report::Template &, QWidget *))
{
    // The boxes are captured by value, so later edits do not reach the printout.
    return [boxes, window, out] {
        report::Template sheet = printouts::serviceSheet();
        // A failed fill skips the output and returns false.
        return printouts::fillServiceSheet(sheet, boxes) && out(sheet, window);
    };
}

TfrmStampaFoglio::TfrmStampaFoglio(const report::ControlTexts &boxes, QWidget *parent)
    : PrintWindow(printing(u"Attenzione: la stampa del documento non è andata a buon fine."_qs),
                  sendServiceSheet(boxes, this, &ReportOutput::print), parent)
{
    setObjectName(u"frmStampaFoglio"_qs);
}
