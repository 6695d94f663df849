/*
 * Reads, compares and writes the one password through IniProfile, scrambled by Crypt, under a
 * fixed section and key. The typed and stored forms both pass through normalised.
 */
#include "app/PasswordStore.h"

#include "app/Crypt.h"
#include "storage/IniProfile.h"
#include "storage/Text.h"

namespace {
const QString kSection = u"Accesso"_qs;
const QString kKey = u"Valore"_qs;
} // namespace

PasswordStore::PasswordStore(QString path) : m_path(std::move(path)) {}

QString PasswordStore::normalised(QStringView typed) { return text::trimmed(text::capitals(typed)); }

PasswordStore::Check PasswordStore::check(QStringView typed) const
{
    const std::optional<QString> stored = Crypt::UnscrambleText(IniProfile(m_path).read(kSection, kKey));
    if (!stored)
        return Check::ReadError;
    // The stored side is only trimmed, since it was normalised when written; e.g. a typed "  abc "
    // becomes "ABC" and matches a stored "ABC".
    return text::trimmed(*stored) == normalised(typed) ? Check::Match : Check::NoMatch;
}

bool PasswordStore::store(QStringView password)
{
    return IniProfile(m_path).write(kSection, kKey, text::trimmed(Crypt::ScrambleText(normalised(password))));
}

bool PasswordStore::canStore(QStringView password)
{
    for (QChar c : password) {
        if (c.unicode() > 0xFF)
            return false;
    }
    return true;
}
