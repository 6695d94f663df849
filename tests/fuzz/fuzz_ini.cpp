// The INI reader and writer: any bytes parse; the first line of the input names the section and key
// to look up ("section=key"), the rest is the profile. A value found is trimmed unless it was quoted.
// Writing the program's own keys into that profile reads them back, and leaves every other key
// reading as it did.
#include "Fuzz.h"
#include "storage/Cp1252.h"
#include "storage/IniProfile.h"

#include <QDir>
#include <QFile>

#include <unistd.h>

namespace {

struct Key
{
    QString section, key;
};

bool same(const Key &a, const Key &b)
{
    return a.section.compare(b.section, Qt::CaseInsensitive) == 0 &&
           a.key.compare(b.key, Qt::CaseInsensitive) == 0;
}

// A value as a user might store it: any Windows-1252 text on one line, not starting or ending with
// a blank or a quote (those are the reader's to trim).
QString valueFrom(QByteArrayView bytes)
{
    QString v = cp1252::decode(bytes.first(qMin<qsizetype>(bytes.size(), 60)));
    v.remove(u'\r');
    v.remove(u'\n');
    return u'v' + v + u'v';
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArrayView input(reinterpret_cast<const char *>(data), qsizetype(size));
    const qsizetype newline = input.indexOf('\n');
    const QString query = QString::fromLatin1(newline < 0 ? input : input.first(newline));
    const QByteArrayView profile = newline < 0 ? QByteArrayView() : input.sliced(newline + 1);
    const qsizetype eq = query.indexOf(u'=');
    const Key asked{eq < 0 ? query : query.left(eq), eq < 0 ? QString() : query.mid(eq + 1)};
    const Key carrier{u"Denominazione"_qs, u"Vettore NCC"_qs};
    const Key password{u"Accesso"_qs, u"Valore"_qs};
    for (const Key &k : {asked, carrier, password}) {
        const QString value = IniProfile::parse(profile, k.section, k.key, u"\x01"_qs);
        FUZZ_ASSERT(!value.contains(u'\n') && !value.contains(u'\r'));
    }

    const QString path = QDir::temp().filePath(u"fuzz_ini_%1.ini"_qs.arg(::getpid()));
    QFile file(path);
    FUZZ_ASSERT(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    FUZZ_ASSERT(file.write(profile.data(), profile.size()) == profile.size());
    file.close();
    IniProfile ini(path);
    const QString askedBefore = ini.read(asked.section, asked.key, u"\x01"_qs);
    const QString first = valueFrom(profile), second = valueFrom(profile.sliced(profile.size() / 2));
    FUZZ_ASSERT(ini.write(carrier.section, carrier.key, first));
    FUZZ_ASSERT(ini.read(carrier.section, carrier.key) == first);
    FUZZ_ASSERT(ini.write(password.section, password.key, second));
    FUZZ_ASSERT(ini.read(password.section, password.key) == second);
    FUZZ_ASSERT(ini.read(carrier.section, carrier.key) == first);
    if (!same(asked, carrier) && !same(asked, password))
        FUZZ_ASSERT(ini.read(asked.section, asked.key, u"\x01"_qs) == askedBefore);
    QFile::remove(path);
    return 0;
}
