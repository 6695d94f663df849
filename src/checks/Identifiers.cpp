/*
 * Implements the pure checks behind the check windows: codice fiscale, partita IVA with its office
 * lookup, card numbers with their brand, and IBAN. The codice fiscale check sums table values over
 * the first 15 characters and compares the 16th with a letter. The partita IVA and card checks
 * fold digits into a sum whose last digit gives the check digit. The IBAN check rearranges the
 * text, turns letters into numbers and takes the remainder modulo 97 in pieces small enough for a
 * long long. Nothing here keeps state; each function depends only on its arguments and the
 * constant tables.
 */
#include "checks/Identifiers.h"

#include "storage/Cp1252.h"
#include "storage/Text.h"

#include <QList>

#include <array>

namespace {

// Values of the characters "0" to "Z" (codes 48 to 90); the seven between "9" and "A" count 0.
constexpr int kTableSize = 'Z' - '0' + 1;
static_assert(kTableSize == 43);

// Indexed by character code minus '0' and added for characters at odd positions; the values are
// taken as they stand.
constexpr std::array<int, kTableSize> kOddValues = {
    1,  0,  5,  7,  9, 13, 15, 17, 19, 21,     // 0-9
    0,  0,  0,  0,  0, 0,  0,                  // : ; < = > ? @
    1,  0,  5,  7,  9, 13, 15, 17, 19, 21, 2,  // A-K
    4,  18, 20, 11, 3, 6,  8,  12, 14, 16, 10, // L-V
    22, 25, 24, 23,                            // W-Z
};

// Digits count their own value and letters count 0 to 25 from 'A'; entries for ':' to '@' stay 0
// from the value-initialisation.
constexpr std::array<int, kTableSize> kEvenValues = [] {
    std::array<int, kTableSize> values{};
    for (int c = '0'; c <= '9'; ++c)
        values[c - '0'] = c - '0';
    for (int c = 'A'; c <= 'Z'; ++c)
        values[c - '0'] = c - 'A';
    return values;
}();

// Accepts only '0' to '9', unlike QChar::isDigit, which also accepts other scripts' digits.
bool isDigit(QChar c) { return c >= u'0' && c <= u'9'; }

struct Office
{
    int code;
    const char16_t *name;
};

constexpr Office kOffices[] = {
    {1, u"Torino"},
    {2, u"Vercelli"},
    {3, u"Novara"},
    {4, u"Cuneo"},
    {5, u"Asti"},
    {6, u"Alessandria"},
    {7, u"Aosta"},
    {8, u"Imperia"},
    {9, u"Savona"},
    {10, u"Genova 1"},
    {11, u"La Spezia"},
    {12, u"Varese"},
    {13, u"Como"},
    {14, u"Sondrio"},
    {15, u"Milano 1"},
    {16, u"Bergamo"},
    {17, u"Brescia 1"},
    {18, u"Pavia"},
    {19, u"Cremona"},
    {20, u"Mantova"},
    {21, u"Bolzano"},
    {22, u"Trento"},
    {23, u"Verona"},
    {24, u"Vicenza"},
    {25, u"Belluno"},
    {26, u"Treviso"},
    {27, u"Venezia"},
    {28, u"Padova"},
    {29, u"Rovigo"},
    {30, u"Udine"},
    {31, u"Gorizia"},
    {32, u"Trieste"},
    {33, u"Piacenza"},
    {34, u"Parma"},
    {35, u"Reggio Emilia"},
    {36, u"Modena"},
    {37, u"Bologna 1"},
    {38, u"Ferrara"},
    {39, u"Ravenna"},
    {40, u"Forlì"},
    {41, u"Pesaro"},
    {42, u"Ancona"},
    {43, u"Macerata"},
    {44, u"Ascoli Piceno"},
    {45, u"Massa Carrara"},
    {46, u"Lucca"},
    {47, u"Pistoia"},
    {48, u"Firenze 1"},
    {49, u"Livorno"},
    {50, u"Pisa"},
    {51, u"Arezzo"},
    {52, u"Siena"},
    {53, u"Grosseto"},
    {54, u"Perugia"},
    {55, u"Terni"},
    {56, u"Viterbo"},
    {57, u"Rieti"},
    {58, u"Roma 1"},
    {59, u"Latina"},
    {60, u"Frosinone"},
    {61, u"Caserta"},
    {62, u"Benevento"},
    {63, u"Napoli 1"},
    {64, u"Avellino"},
    {65, u"Salerno"},
    {66, u"Aquila"},
    {67, u"Teramo"},
    {68, u"Pescara"},
    {69, u"Chieti"},
    {70, u"Campobasso"},
    {71, u"Foggia"},
    {72, u"Bari"},
    {73, u"Taranto"},
    {74, u"Brindisi"},
    {75, u"Lecce"},
    {76, u"Potenza"},
    {77, u"Matera"},
    {78, u"Cosenza"},
    {79, u"Catanzaro"},
    {80, u"Reggio Calabria"},
    {81, u"Trapani"},
    {82, u"Palermo"},
    {83, u"Messina"},
    {84, u"Agrigento"},
    {85, u"Caltanissetta"},
    {86, u"Enna"},
    {87, u"Catania"},
    {88, u"Ragusa"},
    {89, u"Siracusa"},
    {90, u"Sassari"},
    {91, u"Nuoro"},
    {92, u"Cagliari"},
    {93, u"Pordenone"},
    {94, u"Isernia"},
    {95, u"Oristano"},
    {96, u"Monza (Milano 2)"},
    {97, u"Prato (Firenze 2)"},
    {98, u"Brescia 2"},
    {99, u"Chiavari (Genova 2)"},
    {100, u"Roma 2"},
    {101, u"Bologna 2"},
    {102, u"Napoli 2"},
    {120, u"Bologna 2"},
    {121, u"Napoli 2"},
};
// Guards the table's entry count against an accidental addition or deletion.
static_assert(std::size(kOffices) == 104);

} // namespace

