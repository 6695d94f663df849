/*
 * Drives the service-sheet editor through its own buttons and boxes, in a fresh temporary program
 * folder for every test, and checks the window, the recorded messages and the archive bytes on
 * disk. The helpers find widgets by object name and type text as a user would. Sheets are planted
 * directly through the sheet archive, so browsing and saving meet existing records. A
 * RecordingMessageBox captures each message unless a test drops it to get real modal boxes. The
 * read-only case runs in a child process as an unprivileged user, so root's rights cannot hide a
 * refusal.
 */
#include "ChildProcess.h"
#include "GuiHelpers.h"
#include "RecordingMessageBox.h"
#include "sheets/Fogli_Servizio.h"
#include "storage/Archives.h"
#include "storage/Browsing.h"
#include "storage/IniProfile.h"
#include "ui/InfoLine.h"
#include "ui/Picture.h"
#include "ui/TypingLimit.h"

#include <QLabel>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <memory>

using sheet::Field;

class TestFogliServizio : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<ProgramFolder> m_folder;
    std::unique_ptr<TfrmFogli_Servizio> m_editor;
    std::unique_ptr<RecordingMessageBox> m_messages;

    // The editor owns the boxes; these helpers read them back by field or by object name, so a
    // renamed widget turns into a null dereference rather than a failed comparison.
    QLineEdit *box(Field f) const { return m_editor->box(f); }
    QString position() const { return m_editor->findChild<QLabel *>(u"lblPosizione"_qs)->text(); }
    QString info() const { return m_editor->findChild<InfoLine *>(u"panInfo"_qs)->text(); }
    Picture *command(const char *name) const
    {
        return m_editor->findChild<Picture *>(QLatin1StringView(name));
    }
    QString archivePath() const { return m_folder->file(sheet::kArchiveName); }

    // Samples the centre pixel of a fresh rendering of the box, so the colour checked is the one
    // painted, whatever the stylesheet or palette says.
    static QColor colourOf(QLineEdit *b)
    {
        return b->grab().toImage().pixelColor(b->width() / 2, b->height() / 2);
    }

    void openEditor()
    {
        m_editor = std::make_unique<TfrmFogli_Servizio>(*m_folder);
        m_editor->show();
        QVERIFY(QTest::qWaitForWindowActive(m_editor.get()));
    }

    // Each box is cleared first because typing appends to what is already there, as the Targa
    // steps in upperCaseWhileTyping show.
    void fillRequired(const QString &numero)
    {
        const std::pair<Field, QString> values[] = {
            {Field::Numero, numero},           {Field::Tipo, u"a"_qs},
            {Field::Vettore, u"NCC Rossi"_qs}, {Field::Conducente, u"Bianchi"_qs},
            {Field::Targa, u"ab123cd"_qs},     {Field::Committente, u"Verdi Spa"_qs}};
        for (const auto &[field, value] : values) {
            box(field)->clear();
            typeInto(box(field), value);
        }
    }

    // Positions are 1-based and handed out in order, so the i-th append must return i. Plates go
    // in lower case here so the display can be checked against the stored form.
    void storeSheets(int n)
    {
        ArchiveFile a = sheetArchive(*m_folder);
        QVERIFY(a.open());
        for (int i = 1; i <= n; ++i) {
            ServiceSheetRecord r;
            r.setText(Field::Numero, QString::number(i));
            r.setText(Field::Vettore, u"Vettore %1"_qs.arg(i));
            r.setText(Field::Targa, u"ab%1"_qs.arg(i)); // stored in small letters by another program
            QCOMPARE(a.append(r.bytes()), i);
        }
    }

