#include "drivers/StampaConduttore.h"

#include "reports/Printouts.h"
#include "reports/ReportOutput.h"

#include <QDateTime>
#include <QLocale>

TfrmStampaConduttore::TfrmStampaConduttore(const report::ControlTexts &boxes, QWidget *parent)
    : PrintWindow(
          {u" Stampa documento"_qs,
           u"stampante"_qs,
           u"Stampa documento"_qs,
           {u"Questa operazione provvederà a stampare su carta il documento con i dati immessi nei campi di "
            u"testo."_qs,
            u"Premere il pulsante Stampa per dare avvio alla stampa su carta oppure premere Annulla per "
            u"annullare l'operazione."_qs},
           u"Stampa"_qs,
           u"Attenzione: la stampa del documento non è andata a buon fine.\n\r\n\rSi consiglia di ridurre le "
           u"dimensioni della foto."_qs},
          [boxes, this] {
              report::Template record = printouts::driverRecord();
              return printouts::fillDriverRecord(record, boxes, QDateTime::currentDateTime()) &&
                     ReportOutput::print(record, this);
          },
          parent)
{
    setObjectName(u"frmStampaConduttore"_qs);
    QLocale::setDefault(QLocale(QLocale::Italian, QLocale::Italy));
}
