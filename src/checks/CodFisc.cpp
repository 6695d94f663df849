/*
 * Configures the codice fiscale check: a 16-character box typed in capitals and judged by
 * codiceFiscaleVerdict.
 */
#include "checks/CodFisc.h"

TfrmCodFisc::TfrmCodFisc(QWidget *parent)
    : CheckWindow({u" Controllo codice fiscale"_qs,
                   {478, 254},
                   u"codfisc"_qs,
                   u"Controllo codice fiscale"_qs,
                   u"Immettere il codice fiscale e premere il pulsante di controllo."_qs,
                   u"txtCodFisc"_qs,
                   16,
                   Capitals,
                   &codiceFiscaleVerdict},
                  parent)
{
    setObjectName(u"frmCodFisc"_qs);
}
