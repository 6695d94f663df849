/*
 * Defines the driver archive's record layout, 34 fields of fixed width that RecordLayout lays end
 * to end into byte offsets. The static_asserts pin the on-disk size and some offsets, and
 * DriverRecord pairs the layout with Field for typed access.
 */
#pragma once

#include "storage/Record.h"

namespace driver {

// The order must follow kFields entry for entry, because a Field is used as an index into the
// layout (int(Field::Iban)).
enum class Field
{
    Conducente,
    Patenti,
    Recapito,
    Via,
    Cap,
    Citta,
    Prov,
    Compensi,
    TelCasa,
    TelUff,
    TelCel,
    Fax,
    Email,
    CodFisc,
    Carta,
    ScadeCarta,
    PartitaIva,
    Iban,
    Veicolo,
    Marca,
    Modello,
    Colore,
    Alimentazione,
    Targa,
    Programma,
    Note,
    Ferie,
    Trasferte,
    File01,
    File02,
    File03,
    Desc01,
    Desc02,
    Desc03,
};

// Each field takes one byte more than its width. Iban at 878 is the 861 bytes of width of the 17
// fields before it plus 17. The total is 3172 bytes of width plus 34, which gives 3206.
inline constexpr std::array<FieldSpec, 34> kFields{{
    {"conducente", 50, "txtConducente"},
    {"patenti", 50, "txtPatenti"},
    {"recapito", 50, "txtRecapito"},
    {"via", 120, "txtVia"},
    {"cap", 12, "txtCap"},
    {"citta", 50, "txtCitta"},
    {"prov", 2, "txtProv"},
    {"compensi", 250, "txtCompensi"},
    {"telcasa", 30, "txtTelCasa"},
    {"teluff", 30, "txtTelUff"},
    {"telcel", 30, "txtTelCel"},
    {"fax", 50, "txtFax"},
    {"email", 50, "txtEmail"},
    {"codfisc", 16, "txtCodFisc"},
    {"carta", 30, "txtCarta"},
    {"scadecarta", 30, "txtScadeCarta"},
    {"partitaiva", 11, "txtPartitaIva"},
    {"iban", 27, "txtIban"},
    {"veicolo", 50, "txtVeicolo"},
    {"marca", 50, "txtMarca"},
    {"modello", 50, "txtModello"},
    {"colore", 50, "txtColore"},
    {"alimentazione", 50, "txtAlimentazione"},
    {"targa", 30, "txtTarga"},
    {"programma", 250, "txtProgramma"},
    {"note", 250, "txtNote"},
    {"ferie", 2, "chkFerie"},
    {"trasferte", 2, "chkTrasferte"},
    {"file01", 250, "lblFile01"},
    {"file02", 250, "lblFile02"},
    {"file03", 250, "lblFile03"},
    {"desc01", 250, "lblDesc01"},
    {"desc02", 250, "lblDesc02"},
    {"desc03", 250, "lblDesc03"},
}};

inline constexpr RecordLayout kLayout{kFields};

// A changed width or a reordered entry shifts every later offset, so these assertions fail at
// compile time rather than misreading existing archives.
static_assert(kLayout.size() == 3206, "a driver is 3206 bytes on disk");
static_assert(kLayout.offset(int(Field::Iban)) == 878);
static_assert(kLayout.offset(int(Field::Ferie)) == 1694);
static_assert(kLayout.offset(int(Field::Desc03)) == 2955);

// The file name joined to the program folder by driverArchive.
inline constexpr char16_t kArchiveName[] = u"Conducenti.pro";

// The yes/no flags as stored: "Sì" (02 53 EC) and "No" (02 4E 6F).
inline const QString kYes = QStringLiteral(u"Sì");
// The same two flags as they are stored, in Windows-1252.
inline constexpr char kYesStored[] = "S\xEC";
// The stored forms are the flag bytes without their length byte, for comparing raw bytes against
// kYes and kNo without decoding.
inline constexpr char kNoStored[] = "No";
inline const QString kNo = QStringLiteral(u"No");

} // namespace driver

using DriverRecord = TypedRecord<driver::kLayout, driver::Field>;
