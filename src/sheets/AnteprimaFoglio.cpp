/*
 * Fills the print window with the preview's captions, instructions, button text and failure
 * message. Its action is built by sendServiceSheet from the editor's box texts and
 * ReportOutput::preview, so the button sends the sheet to the preview output.
 */
#include "sheets/AnteprimaFoglio.h"

#include "reports/ReportOutput.h"
#include "sheets/StampaFoglio.h"

TfrmAnteprimaFoglio::TfrmAnteprimaFoglio(const report::ControlTexts &boxes, QWidget *parent)
    : PrintWindow(
          {u" Anteprima di stampa"_qs,
           u"trova"_qs,
           u"Anteprima di stampa"_qs,
           {u"Questa operazione consente di visualizzare in anteprima i dati che appariranno in stampa."_qs,
            u"Fare clic su Mostra anteprima per visualizzare il documento sullo schermo prima di eseguire la "
            u"stampa su carta."_qs},
           u"Mostra anteprima"_qs,
           u"Attenzione: la visualizzazione dell'anteprima di stampa non è andata a buon fine."_qs},
          sendServiceSheet(boxes, this, &ReportOutput::preview), parent)
{
    setObjectName(u"frmAnteprimaFoglio"_qs);
}
