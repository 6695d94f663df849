// The INI reader: any bytes parse; the first line of the input names the section and key to look up
// ("section=key"), the rest is the profile. A value found is trimmed unless it was quoted.
#include "Fuzz.h"
#include "storage/IniProfile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArrayView input(reinterpret_cast<const char *>(data), qsizetype(size));
    const qsizetype newline = input.indexOf('\n');
    const QString query = QString::fromLatin1(newline < 0 ? input : input.first(newline));
    const QByteArrayView profile = newline < 0 ? QByteArrayView() : input.sliced(newline + 1);
    const qsizetype eq = query.indexOf(u'=');
    const QString section = eq < 0 ? query : query.left(eq);
    const QString key = eq < 0 ? QString() : query.mid(eq + 1);
    for (auto [s, k] : {std::pair<QString, QString>{section, key},
                        {u"Denominazione"_qs, u"Vettore NCC"_qs},
                        {u"Accesso"_qs, u"Valore"_qs}}) {
        const QString value = IniProfile::parse(profile, s, k, u"\x01"_qs);
        FUZZ_ASSERT(!value.contains(u'\n') && !value.contains(u'\r'));
    }
    return 0;
}
