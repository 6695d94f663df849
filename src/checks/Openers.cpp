/*
 * Opens the check windows modally and picks between the codice fiscale and partita IVA checks.
 * openCheck builds the window on the stack, hands it the trimmed value and runs exec. The window
 * is destroyed on return, so nothing typed outlives it.
 */
#include "checks/Openers.h"

#include "checks/Carta.h"
#include "checks/CodFisc.h"
#include "checks/Iban.h"
#include "checks/PartitaIva.h"
#include "storage/Text.h"

#include <QLineEdit>

template <class Window> void openCheck(QWidget *parent, const QString &value)
{
    Window window(parent);
    window.setValue(text::trimmed(value));
    window.exec();
}

// These four instantiations are the only types with which other files can call the template, since
// it is defined only here.
template void openCheck<TfrmCodFisc>(QWidget *, const QString &);
template void openCheck<TfrmPartitaIva>(QWidget *, const QString &);
template void openCheck<TfrmCarta>(QWidget *, const QString &);
template void openCheck<TfrmIban>(QWidget *, const QString &);

void openCodiceFiscaleCheck(QWidget *parent, const QString &value)
{
    const QString code = text::trimmed(value);
    // An empty value is not counted as digits only, so it opens the codice fiscale check.
    const bool digitsOnly = !code.isEmpty() && std::all_of(code.begin(), code.end(),
                                                           [](QChar c) { return c >= u'0' && c <= u'9'; });
    if (digitsOnly)
        openCheck<TfrmPartitaIva>(parent, code);
    else
        openCheck<TfrmCodFisc>(parent, code);
}
