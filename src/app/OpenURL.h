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
    // Replaces the real shell (nullptr brings it back). The backend is not owned.
    static void setBackend(ShellBackend *backend);
};
