/*
 * Lays out the maker's presentation dialog: a captioned logo, a web link and a close button.
 * Clicking the link hands the site address to TMisc::Open, and Chiudi accepts the dialog.
 */
#include "app/Splash.h"

#include "app/Maker.h"
#include "app/OpenURL.h"
#include "ui/Link.h"
#include "ui/Picture.h"
#include "ui/Widgets.h"

#include <QPushButton>

TfrmSplash::TfrmSplash(QWidget *parent)
    : FixedDialog(u" Navolta - software realizzato da "_qs + maker::kName, {661, 467}, parent)
{
    setObjectName(u"frmSplash"_qs);
    setGradient(Qt::white, QColor(0x2B, 0x1B, 0x10));
    auto *logo = new Picture(u"imgLogo"_qs, u"marchio"_qs, this);
    logo->setCaption(u"NAVOLTA\n"_qs + maker::kName, look::font(u"Verdana"_qs, 28, true));
    logo->setGeometry(30, 24, 601, 260);

    auto *site = new Link(u"imgWeb"_qs, u"globo"_qs, u"lnkWeb"_qs, maker::kSite, this);
    site->setGeometry(30, 310, 420, 40);
    connect(site, &Link::clicked, this, [] { TMisc::Open(maker::kSite); });

    QPushButton *close = widgets::button(this, u"btnChiudi"_qs, u"Chiudi"_qs, {507, 405, 124, 42});
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    // Without a parent the dialog keeps the window system's default position.
    if (parent)
        look::centre(this, parent);
}
