/*
 * Defines the two fixed export descriptions, one for service sheets and one for drivers. Each
 * pairs a record layout and archive name with an output file name, a worksheet name and a table of
 * columns. Each column row gives the worksheet title and width, up to three record field indexes
 * packed by f, the grid title and width, and whether the grid cell is editable. sheets() and
 * drivers() each hand out one shared ExportSet, built on first use, whose column span points at
 * the static tables here.
 */
#include "export/ExportSet.h"

#include "storage/DriverRecord.h"
#include "storage/ServiceSheetRecord.h"

namespace exports {

namespace {

// Packs one to three field enumerators into the fixed array a column holds, padding with -1 so
// fieldCount stops at the first unused slot: f(D::Marca, D::Modello) gives two indexes and a count
// of 2.
template <typename E> constexpr std::array<int, 3> f(E a) { return {int(a), -1, -1}; }
template <typename E> constexpr std::array<int, 3> f(E a, E b) { return {int(a), int(b), -1}; }
template <typename E> constexpr std::array<int, 3> f(E a, E b, E c) { return {int(a), int(b), int(c)}; }

using S = sheet::Field;
// Sheet columns in export order; each reads a single field, and only the contract column is marked
// editable.
const ExportColumn kSheetColumns[] = {
    {u"N. progressivo", 200, f(S::Numero), u"Numero progressivo", 160, false},
    {u"Tipo Foglio", 150, f(S::Tipo), u"Tipo Foglio", 100, false},
    {u"ID Foglio precedente", 250, f(S::Id), u"ID Foglio precedente", 180, false},
    {u"Data e ora prenotazione", 250, f(S::Prenotazione), u"Data e ora prenotazione", 200, false},
    {u"Vettore NCC", 400, f(S::Vettore), u"Vettore NCC", 280, false},
    {u"Conducente", 400, f(S::Conducente), u"Conducente", 250, false},
    {u"Codice fiscale", 250, f(S::CodFisc), u"Codice fiscale", 200, false},
    {u"Targa veicolo", 200, f(S::Targa), u"Targa", 200, false},
    {u"Dati committente", 400, f(S::Committente), u"Dati committente", 280, false},
    {u"Prelevamento utente", 400, f(S::Prelevamento), u"Prelevamento utente", 280, false},
    {u"Arrivo a destinazione utente", 400, f(S::Arrivo), u"Arrivo a destinazione utente", 280, false},
    {u"Partenza", 400, f(S::Partenza), u"Partenza", 280, false},
    {u"Rientro", 400, f(S::Rientro), u"Rientro", 280, false},
    {u"Contratto di trasporto", 400, f(S::Contratto), u"Contratto di trasporto", 280, true},
    {u"Variazione", 400, f(S::Variazione), u"Variazione", 280, false},
    {u"Motivo annullamento Foglio", 400, f(S::Annullamento), u"Motivo annullamento Foglio", 280, false},
    {u"Chiusura compilazione", 300, f(S::Chiusura), u"Chiusura compilazione", 250, false},
};
// Pins the row count, so a column added or dropped must be matched here as well.
static_assert(std::size(kSheetColumns) == 17);

using D = driver::Field;
// Here Città joins CAP, city and province, and Marca e modello joins make and model, each trimmed
// and separated by single spaces. The PEC column reads the field named Fax, and the holiday and
// travel columns are the only editable ones.
const ExportColumn kDriverColumns[] = {
    {u"Cognome e nome", 250, f(D::Conducente), u"Cognome e nome", 250, false},
    {u"Patenti di guida", 250, f(D::Patenti), u"Patenti di guida", 250, false},
    {u"Recapito preferenziale", 250, f(D::Recapito), u"Recapito preferenziale", 180, false},
    {u"Via e numero civico", 300, f(D::Via), u"Via / Piazza e numero civico", 250, false},
    {u"Città", 250, f(D::Cap, D::Citta, D::Prov), u"Città", 250, false},
    {u"Compensi pattuiti", 250, f(D::Compensi), u"Compensi pattuiti", 250, false},
    {u"Tel. casa", 200, f(D::TelCasa), u"Tel. casa", 150, false},
    {u"Tel. ufficio", 200, f(D::TelUff), u"Tel. ufficio", 150, false},
    {u"Tel. cellulare", 200, f(D::TelCel), u"Tel. cellulare", 150, false},
    {u"PEC", 250, f(D::Fax), u"PEC", 200, false},
    {u"E-mail", 250, f(D::Email), u"E-mail", 250, false},
    {u"Codice fiscale", 250, f(D::CodFisc), u"Codice fiscale", 200, false},
    {u"Carta di credito n.", 250, f(D::Carta), u"Carta di credito n.", 250, false},
    {u"Data scadenza", 250, f(D::ScadeCarta), u"Data scadenza", 150, false},
    {u"Partita IVA", 250, f(D::PartitaIva), u"Partita IVA", 150, false},
    {u"IBAN", 300, f(D::Iban), u"IBAN", 250, false},
    {u"Tipo veicolo", 250, f(D::Veicolo), u"Tipo veicolo", 250, false},
    {u"Marca e modello", 250, f(D::Marca, D::Modello), u"Marca e modello", 250, false},
    {u"Colore", 200, f(D::Colore), u"Colore", 200, false},
    {u"Alimentazione", 200, f(D::Alimentazione), u"Alimentazione", 200, false},
    {u"Targa", 200, f(D::Targa), u"Targa", 200, false},
    {u"Programma ferie", 250, f(D::Programma), u"Programma ferie", 250, false},
    {u"Note", 400, f(D::Note), u"Note", 350, false},
    {u"In ferie", 150, f(D::Ferie), u"In ferie", 120, true},
    {u"Trasferte", 150, f(D::Trasferte), u"Trasferte", 120, true},
};
static_assert(std::size(kDriverColumns) == 25);

} // namespace

const ExportSet &sheets()
{
    // Built on the first call and kept until exit; every caller gets the same object, whose
    // columns span the static table above.
    static const ExportSet set{&sheet::kLayout, sheet::kArchiveName, u"Navolta.xls", u"Fogli di Servizio",
                               kSheetColumns};
    return set;
}

const ExportSet &drivers()
{
    static const ExportSet set{&driver::kLayout, driver::kArchiveName, u"Conducenti.xls",
                               u"Anagrafica Conducenti", kDriverColumns};
    return set;
}

} // namespace exports
