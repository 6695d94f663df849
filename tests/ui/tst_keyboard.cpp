/*
 * Checks the program's keyboard and screen-reader support against its documentation. The key table
 * in `keyboard::commands()` must match the README table kept in `kReadmeKeys`. Each listed key
 * must change the window exactly as a click on its control does, and F4 must open the check window
 * for the focused box. Launcher focus must move as expected, and every reachable control must
 * carry the accessible name listed in `kBoxNames`. `Folder` writes a temporary program folder with
 * three sheets and three drivers, and `Scene` opens one window on it. `act()` runs an action while
 * noting and dismissing every modal window, and `effects()` gathers what a user could see, so
 * results from separate fresh scenes can be compared line by line.
 */
#include "GuiHelpers.h"
#include "RecordingFileDialog.h"
#include "RecordingMessageBox.h"
#include "RecordingShell.h"
#include "app/Avvio.h"
#include "app/CambiaPassword.h"
#include "app/Guida.h"
#include "app/Info.h"
#include "app/Password.h"
#include "app/PasswordStore.h"
#include "app/Shell.h"
#include "app/Splash.h"
#include "checks/Carta.h"
#include "checks/CodFisc.h"
#include "checks/Iban.h"
#include "checks/PartitaIva.h"
#include "drivers/AllegaCartella.h"
#include "drivers/Anagrafica.h"
#include "drivers/StampaConduttore.h"
#include "export/ExpArchivio.h"
#include "search/Records.h"
#include "search/SearchWindow.h"
#include "search/SummaryWindow.h"
#include "sheets/AnteprimaFoglio.h"
#include "sheets/Fogli_Servizio.h"
#include "sheets/StampaFoglio.h"
#include "storage/Archives.h"
#include "storage/Browsing.h"
#include "ui/Keyboard.h"
#include "ui/Picture.h"

#include <QAccessible>
#include <QCheckBox>
#include <QLabel>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <functional>
#include <memory>

namespace {

using SF = sheet::Field;
using DF = driver::Field;

// A program folder with three sheets and three drivers, and the recording doubles.
struct Folder
{
    // Each `Folder` gets its own temporary directory, removed with the `Folder`, so every `Scene`
    // has a different path; `effects()` masks it for that reason.
    QTemporaryDir dir;
    // Members initialise in declaration order, so `dir` already exists when its path is handed to
    // the program folder.
    ProgramFolder folder{dir.path()};
    // `effects()` reads what these three record: messages shown, documents opened and file dialogs
    // shown.
    RecordingMessageBox messages;
    RecordingShell shell;
    RecordingFileDialog files;

    Folder()
    {
        QList<QByteArray> sheets, drivers;
        for (int i = 1; i <= 3; ++i) {
            const QString n = QString::number(i);
            sheets << sheetBytes({{SF::Numero, n},
                                  {SF::Tipo, u"A"_qs},
                                  {SF::Vettore, u"NCC Rossi"_qs},
                                  {SF::Conducente, u"Bianchi "_qs + n},
                                  {SF::CodFisc, u"RSSMRA80A01H501U"_qs},
                                  {SF::Targa, u"AB12"_qs + n},
                                  {SF::Committente, u"Verdi Spa"_qs}});
            // Every driver has `Ferie` and `Trasferte` set to `driver::kYes`, so the holiday
            // summary in `listsExposeTheirLines` lists all three.
            drivers << driverBytes({{DF::Conducente, u"Bianchi "_qs + n},
                                    {DF::TelCel, u"333 "_qs + n},
                                    {DF::Email, u"b"_qs + n + u"@example.it"_qs},
                                    {DF::CodFisc, u"RSSMRA80A01H501U"_qs},
                                    {DF::Carta, u"4111111111111111"_qs},
                                    {DF::PartitaIva, u"12345678903"_qs},
                                    {DF::Iban, u"IT60X0542811101000000123456"_qs},
                                    {DF::Marca, u"Fiat"_qs},
                                    {DF::Modello, u"Tipo"_qs},
                                    {DF::Targa, u"CD34"_qs + n},
                                    {DF::Ferie, driver::kYes},
                                    {DF::Trasferte, driver::kYes}});
        }
        // The archives get the records in order 1, 2, 3, which is the order the browse commands
        // and the summary rows follow.
        writeArchive(folder.file(sheet::kArchiveName), sheets);
        writeArchive(folder.file(driver::kArchiveName), drivers);
    }
};

// One window of the table on a folder, with what it did so far.
struct Scene
{
    // Members are destroyed in reverse order, so `window` goes before `editorLabels`, whose labels
    // it points at, and before the folder it reads from.
    Folder folder;
    std::array<QLabel, 6> editorLabels; // the driver editor's attachment slots, for "Allega file"
    // Owns the one window under test; which class it holds depends on the constructor's argument.
    std::unique_ptr<QWidget> window;
    // Filled in order by the launcher's `programEnds` and by `act()`, one entry per modal window
    // seen.
    QStringList events;