private Q_SLOTS:
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        m_folder = std::make_unique<ProgramFolder>(m_dir->path());
        m_messages = std::make_unique<RecordingMessageBox>();
        openEditor();
    }
    // The folder and temporary directory are left for the next init to replace. Only the editor
    // and the recorder are dropped here, the editor first.
    void cleanup()
    {
        m_editor.reset();
        m_messages.reset();
    }

    void opensOnANewSheet()
    {
        QCOMPARE(m_editor->windowTitle(), u" Navolta - Gestione Fogli di Servizio"_qs);
        QVERIFY(box(Field::Numero)->hasFocus());
        QCOMPARE(position(), QString());
        // The design text stands until the pointer first crosses an empty area.
        TfrmFogli_Servizio fresh(*m_folder);
        QCOMPARE(fresh.findChild<InfoLine *>(u"panInfo"_qs)->text(),
                 u"Pronto per archiviare un nuovo Foglio di Servizio..."_qs);
        QCOMPARE(box(Field::Chiusura)->maxLength(), 50);
        QCOMPARE(box(Field::Tipo)->maxLength(), 1);
    }

    void saveAppendsThenUpdatesInPlace()
    {
        storeSheets(2);
        // Two sheets are stored, so this save must append as position 3. Each sheet takes 2716
        // bytes on disk.
        fillRequired(u"  A-7  "_qs);
        typeInto(box(Field::Prelevamento), u"Città € "_qs);
        click(command("cmdSalva"));
        QCOMPARE(m_messages->take(), QStringList{said::kInserted});
        QCOMPARE(position(), u"3"_qs);
        QCOMPARE(box(Field::Numero)->text(), u"  A-7  "_qs); // the boxes keep what was typed

        QByteArray bytes = fileBytes(archivePath());
        QCOMPARE(bytes.size(), 3 * 2716);
        const QByteArray third = bytes.mid(2 * 2716);
        // Each stored text is compared over one byte more than its length. Numero is stored
        // trimmed, while Tipo and Targa are stored upper-cased although their boxes may show
        // otherwise.
        QCOMPARE(third.mid(0, 4), shortString("A-7"));
        QCOMPARE(third.mid(21, 2), shortString("A"));
        QCOMPARE(third.mid(644, 8), shortString("AB123CD"));
        // Each character takes one byte, and the typed trailing blank is dropped: 8 typed
        // characters become 7 stored.
        QCOMPARE(third.mid(908, 8), shortString("Citt\xe0 \x80"));
        const QByteArray firstTwo = bytes.left(2 * 2716);

        box(Field::Conducente)->clear();
        typeInto(box(Field::Conducente), u"Neri"_qs);
        click(command("cmdSalva"));
        QCOMPARE(m_messages->take(), QStringList{said::kUpdated});
        QCOMPARE(position(), u"3"_qs);
        bytes = fileBytes(archivePath());
        QCOMPARE(bytes.size(), 3 * 2716);
        // An update rewrites only the third sheet in place. The file keeps its size and the first
        // two records stay byte for byte.
        QCOMPARE(bytes.left(2 * 2716), firstTwo);
        QCOMPARE(bytes.mid(2 * 2716 + 376, 5), shortString("Neri"));

        // New keeps the carrier and starts a sheet that Save appends.
        click(command("cmdNuovo"));
        QCOMPARE(position(), QString());
        QCOMPARE(box(Field::Vettore)->text(), u"NCC Rossi"_qs);
        QCOMPARE(box(Field::Numero)->text(), QString());
        QCOMPARE(box(Field::Committente)->text(), QString());
        QVERIFY(box(Field::Numero)->hasFocus());
    }

    // A position beyond the end (the archive was replaced by a shorter one) is never written as a gap.
    void saveRefusesAPositionPastTheEnd()
    {
        storeSheets(3);
        // The editor remembers position 3. Cutting the file to one record (2716 bytes) then leaves
        // that position past the end.
        click(command("cmdUltimo"));
        QCOMPARE(position(), u"3"_qs);
        QFile::resize(archivePath(), 2716);
        fillRequired(u"9"_qs);
        click(command("cmdSalva"));
        QCOMPARE(m_messages->shown.size(), 1);
        QCOMPARE(m_messages->shown[0].type, MessageType::Error);
        QVERIFY(m_messages->take()[0].startsWith(
            u"Attenzione: la scheda n. 3 non è più presente in archivio"_qs));
        // The refusal leaves the file at one record; nothing is written to fill positions 2 and 3.
        QCOMPARE(QFileInfo(archivePath()).size(), 2716);
    }

    // A folder and archive the user may not write (checked as an unprivileged user, since root may
    // write anything): browsing and saving show the access message and nothing changes; closing
    // cannot store the carrier, says so and still returns to the launcher.
    void readOnlyFolder()
    {
        storeSheets(1);
        const QByteArray before = fileBytes(archivePath());
        // Read-only file and read-only folder, so neither the archive nor a new settings file can
        // be written.
        openUpForNobody(QFile::encodeName(archivePath()).constData(), 0444);
        openUpForNobody(QFile::encodeName(m_dir->path()).constData(), 0555);
        RecordingMessageBox *messages = m_messages.get();
        TfrmFogli_Servizio *editor = m_editor.get();
        const int code = runInChild(
            [&] {
                click(command("cmdPrimo"));
                fillRequired(u"1"_qs);
                click(command("cmdSalva"));
                QSignalSpy closed(editor, &TfrmFogli_Servizio::closed);
                editor->close();
                // Expected, in order: the access error from First, the access warning from Save,
                // the close question, and the error naming the settings file.
                const QList<RecordingMessageBox::Shown> shown = messages->shown;
                // Closing asks about the sheet that could not be saved; the answer is No.
                const bool ok =
                    shown.size() == 4 && shown[0].type == MessageType::Error &&
                    shown[0].text == said::kAccess && shown[1].type == MessageType::Warning &&
                    shown[1].text == said::kAccess && shown[2].type == MessageType::Confirmation &&
                    shown[3].type == MessageType::Error && shown[3].text.contains(u"Navolta.ini"_qs) &&
                    !editor->isVisible() && closed.size() == 1 && position().isEmpty();
                return ok ? 0 : 1;
            },
            {.asNobody = true});
        // Owner rights come back before the checks, so the temporary directory can still be
        // removed however the test ends.
        openUpForNobody(QFile::encodeName(m_dir->path()).constData(), 0700);
        QCOMPARE(code, 0);
        QCOMPARE(fileBytes(archivePath()), before);
        QVERIFY(!QFile::exists(m_folder->file(files::kSettings)));
    }

    void browsingAnEmptyArchive()
    {
        // Browsing creates the archive as an empty file and reports that it is empty.
        click(command("cmdPrimo"));
        QVERIFY(QFile::exists(archivePath()));
        QCOMPARE(QFileInfo(archivePath()).size(), 0);
        QCOMPARE(m_messages->take(), QStringList{said::kEmpty});
        click(command("cmdUltimo"));
        click(command("cmdIndietro"));
        QCOMPARE(m_messages->take(), (QStringList{said::kEmpty, said::kEmpty}));
        // take() drains the recorder, so nothing is left listed as shown.
        QCOMPARE(m_messages->shown.size(), 0);

        // A label left from an archive that has since emptied: Next empties it, the others keep it.
        ServiceSheetRecord stale;
        stale.setText(Field::Numero, u"old"_qs);
        // Position 4 and a sheet are forced onto the screen while the archive holds no records.
        m_editor->showRecord(4, stale);
        click(command("cmdPrimo"));
        QCOMPARE(position(), u"4"_qs);
        click(command("cmdAvanti"));
        QCOMPARE(position(), QString());
        QCOMPARE(box(Field::Numero)->text(), u"old"_qs);
        QCOMPARE(m_messages->take(), (QStringList{said::kEmpty, said::kEmpty}));

        m_editor->showRecord(1, stale);
        // Previous on position 1 has nowhere to go, so it checks nothing and says nothing.
        click(command("cmdIndietro")); // on "1" Previous says nothing, even on an empty archive
        QCOMPARE(m_messages->take(), QStringList());
    }

    void browsingThreeSheets()
    {
        storeSheets(3);
        // Each step is a button and the position it must show. An empty position means a new
        // sheet. From a new sheet, both Next and Previous go to the first record.
        const std::pair<const char *, QString> steps[] = {
            {"cmdAvanti", u"1"_qs}, // from a new sheet, Next shows the first
            {"cmdAvanti", u"2"_qs},   {"cmdAvanti", u"3"_qs},
            {"cmdAvanti", u"3"_qs}, // past the last: nothing
            {"cmdIndietro", u"2"_qs}, {"cmdPrimo", u"1"_qs},
            {"cmdIndietro", u"1"_qs}, {"cmdUltimo", u"3"_qs},
            {"cmdNuovo", QString()},  {"cmdIndietro", u"1"_qs},
        };
        for (const auto &[name, expected] : steps) {
            click(command(name));
            QCOMPARE(position(), expected);
            if (!expected.isEmpty())
                QCOMPARE(box(Field::Numero)->text(), expected);
        }
        QCOMPARE(m_messages->take(), QStringList());
        // The last step shows sheet 1, whose plate was stored in lower case, and it is shown
        // unchanged.
        QCOMPARE(box(Field::Targa)->text(), u"ab1"_qs); // shown as stored, never upper-cased
        QCOMPARE(box(Field::Vettore)->text(), u"Vettore 1"_qs);
    }

    void carrierIsRememberedAcrossClosing()
    {
        // The blanks around the carrier are trimmed before it is remembered in the settings
        // profile.
        typeInto(box(Field::Vettore), u"  NCC Gialli  "_qs);
        typeInto(box(Field::Numero), u"5"_qs);
        m_editor->close();
        QVERIFY(!m_editor->isVisible());
        QCOMPARE(IniProfile(m_folder->file(files::kSettings)).read(u"Denominazione", u"Vettore NCC"),
                 u"NCC Gialli"_qs);
        // Showing the window again starts a new sheet, with only the remembered carrier filled in.
        m_editor->show();
        QCOMPARE(box(Field::Vettore)->text(), u"NCC Gialli"_qs);
        QCOMPARE(box(Field::Numero)->text(), QString());

        // A shown sheet's carrier becomes the remembered one.
        storeSheets(1);
        click(command("cmdPrimo"));
        QSignalSpy closed(m_editor.get(), &TfrmFogli_Servizio::closed);
        click(command("cmdEsci"));
        QCOMPARE(closed.size(), 1);
        QCOMPARE(IniProfile(m_folder->file(files::kSettings)).read(u"Denominazione", u"Vettore NCC"),
                 u"Vettore 1"_qs);
    }

    void upperCaseWhileTyping()
    {
        // Tipo and Targa upper-case what is typed and drop blanks, so " b" becomes "B". CodFisc
        // upper-cases only unaccented letters, and Conducente keeps the case as typed.
        typeInto(box(Field::Tipo), u" b"_qs);
        QCOMPARE(box(Field::Tipo)->text(), u"B"_qs);
        typeInto(box(Field::Targa), u"ab"_qs);
        QCOMPARE(box(Field::Targa)->text(), u"AB"_qs);
        typeInto(box(Field::Targa), u" 1"_qs); // a blank typed at the end vanishes at once
        QCOMPARE(box(Field::Targa)->text(), u"AB1"_qs);
        typeInto(box(Field::CodFisc), u"rsè"_qs);
        QCOMPARE(box(Field::CodFisc)->text(), u"RSè"_qs);
        typeInto(box(Field::Conducente), u"rossi"_qs);
        QCOMPARE(box(Field::Conducente)->text(), u"rossi"_qs);
    }

    void hoverTextsAndEmptyAreas()
    {
        QTest::mouseMove(command("cmdSalva"));
        QCOMPARE(info(), u"Salva o aggiorna il Foglio di Servizio corrente."_qs);
        QTest::mouseMove(command("btnCodFisc"));
        QCOMPARE(info(), u"Controlla il codice fiscale."_qs);
        // Edit boxes and the field labels keep the last hover text. Empty areas such as
        // titPartenza, or shpComandi6 at its corner, clear it.
        QTest::mouseMove(box(Field::Committente)); // an edit box leaves the text alone
        QCOMPARE(info(), u"Controlla il codice fiscale."_qs);
        QTest::mouseMove(m_editor->findChild<QWidget *>(u"lblCampo001"_qs));
        QCOMPARE(info(), u"Controlla il codice fiscale."_qs);
        QTest::mouseMove(m_editor->findChild<QWidget *>(u"titPartenza"_qs));
        QCOMPARE(info(), QString());
        QTest::mouseMove(command("cmdEsci"));
        QCOMPARE(info(), u"Esci da questa schermata di lavoro."_qs);
        QTest::mouseMove(m_editor->findChild<QWidget *>(u"shpComandi6"_qs), {1, 1});
        QCOMPARE(info(), QString());
        // The info bar, its margins included, is no empty area here.
        QTest::mouseMove(command("cmdSalva"));
        QWidget *bar = m_editor->findChild<QWidget *>(u"shpInfo"_qs);
        // Crossing the bar near its left edge, then its centre, must leave the Save text in place.
        QTest::mouseMove(bar, {2, bar->height() / 2});
        QTest::mouseMove(bar, bar->rect().center());
        QCOMPARE(info(), u"Salva o aggiorna il Foglio di Servizio corrente."_qs);
    }

    // The program may put a text longer than the field; the user may shorten it but never type it
    // back past the field's capacity.
    void typingNeverOutgrowsTheField_data()
    {
        QTest::addColumn<Field>("field");
        QTest::addColumn<int>("put");
        QTest::addColumn<int>("capacity");
        // Example: 300 characters in a box that holds 250. After Backspace 299 remain, "XY" is
        // refused and the text stays at put - 1. After clearing, 270 typed characters stop at 250.
        QTest::newRow("carrier from Navolta.ini") << Field::Vettore << 300 << 250;
        QTest::newRow("imported plate") << Field::Targa << 30 << 12;
    }
    void typingNeverOutgrowsTheField()
    {
        QFETCH(Field, field);
        QFETCH(int, put);
        QFETCH(int, capacity);
        if (field == Field::Vettore) {
            QVERIFY(IniProfile(m_folder->file(files::kSettings))
                        .write(u"Denominazione", u"Vettore NCC", QString(put, u'V')));
            // Hiding and showing again makes the editor read the carrier that was just written to
            // the profile.
            m_editor->hide();
            m_editor->show();
        } else {
            putText(box(field), QString(put, u'T'));
        }
        QLineEdit *b = box(field);
        QCOMPARE(b->text().size(), put);
        QCOMPARE(b->cursorPosition(), 0); // a long text shows from its start
        b->setFocus();
        b->end(false);
        QTest::keyClick(b, Qt::Key_Backspace);
        typeInto(b, u"XY"_qs);
        QCOMPARE(b->text().size(), put - 1);
        b->selectAll();
        QTest::keyClick(b, Qt::Key_Delete);
        typeInto(b, QString(capacity + 20, u'A'));
        QCOMPARE(b->text().size(), capacity);
    }

    // A message box taking the focus is not the box losing it: the box stays yellow under it.
    void focusColourStaysUnderAMessageBox()
    {
        // With the recorder gone, Save on the empty sheet raises a real modal box. The callback
        // samples the Numero box while that box is up, then dismisses it with Return.
        m_messages.reset(); // real message boxes
        QLineEdit *numero = box(Field::Numero);
        QVERIFY(numero->hasFocus());
        QColor under;
        whenModalIsUp([&](QWidget *modal) {
            under = colourOf(numero);
            QTest::keyClick(modal, Qt::Key_Return);
        });
        click(command("cmdSalva"));
        // FFFF00 is the colour of the focused box, and F0F8FF is the colour of every other box.
        QCOMPARE(under, QColor(0xFF, 0xFF, 0x00));
        m_editor->activateWindow(); // what the window manager does when the box closes
        QVERIFY(QTest::qWaitForWindowActive(m_editor.get()));
        QVERIFY(numero->hasFocus());
        QCOMPARE(colourOf(numero), QColor(0xFF, 0xFF, 0x00));
        QCOMPARE(colourOf(box(Field::Tipo)), QColor(0xF0, 0xF8, 0xFF));
    }

    void focusedBoxTurnsYellow()
    {
        QCOMPARE(colourOf(box(Field::Numero)), QColor(0xFF, 0xFF, 0x00));
        // Enter moves the focus from Numero to Tipo, and the yellow moves with it.
        pressEnter(box(Field::Numero));
        QCOMPARE(colourOf(box(Field::Numero)), QColor(0xF0, 0xF8, 0xFF));
        QCOMPARE(colourOf(box(Field::Tipo)), QColor(0xFF, 0xFF, 0x00));
    }
};

QTEST_MAIN(TestFogliServizio)
#include "tst_fogli_servizio.moc"
