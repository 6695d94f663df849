// A day's work with the keyboard alone and a screen reader: list entries opened with keys, the focus
// coming back after a dialog, texts and keys a screen reader is told, Escape in the dialogs.
#include "GuiHelpers.h"
#include "RecordingMessageBox.h"
#include "RecordingShell.h"
#include "WindowHelpers.h"
#include "app/Avvio.h"
#include "app/CambiaPassword.h"
#include "app/Guida.h"
#include "app/GuideTexts.h"
#include "app/Info.h"
#include "app/OpenURL.h"
#include "app/Password.h"
#include "app/Splash.h"
#include "checks/CodFisc.h"
#include "drivers/AllegaCartella.h"
#include "drivers/Anagrafica.h"
#include "export/ExpArchivio.h"
#include "reports/Printouts.h"
#include "search/Records.h"
#include "search/SearchWindow.h"
#include "search/SummaryWindow.h"
#include "sheets/Fogli_Servizio.h"
#include "sheets/StampaFoglio.h"
#include "storage/Archives.h"
#include "ui/Link.h"
#include "ui/Look.h"

#include <QAccessible>
#include <QComboBox>
#include <QLabel>
#include <QSignalSpy>
#include <QTableView>
#include <QTemporaryDir>

#include <memory>

using D = driver::Field;
using S = sheet::Field;

namespace {

// Returns the accessibility interface Qt builds for a widget; the tests read roles, names,
// descriptions, relations and actions through it, as a screen reader would.
QAccessibleInterface *accessible(QWidget *w) { return QAccessible::queryAccessibleInterface(w); }

// Gives the object name of the widget that holds the application's focus, or an empty QString when
// none does, so a comparison fails instead of dereferencing null.
QString focusedName()
{
    return QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString();
}

// Sends the key to whichever widget has the focus at that moment, so a run of Tabs follows the
// window's real focus chain rather than a fixed target.
void key(Qt::Key k, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QTest::keyClick(QApplication::focusWidget(), k, modifiers);
}

} // namespace

// Each slot gets a fresh temporary folder with the same archives and a fresh message recorder from
// init(), so rows and slots cannot see each other's saved records or messages.
class TestKeyboardOnly : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;
    // Rooted in the temporary directory; every editor and dialog is built on it and reads the
    // archives init() writes there.
    std::unique_ptr<ProgramFolder> m_folder;
    // Collects the messages the program would have shown; take() empties it, so most tests end by
    // checking it is empty, and answers queues the replies given to questions.
    std::unique_ptr<RecordingMessageBox> m_messages;

    // Waits until the window is active because key() sends to the focus widget, which only exists
    // in the active window; returns nullptr otherwise, so every caller must QVERIFY the result.
    template <class Editor> std::unique_ptr<Editor> openEditor()
    {
        auto editor = std::make_unique<Editor>(*m_folder);
        editor->show();
        if (!QTest::qWaitForWindowActive(editor.get()))
            return nullptr;
        return editor;
    }

