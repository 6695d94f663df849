/*
 * Builds the launcher in code: a white header band, two work-area bands and a footer, all placed
 * at fixed pixel positions. Each work area's picture and button both raise the same signal
 * (driversRequested or sheetsRequested), and the exit cross and window closing both raise
 * programEnds. The owner of the window acts on these signals. The information, guide and splash
 * windows are run modally straight from click handlers.
 */
#include "app/Avvio.h"

#include "app/Guida.h"
#include "app/GuideTexts.h"
#include "app/Info.h"
#include "app/Maker.h"
#include "app/OpenURL.h"
#include "app/Splash.h"
#include "ui/Picture.h"
#include "ui/Widgets.h"

#include <QCloseEvent>
#include <QLabel>
#include <QLocale>

namespace {

// Wraps widgets::panel with a white fill, so every band of the launcher shares one background.
QLabel *band(QWidget *parent, const QString &name, const QRect &r)
{
    return widgets::panel(parent, name, r, u"white"_qs);
}

} // namespace

TfrmAvvio::TfrmAvvio(ProgramFolder folder, QWidget *parent)
    : WorkWindow(u" Navolta"_qs, parent), m_folder(std::move(folder))
{
    setObjectName(u"frmAvvio"_qs);
    // This is process-wide. Every QLocale built afterwards without arguments formats numbers and
    // dates in Italian, not only this window's widgets.
    QLocale::setDefault(QLocale(QLocale::Italian, QLocale::Italy));
    QWidget *p = panel();

    QLabel *header = band(p, u"shpIntestazione"_qs, {0, 0, 995, 116});
    auto *info = new Picture(u"imgInfo"_qs, u"info"_qs, header, true);
    info->setGeometry(24, 30, 56, 56);
    auto *title = new Picture(u"imgTitolo"_qs, u"titolo"_qs, header);
    title->setCaption(u"NAVOLTA"_qs, look::font(u"Verdana"_qs, 26, true));
    title->setGeometry(120, 12, 755, 52);
    auto *subtitle = new Picture(u"imgSottotitolo"_qs, u"striscia"_qs, header);
    subtitle->setCaption(
        u"Il software per le imprese NCC che gestisce i Fogli di Servizio cartacei da tenere a bordo "
        u"delle vetture"_qs,
        look::font(u"Verdana"_qs, 10, false, true), look::kSteelBlue.darker(150));
    subtitle->setGeometry(120, 72, 755, 30);
    auto *guide = new Picture(u"imgGuida"_qs, u"guidaavvio"_qs, header, true);
    guide->setGeometry(915, 30, 56, 56);

    struct Area
    {
        const char16_t *picture, *button, *resource, *caption;
        int x;
    };
    const Area areas[] = {{u"imgApp01", u"btnApp01", u"areaconducenti", u"ARCHIVIO CONDUCENTI", 0},
                          {u"imgApp02", u"btnApp02", u"areafogli", u"FOGLI DI SERVIZIO", 503}};
    for (const Area &a : areas) {
        // The band's name takes the last two characters of the picture name, so imgApp01 gives
        // shpArea01. The x value of 503 places the second 492-pixel band just right of the first.
        QLabel *area = band(p, u"shpArea"_qs + QString::fromUtf16(a.picture).right(2), {a.x, 126, 492, 470});
        auto *picture =
            new Picture(QString::fromUtf16(a.picture), QString::fromUtf16(a.resource), area, true);
        picture->setGeometry(46, 24, 400, 300);
        auto *button = new Picture(QString::fromUtf16(a.button), u"pulsante"_qs, area, true);
        button->setCaption(QString::fromUtf16(a.caption), look::font(u"Verdana"_qs, 16, true));
        button->setGeometry(76, 360, 340, 70);
        button->setFocusPolicy(Qt::TabFocus);
        // The area at x 0 is the drivers' archive and any other is the service sheets. Picture and
        // button are connected to the same signal, so either click has the same effect.
        const auto signal = a.x == 0 ? &TfrmAvvio::driversRequested : &TfrmAvvio::sheetsRequested;
        connect(picture, &Picture::clicked, this, signal);
        connect(button, &Picture::clicked, this, signal);
    }

    QLabel *footer = band(p, u"shpPiede"_qs, {0, 606, 995, 86});
    auto *copyright = new Picture(u"imgCopyright"_qs, u"copyright"_qs, footer, true);
    copyright->setGeometry(24, 25, 36, 36);
    auto *site = new Picture(u"imgSito"_qs, u"striscia"_qs, footer, true);
    site->setCaption(maker::kName + u"  —  "_qs + QString(maker::kSite).remove(u"https://"_qs),
                     look::font(u"Verdana"_qs, 11, true), look::kSteelBlue.darker(150));
    site->setGeometry(247, 26, 500, 34);
    auto *exit = new Picture(u"imgEsci"_qs, u"chiudi"_qs, footer, true);
    exit->setGeometry(935, 25, 36, 36);
    exit->setFocusPolicy(Qt::TabFocus);
    // Tab goes round the two work areas and the exit cross, then the information, guide, maker and
    // web pictures; the keyboard starts on the sheets, the area used every day.
    QWidget *sheets = findChild<QWidget *>(u"btnApp02"_qs);
    // The loop kept no pointers to the buttons, so they are found again by object name, and these
    // names must match the ones in the area table. Each setTabOrder call links the previous widget
    // to the next one in this list.
    const QList<QWidget *> order = {
        findChild<QWidget *>(u"btnApp01"_qs), sheets, exit, info, guide, copyright, site};
    for (qsizetype i = 0; i < order.size(); ++i) {
        order[i]->setFocusPolicy(Qt::TabFocus);
        if (i > 0)
            setTabOrder(order[i - 1], order[i]);
    }
    sheets->setFocus();

    // The information dialog receives the data folder path to display. It lives only for this exec
    // call.
    connect(info, &Picture::clicked, this, [this] { TfrmInfo(this, m_folder.path()).exec(); });
    connect(guide, &Picture::clicked, this, [this] { showGuide(m_folder, guide::launcher(), this); });
    connect(copyright, &Picture::clicked, this, [this] { TfrmSplash(this).exec(); });
    connect(site, &Picture::clicked, this, [] { TMisc::Open(maker::kSite); });
    // The exit cross only emits programEnds and does not close the window itself, so closeEvent
    // plays no part on this path.
    connect(exit, &Picture::clicked, this, &TfrmAvvio::programEnds);
}

void TfrmAvvio::closeEvent(QCloseEvent *event)
{
    // The close is accepted and programEnds follows, so the title-bar close and the exit cross
    // raise the same signal.
    event->accept();
    Q_EMIT programEnds();
}
