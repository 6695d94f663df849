/*
 * Configures the IBAN check: a 27-character box typed in capitals and judged by ibanVerdict.
 */
#include "checks/Iban.h"

TfrmIban::TfrmIban(QWidget *parent)
    : CheckWindow({u" Controllo IBAN"_qs,
                   {608, 270},
                   u"banca"_qs,
                   u"Controllo IBAN"_qs,
                   u"Immettere l'IBAN e premere il pulsante di controllo."_qs,
                   u"txtIban"_qs,
                   27,
                   Capitals,
                   &ibanVerdict},
                  parent)
{
    setObjectName(u"frmIban"_qs);
}
