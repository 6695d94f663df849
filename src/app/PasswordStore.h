#pragma once

#include <QString>

// The program's one password, scrambled in the INI file unins000.dll (section "Accesso", key
// "Valore"). The stored password is normalised: trimmed, a-z in capitals.
class PasswordStore
{
public:
    // The password the program is delivered with, before the user chooses one.
    static constexpr char16_t kFirstAccess[] = u"bradimontesalo";

    explicit PasswordStore(QString path);

    enum class Check
    {
        Match,
        NoMatch,
        ReadError
    };

    // A typed text matches when, with a-z in capitals and trimmed, it equals the stored password.
    // A missing file, section or key reads as empty, which nothing typed can match.
    Check check(QStringView typed) const;

    // Normalises, scrambles and writes a new password; false when the file cannot be written
    // (the old one then stays whole).
    bool store(QStringView password);

    // The stored form keeps only the low byte of each character: a password with a character above
    // code 255 could never match again.
    static bool canStore(QStringView password);

    static QString normalised(QStringView typed);

private:
    QString m_path;
};
