/*
 * Turns a check box's text into a Verdict for CheckWindow: Incomplete when the length or emptiness
 * test fails, otherwise Valid or Wrong from the routines in Identifiers. Each verdict carries the
 * Italian message the window shows.
 */
#include "checks/Verdicts.h"

#include "checks/Identifiers.h"
#include "storage/Text.h"

Verdict codiceFiscaleVerdict(const QString &boxText)
{
    // Converted to capitals before the length test, so lower-case input of 16 characters is
    // checked, not rejected.
    const QString code = text::capitals(boxText);
    if (code.size() != 16)
        return {Verdict::Incomplete,
                u"Attenzione: il codice fiscale deve essere composto da 16 caratteri alfanumerici."_qs};
    if (CheckCodiceFiscale(code))
        return {Verdict::Valid, u"Il codice fiscale digitato è VALIDO."_qs};
    return {Verdict::Wrong, u"Attenzione: il codice fiscale digitato è ERRATO."_qs};
}

Verdict partitaIvaVerdict(const QString &boxText)
{
    const QString number = text::capitals(boxText);
    if (number.size() != 11)
        return {Verdict::Incomplete,
                u"Attenzione: la partita IVA deve essere composta da 11 caratteri numerici."_qs};
    if (CheckPartitaIva(number))
        return {Verdict::Valid,
                u"Il numero di partita IVA digitato risulta VALIDO.\r\n\r\nE' stato rilasciato "
                u"dall'Ufficio IVA del Comune di "_qs +
                    PartitaIvaOffice(QStringView(number).sliced(7, 3)) + u'.'};
    return {Verdict::Wrong,
            u"Attenzione: il numero di partita IVA digitato risulta ERRATO!\r\n\r\nNon è quindi "
            u"possibile fornire informazioni relative all'Ufficio IVA che lo ha rilasciato."_qs};
}

Verdict cardVerdict(const QString &boxText)
{
    const QString number = text::trimmed(boxText);
    if (number.isEmpty())
        return {Verdict::Incomplete,
                u"Attenzione: immettere il numero di carta di credito prima di premere il "
                u"pulsante di controllo."_qs};
    // The card routine gets the untrimmed text, while the brand prefix comes from the trimmed one;
    // an empty brand counts as wrong.
    const QString brand = CardBrand(CheckCardNumber(boxText), number);
    if (!brand.isEmpty())
        return {Verdict::Valid, u"Il numero di carta di credito "_qs + number +
                                    u" risulta valido.\r\n\r\nLa carta di credito è del tipo "_qs + brand +
                                    u'.'};
    return {Verdict::Wrong, u"Attenzione: il numero digitato risulta ERRATO!\r\n\r\nNon è quindi possibile "
                            u"fornire informazioni relative al tipo di carta di credito."_qs};
}

Verdict ibanVerdict(const QString &boxText)
{
    const QString iban = text::trimmed(boxText);
    // The 27 characters are counted after trimming, so inner spaces count towards them even though
    // CheckIban removes them.
    if (iban.size() != 27)
        return {Verdict::Incomplete,
                u"Attenzione: l'IBAN deve essere composto da 27 caratteri alfanumerici."_qs};
    if (CheckIban(iban))
        return {Verdict::Valid, u"L'IBAN digitato è VALIDO."_qs};
    return {Verdict::Wrong, u"Attenzione: l'IBAN digitato è ERRATO!"_qs};
}
