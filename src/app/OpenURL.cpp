#include "app/OpenURL.h"

#include <QDesktopServices>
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
        if (target.size() >= 2 && target.startsWith(u'"') && target.endsWith(u'"'))
            target = target.mid(1, target.size() - 2);
        const bool isAddress = target.startsWith(u"mailto:", Qt::CaseInsensitive) ||
                               target.startsWith(u"http://", Qt::CaseInsensitive) ||
                               target.startsWith(u"https://", Qt::CaseInsensitive);
        QDesktopServices::openUrl(isAddress ? QUrl(target) : QUrl::fromLocalFile(target));
    }
};

DesktopShell g_desktop;
ShellBackend *g_backend = &g_desktop;

} // namespace

void TMisc::Open(const QString &text) { g_backend->open(text); }

QString TMisc::mailto(const QString &address)
{
    return u"\"mailto:"_qs + QString::fromLatin1(QUrl::toPercentEncoding(address, "@")) + u'"';
}

void TMisc::setBackend(ShellBackend *backend) { g_backend = backend ? backend : &g_desktop; }
