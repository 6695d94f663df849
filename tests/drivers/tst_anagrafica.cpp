/*
 * Drives the driver editor window over a temporary program folder. Each test gets a fresh editor,
 * shown and active, and a recording object that catches message boxes with their type and text.
 * Records are either written straight into the drivers archive by storeDrivers, or made by filling
 * the five required fields and clicking Salva; the archive's bytes are then checked at fixed
 * offsets. The tests cover saving, duplicating, browsing with the arrow commands, an unopenable
 * archive, each box's typing rules, the e-mail button, the hover info line and the check windows.
 */
#include "GuiHelpers.h"
#include "RecordingMessageBox.h"
#include "RecordingShell.h"
#include "checks/CheckWindow.h"
#include "drivers/Anagrafica.h"
#include "storage/Archives.h"
#include "ui/InfoLine.h"
#include "ui/Picture.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QTemporaryDir>
#include <QTimer>
#include <memory>

using driver::Field;

namespace {
// Bytes per driver record: the archive grows by this much for each record appended, and record n
// starts at (n - 1) * kSize.
constexpr int kSize = 3206;
} // namespace

class TestAnagrafica : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;
    // Each test gets a fresh program folder, so the archive starts absent.
    std::unique_ptr<ProgramFolder> m_folder;
    std::unique_ptr<TfrmAnagrafica> m_editor;
    std::unique_ptr<RecordingMessageBox> m_messages;

    // Looks up a field's box through the editor itself, not by object name.
    QLineEdit *box(Field f) const { return m_editor->box(f); }
    QString position() const { return m_editor->findChild<QLabel *>(u"lblPosizione"_qs)->text(); }
    QWidget *control(const char *name) const
    {
        return m_editor->findChild<QWidget *>(QLatin1StringView(name));
    }
    QCheckBox *check(const char *name) const
    {
        return m_editor->findChild<QCheckBox *>(QLatin1StringView(name));
    }
    // These labels hold the attachment names, which have no box in the editor.
    QLabel *hidden(const char *name) const { return m_editor->findChild<QLabel *>(QLatin1StringView(name)); }
    QString archivePath() const { return m_folder->file(driver::kArchiveName); }

    void fillRequired()
    {
        // The fields needed for a save; the plate is typed in lower case and later read back in
        // capitals.
        const std::pair<Field, QString> values[] = {{Field::Conducente, u"Rossi Mario"_qs},
                                                    {Field::TelCel, u"333 1234567"_qs},
                                                    {Field::Marca, u"Mercedes"_qs},
                                                    {Field::Modello, u"Classe E"_qs},
                                                    {Field::Targa, u"ab123cd"_qs}};
        // typeInto sends the text as typed characters, so each box's typing rule applies.
        for (const auto &[field, value] : values)
            typeInto(box(field), value);
    }

    // Appends n drivers named "Conducente 1".. "Conducente n" with attachments "contratto1.pdf"..;
    // the Ferie flag defaults to driver::kYes. The archive closes when `a` goes out of scope.
    void storeDrivers(int n, const QString &flag = driver::kYes)
    {
        ArchiveFile a = driverArchive(*m_folder);
        QVERIFY(a.open());
        // The check relies on the archive starting empty, so record i is appended as number i.
        for (int i = 1; i <= n; ++i) {
            DriverRecord r;
            r.setText(Field::Conducente, u"Conducente %1"_qs.arg(i));
            r.setText(Field::Ferie, flag);
            r.setText(Field::File01, u"contratto%1.pdf"_qs.arg(i));
            QCOMPARE(a.append(r.bytes()), i);
        }
    }

