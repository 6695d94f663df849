/*
 * Holds the table of the four summaries and the record tests they use. The driver summaries test
 * the Ferie or Trasferte flag against the stored yes or no value. The open-sheets summary takes
 * sheets whose Chiusura field is blank once trimmed. Rows follow the order of the Summary enum,
 * which definition relies on.
 */
#include "search/Summaries.h"

#include "search/Tables.h"
#include "storage/DriverRecord.h"
#include "storage/ServiceSheetRecord.h"
#include "storage/Text.h"

namespace summaries {

namespace {

// Compares the trimmed raw bytes of the flag field with the stored value, so padding around it
// does not count. A value equal to neither stored constant is neither in service nor on holiday.
bool flagIs(QByteArrayView record, driver::Field flag, const char *value)
{
    return text::trimmedBytes(driver::kLayout.rawField(record, int(flag))) == QByteArrayView(value);
}

bool inService(QByteArrayView r) { return flagIs(r, driver::Field::Ferie, driver::kNoStored); }
bool onHoliday(QByteArrayView r) { return flagIs(r, driver::Field::Ferie, driver::kYesStored); }
bool forTrips(QByteArrayView r) { return flagIs(r, driver::Field::Trasferte, driver::kYesStored); }
bool notClosed(QByteArrayView r)
{
    return text::trimmedBytes(sheet::kLayout.rawField(r, int(sheet::Field::Chiusura))).isEmpty();
}

// Rows must stay in Summary order (Servizio, Ferie, Trasferte, FogliAperti), because definition
// indexes by the enum and only asserts the match. Only the open-sheets list is unsorted.
const Definition kDefinitions[] = {
    {Summary::Servizio, u"frmServizio", u"servizio", u" Riepilogo conducenti in servizio", Archive::Drivers,
     &inService, &lines::driverLine, true, u"Riepilogo conducenti in servizio", u"CONDUTTORI IN SERVIZIO"},
    {Summary::Ferie, u"frmFerie", u"ferie", u" Riepilogo conducenti in ferie", Archive::Drivers, &onHoliday,
     &lines::driverLine, true, u"Riepilogo conducenti in ferie", u"CONDUTTORI IN FERIE"},
    {Summary::Trasferte, u"frmTrasferte", u"trasferte", u" Riepilogo conducenti disponibili per trasferte",
     Archive::Drivers, &forTrips, &lines::tripsLine, true, u"Riepilogo conducenti disponibili per trasferte",
     u"CONDUTTORI DISPONIBILI PER TRASFERTE"},
    {Summary::FogliAperti, u"frmFogliAperti", u"fogli-aperti",
     u" Riepilogo Fogli di Servizio non ancora chiusi", Archive::Sheets, &notClosed, &lines::openSheetLine,
     false, u"Riepilogo Fogli di Servizio non ancora chiusi", u"FOGLI DI SERVIZIO NON CHIUSI"},
};

} // namespace

const Definition &definition(Summary kind) { return tables::row<Definition>(kDefinitions, kind); }

const Definition *byCommand(QStringView name) { return tables::byCommand<Definition>(kDefinitions, name); }

// The collector gets the summary's line layout, whether to sort, and the test that decides which
// records are listed.
lines::Collector collector(const Definition &def)
{
    return lines::Collector(def.line(), def.sorted, def.listed);
}

} // namespace summaries