    // `which` is one of the keyboard window flags; each case builds that window and wires what it
    // needs before the final `show()`.
    explicit Scene(unsigned which)
    {
        switch (which) {
        case keyboard::Launcher: {
            auto *launcher = new TfrmAvvio(folder.folder);
            // Ending the program opens no modal window, so the signal is turned into an event line
            // that `effects()` can compare.
            QObject::connect(launcher, &TfrmAvvio::programEnds, [this] { events << u"program ends"_qs; });
            window.reset(launcher);
            break;
        }
        case keyboard::Sheets: {
            auto *editor = new TfrmFogli_Servizio(folder.folder);
            window.reset(editor);
            // The editor is shown before browsing; the guard in `show()` turns the later call
            // after the switch into a no-op.
            show();
            // First then Next leaves the second of three records on screen, so moving back and
            // moving forward both have a record to reach.
            editor->browse(BrowseCommand::First);
            editor->browse(BrowseCommand::Next);
            break;
        }
        case keyboard::Drivers: {
            auto *editor = new TfrmAnagrafica(folder.folder);
            window.reset(editor);
            show();
            editor->browse(BrowseCommand::First);
            editor->browse(BrowseCommand::Next);
            break;
        }
        case keyboard::Attachments: {
            // Value-initialised, so every slot pointer starts null before the loop fills all six.
            TfrmAllegaCartella::EditorLabels labels{};
            for (int i = 0; i < 6; ++i) {
                // Slots 0 to 2 get "documento1.pdf" to "documento3.pdf", and slots 3 to 5 get
                // "Documento 1" to "Documento 3" (i − 2).
                editorLabels[i].setText(i < 3 ? u"documento%1.pdf"_qs.arg(i + 1)
                                              : u"Documento %1"_qs.arg(i - 2));
                labels[i] = &editorLabels[i];
            }
            auto *attachments = new TfrmAllegaCartella(folder.folder, labels, nullptr);
            // Set before `loadFromEditor()` so the window reads its slots with this label text
            // already in place.
            attachments->lblMemory->setText(u"anagrafica"_qs);
            attachments->loadFromEditor();
            window.reset(attachments);
            break;
        }
        case keyboard::Exports:
            window = std::make_unique<TfrmExpFogli>(folder.folder, nullptr);
            break;
        }
        // For Sheets and Drivers the window is already visible, and `show()` returns at once.
        show();
        // Drains what setup showed, so messages from opening and browsing do not count as effects
        // of the action.
        folder.messages.take();
    }

    void show()
    {
        // A second wait for activation is skipped when the window is already up.
        if (window->isVisible())
            return;
        window->show();
        // `QVERIFY` in a void function records the failure and returns from `show()` only; the
        // caller keeps running.
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
    }

    // Runs the action; every window it opens modally is noted with the value in its first box,
    // then closed.
    void act(const std::function<void()> &action)
    {
        // The timer fires inside the nested event loop of any modal dialog the action opens, which
        // lets a blocking `exec()` return so the action can finish.
        QTimer watch;
        QObject::connect(&watch, &QTimer::timeout, [this] {
            QWidget *modal = QApplication::activeModalWidget();
            // Ignores ticks with no modal window, with the scene's own window as the modal one, or
            // with the modal not yet active; the next tick, 5 ms later, tries again.
            if (!modal || modal == window.get() || QApplication::activeWindow() != modal)
                return;
            // The text of the first `QLineEdit` child shows what the window was opened with. For
            // example, F4 on a codice fiscale gives "frmCodFisc [BNCGNN75C12F205X]", and a window
            // without a box gives "name []".
            const auto *box = modal->findChild<QLineEdit *>();
            events << modal->objectName() + u" ["_qs + (box ? box->text() : QString()) + u']';
            // A dialog is rejected, so the code that opened it sees a cancel; other modal widgets
            // are just closed.
            if (auto *dialog = qobject_cast<QDialog *>(modal))
                dialog->done(QDialog::Rejected);
            else
                modal->close();
        });
        watch.start(5);
        action();
        // Gives windows or messages that arrive after the action returns 20 ms to appear while the
        // timer still watches; the timer stops when `act()` returns.
        QTest::qWait(20);
    }

