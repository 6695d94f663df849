// The four identifier checks: any text, of any length or alphabet, gets a verdict with something
// to say; and a codice fiscale, partita IVA or IBAN is judged valid exactly when the check computed
// here again, by the published rules, holds.
#include "Fuzz.h"
#include "checks/Verdicts.h"

namespace {

// a to z in capitals, nothing else changed.
QString capitals(QString text)
{
    for (QChar &c : text)
        if (c >= u'a' && c <= u'z')
            c = QChar(c.unicode() - 32);
    return text;
}

// Characters of code 32 or less removed from both ends.
QString trimmed(const QString &text)
{
    qsizetype from = 0, to = text.size();
    while (from < to && text[from].unicode() <= 32)
        ++from;
    while (to > from && text[to - 1].unicode() <= 32)
        --to;
    return text.mid(from, to - from);
}

bool allDigits(const QString &s)
{
    for (QChar c : s)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

// Eleven digits: odd places count as they are, even places doubled (less nine above nine); the last
// digit brings the sum to a multiple of ten.
bool partitaIvaHolds(const QString &s)
{
    if (s.size() != 11 || !allDigits(s))
        return false;
    int sum = 0;
    for (int i = 0; i < 10; ++i) {
        int d = s[i].unicode() - '0';
        if (i % 2 == 1)
            d = d * 2 > 9 ? d * 2 - 9 : d * 2;
        sum += d;
    }
    return (10 - sum % 10) % 10 == s[10].unicode() - '0';
}

// Sixteen characters; the last is the letter of the sum of the first fifteen's values modulo 26.
// Values are given to "0" to "Z" only: odd places by the decree's table, even places by rank
// (digits 0-9, letters 0-25), and the seven characters between "9" and "A" count 0 in both. A
// character outside "0" to "Z" makes the code wrong.
bool codiceFiscaleHolds(const QString &s)
{
    static const int odd[26] = {1,  0,  5, 7, 9, 13, 15, 17, 19, 21, 2,  4,  18,
                                20, 11, 3, 6, 8, 12, 14, 16, 10, 22, 25, 24, 23};
    if (s.size() != 16)
        return false;
    int sum = 0;
    for (int i = 0; i < 15; ++i) {
        const char16_t c = s[i].unicode();
        int rank;
        if (c >= u'0' && c <= u'9')
            rank = c - u'0';
        else if (c >= u'A' && c <= u'Z')
            rank = c - u'A';
        else if (c > u'9' && c < u'A')
            continue;
        else
            return false;
        sum += i % 2 == 0 ? odd[rank] : rank;
    }
    return s[15].unicode() == u'A' + sum % 26;
}

// Blanks removed, a to z in capitals, the first "IBAN" deleted, the first four characters moved to
// the end, letters as 10-35: the number leaves 1 modulo 97. Any other character, or nothing left,
// makes it wrong.
bool ibanHolds(QString s)
{
    s = capitals(s.remove(u' '));
    if (const qsizetype marker = s.indexOf(u"IBAN"); marker >= 0)
        s.remove(marker, 4);
    const QString moved = s.mid(4) + s.left(4);
    int remainder = 0;
    for (QChar c : moved) {
        const char16_t u = c.unicode();
        if (u >= u'0' && u <= u'9')
            remainder = (remainder * 10 + (u - u'0')) % 97;
        else if (u >= u'A' && u <= u'Z')
            remainder = (remainder * 100 + (u - u'A' + 10)) % 97;
        else
            return false;
    }
    return remainder == 1;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    for (Verdict (*judge)(const QString &) :
         {&codiceFiscaleVerdict, &partitaIvaVerdict, &cardVerdict, &ibanVerdict}) {
        const Verdict verdict = judge(text);
        FUZZ_ASSERT(!verdict.message.isEmpty());
    }
    // The windows test the length of the box's text in capitals (the IBAN's trimmed), then check it.
    const QString typed = capitals(text);
    FUZZ_ASSERT((partitaIvaVerdict(text).kind == Verdict::Valid) == partitaIvaHolds(typed));
    FUZZ_ASSERT((codiceFiscaleVerdict(text).kind == Verdict::Valid) == codiceFiscaleHolds(typed));
    const QString iban = trimmed(text);
    FUZZ_ASSERT((ibanVerdict(text).kind == Verdict::Valid) == (iban.size() == 27 && ibanHolds(iban)));
    return 0;
}