private Q_SLOTS:
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        m_folder = std::make_unique<ProgramFolder>(m_dir->path());
        m_messages = std::make_unique<RecordingMessageBox>();
        m_editor = std::make_unique<TfrmAnagrafica>(*m_folder);
        m_editor->show();
        QVERIFY(QTest::qWaitForWindowActive(m_editor.get()));
    }
    void cleanup()
    {
        m_editor.reset();
        m_messages.reset();
    }

    void opensOnANewRecord()
    {
        QCOMPARE(m_editor->windowTitle(), u" Navolta - Archivio Conducenti"_qs);
        QVERIFY(box(Field::Conducente)->hasFocus());
        QVERIFY(control("effConducente")->isVisible());
        // 112 province codes, in order from AG to VV; the Prov box takes 2 characters.
        QCOMPARE(m_editor->province()->count(), 112);
        QCOMPARE(m_editor->province()->itemText(0), u"AG"_qs);
        QCOMPARE(m_editor->province()->itemText(111), u"VV"_qs);
        QCOMPARE(box(Field::Prov)->maxLength(), 2);
        QCOMPARE(box(Field::Iban)->maxLength(), 27);
        QCOMPARE(position(), QString());
    }

    void saveAppendsThenUpdatesInPlace()
    {
        // First save: inserted as record 1, so the file is exactly one record long.
        fillRequired();
        typeInto(box(Field::Citta), u"Forlì"_qs);
        click(control("cmdSalva"));
        QCOMPARE(m_messages->take(), QStringList{said::kInserted});
        QCOMPARE(position(), u"1"_qs);
        QByteArray bytes = fileBytes(archivePath());
        QCOMPARE(bytes.size(), kSize);
        // Text fields are stored as a length byte followed by the characters: "Rossi Mario" has
        // 11, so the comparison spans 12 bytes.
        QCOMPARE(bytes.mid(0, 12), shortString("Rossi Mario"));
        // The city takes one byte per character, so the 5 letters of "Forlì" span 6 bytes with the
        // length.
        QCOMPARE(bytes.mid(287, 6), shortString("Forl\xec"));
        // The plate typed "ab123cd" is stored in capitals.
        QCOMPARE(bytes.mid(1161, 8), shortString("AB123CD"));
        QCOMPARE(bytes.mid(1694, 6), QByteArray("\x02\x4E\x6F\x02\x4E\x6F")); // both flags "No"
        // A zero byte at 1700 is an empty first attachment name.
        QCOMPARE(bytes.mid(1700, 1), QByteArray(1, '\0'));

        // Ticking Ferie and saving again updates record 1 in place: the size stays kSize and only
        // the first flag's bytes change.
        check("chkFerie")->setChecked(true);
        click(control("cmdSalva"));
        QCOMPARE(m_messages->take(), QStringList{said::kUpdated});
        bytes = fileBytes(archivePath());
        QCOMPARE(bytes.size(), kSize);
        QCOMPARE(bytes.mid(1694, 6), QByteArray("\x02\x53\xEC\x02\x4E\x6F"));
    }

    void duplicateMakesAnUnsavedCopyWithoutAttachments()
    {
        // Duplicating a record not yet in the archive is refused and creates no archive file.
        click(control("cmdDuplica"));
        QCOMPARE(m_messages->take(),
                 QStringList{u"Attenzione: la duplicazione di una scheda può avvenire soltanto "
                             u"dopo che questa è stata inserita in archivio."_qs});
        QVERIFY(!QFile::exists(archivePath()));

        storeDrivers(2);
        click(control("cmdPrimo"));
        QCOMPARE(hidden("lblFile01")->text(), u"contratto1.pdf"_qs);
        QVERIFY(check("chkFerie")->isChecked());
        // The duplicate loses its position and attachment names but keeps the other fields and the
        // flags.
        click(control("cmdDuplica"));
        QCOMPARE(
            m_messages->take(),
            QStringList{
                u"E' ora possibile apportare le proprie modifiche alla scheda corrente.\n\r\n\rAl termine "
                u"premere Salva per inserire la scheda in archivio."_qs});
        QCOMPARE(position(), QString());
        QCOMPARE(hidden("lblFile01")->text(), QString());
        QCOMPARE(box(Field::Conducente)->text(), u"Conducente 1"_qs);
        QVERIFY(check("chkFerie")->isChecked());

        // The stored drivers lack the other required fields, so they are typed before the save,
        // which appends as record 3.
        typeInto(box(Field::TelCel), u"1"_qs);
        typeInto(box(Field::Marca), u"Fiat"_qs);
        typeInto(box(Field::Modello), u"Ducato"_qs);
        typeInto(box(Field::Targa), u"zz999zz"_qs);
        click(control("cmdSalva"));
        QCOMPARE(m_messages->take(), QStringList{said::kInserted});
        QCOMPARE(position(), u"3"_qs);
        const QByteArray bytes = fileBytes(archivePath());
        QCOMPARE(bytes.size(), 3 * kSize);
        // Record 1 keeps its attachment, and the duplicate, at 2 * kSize, has an empty one.
        QCOMPARE(bytes.mid(1700, 15), shortString("contratto1.pdf")); // the original keeps its attachment
        QCOMPARE(bytes.mid(2 * kSize + 1700, 1), QByteArray(1, '\0'));
        click(control("cmdUltimo"));
        // Going to the last record shows the plate from the saved duplicate in capitals.
        QCOMPARE(box(Field::Targa)->text(), u"ZZ999ZZ"_qs);
    }

    // An archive that cannot be opened (a folder in its place): every command that reads or writes it
    // shows the access message as an error and leaves the screen as it was.
    void archiveCannotBeOpened_data()
    {
        // Each row names the command and the position shown before it runs; the same position is
        // expected afterwards.
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("shown"); // lblPosizione before, and after
        QTest::newRow("save new") << u"cmdSalva"_qs << QString();
        QTest::newRow("save stored") << u"cmdSalva"_qs << u"1"_qs;
        QTest::newRow("duplicate") << u"cmdDuplica"_qs << u"1"_qs;
        // Every arrow command is tested from a shown record 1.
        for (const char *arrow : {"cmdPrimo", "cmdIndietro", "cmdAvanti", "cmdUltimo"})
            QTest::newRow(arrow) << QString::fromLatin1(arrow) << u"1"_qs;
    }
    void archiveCannotBeOpened()
    {
        QFETCH(QString, command);
        QFETCH(QString, shown);
        // A folder named like the archive: it exists, but cannot be opened as a file.
        QVERIFY(QDir(m_dir->path()).mkdir(QString::fromUtf16(driver::kArchiveName)));
        if (!shown.isEmpty()) {
            // The record is shown under a number, as though it were stored, without writing
            // anything.
            m_editor->showRecord(shown.toLongLong(), DriverRecord());
        }
        fillRequired();
        click(control(command.toLatin1().constData()));
        QCOMPARE(m_messages->shown.size(), 1);
        QCOMPARE(m_messages->shown[0].type, MessageType::Error);
        QCOMPARE(m_messages->shown[0].text, said::kAccess);
        QCOMPARE(box(Field::Conducente)->text(), u"Rossi Mario"_qs);
        // Duplicate is the one command after which the position is expected to be empty.
        QCOMPARE(position(), command == u"cmdDuplica" ? QString() : shown);
        QVERIFY(QFileInfo(archivePath()).isDir());
    }

    void browsing()
    {
        // An arrow on a missing archive says the archive is empty.
        click(control("cmdAvanti"));
        QCOMPARE(m_messages->take(), QStringList{said::kEmpty});
        storeDrivers(3);
        // Worked path from a new record: Indietro goes to 1, Avanti moves to 2 then 3, and stays
        // at 3 at the end. Primo gives 1, Indietro stays at 1, Ultimo gives 3 and Indietro 2. No
        // message appears at either end.
        const std::pair<const char *, QString> steps[] = {
            {"cmdIndietro", u"1"_qs}, {"cmdAvanti", u"2"_qs},   {"cmdAvanti", u"3"_qs},
            {"cmdAvanti", u"3"_qs},   {"cmdPrimo", u"1"_qs},    {"cmdIndietro", u"1"_qs},
            {"cmdUltimo", u"3"_qs},   {"cmdIndietro", u"2"_qs},
        };
        for (const auto &[name, expected] : steps) {
            click(control(name));
            QCOMPARE(position(), expected);
            QCOMPARE(box(Field::Conducente)->text(), u"Conducente "_qs + expected);
        }
        QVERIFY(m_messages->shown.isEmpty());
    }

    // A flag neither "Sì" nor "No" shows unticked, whatever the previous driver had: its tick would
    // otherwise be saved into this driver.
    void flagsOtherThanYesOrNoShowUnticked()
    {
        // Stores one driver with an empty Ferie flag, while both boxes are ticked on screen.
        storeDrivers(1, QString());
        check("chkFerie")->setChecked(true);
        check("chkTrasferte")->setChecked(true);
        click(control("cmdPrimo"));
        QVERIFY(!check("chkFerie")->isChecked());
        QVERIFY(!check("chkTrasferte")->isChecked());
    }

    void typingRules()
    {
        // Worked rules: the IBAN drops spaces and turns to capitals, the e-mail and PEC lose outer
        // spaces. The card keeps digits only, so "4111-1111 a" gives "41111111", and a 9 typed
        // after Home gives "941111111".
        typeInto(box(Field::Iban), u"it60 x054"_qs);
        QCOMPARE(box(Field::Iban)->text(), u"IT60X054"_qs);
        typeInto(box(Field::Email), u" a@b.it "_qs);
        QCOMPARE(box(Field::Email)->text(), u"a@b.it"_qs);
        typeInto(box(Field::Fax), u"pec@x.it "_qs);
        QCOMPARE(box(Field::Fax)->text(), u"pec@x.it"_qs);
        typeInto(box(Field::Carta), u"4111-1111 a"_qs);
        QTest::keyClick(box(Field::Carta), Qt::Key_Home);
        typeInto(box(Field::Carta), u"9"_qs);
        QCOMPARE(box(Field::Carta)->text(), u"941111111"_qs);

        // setText bypasses the typing rule. Pressing Enter with "123 45" in the box empties it.
        box(Field::PartitaIva)->setText(u"123 45"_qs); // handed in by the program, not typed
        box(Field::PartitaIva)->setFocus();
        pressEnter(box(Field::PartitaIva));
        QCOMPARE(box(Field::PartitaIva)->text(), QString());

        QComboBox *prov = m_editor->province();
        // Index 3 is AO. Enter in Citta moves the focus to the province box, which keeps "AO" as
        // text while its index becomes -1.
        prov->setCurrentIndex(3);
        box(Field::Citta)->setFocus();
        pressEnter(box(Field::Citta));
        QVERIFY(prov->hasFocus());
        // Typing "fc" shows "FC", and Enter then moves the focus on to Compensi.
        QCOMPARE(prov->currentIndex(), -1);
        QCOMPARE(prov->currentText(), u"AO"_qs);
        prov->lineEdit()->clear();
        typeInto(prov, u"fc"_qs);
        QCOMPARE(prov->currentText(), u"FC"_qs);
        pressEnter(prov);
        QVERIFY(box(Field::Compensi)->hasFocus());

        // One typed letter stays as typed: no code from the list completes it.
        prov->setFocus();
        // One letter stays as typed, in capitals, and leaves the index at -1.
        prov->lineEdit()->clear();
        typeInto(prov, u"r"_qs);
        QCOMPARE(prov->currentText(), u"R"_qs);
        pressEnter(prov);
        QCOMPARE(prov->currentText(), u"R"_qs);
        QCOMPARE(prov->currentIndex(), -1);
    }

    // A typing rule acts on the characters that arrive, never on keys: navigation, editing and the
    // clipboard and undo shortcuts work as in any box, and pasted text passes the same rule.
    void typingRulesLeaveKeysAlone_data()
    {
        // Columns: the control's object name, the characters typed and what the box must show
        // after them.
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shows");
        // Province is a combo box; the test then works on its line edit.
        QTest::newRow("card: digits") << u"txtCarta"_qs << u"41a1 1"_qs << u"4111"_qs;
        QTest::newRow("partita IVA: digits") << u"txtPartitaIva"_qs << u"0x12"_qs << u"012"_qs;
        QTest::newRow("codice fiscale: capitals") << u"txtCodFisc"_qs << u"rss"_qs << u"RSS"_qs;
        QTest::newRow("IBAN: capitals") << u"txtIban"_qs << u"it60"_qs << u"IT60"_qs;
        QTest::newRow("plate: capitals") << u"txtTarga"_qs << u"ab1"_qs << u"AB1"_qs;
        QTest::newRow("province: capitals") << u"txtProv"_qs << u"fc"_qs << u"FC"_qs;
        QTest::newRow("PEC: trimmed") << u"txtFax"_qs << u"a@b.it"_qs << u"a@b.it"_qs;
        QTest::newRow("e-mail: trimmed") << u"txtEmail"_qs << u"c@d.it"_qs << u"c@d.it"_qs;
        QTest::newRow("name: typing limit") << u"txtConducente"_qs << u"Rossi"_qs << u"Rossi"_qs;
    }
    void typingRulesLeaveKeysAlone()
    {
        QFETCH(QString, name);
        QFETCH(QString, typed);
        QFETCH(QString, shows);
        QWidget *control = m_editor->findChild<QWidget *>(name);
        auto *combo = qobject_cast<QComboBox *>(control);
        QLineEdit *b = combo ? combo->lineEdit() : qobject_cast<QLineEdit *>(control);
        QVERIFY(b);
        const auto focused = [&] {
            return QApplication::focusWidget() == b || QApplication::focusWidget() == control;
        };
        control->setFocus();
        QVERIFY(focused());

        // Undo removes all the typing in one step, and Ctrl+Shift+Z restores it.
        typeInto(b, typed);
        QCOMPARE(b->text(), shows);
        QTest::keyClick(b, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(b->text(), QString());
        QTest::keyClick(b, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(b->text(), shows);

        QTest::keyClick(b, Qt::Key_Home);
        QCOMPARE(b->cursorPosition(), 0);
        QTest::keyClick(b, Qt::Key_Right);
        QCOMPARE(b->cursorPosition(), 1);
        QTest::keyClick(b, Qt::Key_End);
        QCOMPARE(b->cursorPosition(), shows.size());
        QTest::keyClick(b, Qt::Key_Left);
        // After End and Left, Backspace and Delete remove the second-to-last and the last
        // characters. For "FC" the cursor goes to 1 and both letters go.
        QTest::keyClick(b, Qt::Key_Backspace);
        QTest::keyClick(b, Qt::Key_Delete);
        QCOMPARE(b->text(), shows.left(shows.size() - 2));

        // Select all, copy, cut; a paste goes through the rule like typing.
        typeInto(b, typed.right(3));
        // After the last three typed characters are added, select all, copy and cut act on the
        // whole text.
        QTest::keyClick(b, Qt::Key_A, Qt::ControlModifier);
        QCOMPARE(b->selectedText(), b->text());
        const QString whole = b->text();
        QTest::keyClick(b, Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QGuiApplication::clipboard()->text(), whole);
        QTest::keyClick(b, Qt::Key_X, Qt::ControlModifier);
        QCOMPARE(b->text(), QString());
        // Pasting the raw typed text into the emptied box must give the same result as typing it.
        QGuiApplication::clipboard()->setText(typed);
        QTest::keyClick(b, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(b->text(), shows);
        QTest::keyClick(b, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(b->text(), QString());

        // Tab and Shift+Tab both move the focus out of the box.
        QTest::keyClick(b, Qt::Key_Tab);
        QVERIFY(!focused());
        control->setFocus();
        QTest::keyClick(b, Qt::Key_Backtab, Qt::ShiftModifier);
        QVERIFY(!focused());
    }

    // A message box taking the focus is not the focus leaving the box: a stored partita IVA with a
    // letter stays on screen as stored, and the highlight stays, while the box is up.
    void messageBoxLeavesTheFocusedBoxAlone()
    {
        // Without the recorder, real message boxes open.
        m_messages.reset(); // real message boxes
        DriverRecord stored;
        stored.setText(Field::PartitaIva, u"0123456789A"_qs);
        m_editor->showRecord(1, stored);
        box(Field::PartitaIva)->setFocus();
        QString shownWhileUp;
        bool highlightedWhileUp = false;
        // Runs while the box is up: it records the partita IVA's text and highlight, then closes
        // the box with Return.
        whenModalIsUp([&](QWidget *modal) {
            shownWhileUp = box(Field::PartitaIva)->text();
            highlightedWhileUp = control("effPartitaIva")->isVisible();
            QTest::keyClick(modal, Qt::Key_Return);
        });
        click(control("cmdSalva")); // the driver's name is missing: a warning
        QCOMPARE(shownWhileUp, u"0123456789A"_qs);
        QVERIFY(highlightedWhileUp);
        m_editor->activateWindow(); // what the window manager does when the box closes
        QVERIFY(QTest::qWaitForWindowActive(m_editor.get()));
        QTRY_VERIFY(box(Field::Conducente)->hasFocus());
        QVERIFY(control("effConducente")->isVisible());
        QVERIFY(!control("effPartitaIva")->isVisible());
    }

    void emailButtonAndHover()
    {
        // Records what the e-mail button opens instead of launching a mail program.
        RecordingShell shell;
        click(control("btnEmail"));
        typeInto(box(Field::Email), u"mario@rossi.it"_qs);
        click(control("btnEmail"));
        // Whatever is typed stays the address: it cannot add parameters for the mail program.
        box(Field::Email)->clear();
        // Characters such as ? = / & # arrive percent-encoded, so they stay part of the address.
        typeInto(box(Field::Email), u"a@b.it?attach=/etc/passwd&subject=x#y"_qs);
        click(control("btnEmail"));
        // An empty box still opens a bare "mailto:".
        QCOMPARE(shell.opened,
                 (QStringList{u"\"mailto:\""_qs, u"\"mailto:mario@rossi.it\""_qs,
                              u"\"mailto:a@b.it%3Fattach%3D%2Fetc%2Fpasswd%26subject%3Dx%23y\""_qs}));

        // Reads the info line, which changes as the mouse moves over controls.
        auto info = [this] { return m_editor->findChild<InfoLine *>(u"panInfo"_qs)->text(); };
        QTest::mouseMove(control("cmdDuplica"));
        QCOMPARE(
            info(),
            u"Prepara la schermata per la registrazione di una nuova scheda duplicando i dati correnti."_qs);
        QTest::mouseMove(box(Field::Via));
        QVERIFY(!info().isEmpty());
        QTest::mouseMove(control("lblPosizione"));
        QCOMPARE(info(), QString());
        QTest::mouseMove(control("chkTrasferte"));
        QVERIFY(info().contains(u"lunghe trasferte"_qs));
        // Point (2, 2) inside a section shape gives an empty info line.
        QTest::mouseMove(control("shpSezione03"), {2, 2});
        QCOMPARE(info(), QString());
        QTest::mouseMove(control("cmdDuplica"));
        QTest::mouseMove(control("shpInfo"), {2, 2}); // here the info bar is an empty area
        QCOMPARE(info(), QString());
    }

    void checkButtonsHandTheValueOver()
    {
        box(Field::Iban)->setText(u"IT60X0542811101000000123456"_qs);
        box(Field::Carta)->setText(u"  4111111111111111 "_qs);
        // Each button opens a CheckWindow with its own object name; the card value is handed over
        // trimmed.
        const std::pair<const char *, QString> buttons[] = {{"btnIban", u"frmIban"_qs},
                                                            {"btnCarta", u"frmCarta"_qs},
                                                            {"btnPartitaIva", u"frmPartitaIva"_qs},
                                                            {"btnCodFisc", u"frmCodFisc"_qs}};
        for (const auto &[button, window] : buttons) {
            QString opened, value;
            // Queued before the click, it runs while the check window's modal loop is up, then
            // reads and rejects the window.
            QTimer::singleShot(0, this, [&] {
                auto *dialog = qobject_cast<CheckWindow *>(QApplication::activeModalWidget());
                QVERIFY(dialog);
                opened = dialog->objectName();
                value = dialog->box()->text();
                dialog->reject();
            });
            click(control(button));
            QCOMPARE(opened, window);
            if (window == u"frmCarta")
                QCOMPARE(value, u"4111111111111111"_qs);
        }
    }
};

QTEST_MAIN(TestAnagrafica)
#include "tst_anagrafica.moc"