bool CheckCodiceFiscale(QStringView code)
{
    if (code.size() != 16)
        return false;
    int sum = 0;
    for (int i = 0; i < 15; ++i) {
        const char16_t c = code[i].unicode();
        // The range test alone is applied, so ':' to '@' pass it and add 0 from either table.
        if (c < u'0' || c > u'Z')
            return false;
        // Positions count from 1: index 0 is the first, odd, position.
        sum += (i % 2 == 0 ? kOddValues : kEvenValues)[c - u'0'];
    }
    // The check letter is 'A' plus the sum modulo 26; for example, a sum of 30 gives 30 % 26 = 4,
    // so the 16th character must be 'E'.
    return code[15] == QChar(char16_t(u'A' + sum % 26));
}

bool CheckPartitaIva(QStringView number)
{
    if (number.size() != 11)
        return false;
    for (QChar c : number) {
        if (!isDigit(c))
            return false;
    }
    int sum = 0;
    // Digits at even indexes count as they are; the others are doubled and their two digits added,
    // so a 7 gives 14, which counts 1 + 4 = 5.
    for (int i = 0; i < 10; ++i) {
        const int digit = number[i].unicode() - u'0';
        if (i % 2 == 0) {
            sum += digit;
        } else {
            const int doubled = 2 * digit;
            sum += doubled / 10 + doubled % 10;
        }
    }
    // For example, a sum of 23 gives check 7, and a sum of 30 gives check 0 rather than 10.
    const int check = sum % 10 == 0 ? 0 : 10 - sum % 10;
    return number[10].unicode() - u'0' == check;
}

QString PartitaIvaOffice(QStringView code)
{
    if (code.size() != 3 || !isDigit(code[0]) || !isDigit(code[1]) || !isDigit(code[2]))
        return {};
    // Leading zeros drop out, so "007" looks up code 7; a code not in the table, such as "000",
    // gives an empty name.
    const int wanted = code.toInt();
    for (const Office &office : kOffices) {
        if (office.code == wanted)
            return QString::fromUtf16(office.name);
    }
    return {};
}

