#include "checks/PartitaIva.h"

TfrmPartitaIva::TfrmPartitaIva(QWidget *parent)
    : CheckWindow({u" Controllo partita IVA"_qs,
                   {480, 254},
                   u"emblema"_qs,
                   u"Controllo partita IVA"_qs,
                   u"Immettere il numero di partita IVA e premere il pulsante di controllo."_qs,
                   u"txtPartitaIva"_qs,
                   11,
                   DigitsOnly,
                   &partitaIvaVerdict},
                  parent)
{
    setObjectName(u"frmPartitaIva"_qs);
}
