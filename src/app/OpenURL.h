#pragma once

#include <QString>

// Hands a document, a web address or a "mailto:" link to the user's default application. Callers
// pass the text as they build it (file paths in double quotes); the answer is not checked.
class ShellBackend
{
public:
    virtual ~ShellBackend() = default;
    virtual void open(const QString &text) = 0;
};

class TMisc
{
public:
    static void Open(const QString &text);
    // The "mailto:" link for an e-mail address, quoted as Open takes it. The address is encoded
    // whole, so nothing typed in it ("?", "&", "#") can add a subject, a body or an attachment.
    static QString mailto(const QString &address);
    // Replaces the real shell (nullptr brings it back). The backend is not owned.
    static void setBackend(ShellBackend *backend);
};
