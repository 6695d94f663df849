#pragma once

#include <QString>

// A small INI profile file with the usual Windows profile semantics: section and key names match
// without regard to case, values are trimmed (and lose one pair of surrounding double quotes), text
// is Windows-1252, and a missing file, section or key reads as the default. A write changes or adds
// one key and keeps every other line as it was; it goes through a temporary file and an atomic
// rename, so a failure leaves the old file whole.
//
// Only a regular file of at most kMaxBytes is read; anything else (a folder, a FIFO, a device, a
// huge file) is unreadable: it reads as the defaults and is never rewritten.
class IniProfile
{
public:
    // A profile of this program holds a few hundred bytes.
    static constexpr qint64 kMaxBytes = 1 << 20;

    explicit IniProfile(QString path);

    QString read(QStringView section, QStringView key, const QString &fallback = {}) const;
    bool write(QStringView section, QStringView key, QStringView value);

    // The value of a key in a profile's bytes, read as read() reads the file.
    static QString parse(QByteArrayView contents, QStringView section, QStringView key,
                         const QString &fallback = {});

    const QString &path() const { return m_path; }

private:
    QString m_path;
};