    // What the user can see changed: messages, windows opened, the boxes, the position, the
    // editor's slots, documents opened, the file dialog.
    QStringList effects() const
    {
        // Line order is fixed: events, messages, opened documents, file dialog, visibility, then
        // boxes, position and slots, so two scenes compare line by line.
        QStringList seen = events;
        for (const RecordingMessageBox::Shown &m : folder.messages.shown)
            seen << u"message %1: %2"_qs.arg(int(m.type)).arg(m.text);
        seen << u"opened: "_qs + folder.shell.opened.join(u'|')
             << u"file dialog: "_qs + folder.files.shown.join(u'|')
             << u"visible: "_qs + (window->isVisible() ? u"yes"_qs : u"no"_qs);
        // Only the lines gathered so far get the folder path replaced. Box texts, the position and
        // slot texts appended below keep theirs.
        seen.replaceInStrings(folder.dir.path(), u"FOLDER"_qs);
        // One "objectName=text" line per box, in `findChildren` order, which is the same for two
        // windows of the same class.
        for (const QLineEdit *box : window->findChildren<QLineEdit *>())
            seen << box->objectName() + u'=' + box->text();
        // Only labels named `lblPosizione` are read; windows without one add no line.
        for (const QLabel *label : window->findChildren<QLabel *>(u"lblPosizione"_qs))
            seen << u"position "_qs + label->text();
        // Always six lines; outside the Attachments scene the labels stay empty, so each reads
        // "slot ".
        for (const QLabel &label : editorLabels)
            seen << u"slot "_qs + label.text();
        return seen;
    }
};

// Maps each window flag to the name used in test row names. The flags combine as a bit mask:
// commands test them with `&` against `c.windows`, and rows test them against `keyboard::Editors`.
const std::pair<unsigned, const char *> kWindows[] = {{keyboard::Launcher, "launcher"},
                                                      {keyboard::Sheets, "sheets"},
                                                      {keyboard::Drivers, "drivers"},
                                                      {keyboard::Attachments, "attachments"},
                                                      {keyboard::Exports, "export"}};

// The keys as README.md's table spells them, column by column: the control each acts as a click
// on, and the box it acts from when only there.
struct ReadmeKey
{
    // A single window flag, never a combination.
    unsigned window;
    // Key text in `QKeySequence` form, so it can be both compared with the program's table and
    // typed with `QTest::keySequence`.
    const char16_t *keys;
    const char16_t *control;
    // Null when the key works from anywhere in the window; otherwise the key is tried only with
    // this box focused.
    const char16_t *inBox = nullptr;
};

// One row per key, window and control. F4 and Del appear several times and are told apart by their
// box; rows are compared as a sorted multiset, so each duplicate must match one for one.
const ReadmeKey kReadmeKeys[] = {
    {keyboard::Sheets, u"Ctrl+S", u"cmdSalva"},
    {keyboard::Sheets, u"Ctrl+N", u"cmdNuovo"},
    {keyboard::Sheets, u"Ctrl+F", u"cmdTrova"},
    {keyboard::Sheets, u"Ctrl+P", u"cmdStampa"},
    {keyboard::Sheets, u"Ctrl+Shift+P", u"cmdAnteprima"},
    {keyboard::Sheets, u"Alt+Home", u"cmdPrimo"},
    {keyboard::Sheets, u"Alt+Left", u"cmdIndietro"},
    {keyboard::Sheets, u"Alt+Right", u"cmdAvanti"},
    {keyboard::Sheets, u"Alt+End", u"cmdUltimo"},
    {keyboard::Sheets, u"Ctrl+1", u"cmdFogliAperti"},
    {keyboard::Sheets, u"Ctrl+E", u"cmdEsporta"},
    {keyboard::Sheets, u"Ctrl+I", u"impConducente"},
    {keyboard::Sheets, u"F4", u"btnCodFisc", u"txtCodFisc"},
    {keyboard::Sheets, u"F1", u"cmdGuida"},
    {keyboard::Sheets, u"Ctrl+Q", u"cmdEsci"},

    {keyboard::Drivers, u"Ctrl+S", u"cmdSalva"},
    {keyboard::Drivers, u"Ctrl+N", u"cmdNuovo"},
    {keyboard::Drivers, u"Ctrl+D", u"cmdDuplica"},
    {keyboard::Drivers, u"Ctrl+F", u"cmdTrova"},
    {keyboard::Drivers, u"Ctrl+P", u"cmdStampa"},
    {keyboard::Drivers, u"Alt+Home", u"cmdPrimo"},
    {keyboard::Drivers, u"Alt+Left", u"cmdIndietro"},
    {keyboard::Drivers, u"Alt+Right", u"cmdAvanti"},
    {keyboard::Drivers, u"Alt+End", u"cmdUltimo"},
    {keyboard::Drivers, u"Ctrl+1", u"cmdFerie"},
    {keyboard::Drivers, u"Ctrl+2", u"cmdServizio"},
    {keyboard::Drivers, u"Ctrl+3", u"cmdTrasferte"},
    {keyboard::Drivers, u"Ctrl+E", u"cmdEsporta"},
    {keyboard::Drivers, u"Ctrl+L", u"cmdFile"},
    {keyboard::Drivers, u"Ctrl+M", u"btnEmail"},
    {keyboard::Drivers, u"F4", u"btnCodFisc", u"txtCodFisc"},
    {keyboard::Drivers, u"F4", u"btnCarta", u"txtCarta"},
    {keyboard::Drivers, u"F4", u"btnPartitaIva", u"txtPartitaIva"},
    {keyboard::Drivers, u"F4", u"btnIban", u"txtIban"},
    {keyboard::Drivers, u"F1", u"cmdGuida"},
    {keyboard::Drivers, u"Ctrl+Q", u"cmdEsci"},

    {keyboard::Attachments, u"Ctrl+1", u"btnSfoglia01"},
    {keyboard::Attachments, u"Ctrl+2", u"btnSfoglia02"},
    {keyboard::Attachments, u"Ctrl+3", u"btnSfoglia03"},
    {keyboard::Attachments, u"Alt+1", u"btnApri01"},
    {keyboard::Attachments, u"Alt+2", u"btnApri02"},
    {keyboard::Attachments, u"Alt+3", u"btnApri03"},
    {keyboard::Attachments, u"Del", u"imgCancella01", u"txtFile01"},
    {keyboard::Attachments, u"Del", u"imgCancella02", u"txtFile02"},
    {keyboard::Attachments, u"Del", u"imgCancella03", u"txtFile03"},
    {keyboard::Attachments, u"Ctrl+Return", u"btnApplica"},
    {keyboard::Attachments, u"Ctrl+Q", u"btnAnnulla"},

    {keyboard::Exports, u"Ctrl+E", u"cmdEsporta"},
    {keyboard::Exports, u"F1", u"cmdGuida"},
    {keyboard::Exports, u"Ctrl+Q", u"cmdEsci"},

    // The launcher's, from the paragraph below the table.
    {keyboard::Launcher, u"F1", u"imgGuida"},
    {keyboard::Launcher, u"Ctrl+Q", u"imgEsci"},
};

// The box a window's shortcuts are tried from, to show that a box does not keep them.
const char16_t *typingIn(unsigned window)
{
    // The boxes here are ones that have no key of their own, so a shortcut sent from them shows it
    // is not swallowed by typing.
    switch (window) {
    case keyboard::Sheets:
        return u"txtNumero";
    case keyboard::Drivers:
        return u"txtConducente";
    case keyboard::Attachments:
        return u"txtDesc01";
    // Launcher and export have no such box. The shortcut is then sent to whatever widget has focus
    // when the window opens.
    default:
        return nullptr;
    }
}

// What a screen reader says for every box, check box, list and grid: its label without the colon,
// under its section's heading where the label alone would not tell; a list or a grid, its window.
const std::pair<const char16_t *, const char16_t *> kBoxNames[] = {
    {u"frmPassword.txtPassword", u"Password"},

    {u"frmCambiaPassword.txtPasswordOld", u"Vecchia password"},
    {u"frmCambiaPassword.txtPasswordNew", u"Nuova password"},
    {u"frmCambiaPassword.txtConferma", u"Conferma nuova password"},

    {u"frmAnagrafica.txtConducente", u"Cognome e nome"},
    {u"frmAnagrafica.txtPatenti", u"Patenti di guida"},
    {u"frmAnagrafica.txtRecapito", u"Recapito preferenziale"},
    {u"frmAnagrafica.txtVia", u"Via / Piazza e numero civico"},
    {u"frmAnagrafica.txtCap", u"CAP"},
    {u"frmAnagrafica.txtCitta", u"Città"},
    {u"frmAnagrafica.txtProv", u"Prov."},
    {u"frmAnagrafica.txtProv.edit", u"Prov."},
    {u"frmAnagrafica.txtCompensi", u"Compensi pattuiti"},
    {u"frmAnagrafica.txtTelCasa", u"Tel. casa"},
    {u"frmAnagrafica.txtTelUff", u"Tel. ufficio"},
    {u"frmAnagrafica.txtTelCel", u"Tel. cellulare"},
    {u"frmAnagrafica.txtFax", u"PEC"},
    {u"frmAnagrafica.txtEmail", u"E-mail"},
    {u"frmAnagrafica.txtCodFisc", u"Codice fiscale"},
    {u"frmAnagrafica.txtCarta", u"Carta di credito n."},
    {u"frmAnagrafica.txtScadeCarta", u"Scadenza"},
    {u"frmAnagrafica.txtPartitaIva", u"Partita IVA"},
    {u"frmAnagrafica.txtIban", u"IBAN"},
    {u"frmAnagrafica.txtVeicolo", u"Tipo veicolo assegnato"},
    {u"frmAnagrafica.txtMarca", u"Marca"},
    {u"frmAnagrafica.txtModello", u"Modello"},
    {u"frmAnagrafica.txtColore", u"Colore"},
    {u"frmAnagrafica.txtAlimentazione", u"Alimentazione"},
    {u"frmAnagrafica.txtTarga", u"Targa"},
    {u"frmAnagrafica.txtProgramma", u"Programma ferie"},
    {u"frmAnagrafica.txtNote", u"Note"},
    {u"frmAnagrafica.chkFerie", u"In ferie"},
    {u"frmAnagrafica.chkTrasferte", u"Sì trasferte"},

    {u"frmFogli_Servizio.txtNumero", u"N. progressivo"},
    {u"frmFogli_Servizio.txtTipo", u"Tipo Foglio"},
    {u"frmFogli_Servizio.txtID", u"ID Foglio precedente"},
    {u"frmFogli_Servizio.txtPrenotazione", u"Data e ora prenotazione"},
    {u"frmFogli_Servizio.txtVettore", u"Vettore NCC"},
    {u"frmFogli_Servizio.txtConducente", u"Conducente"},
    {u"frmFogli_Servizio.txtCodFisc", u"Codice fiscale"},
    {u"frmFogli_Servizio.txtTarga", u"Targa veicolo"},
    {u"frmFogli_Servizio.txtCommittente", u"Dati committente"},
    {u"frmFogli_Servizio.txtPrelevamento", u"Prelevamento dell'utente: luogo, data e ora"},
    {u"frmFogli_Servizio.txtArrivo", u"Arrivo a destinazione dell'utente: luogo, data e ora"},
    {u"frmFogli_Servizio.txtPartenza", u"Partenza: luogo, data e chilometri"},
    {u"frmFogli_Servizio.txtRientro", u"Rientro: luogo, data e chilometri"},
    {u"frmFogli_Servizio.txtContratto", u"Contratto di trasporto"},
    {u"frmFogli_Servizio.txtVariazione", u"Variazione"},
    {u"frmFogli_Servizio.txtAnnullamento", u"Motivo annullamento foglio"},
    {u"frmFogli_Servizio.txtChiusura", u"Data e ora chiusura compilazione"},

    {u"frmGuida.txtGuida", u"Guida all'utilizzo del software"},

    {u"frmCodFisc.txtCodFisc", u"Immettere il codice fiscale e premere il pulsante di controllo."},

    {u"frmPartitaIva.txtPartitaIva",
     u"Immettere il numero di partita IVA e premere il pulsante di controllo."},

    {u"frmCarta.txtNumero", u"Immettere il numero di carta di credito e premere il pulsante di controllo."},

    {u"frmIban.txtIban", u"Immettere l'IBAN e premere il pulsante di controllo."},

    {u"frmAllegaCartella.txtFile01", u"Nome 1° file allegato"},
    {u"frmAllegaCartella.txtDesc01", u"Descrizione 1° file allegato"},
    {u"frmAllegaCartella.txtFile02", u"Nome 2° file allegato"},
    {u"frmAllegaCartella.txtDesc02", u"Descrizione 2° file allegato"},
    {u"frmAllegaCartella.txtFile03", u"Nome 3° file allegato"},
    {u"frmAllegaCartella.txtDesc03", u"Descrizione 3° file allegato"},

    {u"frmExpFogli.grdRecords", u"Esporta archivio Fogli di Servizio in Excel"},

    {u"frmExpAnagrafica.grdRecords", u"Esporta archivio conducenti in Excel"},

    {u"frmTrovaFogli.txtNumero", u"N. progressivo"},
    {u"frmTrovaFogli.txtTipo", u"Tipo Foglio (A, B o C)"},
    {u"frmTrovaFogli.txtID", u"ID Foglio precedente"},
    {u"frmTrovaFogli.txtPrenotazione", u"Data e ora prenotazione"},
    {u"frmTrovaFogli.txtConducente", u"Conducente"},
    {u"frmTrovaFogli.txtCodFisc", u"Codice fiscale"},
    {u"frmTrovaFogli.txtTarga", u"Targa veicolo"},
    {u"frmTrovaFogli.txtCommittente", u"Dati committente"},
    {u"frmTrovaFogli.txtPrelevamento", u"Prelevamento dell'utente"},
    {u"frmTrovaFogli.txtArrivo", u"Arrivo a destinazione dell'utente"},

    {u"frmTrovaAnagrafica.txtConducente", u"Cognome e nome"},
    {u"frmTrovaAnagrafica.txtCodFisc", u"Codice fiscale"},
    {u"frmTrovaAnagrafica.txtPatenti", u"Patenti di guida"},
    {u"frmTrovaAnagrafica.txtCitta", u"Città"},
    {u"frmTrovaAnagrafica.txtVeicolo", u"Tipo veicolo assegnato"},
    {u"frmTrovaAnagrafica.txtTarga", u"Targa"},
    {u"frmTrovaAnagrafica.txtMarca", u"Marca"},
    {u"frmTrovaAnagrafica.txtModello", u"Modello"},
    {u"frmTrovaAnagrafica.txtProgramma", u"Programma ferie"},
    {u"frmTrovaAnagrafica.txtNote", u"Note"},

    {u"frmFerie.txtTrova", u"Parole da trovare"},
    {u"frmFerie.lstRecords", u"Riepilogo conducenti in ferie"},

    {u"frmServizio.txtTrova", u"Parole da trovare"},
    {u"frmServizio.lstRecords", u"Riepilogo conducenti in servizio"},

    {u"frmTrasferte.txtTrova", u"Parole da trovare"},
    {u"frmTrasferte.lstRecords", u"Riepilogo conducenti disponibili per trasferte"},

    {u"frmFogliAperti.txtTrova", u"Parole da trovare"},
    {u"frmFogliAperti.lstRecords", u"Riepilogo Fogli di Servizio non ancora chiusi"},
};

// Used both to find interfaces and, in `everyControlIsNamed`, to tell a missing interface from a
// missing name.
QAccessibleInterface *accessible(QWidget *w) { return QAccessible::queryAccessibleInterface(w); }

} // namespace

