/*
 * Builds the login window and checks the typed password against the one kept in the program
 * folder's password file. The constructor lays out a banner that also shows the first-access
 * password, then a password box, OK, Esci and "Cambia password", and wires them together. OK is
 * enabled only while the box holds non-blank text, and OK or Enter runs confirm. On a match
 * confirm emits accepted; the change button only emits changePasswordRequested, and any close
 * emits programEnds, so showing other windows is left to whoever listens.
 */
#include "app/Password.h"

#include "app/PasswordStore.h"
#include "storage/Text.h"
#include "ui/Accessibility.h"
#include "ui/Banner.h"
#include "ui/MessageBox.h"
#include "ui/Widgets.h"

#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

TfrmPassword::TfrmPassword(ProgramFolder folder)
    : FixedWindow(u" Navolta - Autenticazione"_qs, {430, 296}), m_folder(std::move(folder))
{
    setObjectName(u"frmPassword"_qs);
    widgets::steelPanel(this, {6, 6, 418, 220});
    auto *banner =
        new Banner(u"imgLogo"_qs, u"lucchetto"_qs, u"Password"_qs,
                   {u"Proteggi l'accesso al programma con una password a tua scelta."_qs,
                    u"Al primo accesso la password è: "_qs + QString::fromUtf16(PasswordStore::kFirstAccess)},
                   this);
    banner->setGeometry(12, 12, 406, 110);
    widgets::lightBand(this, {12, 130, 406, 88});
    widgets::label(this, u"lblRigo05"_qs, u"Immetti la password e premi OK."_qs, {24, 138});

    txtPassword = widgets::passwordBox(this, u"txtPassword"_qs, {24, 164, 290, 38});
    accessibility::nameBox(txtPassword, u"Password"_qs);
    // A screen reader reads the banner's lines, the first password among them, as the box is reached.
    txtPassword->setAccessibleDescription(banner->lines());
    cmdOK = widgets::button(this, u"cmdOK"_qs, u"OK"_qs, {328, 164, 78, 38});
    // Starts disabled because the box starts empty; only the textChanged connection below ever
    // enables it.
    cmdOK->setEnabled(false);
    QPushButton *cmdEsci = widgets::button(this, u"cmdEsci"_qs, u"Esci"_qs, {12, 240, 120, 40});
    QPushButton *change =
        widgets::button(this, u"btnCambiaPassword"_qs, u"Cambia password"_qs, {258, 240, 160, 40});
    setTabOrder(txtPassword, cmdOK);
    setTabOrder(cmdOK, cmdEsci);
    setTabOrder(cmdEsci, change);

    connect(txtPassword, &QLineEdit::textChanged, this,
            [this](const QString &typed) { cmdOK->setEnabled(!text::isBlank(typed)); });
    // Enter is ignored on blank text, the same rule that keeps OK disabled, so an empty box never
    // reaches confirm.
    connect(txtPassword, &QLineEdit::returnPressed, this, [this] {
        if (!text::isBlank(txtPassword->text()))
            confirm();
    });
    connect(cmdOK, &QPushButton::clicked, this, &TfrmPassword::confirm);
    connect(cmdEsci, &QPushButton::clicked, this, &QWidget::close);
    connect(change, &QPushButton::clicked, this, &TfrmPassword::changePasswordRequested);
}

void TfrmPassword::showEvent(QShowEvent *event)
{
    FixedWindow::showEvent(event);
    // Focus is set after the base class has shown the window, so typing can start at once.
    txtPassword->setFocus();
}

// However the login window is closed (its exit button, or the window manager), the program ends:
// nothing else could bring a window back.
void TfrmPassword::closeEvent(QCloseEvent *event)
{
    event->accept();
    Q_EMIT programEnds();
}

void TfrmPassword::showEmpty()
{
    // Clearing an emptied box also disables OK through the textChanged connection.
    txtPassword->clear();
    show();
    activateWindow();
    txtPassword->setFocus();
}

void TfrmPassword::confirm()
{
    // A new PasswordStore is built on every attempt, so the file is read again and a password just
    // changed in the other window counts at once.
    switch (PasswordStore(m_folder.file(files::kPassword)).check(txtPassword->text())) {
    case PasswordStore::Check::Match:
        Q_EMIT accepted();
        break;
    case PasswordStore::Check::NoMatch:
        MessageBox::plain(this, u"Attenzione: password errata."_qs);
        txtPassword->clear();
        txtPassword->setFocus();
        break;
    // The typed text stays and nothing is emitted, so the user is left on the login window.
    case PasswordStore::Check::ReadError:
        MessageBox::plain(this,
                          u"Attenzione: si è verificato un errore durante la procedura di lettura della "
                          u"password. Si consiglia di reinstallare il software."_qs);
        break;
    }
}