int CheckCardNumber(QStringView number)
{
    // Only the first 20 bytes are scanned; non-digit bytes such as spaces or dashes are skipped,
    // not rejected.
    const QByteArray bytes = cp1252::encode(number).left(21);
    QList<int> digits;
    for (qsizetype i = 0; i < qMin<qsizetype>(bytes.size(), 20); ++i) {
        if (bytes[i] >= '0' && bytes[i] <= '9')
            digits.append(bytes[i] - '0');
    }
    const qsizetype length = digits.size();
    if (length == 0)
        return 0;
    int sum = 0;
    bool doubled = true; // the digit just before the last is doubled, then every other one
    // The last digit is left out of the sum as the check digit; for example, "42" doubles 4 to 8,
    // the check is (10 - 8) % 10 = 2, the last digit matches, and 4 - 2 = 2 is returned.
    for (qsizetype i = length - 2; i >= 0; --i, doubled = !doubled) {
        int value = doubled ? 2 * digits[i] : digits[i];
        if (value >= 10)
            value -= 9;
        sum += value;
    }
    const int check = (10 - sum % 10) % 10;
    // A single digit leaves the sum 0 and the check 0, so it passes only when that digit is 0.
    return digits.last() == check ? digits.first() - 2 : 0;
}

QString CardBrand(int code, QStringView trimmedNumber)
{
    const QStringView prefix = trimmedNumber.left(2);
    auto among = [prefix](std::initializer_list<const char16_t *> prefixes) {
        for (const char16_t *p : prefixes) {
            if (prefix == QStringView(p))
                return true;
        }
        return false;
    };
    // Only code 1 needs the two-character prefix to pick a brand; codes 2 to 4 choose the brand
    // alone, and any other code gives empty.
    switch (code) {
    case 1:
        if (among({u"30", u"36", u"38"}))
            return u"Diner's Club / Carte Blanche"_qs;
        if (among({u"34", u"37"}))
            return u"American Express"_qs;
        if (among({u"31", u"33", u"35"}))
            return u"JCB"_qs;
        return {};
    case 2:
        return u"Visa"_qs;
    case 3:
        return u"MasterCard"_qs;
    case 4:
        return u"Discover"_qs;
    default:
        return {};
    }
}

int IbanRemainder(QStringView iban)
{
    QString text = text::capitals(iban);
    // Only the first "IBAN" is removed, before the first four characters are moved to the end.
    const qsizetype marker = text.indexOf(u"IBAN");
    if (marker >= 0)
        text.remove(marker, 4);
    text = text.mid(4) + text.left(4);

    QString digits;
    for (QChar c : text) {
        // Each letter becomes two digits, 'A' giving 10 and 'Z' giving 35.
        if (c >= u'A' && c <= u'Z')
            digits += QString::number(c.unicode() - u'A' + 10);
        else
            digits += c;
    }

    const qsizetype total = digits.size();
    QString carried;
    qsizetype position = 0;
    qsizetype piece = 9;
    int remainder = 0;
    // Each round reduces at most nine digits: the previous remainder, for example "45", is put in
    // front of the next 9 - 2 = 7 digits, so the number always fits a long long.
    while (position < total) {
        piece = qMin(piece, total);
        carried += digits.mid(position, piece);
        for (QChar c : carried) {
            // Any character left that is not a digit, such as punctuation, makes the result 0; an
            // empty text never enters the loop and also gives 0.
            if (!isDigit(c))
                return 0;
        }
        remainder = int(carried.toLongLong() % 97);
        position += piece;
        carried = QString::number(remainder);
        piece = 9 - carried.size();
    }
    return remainder;
}

bool CheckIban(QStringView iban) { return IbanRemainder(iban.toString().remove(u' ')) == 1; }