// Each private slot runs as one test, and a slot ending in `_data` supplies the rows for the slot
// of the same name.
class TestKeyboard : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void launcherFromTheKeyboard()
    {
        // A folder of its own, so the password store written below starts from nothing.
        QTemporaryDir dir;
        Shell shell{ProgramFolder(dir.path())};
        // The store is written under the program folder before `start()`, and this must succeed
        // for the rest to run.
        QVERIFY(PasswordStore(dir.filePath(u"unins000.dll"_qs)).store(PasswordStore::kFirstAccess));
        shell.start();
        auto *password = shell.password()->findChild<QLineEdit *>(u"txtPassword"_qs);
        typeInto(password, u"bradimontesalo"_qs);
        // Enter in the password box stands in for clicking OK; after it the launcher must be the
        // active window.
        pressEnter(password);
        TfrmAvvio *launcher = shell.avvio();
        QVERIFY(QTest::qWaitForWindowActive(launcher));

        // Returns an empty name when nothing has focus, so `QCOMPARE` reports a plain mismatch
        // instead of dereferencing null.
        const auto focused = [] {
            return QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString();
        };
        // Each key goes to whatever has focus at that moment, following the focus as it moves.
        const auto press = [](Qt::Key key) { QTest::keyClick(QApplication::focusWidget(), key); };
        // The launcher opens with focus on `btnApp02`.
        QCOMPARE(focused(), u"btnApp02"_qs);
        // Tab and Backtab follow the tab chain, and the arrows move across the grid of buttons and
        // pictures. From `btnApp02`: Tab reaches `imgEsci`, then `imgInfo`, Backtab returns to
        // `imgEsci`, Left reaches `btnApp02`, Up `btnApp01`, Up `imgSito`. Then Down reaches
        // `btnApp01`, Right `btnApp02`, Down `imgEsci`, Up `btnApp02`, and Left ends on
        // `btnApp01`.
        const std::pair<Qt::Key, const char16_t *> moves[] = {
            {Qt::Key_Tab, u"imgEsci"},   {Qt::Key_Tab, u"imgInfo"},    {Qt::Key_Backtab, u"imgEsci"},
            {Qt::Key_Left, u"btnApp02"}, {Qt::Key_Up, u"btnApp01"},    {Qt::Key_Up, u"imgSito"},
            {Qt::Key_Down, u"btnApp01"}, {Qt::Key_Right, u"btnApp02"}, {Qt::Key_Down, u"imgEsci"},
            {Qt::Key_Up, u"btnApp02"},   {Qt::Key_Left, u"btnApp01"},
        };
        for (const auto &[key, to] : moves) {
            press(key);
            QCOMPARE(focused(), QString::fromUtf16(to));
        }

        // Return on `btnApp01` opens the driver editor and hides the launcher.
        press(Qt::Key_Return);
        QVERIFY(QTest::qWaitForWindowActive(shell.anagrafica()));
        QVERIFY(!launcher->isVisible());
        // Ctrl+Q from the editor goes back to the launcher instead of leaving the program.
        QTest::keySequence(QApplication::focusWidget(), QKeySequence(u"Ctrl+Q"_qs));
        QVERIFY(QTest::qWaitForWindowActive(launcher));
        QVERIFY(!shell.anagrafica()->isVisible());

        // Focus comes back to the button that opened the editor.
        QCOMPARE(focused(), u"btnApp01"_qs);
        press(Qt::Key_Right);
        // Space presses the focused button just as Return does, this time opening the sheet
        // editor.
        press(Qt::Key_Space);
        QVERIFY(QTest::qWaitForWindowActive(shell.fogliServizio()));
        QVERIFY(!launcher->isVisible());
        shell.fogliServizio()->close();
    }

    // The program's key table holds the README's keys and no others.
    void keysAreTheReadmes()
    {
        // `program` comes from `keyboard::commands()`, and `readme` from `kReadmeKeys`.
        QStringList program, readme;
        // One line per window, key and control, e.g. "<Sheets flag> F4 btnCodFisc txtCodFisc"; a
        // key without a box gets an empty fourth field.
        const auto row = [](unsigned window, const char16_t *keys, const char16_t *control,
                            const char16_t *inBox) {
            // The multi-argument `arg()` fills %2 to %4 in one pass, so text inside a control name
            // is never substituted again.
            return u"%1 %2 %3 %4"_qs.arg(window).arg(QString::fromUtf16(keys), QString::fromUtf16(control),
                                                     inBox ? QString::fromUtf16(inBox) : QString());
        };
        for (const keyboard::Command &c : keyboard::commands()) {
            for (const auto &[window, name] : kWindows) {
                // Commands without keys are skipped. A command whose mask covers several windows
                // yields one row per window, as the README lists it once per window.
                if (c.keys && (c.windows & window))
                    program << row(window, c.keys, c.control, c.inBox);
            }
        }
        for (const ReadmeKey &k : kReadmeKeys)
            readme << row(k.window, k.keys, k.control, k.inBox);
        // Sorting removes table order from the comparison but keeps duplicates, so the counts must
        // match too.
        program.sort();
        readme.sort();
        QCOMPARE(program, readme);
    }

    // Every key of the README's table does what a click on its control does, typed in a box or not.
    void shortcutActsAsTheClick_data()
    {
        QTest::addColumn<unsigned>("window");
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("focus");
        // Only rows for editor windows get a true value.
        QTest::addColumn<bool>("edited"); // the record on screen was changed first: the same question
        for (const ReadmeKey &k : kReadmeKeys) {
            // Looks up the window's name for the row title.
            const char *name = std::find_if(std::begin(kWindows), std::end(kWindows), [&](const auto &w) {
                                   return w.first == k.window;
                               })->second;
            // The key's own box when it has one, else the window's plain typing box from
            // `typingIn()`, possibly none.
            const char16_t *focus = k.inBox ? k.inBox : typingIn(k.window);
            for (const bool edited : {false, true}) {
                // The edited variant runs only for windows in the `keyboard::Editors` mask.
                if (edited && !(k.window & keyboard::Editors))
                    continue;
                // Row names read like "drivers F4 btnIban txtIban after an edit".
                QTest::addRow("%s %s %s%s", name, qPrintable(QString::fromUtf16(k.keys)),
                              qPrintable(QString::fromUtf16(k.control)), edited ? " after an edit" : "")
                    << k.window << QString::fromUtf16(k.control) << QString::fromUtf16(k.keys)
                    << (focus ? QString::fromUtf16(focus) : QString()) << edited;
            }
        }
    }
    void shortcutActsAsTheClick()
    {
        QFETCH(unsigned, window);
        QFETCH(QString, control);
        QFETCH(QString, keys);
        QFETCH(QString, focus);
        QFETCH(bool, edited);

        // Each call builds a fresh `Scene` with its own folder, so the untouched, clicked and
        // typed runs all start from the same records, focus and edit.
        const auto effectOf = [&](const std::function<void(Scene &)> &action) {
            Scene scene(window);
            // Focus is set before the edit, so the "9" is typed into the box the key is later sent
            // from.
            if (!focus.isEmpty())
                scene.window->findChild<QWidget *>(focus)->setFocus();
            if (edited)
                typeInto(QApplication::focusWidget(), u"9"_qs);
            scene.act([&] { action(scene); });
            return scene.effects();
        };
        // The baseline of what a scene shows with no action at all.
        const QStringList untouched = effectOf([](Scene &) {});
        const QStringList clicked =
            effectOf([&](Scene &s) { click(s.window->findChild<QWidget *>(control)); });
        const QStringList typed =
            effectOf([&](Scene &) { QTest::keySequence(QApplication::focusWidget(), QKeySequence(keys)); });
        // Without this a control that does nothing visible would let any key pass as equal to its
        // click.
        QVERIFY2(clicked != untouched, "the click did something to compare with");
        // Same messages, modal windows, documents, dialogs, visibility, boxes, position and slots,
        // in the same order.
        QCOMPARE(typed, clicked);
    }

    void f4ChecksTheBoxValue_data()
    {
        QTest::addColumn<bool>("sheets");
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("opened");
        // Codice fiscale value used by both the sheet and the driver rows.
        const QString cf = u"BNCGNN75C12F205X"_qs;
        QTest::newRow("sheet, codice fiscale")
            << true << u"txtCodFisc"_qs << cf << u"frmCodFisc ["_qs + cf + u']';
        // On a sheet the codice fiscale box takes eleven digits as a partita IVA and opens that
        // check instead.
        QTest::newRow("sheet, digits: partita IVA")
            << true << u"txtCodFisc"_qs << u"01234567890"_qs << u"frmPartitaIva [01234567890]"_qs;
        QTest::newRow("driver, codice fiscale")
            << false << u"txtCodFisc"_qs << cf << u"frmCodFisc ["_qs + cf + u']';
        QTest::newRow("driver, card")
            << false << u"txtCarta"_qs << u"5500000000000004"_qs << u"frmCarta [5500000000000004]"_qs;
        QTest::newRow("driver, partita IVA")
            << false << u"txtPartitaIva"_qs << u"01234567890"_qs << u"frmPartitaIva [01234567890]"_qs;
        QTest::newRow("driver, IBAN") << false << u"txtIban"_qs << u"GB82WEST12345698765432"_qs
                                      << u"frmIban [GB82WEST12345698765432]"_qs;
        // An empty expected event means F4 must open no window at all in a box without a check.
        QTest::newRow("a box without a check") << false << u"txtConducente"_qs << u"Bianchi"_qs << QString();
    }
    void f4ChecksTheBoxValue()
    {
        QFETCH(bool, sheets);
        QFETCH(QString, box);
        QFETCH(QString, value);
        QFETCH(QString, opened);
        // `sheets` picks the sheet or the driver editor, each already on the second record.
        Scene scene(sheets ? keyboard::Sheets : keyboard::Drivers);
        auto *edit = scene.window->findChild<QLineEdit *>(box);
        edit->setFocus();
        // Selecting all first makes the typed value replace the record's text instead of adding to
        // it.
        edit->selectAll();
        typeInto(edit, value);
        scene.act([&] { QTest::keyClick(QApplication::focusWidget(), Qt::Key_F4); });
        // Exactly one modal window, whose first box carries the typed value, or none for a box
        // without a check.
        QCOMPARE(scene.events, opened.isEmpty() ? QStringList() : QStringList{opened});
        // Rejecting the check window leaves the box as typed.
        QCOMPARE(edit->text(), value);
    }

    // Every control a user can reach, and every picture that acts as a button, has a name a screen
    // reader can say; such pictures are buttons, and their hover text is their description.
    void everyControlIsNamed()
    {
        Folder folder;
        // Parent of every dialog built below, so they are all deleted with it when the test ends.
        QWidget parent;
        // Empty control texts and a no-op receiver are enough to build the print and summary
        // windows.
        const report::ControlTexts none;
        const auto receiver = [](qint64, const QByteArray &) {};
        QList<std::function<QWidget *()>> dialogs = {
            [&] { return new TfrmInfo(&parent); },
            [&] { return new TfrmSplash(&parent); },
            [&] { return new TfrmGuida(folder.folder, &parent); },
            [&] { return new TfrmCodFisc(&parent); },
            [&] { return new TfrmPartitaIva(&parent); },
            [&] { return new TfrmCarta(&parent); },
            [&] { return new TfrmIban(&parent); },
            [&] { return new TfrmAllegaCartella(folder.folder, {}, &parent); },
            [&] { return new TfrmExpFogli(folder.folder, &parent); },
            [&] { return new TfrmExpAnagrafica(folder.folder, &parent); },
            [&] { return new SearchWindow(criteria::Search::Sheets, folder.folder, &parent); },
            [&] { return new SearchWindow(criteria::Search::Drivers, folder.folder, &parent); },
            [&] { return new TfrmStampaFoglio(none, &parent); },
            [&] { return new TfrmAnteprimaFoglio(none, &parent); },
            [&] { return new TfrmStampaConduttore(none, &parent); },
        };
        // One summary window per kind; `kind` is captured by value so each factory keeps its own.
        for (auto kind : {summaries::Summary::Ferie, summaries::Summary::Servizio,
                          summaries::Summary::Trasferte, summaries::Summary::FogliAperti})
            dialogs << [&, kind] { return new SummaryWindow(kind, folder.folder, receiver, &parent); };

        // The shell is not started; its windows are built by the accessors and examined as they
        // are.
        Shell shell{folder.folder};
        QList<QWidget *> windows = {shell.password(), shell.cambiaPassword(), shell.avvio(),
                                    shell.anagrafica(), shell.fogliServizio()};
        for (const auto &make : dialogs)
            windows << make();
        int named = 0;
        QStringList boxes;
        for (QWidget *window : windows) {
            // Shown so visibility and accessible interfaces reflect the window as a user meets it;
            // each is hidden again at the end of its pass.
            window->show();
            QVERIFY(QTest::qWaitForWindowExposed(window));
            for (QWidget *w : window->findChildren<QWidget *>()) {
                const auto *picture = qobject_cast<Picture *>(w);
                // A picture counts as a command only when it can be clicked.
                const bool command = picture && picture->isClickable();
                // Skips what a user cannot reach: widgets hidden within the window, and widgets
                // without tab focus unless they are clickable pictures.
                if (!w->isVisibleTo(window) || (!(w->focusPolicy() & Qt::TabFocus) && !command))
                    continue;
                QAccessibleInterface *iface = accessible(w);
                const QString where = window->objectName() + u'.' + w->objectName();
                // The failure names the window and widget, e.g. "frmAnagrafica.txtCitta".
                QVERIFY2(iface && !iface->text(QAccessible::Name).isEmpty(), qPrintable(where));
                // Clickable pictures must report the Button role, so a screen reader presents them
                // as buttons.
                if (command)
                    QVERIFY2(iface->role() == QAccessible::Button, qPrintable(where));
                // Links are named by their text, like the commands, not listed with the boxes.
                if (!picture && iface->role() != QAccessible::Link &&
                    (!qobject_cast<QAbstractButton *>(w) || qobject_cast<QCheckBox *>(w))) {
                    // The drop-down list's own edit box is named after the list.
                    const QString box =
                        w->objectName().isEmpty()
                            ? window->objectName() + u'.' + w->parentWidget()->objectName() + u".edit"_qs
                            : where;
                    // Collected as "window.object: name", e.g. "frmAnagrafica.txtProv.edit: Prov."
                    // for the drop-down's own edit box, the same form as `kBoxNames`.
                    boxes << box + u": "_qs + iface->text(QAccessible::Name);
                }
                // Counts every control checked, commands and links included, not only boxes.
                ++named;
            }
            window->hide();
        }
        // A floor, so the test cannot pass by finding next to nothing.
        QVERIFY(named > 100);
        QStringList written;
        for (const auto &[box, name] : kBoxNames)
            written << QString::fromUtf16(box) + u": "_qs + QString::fromUtf16(name);
        boxes.sort();
        written.sort();
        // The collected boxes and the written table must match both ways, so a new box needs its
        // spoken name added to `kBoxNames`.
        QCOMPARE(boxes, written);

        // Looks up a named child of a given window and returns its accessible interface.
        const auto find = [&](QWidget *window, const char16_t *name) {
            return accessible(window->findChild<QWidget *>(QString::fromUtf16(name)));
        };
        // Boxes carry an empty description, while commands describe themselves with their hover
        // text.
        const std::tuple<QWidget *, const char16_t *, const char16_t *, const char16_t *> said[] = {
            {shell.fogliServizio(), u"txtCodFisc", u"Codice fiscale", u""},
            {shell.fogliServizio(), u"txtNumero", u"N. progressivo", u""},
            {shell.fogliServizio(), u"txtPartenza", u"Partenza: luogo, data e chilometri", u""},
            {shell.fogliServizio(), u"txtCommittente", u"Dati committente", u""},
            {shell.fogliServizio(), u"cmdSalva", u"Salva",
             u"Salva o aggiorna il Foglio di Servizio corrente."},
            {shell.anagrafica(), u"txtCitta", u"Città", u""},
            {shell.anagrafica(), u"btnIban", u"Controlla l'IBAN", u"Controlla l'IBAN."},
            {shell.avvio(), u"btnApp02", u"Fogli di servizio", u""},
        };
        for (const auto &[window, name, spoken, description] : said) {
            QCOMPARE(find(window, name)->text(QAccessible::Name), QString::fromUtf16(spoken));
            QCOMPARE(find(window, name)->text(QAccessible::Description), QString::fromUtf16(description));
        }

        // A picture's press action is its click.
        QSignalSpy ends(shell.avvio(), &TfrmAvvio::programEnds);
        // `imgEsci` is the launcher's exit picture, whose click ends the program.
        QAccessibleInterface *exit = find(shell.avvio(), u"imgEsci");
        QVERIFY(exit->actionInterface());
        // A screen reader's press must emit `programEnds` exactly once, as a click does.
        exit->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        QCOMPARE(ends.count(), 1);
    }

    void listsExposeTheirLines()
    {
        Folder folder;
        // Every driver is marked on holiday (`Ferie`), so this summary should list all three.
        SummaryWindow summary(
            summaries::Summary::Ferie, folder.folder, [](qint64, const QByteArray &) {}, nullptr);
        summary.show();
        QVERIFY(QTest::qWaitForWindowExposed(&summary));
        QAccessibleInterface *list = accessible(summary.findChild<QWidget *>(u"lstRecords"_qs));
        QVERIFY(list->tableInterface());
        // One table row per driver, three in all.
        QCOMPARE(list->tableInterface()->rowCount(), 3);
        // Row 1 is the second driver in archive order, whose first cell names "Bianchi 2".
        QVERIFY(list->tableInterface()->cellAt(1, 0)->text(QAccessible::Name).contains(u"Bianchi 2"_qs));
    }

    void guideListsTheShortcuts()
    {
        // The guide is read from the folder named by `NAVOLTA_PROGRAM_DIR`.
        const QString pdf = qEnvironmentVariable("NAVOLTA_PROGRAM_DIR") + u"/Guida.pdf"_qs;
        QProcess text;
        // `-raw` keeps the text in content order, and "-" sends it to standard output.
        text.start(u"pdftotext"_qs, {u"-raw"_qs, pdf, u"-"_qs});
        QVERIFY(text.waitForFinished());
        const QString raw = QString::fromUtf8(text.readAllStandardOutput());
        // pdftotext writes a form feed between pages, so a form feed right before the heading
        // means the section starts a page.
        QVERIFY(raw.contains(u"\f8. Scorciatoie da tastiera\n"_qs)); // on a page of its own
        // Words as read: a cell's lines joined, the "fi" ligature undone.
        const QString content = QString(raw).replace(QChar(0xFB01), u"fi"_qs).simplified();
        for (const keyboard::Command &c : keyboard::commands()) {
            // Each command that has keys must name its `word` somewhere in the guide; the failure
            // message is the missing word.
            if (c.keys)
                QVERIFY2(content.contains(QString::fromUtf16(c.word)),
                         qPrintable(QString::fromUtf16(c.word)));
        }
    }
};

// Creates the application object the windows need and runs every test slot with its data rows.
QTEST_MAIN(TestKeyboard)
#include "tst_keyboard.moc"
