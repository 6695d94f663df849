#pragma once

#include "storage/Record.h"

namespace driver {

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

inline constexpr std::array<FieldSpec, 34> kFields{{
    {"conducente", 50}, {"patenti", 50},    {"recapito", 50},      {"via", 120},    {"cap", 12},
    {"citta", 50},      {"prov", 2},        {"compensi", 250},     {"telcasa", 30}, {"teluff", 30},
    {"telcel", 30},     {"fax", 50},        {"email", 50},         {"codfisc", 16}, {"carta", 30},
    {"scadecarta", 30}, {"partitaiva", 11}, {"iban", 27},          {"veicolo", 50}, {"marca", 50},
    {"modello", 50},    {"colore", 50},     {"alimentazione", 50}, {"targa", 30},   {"programma", 250},
    {"note", 250},      {"ferie", 2},       {"trasferte", 2},      {"file01", 250}, {"file02", 250},
    {"file03", 250},    {"desc01", 250},    {"desc02", 250},       {"desc03", 250},
}};

inline constexpr RecordLayout kLayout{kFields};

static_assert(kLayout.size() == 3206, "a driver is 3206 bytes on disk");
static_assert(kLayout.offset(int(Field::Iban)) == 878);
static_assert(kLayout.offset(int(Field::Ferie)) == 1694);
static_assert(kLayout.offset(int(Field::Desc03)) == 2955);

inline constexpr char16_t kArchiveName[] = u"Conducenti.pro";

// The yes/no flags as stored: "Sì" (02 53 EC) and "No" (02 4E 6F).
inline const QString kYes = QStringLiteral(u"Sì");
inline const QString kNo = QStringLiteral(u"No");

} // namespace driver

using DriverRecord = TypedRecord<driver::kLayout, driver::Field>;
