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
    {"numero", 20},
    {"tipo", 1},
    {"id", 50},
    {"prenotazione", 50},
    {"vettore", 250},
    {"conducente", 250},
    {"codfisc", 16},
    {"targa", 12},
    {"committente", 250},
    {"prelevamento", 250},
    {"arrivo", 250},
    {"partenza", 250},
    {"rientro", 250},
    {"contratto", 250},
    {"variazione", 250},
    {"annullamento", 250},
    {"chiusura", 50},
}};

inline constexpr RecordLayout kLayout{kFields};

static_assert(kLayout.size() == 2716, "a service sheet is 2716 bytes on disk");
static_assert(kLayout.offset(int(Field::CodFisc)) == 627);
static_assert(kLayout.offset(int(Field::Chiusura)) == 2665);

inline constexpr char16_t kArchiveName[] = u"Navolta.pro";

} // namespace sheet

using ServiceSheetRecord = TypedRecord<sheet::kLayout, sheet::Field>;
