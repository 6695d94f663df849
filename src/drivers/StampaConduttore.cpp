/*
 * Prints the driver record from a copy of the editor's box texts, stamped with the time of
 * printing, and hands PrintWindow the Italian failure message along with the job.
 */
#include "drivers/StampaConduttore.h"

#include "reports/Printouts.h"
#include "reports/ReportOutput.h"

#include <QDateTime>
#include <QLocale>

TfrmStampaConduttore::TfrmStampaConduttore(const report::ControlTexts &boxes, QWidget *parent)
    : PrintWindow(
          printing(u"Attenzione: la stampa del documento non è andata a buon fine.\n\r\n\rSi consiglia di "
                   u"ridurre le "
                   u"dimensioni della foto."_qs),
          [boxes, this] {
              report::Template record = printouts::driverRecord();
              // The template is printed only if filling succeeded, and either step failing makes
              // the job false.
              return printouts::fillDriverRecord(record, boxes, QDateTime::currentDateTime()) &&
                     ReportOutput::print(record, this);
          },
          parent)
{
    setObjectName(u"frmStampaConduttore"_qs);
    QLocale::setDefault(QLocale(QLocale::Italian, QLocale::Italy));
}
