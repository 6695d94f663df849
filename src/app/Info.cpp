/*
 * Builds the modal information dialog. It holds a rich-text description carrying the version, the
 * maker's name and where the data lives, an e-mail link that opens a mail program addressed to the
 * maker, and a Chiudi button that accepts the dialog.
 */
#include "app/Info.h"

#include "app/Maker.h"
#include "app/OpenURL.h"
#include "ui/Banner.h"
#include "ui/Link.h"
#include "ui/Widgets.h"

#include <QLabel>
#include <QPushButton>

namespace {

// The folder as the window shows it: a long path may break after any slash.
QString folderText(const QString &dataFolder)
{
    // Empty means the program's own folder, which is also the constructor's default.
    if (dataFolder.isEmpty())
        return u"nella cartella del programma"_qs;
    return u"nella cartella <b>"_qs + dataFolder.toHtmlEscaped().replace(u'/', u"/\u200B"_qs) + u"</b>"_qs;
}

} // namespace

TfrmInfo::TfrmInfo(QWidget *parent, const QString &dataFolder)
    : FixedDialog(u" Informazioni su Navolta"_qs, {473, 579}, parent)
{
    setObjectName(u"frmInfo"_qs);
    auto *banner = new Banner(u"imgLogo"_qs, u"info"_qs, u"Informazioni sul programma"_qs, {}, this);
    banner->setOnWhite(true);
    banner->setGeometry(0, 0, 473, 86);

    auto *about = new QLabel(this);
    about->setObjectName(u"lblDescrizione"_qs);
    about->setWordWrap(true);
    about->setFont(look::font(u"Verdana"_qs, 10));
    about->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    // The multi-argument arg fills %1, %2 and %3 by number in one pass, so each value lands where
    // its number stands. A percent sign inside the folder path is not substituted again.
    about->setText(
        u"<p><b>Navolta</b> versione %1</p>"
        u"<p>Il software per le imprese di noleggio con conducente (NCC) che compila, archivia e stampa "
        u"i Fogli di Servizio cartacei da tenere a bordo delle vetture e gestisce l'archivio dei "
        u"conducenti con il veicolo assegnato a ciascuno.</p>"
        u"<p>Tutti i dati risiedono %3: per farne una copia di sicurezza basta copiare l'intera cartella "
        u"su un altro disco o su una chiavetta USB.</p>"
        u"<p>Realizzato da %2.<br>Per assistenza e suggerimenti scrivere a:</p>"_qs.arg(
            QString::fromLatin1(NAVOLTA_VERSION), maker::kName, folderText(dataFolder)));
    about->setGeometry(24, 104, 425, 250);

    auto *mail = new Link(u"imgEmail"_qs, u"busta"_qs, u"lnkWeb"_qs, maker::kEmail, this);
    mail->setGeometry(24, 360, 425, 40);
    // TMisc::mailto returns the address percent-encoded inside quotes, and TMisc::Open strips
    // those quotes again.
    connect(mail, &Link::clicked, this, [] { TMisc::Open(TMisc::mailto(maker::kEmail)); });

    QPushButton *close = widgets::button(this, u"btnChiudi"_qs, u"Chiudi"_qs, {174, 515, 124, 42});
    close->setFont(look::font(u"Verdana"_qs, 12, true));
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
}
