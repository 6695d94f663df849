/*
 * Holds the two search definitions as constant tables and turns the texts typed into a search's
 * boxes into a record filter. A Matcher is built once from a Definition and the texts, resolving
 * each non-blank box to its field's offset and capacity in the record layout plus a lowered
 * needle. collector wraps that Matcher in a lines::Collector that builds the Definition's result
 * line for each accepted record. definition and byCommand look rows up in kDefinitions through the
 * tables helpers.
 */
#include "search/Criteria.h"

#include "search/Tables.h"
#include "storage/DriverRecord.h"
#include "storage/ServiceSheetRecord.h"
#include "storage/Text.h"

namespace criteria {

namespace {

using D = driver::Field;
using S = sheet::Field;

// Entry i of this table is box i of the sheet search, so its order is also the order of the texts
// a Matcher receives.
const Box kSheetBoxes[] = {
    {u"txtNumero", u"N. progressivo:", int(S::Numero), u"effNumero", false},
    {u"txtTipo", u"Tipo Foglio (A, B o C):", int(S::Tipo), u"effTipo", false},
    {u"txtID", u"ID Foglio precedente:", int(S::Id), u"effID", false},
    {u"txtPrenotazione", u"Data e ora prenotazione:", int(S::Prenotazione), u"effPrenotazione", false},
    {u"txtConducente", u"Conducente:", int(S::Conducente), u"effConducente", false},
    {u"txtCodFisc", u"Codice fiscale:", int(S::CodFisc), u"effCodFisc", false},
    {u"txtTarga", u"Targa veicolo:", int(S::Targa), u"effTarga", false},
    {u"txtCommittente", u"Dati committente:", int(S::Committente), u"effCommittente", false},
    {u"txtPrelevamento", u"Prelevamento dell'utente:", int(S::Prelevamento), u"effPrelevamento", false},
    {u"txtArrivo", u"Arrivo a destinazione dell'utente:", int(S::Arrivo), u"effArrivo", false},
};

const Box kDriverBoxes[] = {
    {u"txtConducente", u"Cognome e nome:", int(D::Conducente), u"effCampo01", false},
    {u"txtCodFisc", u"Codice fiscale:", int(D::CodFisc), u"effCampo02", false},
    {u"txtPatenti", u"Patenti di guida:", int(D::Patenti), u"effCampo03", false},
    {u"txtCitta", u"Città:", int(D::Citta), u"effCampo04", false},
    {u"txtVeicolo", u"Tipo veicolo assegnato:", int(D::Veicolo), u"effCampo05", false},
    {u"txtTarga", u"Targa:", int(D::Targa), u"effCampo06", false},
    {u"txtMarca", u"Marca:", int(D::Marca), u"effCampo07", false},
    {u"txtModello", u"Modello:", int(D::Modello), u"effCampo08", false},
    {u"txtProgramma", u"Programma ferie:", int(D::Programma), u"effCampo09", true},
    {u"txtNote", u"Note:", int(D::Note), u"effCampo10", true},
};

// The sheet search lists its results in archive order without a find-box highlight; the driver
// search sorts its lines and highlights the find box.
const Definition kDefinitions[] = {
    {Search::Sheets, u"frmTrovaFogli", u"fogli", u" Trova Fogli di Servizio in archivio",
     summaries::Archive::Sheets, sheet::kLayout, kSheetBoxes, &lines::sheetResultLine, false,
     u"Il presente riepilogo contiene ", u"Riepilogo Fogli di Servizio", false},
    {Search::Drivers, u"frmTrovaAnagrafica", u"conducenti", u" Trova conducenti in archivio",
     summaries::Archive::Drivers, driver::kLayout, kDriverBoxes, &lines::tripsLine, true,
     u"Il presente elenco contiene ", u"Riepilogo conducenti in archivio", true},
};

} // namespace

const Definition &definition(Search kind) { return tables::row<Definition>(kDefinitions, kind); }

const Definition *byCommand(QStringView name) { return tables::byCommand<Definition>(kDefinitions, name); }

Matcher::Matcher(const Definition &def, const QStringList &texts)
{
    // Texts beyond the last box, and boxes beyond the last text, are ignored, so a short list
    // simply leaves the later boxes without criteria.
    for (qsizetype i = 0; i < texts.size() && i < qsizetype(def.boxes.size()); ++i) {
        if (text::isBlank(texts[i]))
            continue;
        const int field = def.boxes[i].field;
        // Only where the field lies is kept, so matching reads the stored bytes in place without
        // decoding the record.
        Criterion c{def.layout.offset(field), def.layout.field(field).capacity, {}, false};
        // A text the code page cannot encode is still kept as a criterion, marked unencodable,
        // rather than dropped; dropping it would make the search wider instead of empty.
        c.encodable = lines::foldedNeedle(texts[i], c.needle);
        m_criteria.append(std::move(c));
    }
}

// Every criterion must be found; the first miss stops the scan, and with no criteria the loop is
// skipped and every record matches.
bool Matcher::matches(QByteArrayView record) const
{
    for (const Criterion &c : m_criteria) {
        if (!c.encodable)
            return false;
        if (!lines::containsFolded(storedBytes(record, c.offset, c.capacity), c.needle))
            return false;
    }
    return true;
}

lines::Collector collector(const Definition &def, const QStringList &texts)
{
    // The Matcher is built inside the lambda's capture, so the collector keeps its own criteria
    // after def and texts are gone; def.line() yields the shared static line layout.
    return lines::Collector(def.line(), def.sorted,
                            [matcher = Matcher(def, texts)](QByteArrayView r) { return matcher.matches(r); });
}

QString countLine(const Definition &def, qsizetype found)
{
    // For example, the driver search with 12 hits gives "Il presente elenco contiene 12 schede.".
    return QString::fromUtf16(def.countStart) + QString::number(found) + u" schede."_qs;
}

} // namespace criteria
