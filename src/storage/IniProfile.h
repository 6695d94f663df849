#pragma once

#include <QString>

// A small INI profile file with the usual Windows profile semantics: section and key names match
// without regard to case, values are trimmed (and lose one pair of surrounding double quotes), text
// is Windows-1252, and a missing file, section or key reads as the default. A write changes or adds
// one key and keeps every other line as it was; it goes through a temporary file and an atomic
// rename, so a failure leaves the old file whole.
class IniProfile
{
public:
    explicit IniProfile(QString path);

    QString read(QStringView section, QStringView key, const QString &fallback = {}) const;
    bool write(QStringView section, QStringView key, QStringView value);

    const QString &path() const { return m_path; }

private:
    QString m_path;
};
