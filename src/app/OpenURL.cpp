/*
 * Sends every open request through a replaceable ShellBackend. The default backend hands addresses
 * and files to QDesktopServices and reports any failure in a message box over the active window.
 * setBackend with null restores the desktop backend, so g_backend is never null.
 */
#include "app/OpenURL.h"

#include "ui/MessageBox.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFileInfo>
#include <QUrl>

namespace {

// Opens through the desktop's URL handler, never through a command line, so nothing in the text
// can run as a command.
class DesktopShell : public ShellBackend
{
public:
    void open(const QString &text) override
    {
        QString target = text;
        // One pair of surrounding quotes, as added by TMisc::mailto and the guide's PDF link, is
        // removed. The size check keeps a lone quote from counting as both ends.
        if (target.size() >= 2 && target.startsWith(u'"') && target.endsWith(u'"'))
            target = target.mid(1, target.size() - 2);
        const bool isAddress = target.startsWith(u"mailto:", Qt::CaseInsensitive) ||
                               target.startsWith(u"http://", Qt::CaseInsensitive) ||
                               target.startsWith(u"https://", Qt::CaseInsensitive);
        // Nothing at all happening after a click would leave the user guessing: say why.
        QString failure;
        // Only local files are checked for existence first, so a missing file gets its own
        // message. For a mailto failure, the message drops the seven-character prefix and
        // percent-decodes the address.
        if (!isAddress && !QFileInfo::exists(target))
            failure = u"Attenzione: il file %1 non è stato trovato."_qs.arg(target);
        else if (!QDesktopServices::openUrl(isAddress ? QUrl(target) : QUrl::fromLocalFile(target)))
            failure =
                target.startsWith(u"mailto:", Qt::CaseInsensitive)
                    ? u"Attenzione: il sistema non ha un programma di posta elettronica con cui scrivere "
                      u"a %1."_qs.arg(QUrl::fromPercentEncoding(target.mid(7).toUtf8()))
                : isAddress
                    ? u"Attenzione: il sistema non ha un programma con cui aprire l'indirizzo %1."_qs.arg(
                          target)
                    : u"Attenzione: il sistema non ha un programma con cui aprire il file %1."_qs.arg(target);
        if (!failure.isEmpty())
            MessageBox::plain(QApplication::activeWindow(), failure);
    }
};

DesktopShell g_desktop;
ShellBackend *g_backend = &g_desktop;

} // namespace

void TMisc::Open(const QString &text) { g_backend->open(text); }

QString TMisc::mailto(const QString &address)
{
    // Everything except letters, digits, -._~ and @ is percent-encoded, so a b@c becomes
    // "mailto:a%20b@c", quotes included.
    return u"\"mailto:"_qs + QString::fromLatin1(QUrl::toPercentEncoding(address, "@")) + u'"';
}

void TMisc::setBackend(ShellBackend *backend) { g_backend = backend ? backend : &g_desktop; }
