/*
 * Replaces the login password through three masked boxes: old password, new password and
 * confirmation. OK stays disabled until all three hold non-blank text. On OK, change runs its
 * checks in a fixed order: the old password against the stored one, then the confirmation, then
 * whether the new text can be stored, and only then the write. Each failure shows a message,
 * clears the boxes concerned and keeps the window open. A show requested by the program starts
 * with empty boxes, and every close emits closed.
 */
#include "app/CambiaPassword.h"

#include "app/PasswordStore.h"
#include "storage/Text.h"
#include "ui/Accessibility.h"
#include "ui/Banner.h"
#include "ui/EnterChain.h"
#include "ui/MessageBox.h"
#include "ui/Widgets.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>

TfrmCambiaPassword::TfrmCambiaPassword(ProgramFolder folder)
    : FixedWindow(u" Cambia password"_qs, {430, 400}), m_folder(std::move(folder))
{
    setObjectName(u"frmCambiaPassword"_qs);
    widgets::steelPanel(this, {6, 6, 418, 326});
    (new Banner(u"imgLogo"_qs, u"lucchetto"_qs, u"Cambia password"_qs,
                {u"Compila i campi sottostanti e premi OK."_qs}, this))
        ->setGeometry(12, 12, 406, 90);
    widgets::lightBand(this, {12, 110, 406, 216});

    struct Row
    {
        const char16_t *label, *labelText, *box;
    };
    const Row rows[] = {{u"lblRigo05", u"Vecchia password:", u"txtPasswordOld"},
                        {u"lblRigo06", u"Nuova password:", u"txtPasswordNew"},
                        {u"lblRigo07", u"Conferma nuova password:", u"txtConferma"}};
    QList<QWidget *> boxes;
    // Rows are 70 pixels apart starting at 116, so the labels sit at 116, 186 and 256, with each
    // box 24 pixels below its label.
    int y = 116;
    for (const Row &r : rows) {
        widgets::label(this, QString::fromUtf16(r.label), QString::fromUtf16(r.labelText), {24, y});
        QLineEdit *box = widgets::passwordBox(this, QString::fromUtf16(r.box), {24, y + 24, 382, 38});
        accessibility::nameBox(box, QString::fromUtf16(r.labelText));
        connect(box, &QLineEdit::textChanged, this, &TfrmCambiaPassword::updateOk);
        boxes << box;
        y += 70;
    }
    // The boxes are kept as QWidget pointers for enterkey::chain. The casts hold because each
    // entry came from widgets::passwordBox, in table order.
    txtPasswordOld = static_cast<QLineEdit *>(boxes[0]);
    txtPasswordNew = static_cast<QLineEdit *>(boxes[1]);
    txtConferma = static_cast<QLineEdit *>(boxes[2]);
    enterkey::chain(boxes);

    QPushButton *cmdEsci = widgets::button(this, u"cmdEsci"_qs, u"Chiudi"_qs, {12, 346, 120, 40});
    cmdOK = widgets::button(this, u"cmdOK"_qs, u"OK"_qs, {298, 346, 120, 40});
    cmdOK->setEnabled(false);
    setTabOrder(txtConferma, cmdEsci);
    setTabOrder(cmdEsci, cmdOK);
    connect(cmdEsci, &QPushButton::clicked, this, &QWidget::close);
    connect(cmdOK, &QPushButton::clicked, this, &TfrmCambiaPassword::change);
}

void TfrmCambiaPassword::keyPressEvent(QKeyEvent *event)
{
    if (event->matches(QKeySequence::Cancel))
        close();
    else
        FixedWindow::keyPressEvent(event);
}

void TfrmCambiaPassword::updateOk()
{
    // Runs on every text change in any of the three boxes.
    cmdOK->setEnabled(!text::isBlank(txtPasswordOld->text()) && !text::isBlank(txtPasswordNew->text()) &&
                      !text::isBlank(txtConferma->text()));
}

void TfrmCambiaPassword::showEvent(QShowEvent *event)
{
    FixedWindow::showEvent(event);
    // Spontaneous shows come from the window system, for example restoring a minimised window.
    // Only a show requested by the program clears the boxes, so restoring the window does not wipe
    // what is being typed.
    if (event->spontaneous())
        return;
    txtPasswordOld->clear();
    txtPasswordNew->clear();
    txtConferma->clear();
    txtPasswordOld->setFocus();
}

void TfrmCambiaPassword::closeEvent(QCloseEvent *event)
{
    event->accept();
    // Emitted for every close: Chiudi, Escape, the title bar, or the success path in change.
    Q_EMIT closed();
}

void TfrmCambiaPassword::changeFailed()
{
    MessageBox::plain(this, u"Attenzione: si è verificato un errore durante la procedura di modifica della "
                            u"password. Si consiglia di reinstallare il software."_qs);
}

void TfrmCambiaPassword::change()
{
    // A new store is built on the password file for each attempt.
    PasswordStore store(m_folder.file(files::kPassword));
    // A read error gets the same reinstall advice as a failed write. A wrong old password clears
    // only that box.
    switch (store.check(txtPasswordOld->text())) {
    case PasswordStore::Check::ReadError:
        changeFailed();
        return;
    case PasswordStore::Check::NoMatch:
        MessageBox::plain(this, u"Attenzione: vecchia password errata."_qs);
        txtPasswordOld->clear();
        txtPasswordOld->setFocus();
        return;
    case PasswordStore::Check::Match:
        break;
    }
    // Both new entries are compared after text::trimmed, and the trimmed form is what gets stored,
    // so the trimmed-off characters never become part of the password.
    const QString wanted = text::trimmed(txtPasswordNew->text());
    if (wanted != text::trimmed(txtConferma->text())) {
        MessageBox::plain(
            this, u"Attenzione: la nuova password non è stata confermata correttamente. E' necessario "
                  u"reinserire entrambi i valori."_qs);
        txtPasswordNew->clear();
        txtConferma->clear();
        txtPasswordNew->setFocus();
        return;
    }
    // This check comes after the confirmation, so the user hears about unstorable characters only
    // once both entries agree.
    if (!PasswordStore::canStore(wanted)) {
        MessageBox::plain(this,
                          u"Attenzione: la nuova password contiene caratteri che non possono essere "
                          u"memorizzati (ad esempio il simbolo dell'euro o lettere di alfabeti non latini)."
                          u"\r\n\r\nScegliere una password composta da lettere, cifre e simboli comuni."_qs);
        txtPasswordNew->clear();
        txtConferma->clear();
        txtPasswordNew->setFocus();
        return;
    }
    if (!store.store(wanted)) {
        changeFailed();
        return;
    }
    MessageBox::plain(this, u"Modifica della password completata con successo."_qs);
    // Closing after success emits closed.
    close();
}
