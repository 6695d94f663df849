#pragma once

#include <QString>

// Italian identifiers and card numbers: the pure check routines.

// True when the 16th character of a 16-character code in capitals is the check letter of the first
// 15. A character outside "0"-"Z" among the first 15 makes the code wrong.
bool CheckCodiceFiscale(QStringView code);

// True for exactly 11 digits whose last is the check digit of the first ten.
bool CheckPartitaIva(QStringView number);

// The town of the VAT office with this three-digit code, or empty when the code has no office.
QString PartitaIvaOffice(QStringView code);

// The Luhn test on the digits among the first 20 characters: the first digit minus 2 when the
// number passes, 0 when it fails.
int CheckCardNumber(QStringView number);

// The brand of a card whose result code is `code`, judged by the first two characters of the
// trimmed number; empty when there is none (the number then counts as wrong).
QString CardBrand(int code, QStringView trimmedNumber);

// The remainder modulo 97 of the IBAN's rearranged numeric form, computed nine digits at a time;
// 0 when the text holds a character that cannot become digits.
int IbanRemainder(QStringView iban);

// Spaces removed, the remainder is 1.
bool CheckIban(QStringView iban);
