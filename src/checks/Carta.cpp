/*
 * Configures the credit-card check: a box of at most 30 characters, typed in capitals and digits
 * only, and judged by cardVerdict.
 */
#include "checks/Carta.h"

TfrmCarta::TfrmCarta(QWidget *parent)
    : CheckWindow({u" Controllo carta di credito"_qs,
                   {519, 254},
                   u"carte"_qs,
                   u"Controllo carta di credito"_qs,
                   u"Immettere il numero di carta di credito e premere il pulsante di controllo."_qs,
                   u"txtNumero"_qs,
                   30,
                   Capitals | DigitsOnly,
                   &cardVerdict},
                  parent)
{
    setObjectName(u"frmCarta"_qs);
}