private Q_SLOTS:
    // Applied once for the whole run, so fonts and sizes are the program's own in every test.
    void initTestCase() { look::applyProgramWide(); }

    // Runs before each test function and before each data row, so a row that saved or changed
    // records leaves nothing for the next.
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        m_folder = std::make_unique<ProgramFolder>(m_dir->path());
        m_messages = std::make_unique<RecordingMessageBox>();
        // Two drivers on holiday, two at work, all free for trips; two sheets still open.
        QList<QByteArray> drivers;
        // Names are in alphabetical order and the first two are on holiday; the expected second
        // list lines in the data table follow from this.
        for (const auto &[name, holiday] : {std::pair{u"Abate Anna"_qs, true},
                                            {u"Bruni Bruno"_qs, true},
                                            {u"Conti Carla"_qs, false},
                                            {u"Dori Dario"_qs, false}}) {
            // The plate is "AB" plus the first three letters upper-cased, for example "Abate Anna"
            // gives "ABABA" and "Bruni Bruno" gives "ABBRU"; every driver shares the city and the
            // tax code.
            drivers << driverBytes({{D::Conducente, name},
                                    {D::Citta, u"Roma"_qs},
                                    {D::CodFisc, u"RSSMRA80A01H501U"_qs},
                                    {D::Targa, u"AB"_qs + name.left(3).toUpper()},
                                    {D::Ferie, holiday ? driver::kYes : driver::kNo},
                                    {D::Trasferte, driver::kYes}});
        }
        // A failed write ends the test function here, before any window is opened on a
        // half-written folder.
        QVERIFY(writeArchive(m_folder->file(driver::kArchiveName), drivers));
        // Two open sheets numbered 1 and 2, so a sheet list's second line is sheet 2.
        QVERIFY(writeArchive(m_folder->file(sheet::kArchiveName),
                             {sheetBytes({{S::Numero, u"1"_qs}, {S::Committente, u"Hotel Uno"_qs}}),
                              sheetBytes({{S::Numero, u"2"_qs}, {S::Committente, u"Hotel Due"_qs}})}));
    }
    // Dropping the recorder after each test keeps messages from one test out of the next one's
    // take().
    void cleanup() { m_messages.reset(); }

    // Tab into the list selects its first line, Down the second, and Enter, keypad Enter or Space
    // opens it as a double-click would: in the editor, or imported into the sheet.
    void listEntriesOpenFromTheKeyboard_data()
    {
        // Whether the sheet editor or the driver editor is opened.
        QTest::addColumn<bool>("sheets");
        // Object name of the editor command that opens the list dialog.
        QTest::addColumn<QString>("command");
        // Name of a search box to type into before the list fills; empty when the list fills by
        // itself.
        QTest::addColumn<QString>("criterion");
        QTest::addColumn<QString>("opened"); // the second line's record, as its box shows it
        // The key is stored as an int and cast back to Qt::Key in the test.
        QTest::addColumn<int>("pressed");
        // The modifiers are stored as an int and cast back to Qt::KeyboardModifiers.
        QTest::addColumn<int>("modifiers");
        // Traced through init's archive: the drivers at work are Conti and Dori, so cmdServizio's
        // second line is Dori Dario; the holiday list holds Abate and Bruni, giving Bruni Bruno;
        // all four are free for trips, so that list also shows Bruni second.
        const std::tuple<bool, const char16_t *, const char16_t *, const char16_t *> windows[] = {
            {false, u"cmdServizio", nullptr, u"Dori Dario"},
            {false, u"cmdFerie", nullptr, u"Bruni Bruno"},
            {false, u"cmdTrasferte", nullptr, u"Bruni Bruno"},
            {false, u"cmdTrova", u"txtCitta", u"Bruni Bruno"},
            {true, u"cmdFogliAperti", nullptr, u"2"},
            {true, u"cmdTrova", u"txtCommittente", u"2"},
            {true, u"impConducente", u"txtCitta", u"Bruni Bruno"},
        };
        // Keypad Enter carries KeypadModifier, as a real keypad press does, so it is told apart
        // from Return.
        const std::pair<const char *, std::pair<Qt::Key, Qt::KeyboardModifiers>> keys[] = {
            {"Enter", {Qt::Key_Return, Qt::NoModifier}},
            {"keypad Enter", {Qt::Key_Enter, Qt::KeypadModifier}},
            {"Space", {Qt::Key_Space, Qt::NoModifier}}};
        // Seven windows times three keys give 21 rows, named like "drivers cmdServizio, Enter".
        for (const auto &[sheets, command, criterion, opened] : windows) {
            for (const auto &[name, k] : keys) {
                QTest::addRow("%s %s, %s", sheets ? "sheets" : "drivers",
                              qPrintable(QString::fromUtf16(command)), name)
                    << sheets << QString::fromUtf16(command)
                    << (criterion ? QString::fromUtf16(criterion) : QString()) << QString::fromUtf16(opened)
                    << int(k.first) << int(k.second);
            }
        }
    }
    // The list must be reached, walked and opened with keys alone, and the editor must then show
    // the second line's record.
    void listEntriesOpenFromTheKeyboard()
    {
        QFETCH(bool, sheets);
        QFETCH(QString, command);
        QFETCH(QString, criterion);
        QFETCH(QString, opened);
        QFETCH(int, pressed);
        QFETCH(int, modifiers);
        std::unique_ptr<WorkWindow> editor;
        QLineEdit *shown = nullptr;
        // impConducente imports a driver into the sheet, so its result shows in the driver box;
        // the other sheet commands load a sheet, whose number box then shows it.
        if (sheets) {
            auto e = openEditor<TfrmFogli_Servizio>();
            QVERIFY(e);
            shown = command == u"impConducente"_qs ? e->box(S::Conducente) : e->box(S::Numero);
            editor = std::move(e);
        } else {
            auto e = openEditor<TfrmAnagrafica>();
            QVERIFY(e);
            shown = e->box(D::Conducente);
            editor = std::move(e);
        }
        // Set only once the list steps have passed; a failing QCOMPARE inside the lambda returns
        // from the lambda alone, so the check after withWindow is what fails the test.
        bool reached = false;
        withWindow(editor.get(), command.toLatin1().constData(), [&](QDialog *d) {
            if (!criterion.isEmpty()) {
                // The letter "o" appears in every driver's city and in both sheets' client names
                // written by init(), so the search is expected to list all records.
                typeInto(child(d, criterion.toLatin1().constData()), u"o"_qs);
                press(d, "btnCerca");
            }
            auto *list = child<QListView>(d, "lstRecords");
            // At most four Tabs, stopping as soon as the list has the focus; the comparison below
            // fails if four were not enough.
            for (int tabs = 0; tabs < 4 && QApplication::focusWidget() != list; ++tabs)
                key(Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget(), list);
            // Entering the list with Tab must already select its first line.
            QCOMPARE(selectedRow(d), 0);
            key(Qt::Key_Down);
            QCOMPARE(selectedRow(d), 1);
            reached = true;
            // The key under test is sent to the list itself, which has the focus.
            key(Qt::Key(pressed), Qt::KeyboardModifiers(modifiers));
            // Opening an entry must also close the list dialog.
            QVERIFY(!d->isVisible());
        });
        QVERIFY(reached);
        // The editor box must now show the record taken from the list's second line.
        QCOMPARE(shown->text(), opened);
        // Opening from the keyboard must raise no message.
        QVERIFY(m_messages->take().isEmpty());
    }

    // A line's default action for a screen reader is the opening; the second one still selects.
    void aLinesDefaultActionOpensIt()
    {
        qint64 opened = 0;
        // The callback only records the position it is given, so the test can tell selecting a
        // line from opening it.
        SummaryWindow summary(
            summaries::Summary::Ferie, *m_folder,
            [&](qint64 position, const QByteArray &) { opened = position; }, nullptr);
        summary.show();
        QVERIFY(QTest::qWaitForWindowExposed(&summary));
        QAccessibleInterface *list = accessible(summary.findChild<QWidget *>(u"lstRecords"_qs));
        // Only the two holiday drivers written by init() are listed.
        QCOMPARE(list->childCount(), 2);
        QAccessibleInterface *line = list->child(1);
        QCOMPARE(line->role(), QAccessible::ListItem);
        QCOMPARE(list->indexOfChild(line), 1);
        // Compared with startsWith because the line's name carries more than the driver's name.
        QVERIFY(line->text(QAccessible::Name).startsWith(u"Bruni Bruno"_qs));
        QAccessibleActionInterface *actions = line->actionInterface();
        QVERIFY(actions);
        // Opening must be the first action, the one a screen reader runs by default.
        QCOMPARE(actions->actionNames().first(), QAccessibleActionInterface::pressAction());
        QCOMPARE(actions->keyBindingsForAction(QAccessibleActionInterface::pressAction()),
                 QStringList{u"Return"_qs});
        // Toggle only selects: the line becomes selected and the callback is not called, so opened
        // stays 0.
        actions->doAction(QAccessibleActionInterface::toggleAction());
        QVERIFY(line->tableCellInterface()->isSelected());
        QCOMPARE(opened, 0);
        // Press opens the line: Bruni Bruno, the second record written by init(), is expected to
        // arrive as position 2, and the window closes.
        actions->doAction(QAccessibleActionInterface::pressAction());
        QCOMPARE(opened, 2);
        QVERIFY(!summary.isVisible());
    }

    // The focus comes back to the box the check window was opened from, in an active editor: after
    // the verdict, after Chiudi, after Escape; and after a message box over the editor.
    void theFocusComesBackToTheOpener()
    {
        // The tax code check opens from the CodFisc box with F4.
        auto editor = openEditor<TfrmAnagrafica>();
        QVERIFY(editor);
        QLineEdit *codFisc = editor->box(D::CodFisc);
        typeInto(codFisc, u"RSSMRA80A01H501U"_qs);
        // Three ways to end the check window: Chiudi, Escape on its focus widget, and Controlla,
        // which gives the verdict.
        const std::function<void(QWidget *)> closings[] = {
            [](QWidget *w) { QTest::mouseClick(child<QPushButton>(w, "btnChiudi"), Qt::LeftButton); },
            [](QWidget *w) { QTest::keyClick(w->focusWidget(), Qt::Key_Escape); },
            [](QWidget *w) { QTest::mouseClick(child<QPushButton>(w, "btnControlla"), Qt::LeftButton); },
        };
        // The focus is put back on the tax code box each round, so F4 opens the check window from
        // it and the focus must return there.
        for (const auto &close : closings) {
            codFisc->setFocus();
            // The closing is set up before F4 is pressed, since the lines after key() only run
            // once the check window has closed.
            whenModalIsUp(close);
            key(Qt::Key_F4);
            // QTRY_COMPARE gives the event loop time to reactivate the editor after the modal
            // window closes.
            QTRY_COMPARE(QApplication::activeWindow(), editor.get());
            QCOMPARE(QApplication::focusWidget(), codFisc);
            QVERIFY(editor->findChild<QWidget *>(u"effCampo14"_qs) == nullptr ||
                    editor->findChild<QWidget *>(u"effCodFisc"_qs)->isVisible());
        }
        // The focus moves on once it is back: Tab reaches the next box.
        key(Qt::Key_Tab);
        // Once the focus is back, one Tab must reach the card box that follows it in the editor's
        // Tab order.
        QCOMPARE(QApplication::focusWidget(), editor->box(D::Carta));
    }

    // Each of the program's own dialogs closes on Escape as its close or cancel button closes it.
    void escapeDoesWhatCloseOrCancelDoes_data()
    {
        // Which dialog to build.
        QTest::addColumn<QString>("which");
        // The expected QDialog result code, stored as an int.
        QTest::addColumn<int>("result"); // as the button ends the dialog
        // Seven dialogs whose close or cancel button rejects them; "ricerca" and "risultati" both
        // build the driver search window below.
        for (const char *w : {"codfisc", "riepilogo", "ricerca", "risultati", "stampa", "allega", "esporta"})
            QTest::newRow(w) << QString::fromLatin1(w) << int(QDialog::Rejected);
        // Three dialogs whose only closing button accepts them.
        for (const char *w : {"guida", "info", "splash"})
            QTest::newRow(w) << QString::fromLatin1(w) << int(QDialog::Accepted);
    }
    void escapeDoesWhatCloseOrCancelDoes()
    {
        QFETCH(QString, which);
        QFETCH(int, result);
        // Six labels are given to the attachments dialog as the editor's labels; all start as
        // "prima", so a later check shows that Escape wrote nothing into them.
        std::array<QLabel, 6> labels;
        TfrmAllegaCartella::EditorLabels slots{};
        for (int i = 0; i < 6; ++i) {
            slots[i] = &labels[i];
            labels[i].setText(u"prima"_qs);
        }
        // Any name not matched before the last else, "ricerca" and "risultati", gets a driver
        // SearchWindow.
        std::unique_ptr<QDialog> dialog;
        if (which == u"codfisc")
            dialog = std::make_unique<TfrmCodFisc>(nullptr);
        else if (which == u"guida")
            dialog = std::make_unique<TfrmGuida>(*m_folder, nullptr);
        else if (which == u"info")
            dialog = std::make_unique<TfrmInfo>(nullptr);
        else if (which == u"splash")
            dialog = std::make_unique<TfrmSplash>(nullptr);
        else if (which == u"riepilogo")
            dialog =
                std::make_unique<SummaryWindow>(summaries::Summary::Servizio, *m_folder, nullptr, nullptr);
        else if (which == u"stampa")
            dialog = std::make_unique<TfrmStampaFoglio>(report::ControlTexts{}, nullptr);
        else if (which == u"allega")
            dialog = std::make_unique<TfrmAllegaCartella>(*m_folder, slots, nullptr);
        else if (which == u"esporta")
            dialog = std::make_unique<TfrmExpFogli>(*m_folder, nullptr);
        else
            dialog = std::make_unique<SearchWindow>(criteria::Search::Drivers, *m_folder, nullptr);
        dialog->show();
        QVERIFY(QTest::qWaitForWindowActive(dialog.get()));
        // For "risultati" a search is run first, so Escape is pressed while results are shown.
        if (which == u"risultati")
            static_cast<SearchWindow *>(dialog.get())->search();
        // Escape goes to the dialog's focus widget, so it must have one.
        QVERIFY(dialog->focusWidget());
        QTest::keyClick(dialog->focusWidget(), Qt::Key_Escape);
        QVERIFY(!dialog->isVisible());
        // The result code must match what the dialog's close or cancel button gives.
        QCOMPARE(dialog->result(), result);
        // The attachments dialog must not have applied anything to the editor's labels.
        QCOMPARE(labels[0].text(), u"prima"_qs);
        QVERIFY(m_messages->take().isEmpty());
    }

    // The editors and the login are no dialogs: Escape leaves them as they are (the login's Esci would
    // end the program). The change-password window only closes, so Escape closes it as Chiudi does.
    void escapeLeavesTheEditorsAlone()
    {
        // The login window must ignore Escape.
        TfrmPassword login(*m_folder);
        login.show();
        QVERIFY(QTest::qWaitForWindowActive(&login));
        // The key goes to the active login window's focus widget; the window must still be visible
        // afterwards.
        key(Qt::Key_Escape);
        QVERIFY(login.isVisible());
        TfrmCambiaPassword change(*m_folder);
        // The spy counts closed signals, which must fire exactly once when Escape closes the
        // window.
        QSignalSpy closed(&change, &TfrmCambiaPassword::closed);
        change.show();
        QVERIFY(QTest::qWaitForWindowActive(&change));
        key(Qt::Key_Escape);
        QVERIFY(!change.isVisible());
        QCOMPARE(closed.count(), 1);

        // Text typed into an editor must survive Escape, and no question may be asked.
        auto editor = openEditor<TfrmFogli_Servizio>();
        QVERIFY(editor);
        typeInto(editor->box(S::Numero), u"7"_qs);
        key(Qt::Key_Escape);
        QVERIFY(editor->isVisible());
        QCOMPARE(editor->box(S::Numero)->text(), u"7"_qs);
        QVERIFY(m_messages->take().isEmpty());
    }

    // Painted texts reach a screen reader: the login banner's lines (the first password among them)
    // are also the password box's description; the editors' position label says what it counts.
    void paintedTextsAreReadable()
    {
        // Painted banner texts must reach a screen reader.
        TfrmPassword login(*m_folder);
        login.show();
        QVERIFY(QTest::qWaitForWindowActive(&login));
        // The banner is read as static text named "Password"; its description holds the lines it
        // paints.
        QAccessibleInterface *banner = accessible(login.findChild<QWidget *>(u"imgLogo"_qs));
        QCOMPARE(banner->role(), QAccessible::StaticText);
        QCOMPARE(banner->text(QAccessible::Name), u"Password"_qs);
        const QString firstPassword = u"Al primo accesso la password è: bradimontesalo"_qs;
        QVERIFY(banner->text(QAccessible::Description).contains(firstPassword));
        // The password box repeats the banner's lines in its own description, so they are read
        // when the box takes the focus.
        QAccessibleInterface *box = accessible(login.findChild<QWidget *>(u"txtPassword"_qs));
        QVERIFY(box->text(QAccessible::Description).contains(firstPassword));

        // The print dialog is built with empty control texts and never shown; its banner
        // description is still read from the interface.
        TfrmStampaFoglio print({}, nullptr);
        QVERIFY(accessible(print.findChild<QWidget *>(u"imgLogo"_qs))
                    ->text(QAccessible::Description)
                    .contains(u"premere Annulla"_qs));

        auto editor = openEditor<TfrmAnagrafica>();
        QVERIFY(editor);
        QAccessibleInterface *position = accessible(editor->findChild<QWidget *>(u"lblPosizione"_qs));
        // A new editor starts on a record not yet saved.
        QCOMPARE(position->text(QAccessible::Name), u"Nuova scheda, non ancora in archivio"_qs);
        // cmdUltimo moves to the last record; init() wrote four drivers, so the label reads
        // "Scheda n. 4 in archivio".
        click(child<Picture>(editor.get(), "cmdUltimo"));
        QCOMPARE(position->text(QAccessible::Name), u"Scheda n. 4 in archivio"_qs);

        // The province list is named by its label, as Linux screen readers expect: through the label.
        QAccessibleInterface *province = accessible(editor->province());
        // Exactly one label relation, and it must be the "Prov." label.
        const auto labels = province->relations(QAccessible::Label);
        QCOMPARE(labels.size(), 1);
        QCOMPARE(labels.first().first->text(QAccessible::Name), u"Prov."_qs);
        // The combo box's edit field must use the same font as the city box.
        QCOMPARE(editor->province()->lineEdit()->font(), editor->box(D::Citta)->font());
    }

    // The launcher's pictures and the windows' links take the focus with Tab and open with Enter or
    // Space, as a click does.
    void picturesAndLinksAreReachable()
    {
        // The launcher is shown first; its initial focus must be on btnApp02.
        TfrmAvvio launcher(*m_folder);
        launcher.show();
        QVERIFY(QTest::qWaitForWindowActive(&launcher));
        // Records what the program asks the system shell to open, in shell.opened.
        RecordingShell shell;
        QCOMPARE(focusedName(), u"btnApp02"_qs);
        QStringList round;
        // Seven Tabs make a full round: the last one comes back to btnApp02, so the cycle has
        // exactly seven stops.
        for (int i = 0; i < 7; ++i) {
            key(Qt::Key_Tab);
            round << focusedName();
        }
        QCOMPARE(round, (QStringList{u"imgEsci"_qs, u"imgInfo"_qs, u"imgGuida"_qs, u"imgCopyright"_qs,
                                     u"imgSito"_qs, u"btnApp01"_qs, u"btnApp02"_qs}));
        QVERIFY(accessible(launcher.findChild<QWidget *>(u"imgSito"_qs))->state().focusable);

        // Each launcher picture and the object name of the dialog it opens.
        const std::pair<const char16_t *, const char16_t *> opens[] = {
            {u"imgInfo", u"frmInfo"}, {u"imgCopyright", u"frmSplash"}, {u"imgGuida", u"frmGuida"}};
        for (const auto &[picture, dialog] : opens) {
            QString opened;
            // The picture takes the focus, so Return below opens its dialog.
            launcher.findChild<QWidget *>(QString::fromUtf16(picture))->setFocus();
            // Set up before Return is pressed, since key() only returns once the dialog has
            // closed.
            whenModalIsUp([&](QWidget *w) {
                opened = w->objectName();
                // The link is reached with Tab and opened with Space; Escape then closes the window.
                for (int tabs = 0; tabs < 4 && !qobject_cast<Link *>(QApplication::focusWidget()); ++tabs)
                    key(Qt::Key_Tab);
                auto *link = qobject_cast<Link *>(QApplication::focusWidget());
                QVERIFY(link);
                // Space on the link must open exactly one item through the shell; the list is
                // cleared for the next round.
                key(Qt::Key_Space);
                QCOMPARE(shell.opened.size(), 1);
                shell.opened.clear();
                // Escape closes the dialog.
                key(Qt::Key_Escape);
            });
            key(Qt::Key_Return);
            QCOMPARE(opened, QString::fromUtf16(dialog));
            // QTRY_COMPARE waits for the focus to return to the picture after the modal dialog
            // closes.
            QTRY_COMPARE(focusedName(), QString::fromUtf16(picture));
        }
        // After the loop the focus is on imgGuida; in the round imgCopyright comes next, so two
        // Tabs reach imgSito.
        key(Qt::Key_Tab);
        key(Qt::Key_Tab); // past the maker's picture to the web strip
        QCOMPARE(focusedName(), u"imgSito"_qs);
        // Return on the web strip must open one item through the shell.
        key(Qt::Key_Return);
        QCOMPARE(shell.opened.size(), 1);
    }

    // The picture commands follow the boxes in the Tab order, in their column's order, and tell a
    // screen reader their shortcut.
    void pictureCommandsAreInTheTabOrder_data()
    {
        // Whether the sheet editor's Tab order is checked.
        QTest::addColumn<bool>("sheets");
        // Names reached by Tab from the last box, in order; the last entry wraps to the editor's
        // first box.
        QTest::addColumn<QStringList>("after");
        QTest::newRow("sheets") << true
                                << QStringList{u"impConducente"_qs, u"btnCodFisc"_qs, u"cmdNuovo"_qs,
                                               u"cmdSalva"_qs,      u"cmdTrova"_qs,   u"cmdAnteprima"_qs,
                                               u"cmdStampa"_qs,     u"cmdPrimo"_qs,   u"cmdIndietro"_qs,
                                               u"cmdAvanti"_qs,     u"cmdUltimo"_qs,  u"cmdFogliAperti"_qs,
                                               u"cmdEsporta"_qs,    u"cmdGuida"_qs,   u"cmdEsci"_qs,
                                               u"txtNumero"_qs};
        QTest::newRow("drivers") << false
                                 << QStringList{u"btnEmail"_qs,      u"btnCodFisc"_qs,  u"btnCarta"_qs,
                                                u"btnPartitaIva"_qs, u"btnIban"_qs,     u"cmdNuovo"_qs,
                                                u"cmdDuplica"_qs,    u"cmdFile"_qs,     u"cmdSalva"_qs,
                                                u"cmdTrova"_qs,      u"cmdStampa"_qs,   u"cmdEsporta"_qs,
                                                u"cmdFerie"_qs,      u"cmdServizio"_qs, u"cmdTrasferte"_qs,
                                                u"cmdGuida"_qs,      u"cmdEsci"_qs,     u"cmdPrimo"_qs,
                                                u"cmdIndietro"_qs,   u"cmdAvanti"_qs,   u"cmdUltimo"_qs,
                                                u"txtConducente"_qs};
    }
    void pictureCommandsAreInTheTabOrder()
    {
        QFETCH(bool, sheets);
        QFETCH(QStringList, after);
        std::unique_ptr<WorkWindow> editor;
        if (sheets)
            editor = openEditor<TfrmFogli_Servizio>();
        else
            editor = openEditor<TfrmAnagrafica>();
        QVERIFY(editor);
        // The focus starts on each editor's last box: txtChiusura for sheets, chkTrasferte for
        // drivers.
        editor->findChild<QWidget *>(sheets ? u"txtChiusura"_qs : u"chkTrasferte"_qs)->setFocus();
        QStringList reached;
        // One Tab per expected name, recording where the focus lands each time.
        for (qsizetype i = 0; i < after.size(); ++i) {
            key(Qt::Key_Tab);
            reached << focusedName();
        }
        QCOMPARE(reached, after);
        // The save picture must tell a screen reader its Ctrl+S binding and be focusable.
        QAccessibleInterface *save = accessible(editor->findChild<QWidget *>(u"cmdSalva"_qs));
        QCOMPARE(save->actionInterface()->keyBindingsForAction(QAccessibleActionInterface::pressAction()),
                 QStringList{u"Ctrl+S"_qs});
        QVERIFY(save->state().focusable);
    }

    // Buttons pressed by a key of the table tell it too; Ctrl+E acts from inside an export grid cell.
    void keysReachButtonsAndGridCells()
    {
        // Six labels given to the attachments dialog as the editor's labels.
        std::array<QLabel, 6> labels;
        TfrmAllegaCartella::EditorLabels slots{};
        for (int i = 0; i < 6; ++i)
            slots[i] = &labels[i];
        TfrmAllegaCartella attachments(*m_folder, slots, nullptr);
        attachments.show();
        QVERIFY(QTest::qWaitForWindowActive(&attachments));
        // The apply button is read as a button with its Ctrl+Return binding.
        QAccessibleInterface *apply = accessible(attachments.findChild<QWidget *>(u"btnApplica"_qs));
        QCOMPARE(apply->role(), QAccessible::Button);
        QCOMPARE(apply->text(QAccessible::Name), u"Applica e chiudi"_qs);
        QCOMPARE(apply->actionInterface()->keyBindingsForAction(QAccessibleActionInterface::pressAction()),
                 QStringList{u"Ctrl+Return"_qs});
        // Closes the attachments dialog before the export window opens, so it no longer competes
        // for the active window.
        attachments.reject();

        TfrmExpAnagrafica exporting(*m_folder, nullptr);
        exporting.show();
        QVERIFY(QTest::qWaitForWindowActive(&exporting));
        auto *grid = exporting.findChild<QTableView *>(u"grdRecords"_qs);
        grid->setFocus();
        // Scans row 0's columns left to right until a cell is editable.
        int editable = 0;
        while (editable < grid->model()->columnCount() &&
               !(grid->model()->index(0, editable).flags() & Qt::ItemIsEditable))
            ++editable;
        grid->setCurrentIndex(grid->model()->index(0, editable));
        // Opening the cell editor moves the focus to a QLineEdit inside the grid.
        grid->edit(grid->currentIndex());
        QVERIFY(qobject_cast<QLineEdit *>(QApplication::focusWidget()));
        // A false answer is queued for the question Ctrl+E raises; exactly one message must then
        // be recorded.
        m_messages->answers << false;
        key(Qt::Key_E, Qt::ControlModifier);
        QCOMPARE(m_messages->take().size(), 1);
        // Tab leaves the grid for the commands.
        grid->setFocus();
        // Tab from the grid must reach cmdEsporta.
        key(Qt::Key_Tab);
        QCOMPARE(focusedName(), u"cmdEsporta"_qs);
    }

    // The guide window's pages name their window's keys, in Italian, closing their last paragraph.
    void guidePagesNameTheKeys()
    {
        // Paragraphs are split on a blank line written with CRLF.
        const QString separator = u"\r\n\r\n"_qs;
        const std::pair<GuideText, QStringList> pages[] = {
            {guide::serviceSheets(),
             {u"Ctrl+S: Salva"_qs, u"Ctrl+Maiusc+P: Anteprima"_qs, u"Ctrl+I: Importa conducente"_qs}},
            {guide::drivers(),
             {u"Ctrl+D: Duplica"_qs, u"Alt+Freccia sinistra: Precedente"_qs, u"F4: Controlla l'IBAN"_qs}},
            {guide::launcher(), {u"F1 apre questa guida, Ctrl+Q chiude il programma"_qs}},
        };
        for (const auto &[page, keys] : pages) {
            // The last paragraph is the text after the final blank line; a body without one counts
            // as a single paragraph.
            const QString last = page.body.split(separator).last();
            for (const QString &k : keys)
                QVERIFY2(last.contains(k), qPrintable(k));
        }
    }

    // A PDF of one record is proposed under that record's name.
    void pdfNamesComeFromTheRecord()
    {
        // The number's surrounding spaces are dropped and its slash becomes a hyphen in the
        // proposed file name.
        report::Template sheet = printouts::serviceSheet();
        QVERIFY(printouts::fillServiceSheet(sheet, {{u"txtNumero"_qs, u" 2026/0141 "_qs}}));
        QCOMPARE(sheet.fileName(), u"Foglio di servizio 2026-0141.pdf"_qs);
        report::Template record = printouts::driverRecord();
        // The driver's name from txtConducente becomes the file name.
        QVERIFY(printouts::fillDriverRecord(record, {{u"txtConducente"_qs, u"Rossi Mario"_qs}}, {}));
        QCOMPARE(record.fileName(), u"Conducente Rossi Mario.pdf"_qs);
    }

    // Nothing happening after a click would leave the user guessing: a missing file is said.
    void aFileThatCannotBeOpenedIsSaid()
    {
        // A path under the temporary folder that was never created.
        const QString missing = m_dir->filePath(u"Documenti_Allegati/patente.pdf"_qs);
        // The path is passed wrapped in double quotes; the expected message names it without them.
        TMisc::Open(u'"' + missing + u'"');
        // Exactly one message, naming the missing file.
        QCOMPARE(m_messages->take(),
                 QStringList{u"Attenzione: il file %1 non è stato trovato."_qs.arg(missing)});
    }
};

// Builds the application object and runs the slots in declaration order; the moc include compiles
// the meta-object for the Q_OBJECT class declared in this file.
QTEST_MAIN(TestKeyboardOnly)
#include "tst_keyboardonly.moc"
