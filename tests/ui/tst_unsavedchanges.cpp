/*
 * Drives the two record editors, the service sheets one and the drivers one, through real windows
 * to check when the unsaved-changes question appears and what each answer does. Each test writes a
 * three-record archive into a fresh temporary folder, opens the editor on record 2, edits a
 * required box and then triggers a command. RecordingMessageBox keeps every box shown, in order,
 * and hands out the answers queued in its choices list as boxes come up. The archive bytes are
 * read before and after to prove which paths write, and that Yes rewrites only record 2 in place.
 * A child process writes record 2 to play another copy of the program saving the same record.
 */
#include "ChildProcess.h"
#include "GuiHelpers.h"
#include "RecordingMessageBox.h"
#include "WindowHelpers.h"
#include "drivers/Anagrafica.h"
#include "search/Records.h"
#include "sheets/Fogli_Servizio.h"
#include "storage/Archives.h"
#include "storage/IniProfile.h"
#include "ui/ArchiveEditing.h"
#include "ui/Look.h"
#include "ui/UnsavedChanges.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QTemporaryDir>
#include <memory>

using D = driver::Field;
using S = sheet::Field;

namespace {

// How the test meets the change on screen and answers the question.
enum class Scene
{
    Unchanged,   // the record as the program showed it
    No,          // typed into, then No
    Cancel,      // typed into, then Annulla
    Yes,         // typed into, then Sì: saved, then the command goes on
    YesRefused,  // a required box emptied, then Sì: Save refuses, so the command does not go on
    SavedBefore, // typed into and saved with Save: nothing left to ask
};

} // namespace

