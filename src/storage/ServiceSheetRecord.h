/*
 * Defines the service sheet's on-disk layout: seventeen short-string fields whose enum values are
 * their table indexes. The enum and the table must keep the same order, or typed accesses reach
 * the wrong field.
 */
#pragma once

#include "storage/Record.h"

namespace sheet {

enum class Field
{
    Numero,
    Tipo,
    Id,
    Prenotazione,
    Vettore,
    Conducente,
    CodFisc,
    Targa,
    Committente,
    Prelevamento,
    Arrivo,
    Partenza,
    Rientro,
    Contratto,
    Variazione,
    Annullamento,
    Chiusura,
};

inline constexpr std::array<FieldSpec, 17> kFields{{
    {"numero", 20, "txtNumero"},
    {"tipo", 1, "txtTipo"},
    {"id", 50, "txtID"},
    {"prenotazione", 50, "txtPrenotazione"},
    {"vettore", 250, "txtVettore"},
    {"conducente", 250, "txtConducente"},
    {"codfisc", 16, "txtCodFisc"},
    {"targa", 12, "txtTarga"},
    {"committente", 250, "txtCommittente"},
    {"prelevamento", 250, "txtPrelevamento"},
    {"arrivo", 250, "txtArrivo"},
    {"partenza", 250, "txtPartenza"},
    {"rientro", 250, "txtRientro"},
    {"contratto", 250, "txtContratto"},
    {"variazione", 250, "txtVariazione"},
    {"annullamento", 250, "txtAnnullamento"},
    {"chiusura", 50, "txtChiusura"},
}};

inline constexpr RecordLayout kLayout{kFields};

// The size is 2716 because each field takes its capacity plus one byte: six fields of
// 21+2+51+51+251+251 put CodFisc at 627.
static_assert(kLayout.size() == 2716, "a service sheet is 2716 bytes on disk");
static_assert(kLayout.offset(int(Field::CodFisc)) == 627);
// CodFisc and Targa add 17+13, and eight 251-byte fields follow them: 627+30+2008 = 2665.
// Chiusura's 51 bytes then give 2716.
static_assert(kLayout.offset(int(Field::Chiusura)) == 2665);

inline constexpr char16_t kArchiveName[] = u"Navolta.pro";

} // namespace sheet

using ServiceSheetRecord = TypedRecord<sheet::kLayout, sheet::Field>;
