#include "sheets/StampaFoglio.h"

#include "reports/Printouts.h"
#include "reports/ReportOutput.h"

std::function<bool()> sendServiceSheet(const report::ControlTexts &boxes, QWidget *window,
                                       bool (*out)(const report::Template &, QWidget *))
{
    return [boxes, window, out] {
        report::Template sheet = printouts::serviceSheet();
        return printouts::fillServiceSheet(sheet, boxes) && out(sheet, window);
    };
}

TfrmStampaFoglio::TfrmStampaFoglio(const report::ControlTexts &boxes, QWidget *parent)
    : PrintWindow(
          {u" Stampa documento"_qs,
           u"stampante"_qs,
           u"Stampa documento"_qs,
           {u"Questa operazione provvederà a stampare su carta il documento con i dati immessi nei campi di "
            u"testo."_qs,
            u"Premere il pulsante Stampa per dare avvio alla stampa su carta oppure premere Annulla per "
            u"annullare l'operazione."_qs},
           u"Stampa"_qs,
           u"Attenzione: la stampa del documento non è andata a buon fine."_qs},
          sendServiceSheet(boxes, this, &ReportOutput::print), parent)
{
    setObjectName(u"frmStampaFoglio"_qs);
}