// The question before a command replaces or leaves the record on screen, in both editors: each
// command, each answer. The archive holds three records and the editor shows the second.
class TestUnsavedChanges : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;
    // Rooted in m_dir; the archive and settings paths are resolved through it.
    std::unique_ptr<ProgramFolder> m_folder;
    // shown keeps each box's text and type in the order raised; choices is the queue of answers
    // the next questions receive.
    std::unique_ptr<RecordingMessageBox> m_messages;
    // Held as a plain QWidget so either editor fits; cleanup destroys it first.
    std::unique_ptr<QWidget> m_editor;
    // Selects the editor, archive, box and keys every helper uses; each test sets it from its data
    // before openOnSecondRecord.
    bool m_sheets = true;

    QString archivePath() const
    {
        // The archive file matching the editor in use, inside the temporary program folder.
        return m_folder->file(m_sheets ? sheet::kArchiveName : driver::kArchiveName);
    }
    // The tests compare this with "1", "2" or "3", and with an empty text after cmdNuovo.
    QString position() const { return child<QLabel>(m_editor.get(), "lblPosizione")->text(); }
    // A required box, where the test types.
    QLineEdit *edited() const
    {
        // The written records hold "Verdi" and "Fiat" in these boxes, so typing Z at the end gives
        // "VerdiZ" or "FiatZ".
        return child<QLineEdit>(m_editor.get(), m_sheets ? "txtCommittente" : "txtMarca");
    }

    // The three records differ only in Numero or Conducente, so each one can be found by that key
    // in a list.
    void openOnSecondRecord()
    {
        if (m_sheets) {
            QList<QByteArray> sheets;
            for (const char16_t *n : {u"N-111", u"N-222", u"N-333"})
                sheets << sheetBytes({{S::Numero, QString::fromUtf16(n)},
                                      {S::Tipo, u"A"_qs},
                                      {S::Vettore, u"NCC Rossi"_qs},
                                      {S::Conducente, u"Bianchi"_qs},
                                      {S::Targa, u"AB123CD"_qs},
                                      {S::Committente, u"Verdi"_qs}});
            QVERIFY(writeArchive(archivePath(), sheets));
            m_editor = std::make_unique<TfrmFogli_Servizio>(*m_folder);
        } else {
            QList<QByteArray> drivers;
            for (const char16_t *n : {u"Uno Mario", u"Due Mario", u"Tre Mario"})
                drivers << driverBytes({{D::Conducente, QString::fromUtf16(n)},
                                        {D::TelCel, u"333"_qs},
                                        {D::Marca, u"Fiat"_qs},
                                        {D::Modello, u"Ulysse"_qs},
                                        {D::Targa, u"AB123CD"_qs},
                                        {D::Ferie, u"No"_qs}});
            QVERIFY(writeArchive(archivePath(), drivers));
            m_editor = std::make_unique<TfrmAnagrafica>(*m_folder);
        }
        m_editor->show();
        QVERIFY(QTest::qWaitForWindowActive(m_editor.get()));
        // First then forward, so the editor ends on record 2 whatever record it opened on.
        click(child<Picture>(m_editor.get(), "cmdPrimo"));
        click(child<Picture>(m_editor.get(), "cmdAvanti"));
        QCOMPARE(position(), u"2"_qs);
    }

    // Opens a list or search window and double-clicks the entry of the record shown with `key`.
    void chooseIn(const char *opener, const QString &key)
    {
        // In a search window btnCerca exists and runs the search first; in a plain list child
        // finds none and the entries are read as they are.
        withWindow(m_editor.get(), opener, [key](QDialog *d) {
            if (auto *search = child<QPushButton>(d, "btnCerca"))
                QTest::mouseClick(search, Qt::LeftButton);
            // The first entry line containing the key is taken, and its distance from the start
            // gives the row to double-click.
            const QStringList lines = entries(d);
            const auto row = std::find_if(lines.begin(), lines.end(),
                                          [&](const QString &line) { return line.contains(key); });
            QVERIFY(row != lines.end());
            doubleClickRow(d, int(row - lines.begin()));
        });
    }
    // N-333 or Tre Mario, the key of record 3.
    void chooseThirdIn(const char *opener) { chooseIn(opener, m_sheets ? u"N-333"_qs : u"Tre Mario"_qs); }

    // Saves record 2 as another copy of the program would, from another process: `value` in the
    // box the test types into.
    void saveFromAnotherCopy(const QString &value)
    {
        // Path and mode are read in this process, before the child runs.
        const QString path = archivePath();
        const bool sheets = m_sheets;
        QCOMPARE(runInChild([&] {
                     // The record length in bytes for each archive, the same one storedSecond uses
                     // to slice record 2.
                     const int size = sheets ? 2716 : 3206;
                     ArchiveFile other(path, size);
                     QByteArray bytes;
                     // Exit code 1 means the open or the read failed, 2 the write; only 0
                     // satisfies the comparison.
                     if (!other.open() || !other.read(2, bytes))
                         return 1;
                     // Only the box the test types into changes; the rest of the record is written
                     // back as it was read.
                     Record record(sheets ? sheet::kLayout : driver::kLayout, bytes);
                     record.setText(sheets ? int(S::Committente) : int(D::Marca), value);
                     return other.write(2, record.bytes()) ? 0 : 2;
                 }),
                 0);
    }
    // Reads record 2 straight from the file, not from the screen: with sheets, bytes 2716 to 5431.
    QString storedSecond() const
    {
        const int size = m_sheets ? 2716 : 3206;
        const Record record(m_sheets ? sheet::kLayout : driver::kLayout,
                            fileBytes(archivePath()).mid(size, size));
        return record.text(m_sheets ? int(S::Committente) : int(D::Marca));
    }

