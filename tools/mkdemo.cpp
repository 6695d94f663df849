// Writes a small demo program folder: a few service sheets and drivers of an imaginary NCC firm,
// stored through the program's own records and archive code. Used to take the README's pictures.
// It refuses a folder that already holds an archive, so it can never mix into a firm's data.
#include "storage/Archives.h"

#include <QCoreApplication>
#include <QFile>

#include <cstdio>
#include <initializer_list>
#include <utility>

namespace {

// Values<R> is the field and text list for one record of type R. R must declare a nested Field
// type. Each text is a UTF-16 string literal, so the pointer stays valid for the whole run.
template <class R> using Values = std::initializer_list<std::pair<typename R::Field, const char16_t *>>;

// Writes each entry of records, in the order given, as one appended record. It returns false at
// the first step that fails, and true only when every record was appended and the archive was
// closed.
template <class R> bool store(ArchiveFile &archive, std::initializer_list<Values<R>> records)
{
    // If the archive cannot be opened, no record is built or written.
    if (!archive.open())
        return false;
    for (const auto &values : records) {
        // A fresh record for each entry means a field left out of one entry keeps R's default. It
        // does not carry over a value from the entry before it. For example, sheet 2026/0141 has
        // no Id, while 2026/0142 sets one.
        R record;
        for (const auto &[field, text] : values)
            record.setText(field, QStringView(text));
        // A result of 0 from append counts as failure and ends the write. Any other result counts
        // as success.
        if (archive.append(record.bytes()) == 0)
            return false;
    }
    // Reached only after every entry has been appended.
    archive.close();
    return true;
}

using S = sheet::Field;
using D = driver::Field;
// The one carrier name shared by all three sheets, so every sheet shows the same Vettore.
constexpr auto kCarrier = u"Autonoleggio Riviera NCC di Bianchi Luca";

// Takes the archive by value and writes three sheets of types A, B and C. The B sheet's Id repeats
// the number of the A sheet, 2026/0141. The sheets fill different optional fields. Only 2026/0141
// has Rientro and Chiusura, only 2026/0142 has Variazione, and 2026/0143 has no Partenza. Each
// sheet's Conducente, CodFisc and Targa match one driver written by writeDrivers.
bool writeSheets(ArchiveFile archive)
{
    return store<ServiceSheetRecord>(
        archive, {
                     {{S::Numero, u"2026/0141"},
                      {S::Tipo, u"A"},
                      {S::Prenotazione, u"09/12/2026 18:20"},
                      {S::Vettore, kCarrier},
                      {S::Conducente, u"Rossi Marco"},
                      {S::CodFisc, u"RSSMRC80A01H501W"},
                      {S::Targa, u"FT482KD"},
                      {S::Committente, u"Hotel Bellavista S.r.l., via Aurelia 12, Sanremo (IM)"},
                      {S::Prelevamento, u"Aeroporto di Nizza, 10/12/2026 ore 09:15"},
                      {S::Arrivo, u"Hotel Bellavista, Sanremo, 10/12/2026 ore 10:30"},
                      {S::Partenza, u"Sanremo, rimessa, 10/12/2026, km 48.210"},
                      {S::Rientro, u"Sanremo, rimessa, 10/12/2026, km 48.336"},
                      {S::Contratto, u"Contratto n. 88/2026 del 09/12/2026, tariffa concordata"},
                      {S::Chiusura, u"10/12/2026 11:05"}},
                     {{S::Numero, u"2026/0142"},
                      {S::Tipo, u"B"},
                      {S::Id, u"2026/0141"},
                      {S::Prenotazione, u"10/12/2026 09:40"},
                      {S::Vettore, kCarrier},
                      {S::Conducente, u"Ferrari Giulia"},
                      {S::CodFisc, u"FRRGLI85M41D969X"},
                      {S::Targa, u"GB117XZ"},
                      {S::Committente, u"Studio Notarile Conti, piazza Colombo 3, Sanremo (IM)"},
                      {S::Prelevamento, u"Piazza Colombo, Sanremo, 11/12/2026 ore 07:30"},
                      {S::Arrivo, u"Stazione di Genova Piazza Principe, 11/12/2026 ore 09:10"},
                      {S::Partenza, u"Sanremo, rimessa, 11/12/2026, km 31.902"},
                      {S::Contratto, u"Prenotazione telefonica, contratto n. 89/2026"},
                      {S::Variazione, u"Sosta intermedia a Savona richiesta dal cliente"}},
                     {{S::Numero, u"2026/0143"},
                      {S::Tipo, u"C"},
                      {S::Prenotazione, u"11/12/2026 16:05"},
                      {S::Vettore, kCarrier},
                      {S::Conducente, u"Esposito Antonio"},
                      {S::CodFisc, u"SPSNTN78C12F839H"},
                      {S::Targa, u"FZ903LM"},
                      {S::Committente, u"Famiglia Moretti, corso Imperatrice 45, Sanremo (IM)"},
                      {S::Prelevamento, u"Corso Imperatrice 45, Sanremo, 13/12/2026 ore 15:00"},
                      {S::Arrivo, u"Principato di Monaco, 13/12/2026 ore 16:00"},
                      {S::Contratto, u"Contratto n. 90/2026 del 11/12/2026"}},
                 });
}

// Writes the three drivers named on the sheets, each with the same fiscal code and plate as on
// their sheet. The entries differ in which fields they fill. Ferrari Giulia has no Compensi,
// Programma or Note, and only Esposito Antonio has TelCasa. Ferie and Trasferte hold the text Sì
// or No.
bool writeDrivers(ArchiveFile archive)
{
    return store<DriverRecord>(archive,
                               {
                                   {{D::Conducente, u"Rossi Marco"},
                                    {D::Patenti, u"B, KB"},
                                    {D::Recapito, u"Cellulare"},
                                    {D::Via, u"Via Roma 21"},
                                    {D::Cap, u"18038"},
                                    {D::Citta, u"Sanremo"},
                                    {D::Prov, u"IM"},
                                    {D::Compensi, u"Fisso mensile più 8 euro l'ora di straordinario"},
                                    {D::TelCel, u"3471234567"},
                                    {D::Fax, u"marco.rossi@pec.it"},
                                    {D::Email, u"marco.rossi@example.it"},
                                    {D::CodFisc, u"RSSMRC80A01H501W"},
                                    {D::PartitaIva, u"01458710082"},
                                    {D::Iban, u"IT60X0542811101000000123456"},
                                    {D::Veicolo, u"Berlina"},
                                    {D::Marca, u"Mercedes-Benz"},
                                    {D::Modello, u"Classe E"},
                                    {D::Colore, u"Nero"},
                                    {D::Alimentazione, u"Ibrida"},
                                    {D::Targa, u"FT482KD"},
                                    {D::Programma, u"Ferie dal 1 al 15 agosto"},
                                    {D::Note, u"Parla inglese e francese"},
                                    {D::Ferie, u"No"},
                                    {D::Trasferte, u"Sì"}},
                                   {{D::Conducente, u"Ferrari Giulia"},
                                    {D::Patenti, u"B, KB"},
                                    {D::Recapito, u"E-mail"},
                                    {D::Via, u"Corso Garibaldi 7"},
                                    {D::Cap, u"18100"},
                                    {D::Citta, u"Imperia"},
                                    {D::Prov, u"IM"},
                                    {D::TelCel, u"3389876543"},
                                    {D::Email, u"giulia.ferrari@example.it"},
                                    {D::CodFisc, u"FRRGLI85M41D969X"},
                                    {D::Veicolo, u"Monovolume"},
                                    {D::Marca, u"Volkswagen"},
                                    {D::Modello, u"Multivan"},
                                    {D::Colore, u"Grigio"},
                                    {D::Alimentazione, u"Gasolio"},
                                    {D::Targa, u"GB117XZ"},
                                    {D::Ferie, u"No"},
                                    {D::Trasferte, u"No"}},
                                   {{D::Conducente, u"Esposito Antonio"},
                                    {D::Patenti, u"B, D, KD"},
                                    {D::Recapito, u"Tel. casa"},
                                    {D::Via, u"Via Matteotti 140"},
                                    {D::Cap, u"18038"},
                                    {D::Citta, u"Sanremo"},
                                    {D::Prov, u"IM"},
                                    {D::TelCasa, u"0184501234"},
                                    {D::TelCel, u"3331122334"},
                                    {D::CodFisc, u"SPSNTN78C12F839H"},
                                    {D::Veicolo, u"Berlina"},
                                    {D::Marca, u"BMW"},
                                    {D::Modello, u"Serie 5"},
                                    {D::Colore, u"Blu"},
                                    {D::Alimentazione, u"Gasolio"},
                                    {D::Targa, u"FZ903LM"},
                                    {D::Programma, u"In ferie fino al 20 dicembre"},
                                    {D::Ferie, u"Sì"},
                                    {D::Trasferte, u"Sì"}},
                               });
}

} // namespace

int main(int argc, char *argv[])
{
    // The application object supplies the argument list. Its first item is the program itself, so
    // a size of 2 means exactly one folder was given.
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    // Exit code 2 means a usage error. Code 1 is used below for a refused folder or a failed
    // write.
    if (args.size() != 2) {
        std::fputs("usage: mkdemo FOLDER\n", stderr);
        return 2;
    }
    // The folder argument is passed as given to ProgramFolder, which builds the archive file paths
    // checked next.
    const ProgramFolder folder(args[1]);
    // Both archive files are checked before anything is written. If either one already exists, the
    // tool stops without opening or changing anything.
    if (QFile::exists(folder.file(sheet::kArchiveName)) || QFile::exists(folder.file(driver::kArchiveName))) {
        std::fputs("mkdemo: the folder already holds an archive\n", stderr);
        return 1;
    }
    // The && means the drivers are written only if writing the sheets succeeded. Both must succeed
    // for exit code 0.
    return writeSheets(sheetArchive(folder)) && writeDrivers(driverArchive(folder)) ? 0 : 1;
}