private Q_SLOTS:
    // Applied once for the whole run, before any window is built.
    void initTestCase() { look::applyProgramWide(); }

    void init()
    {
        // init runs before each data row, so every row starts in an empty directory with no
        // archive and no settings.
        m_dir = std::make_unique<QTemporaryDir>();
        m_folder = std::make_unique<ProgramFolder>(m_dir->path());
        m_messages = std::make_unique<RecordingMessageBox>();
    }
    void cleanup()
    {
        // The editor goes before the recorder; the folder and directory stay until the next init
        // replaces them.
        m_editor.reset();
        m_messages.reset();
    }

    // Two editors by nine commands by six scenes gives 108 rows; wentTo is "closed" where the
    // editor ends hidden and empty for a new record.
    void askedBeforeLeavingTheRecord_data()
    {
        QTest::addColumn<bool>("sheets");
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("wentTo"); // the position label once the command has gone on
        QTest::addColumn<int>("scene");
        const std::pair<const char *, const char *> commands[] = {
            {"cmdPrimo", "1"},       {"cmdIndietro", "1"}, {"cmdAvanti", "3"},
            {"cmdUltimo", "3"},      {"cmdNuovo", ""},     {"cmdEsci", "closed"},
            {"title bar", "closed"}, {"cmdTrova", "3"},    {"summary", "3"},
        };
        const std::pair<Scene, const char *> scenes[] = {
            {Scene::Unchanged, "unchanged"},
            {Scene::No, "no"},
            {Scene::Cancel, "cancel"},
            {Scene::Yes, "yes"},
            {Scene::YesRefused, "yes, save refused"},
            {Scene::SavedBefore, "saved before"},
        };
        for (const bool sheets : {true, false}) {
            for (const auto &[command, wentTo] : commands) {
                for (const auto &[scene, sceneName] : scenes) {
                    // Row names read like "sheets cmdAvanti yes" or "drivers title bar saved
                    // before".
                    QTest::addRow("%s %s %s", sheets ? "sheets" : "drivers", command, sceneName)
                        << sheets << QString::fromLatin1(command) << QString::fromLatin1(wentTo)
                        << int(scene);
                }
            }
        }
    }
    void askedBeforeLeavingTheRecord()
    {
        QFETCH(bool, sheets);
        QFETCH(QString, command);
        QFETCH(QString, wentTo);
        QFETCH(int, scene);
        m_sheets = sheets;
        openOnSecondRecord();
        // Taken before any edit, so the Yes branch can prove only record 2 differs from the
        // archive as first written.
        const QByteArray stored = fileBytes(archivePath());

        const Scene s = Scene(scene);
        // An emptied required box makes Save refuse, which the Yes answer runs into.
        if (s == Scene::YesRefused) {
            edited()->selectAll();
            QTest::keyClick(edited(), Qt::Key_Delete);
        } else if (s != Scene::Unchanged) {
            // Moves the cursor to the end without selecting, so the typed Z is appended rather
            // than replacing the text.
            edited()->end(false);
            typeInto(edited(), u"Z"_qs);
        }
        // Saving first changes the file, which is why before is read only after this step.
        if (s == Scene::SavedBefore) {
            click(child<Picture>(m_editor.get(), "cmdSalva"));
            QCOMPARE(m_messages->take(), QStringList{said::kUpdated});
        }
        const QByteArray before = fileBytes(archivePath());
        // Unchanged and SavedBefore queue no answer, as no question is expected for them.
        const std::pair<Scene, Answer> answers[] = {{Scene::No, Answer::No},
                                                    {Scene::Cancel, Answer::Cancel},
                                                    {Scene::Yes, Answer::Yes},
                                                    {Scene::YesRefused, Answer::Yes}};
        for (const auto &[when, answer] : answers) {
            if (s == when)
                m_messages->choices << answer;
        }

        const QByteArray name = command.toLatin1();
        // The title bar close is reached through close(); summary opens the open-sheets list for
        // sheets and the in-service list for drivers.
        if (command == u"title bar")
            m_editor->close();
        else if (command == u"summary")
            chooseThirdIn(sheets ? "cmdFogliAperti" : "cmdServizio");
        else if (command == u"cmdTrova")
            chooseThirdIn("cmdTrova");
        else
            click(child<Picture>(m_editor.get(), name.constData()));

        const bool asked = s == Scene::No || s == Scene::Cancel || s == Scene::Yes || s == Scene::YesRefused;
        // value(0) gives an empty entry when no box was shown, so the scenes that must not ask
        // expect an empty text.
        QCOMPARE(m_messages->shown.value(0).text, asked ? UnsavedChanges::question() : QString());
        if (asked)
            QCOMPARE(m_messages->shown.value(0).type, MessageType::Confirmation);
        // An answer left in the queue would mean the question never came; one consumed answer per
        // asking scene.
        QVERIFY(m_messages->choices.isEmpty());

        const bool goesOn = s != Scene::Cancel && s != Scene::YesRefused;
        // A hidden editor reads as "closed", matching the wentTo of cmdEsci and the title bar.
        const QString at = m_editor->isVisible() ? position() : u"closed"_qs;
        // Annulla and a refused save both keep the editor on record 2, whatever the command would
        // have done.
        QCOMPARE(at, goesOn ? wentTo : u"2"_qs);
        // After Annulla the typed text remains; after the refusal the box stays empty as the test
        // left it.
        if (!goesOn) // the change is still on screen
            QCOMPARE(edited()->text(),
                     s == Scene::Cancel ? (sheets ? u"VerdiZ"_qs : u"FiatZ"_qs) : QString());

        // Only Yes writes, and writes what Save writes: the changed second record in place.
        const QByteArray after = fileBytes(archivePath());
        // Record length 2716 for sheets: bytes 0 to 2715 and from 5432 on must match the first
        // snapshot, and only the middle slice carries the change.
        if (s == Scene::Yes) {
            QCOMPARE(m_messages->shown.value(1).text, said::kUpdated);
            QCOMPARE(after.size(), stored.size());
            QVERIFY(after != stored);
            const int size = sheets ? 2716 : 3206;
            QCOMPARE(after.left(size), stored.left(size));
            QCOMPARE(after.mid(2 * size), stored.mid(2 * size));
            QVERIFY(after.mid(size, size).contains(sheets ? "VerdiZ" : "FiatZ"));
        } else {
            // For SavedBefore this compares with the file after its own save, so the command
            // itself must not write again.
            QCOMPARE(after, before);
        }
        // The refusal is a warning box following the question.
        if (s == Scene::YesRefused)
            QCOMPARE(m_messages->shown.value(1).type, MessageType::Warning);
    }

    // The question compares the screen with the record shown, by Save's rules: what Save would store
    // unchanged is no change, however it was typed.
    void noQuestionWhenNothingWouldChange_data()
    {
        // Three typing edits for both editors, then three cases that only one editor has.
        QTest::addColumn<bool>("sheets");
        QTest::addColumn<QString>("edit");
        for (const bool sheets : {true, false}) {
            for (const char *edit : {"typed and deleted", "trailing blank", "leading blank"})
                QTest::addRow("%s, %s", sheets ? "sheets" : "drivers", edit)
                    << sheets << QString::fromLatin1(edit);
        }
        QTest::newRow("drivers, In ferie clicked twice") << false << u"flag twice"_qs;
        QTest::newRow("drivers, same province again") << false << u"same province"_qs;
        QTest::newRow("sheets, new sheet with only the carrier") << true << u"carrier on a new sheet"_qs;
    }
    // Each edit leaves what Save would store equal to the stored record, so cmdEsci must close
    // without a box and without writing.
    void noQuestionWhenNothingWouldChange()
    {
        QFETCH(bool, sheets);
        QFETCH(QString, edit);
        m_sheets = sheets;
        openOnSecondRecord();
        // Null for the sheets editor; it is used only in the province case, which runs on drivers.
        auto *anagrafica = qobject_cast<TfrmAnagrafica *>(m_editor.get());
        if (edit == u"typed and deleted") {
            edited()->end(false);
            typeInto(edited(), u"Q"_qs);
            QTest::keyClick(edited(), Qt::Key_Backspace);
        } else if (edit == u"trailing blank") {
            edited()->end(false);
            typeInto(edited(), u"  "_qs);
        } else if (edit == u"leading blank") {
            edited()->home(false);
            typeInto(edited(), u" "_qs);
        } else if (edit == u"flag twice") {
            click(child<QCheckBox>(m_editor.get(), "chkFerie"));
            click(child<QCheckBox>(m_editor.get(), "chkFerie"));
        } else if (edit == u"same province") {
            // RM is saved first so the stored province is RM; the combo then passes through MI and
            // returns to RM.
            QComboBox *prov = anagrafica->province();
            prov->setCurrentIndex(prov->findText(u"RM"_qs));
            click(child<Picture>(m_editor.get(), "cmdSalva"));
            QCOMPARE(m_messages->take(), QStringList{said::kUpdated});
            prov->setCurrentIndex(prov->findText(u"MI"_qs));
            prov->setCurrentIndex(prov->findText(u"RM"_qs));
        } else {
            // A new sheet with only a carrier typed must count as nothing to save.
            click(child<Picture>(m_editor.get(), "cmdNuovo"));
            typeInto(child<QLineEdit>(m_editor.get(), "txtVettore"), u"NCC Blu"_qs);
        }
        // Guards that the edits left the required box filled; only the new sheet has it empty.
        QVERIFY(edited()->text() != QString() || edit == u"carrier on a new sheet");
        const QByteArray before = fileBytes(archivePath());
        click(child<Picture>(m_editor.get(), "cmdEsci"));
        QCOMPARE(m_messages->take(), QStringList());
        QVERIFY(!m_editor->isVisible());
        QCOMPARE(fileBytes(archivePath()), before);
    }

    // A list or search read the record before the question; after Sì saved it, the screen shows the
    // record as now stored, and a later Save keeps the edit.
    void yesBeforeAListChoiceShowsTheSavedRecord_data()
    {
        QTest::addColumn<bool>("sheets");
        QTest::addColumn<QString>("opener");
        QTest::newRow("sheets, open sheets") << true << u"cmdFogliAperti"_qs;
        QTest::newRow("sheets, search") << true << u"cmdTrova"_qs;
        QTest::newRow("drivers, in service") << false << u"cmdServizio"_qs;
        QTest::newRow("drivers, search") << false << u"cmdTrova"_qs;
    }
    // The list is opened on record 2 itself, so the choice reloads the record just saved by Yes
    // rather than the copy the list read before the question.
    void yesBeforeAListChoiceShowsTheSavedRecord()
    {
        QFETCH(bool, sheets);
        QFETCH(QString, opener);
        m_sheets = sheets;
        openOnSecondRecord();
        edited()->end(false);
        typeInto(edited(), u"Z"_qs);
        const QString changed = sheets ? u"VerdiZ"_qs : u"FiatZ"_qs;
        m_messages->choices << Answer::Yes;
        chooseIn(opener.toLatin1().constData(), sheets ? u"N-222"_qs : u"Due Mario"_qs);
        // The question comes first, then the notice of Sì's save.
        QCOMPARE(m_messages->take(), (QStringList{UnsavedChanges::question(), said::kUpdated}));
        QCOMPARE(position(), u"2"_qs);
        QCOMPARE(edited()->text(), changed);
        click(child<Picture>(m_editor.get(), "cmdSalva"));
        QCOMPARE(m_messages->take(), QStringList{said::kUpdated});
        // A second Save keeps the edit in the file, not the copy read by the list.
        QCOMPARE(storedSecond(), changed);
    }

    // Another copy of the program saved the record after this one showed it: Save asks before
    // overwriting. Sì writes the screen, No shows the stored record, Annulla changes nothing.
    void saveAfterAnotherCopySaved_data()
    {
        QTest::addColumn<bool>("sheets");
        QTest::addColumn<int>("answer");
        for (const bool sheets : {true, false}) {
            for (const auto &[answer, name] : {std::pair{Answer::Yes, "yes"}, std::pair{Answer::No, "no"},
                                               std::pair{Answer::Cancel, "cancel"}})
                QTest::addRow("%s, %s", sheets ? "sheets" : "drivers", name) << sheets << int(answer);
        }
    }
    // Another copy writes "Altrove" into record 2 after this editor showed it; this editor then
    // types Z and saves.
    void saveAfterAnotherCopySaved()
    {
        QFETCH(bool, sheets);
        QFETCH(int, answer);
        m_sheets = sheets;
        openOnSecondRecord();
        saveFromAnotherCopy(u"Altrove"_qs);
        edited()->end(false);
        typeInto(edited(), u"Z"_qs);
        const QString mine = sheets ? u"VerdiZ"_qs : u"FiatZ"_qs;
        m_messages->choices << Answer(answer);
        click(child<Picture>(m_editor.get(), "cmdSalva"));
        QCOMPARE(m_messages->shown.value(0).type, MessageType::Confirmation);
        QCOMPARE(m_messages->shown.value(0).text, editing::changedElsewhereQuestion());
        // The exact Italian wording is also pinned, beyond matching changedElsewhereQuestion.
        QCOMPARE(m_messages->shown.value(0).text,
                 u"La scheda è stata modificata da un'altra postazione dopo che è stata aperta. "
                 u"Sovrascriverla con i dati a schermo?"_qs);
        // Clears the recorded boxes so the cmdNuovo check below sees only what comes after.
        m_messages->take();
        // Sì stores the screen, No loads the other copy's record, Annulla writes nothing and keeps
        // the edit on screen.
        switch (Answer(answer)) {
        case Answer::Yes:
            QCOMPARE(storedSecond(), mine);
            QCOMPARE(edited()->text(), mine);
            break;
        case Answer::No:
            QCOMPARE(storedSecond(), u"Altrove"_qs);
            QCOMPARE(edited()->text(), u"Altrove"_qs);
            break;
        case Answer::Cancel:
            QCOMPARE(storedSecond(), u"Altrove"_qs);
            QCOMPARE(edited()->text(), mine);
            break;
        }
        QCOMPARE(position(), u"2"_qs);
        // What is on screen now counts as unsaved only after Annulla.
        click(child<Picture>(m_editor.get(), "cmdNuovo"));
        QCOMPARE(m_messages->take(),
                 Answer(answer) == Answer::Cancel ? QStringList{UnsavedChanges::question()} : QStringList());
    }

    // Filling boxes is the program's doing: a shown record, a new one, the remembered carrier, an
    // imported driver's values are no change of the user's, except the import, which the user chose.
    void onlyTheUsersChangesCount()
    {
        // The remembered carrier in the settings is what a new sheet is filled with, as the next
        // check shows.
        IniProfile(m_folder->file(files::kSettings))
            .write(u"Denominazione"_qs, u"Vettore NCC"_qs, u"NCC Gialli"_qs);
        auto editor = std::make_unique<TfrmFogli_Servizio>(*m_folder);
        editor->show();
        QVERIFY(QTest::qWaitForWindowActive(editor.get()));
        QCOMPARE(editor->box(S::Vettore)->text(), u"NCC Gialli"_qs);
        // A record loaded by showRecord, here number 7 with only Numero set, is the program's
        // doing and must raise no question on cmdNuovo.
        editor->showRecord(7, ServiceSheetRecord(sheetBytes({{S::Numero, u"N-7"_qs}})));
        click(child<Picture>(editor.get(), "cmdNuovo"));
        QVERIFY(m_messages->shown.isEmpty());

        // Importing a driver fills boxes too, but the user chose it, so the next cmdNuovo asks.
        editor->importDriver(DriverRecord(driverBytes({{D::Conducente, u"Tre Mario"_qs}})));
        click(child<Picture>(editor.get(), "cmdNuovo"));
        QCOMPARE(m_messages->take(), QStringList{UnsavedChanges::question()});
    }
};

// Creates the application object and runs each private slot, with init and cleanup around every
// data row.
QTEST_MAIN(TestUnsavedChanges)
#include "tst_unsavedchanges.moc"
