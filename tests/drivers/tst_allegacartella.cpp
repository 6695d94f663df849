/*
 * Exercises the window that attaches up to three documents to a driver. It reads names and
 * descriptions from six labels of the driver editor, copies each browsed file into
 * Documenti_Allegati in the program folder, and writes the labels back only on Applica. The file
 * dialog, the message boxes and the shell are recording objects: they answer from queues and log
 * what was shown or opened, so a test queues its answers before the click that needs them. init
 * builds fresh folders and labels for each test. The file also checks attachments::copyWhole and
 * storableName directly, and the Italian listing of the real file dialog.
 */
#include "ChildProcess.h"
#include "GuiHelpers.h"
#include "RecordingFileDialog.h"
#include "RecordingMessageBox.h"
#include "RecordingShell.h"
#include "drivers/AllegaCartella.h"
#include "drivers/Anagrafica.h"
#include "storage/Archives.h"
#include "ui/Picture.h"

#include <QAbstractProxyModel>
#include <QApplication>
#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

namespace {

// Expected question text when the copy's name already exists in the attachment folder; the "\r\n"
// pairs are part of the text compared.
const QString kOverwrite =
    u"Attenzione: nella cartella dei documenti allegati è presente un file con lo stesso "
    u"nome.\r\n\r\nSi vuole sovrascrivere il file esistente?"_qs;
// Expected text when the copy cannot be made; the tests check that it is shown with the Error
// type.
const QString kCopyFailed = u"Attenzione: il sistema non permette di copiare il file nella cartella dei "
                            u"documenti allegati.\r\n\r\nIl file non è stato allegato."_qs;

} // namespace

class TestAllegaCartella : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;    // the program folder
    std::unique_ptr<QTemporaryDir> m_source; // where the user's documents are
    std::unique_ptr<ProgramFolder> m_folder;
    std::unique_ptr<RecordingMessageBox> m_messages;
    std::unique_ptr<RecordingShell> m_shell;
    std::unique_ptr<RecordingFileDialog> m_dialog;
    std::unique_ptr<QWidget> m_editor; // stands for the driver editor and its six labels
    // Six label pointers: indices 0 to 2 hold the names of slots 1 to 3, indices 3 to 5 their
    // descriptions. init creates them as children of m_editor, so they are destroyed with it.
    TfrmAllegaCartella::EditorLabels m_labels{};
    // The window keeps the folder and the label pointers, so it has to be destroyed before either
    // of them.
    std::unique_ptr<TfrmAllegaCartella> m_window;

    // Writes a user's document outside the program folder and returns its path; browse queues that
    // path as the dialog's answer.
    QString document(const QString &name, const QByteArray &bytes)
    {
        const QString path = m_source->filePath(name);
        writeFileBytes(path, bytes);
        return path;
    }
    // The path where a copy named `name` is expected to appear inside the program folder.
    QString copyPath(const QString &name) const { return m_folder->file(u"Documenti_Allegati/"_qs + name); }
    template <class W = QWidget> W *control(const QString &name) const
    {
        return m_window->findChild<W *>(name);
    }
    QLineEdit *box(const char *name) const { return control<QLineEdit>(QLatin1StringView(name)); }
    QPushButton *button(const char *name) const { return control<QPushButton>(QLatin1StringView(name)); }

    // labels.value(i) gives an empty string past the end of the list, so a short list clears the
    // remaining labels. For example, {"vecchio.pdf"} fills only slot 1's name.
    void openWindow(const QStringList &labels)
    {
        // Exactly six labels: three names followed by three descriptions.
        for (int i = 0; i < 6; ++i)
            m_labels[i]->setText(labels.value(i));
        m_window = std::make_unique<TfrmAllegaCartella>(*m_folder, m_labels, nullptr);
        // lblMemory is set to "anagrafica" before loading; cancelLeavesTheEditorAlone shows that
        // with "fogli" Applica neither closes the window nor writes to the labels.
        m_window->lblMemory->setText(u"anagrafica"_qs);
        m_window->loadFromEditor();
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    }

    // Browses for `path` in slot 1.
    void browse(const QString &path, const char *sfoglia = "btnSfoglia01")
    {
        // The recording dialog takes its answer from this queue during the click. With nothing
        // queued it acts as a cancel, as the first test shows.
        m_dialog->answers.enqueue(path);
        QTest::mouseClick(button(sfoglia), Qt::LeftButton);
    }

private Q_SLOTS:
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        m_source = std::make_unique<QTemporaryDir>();
        m_folder = std::make_unique<ProgramFolder>(m_dir->path());
        m_messages = std::make_unique<RecordingMessageBox>();
        m_shell = std::make_unique<RecordingShell>();
        m_dialog = std::make_unique<RecordingFileDialog>();
        m_editor = std::make_unique<QWidget>();
        // Labels are parented to m_editor and so owned by it; m_labels only points at them.
        for (QLabel *&label : m_labels)
            label = new QLabel(m_editor.get());
    }
    void cleanup()
    {
        m_window.reset();
        m_editor.reset();
        m_dialog.reset();
        m_shell.reset();
        m_messages.reset();
    }

    void opensOnTheEditorsSlots()
    {
        // Worked case: label 1 "  patente.pdf " shows trimmed as "patente.pdf" in txtFile02, and
        // label 4 " Patente " shows as "Patente" in txtDesc02. Apri is enabled only for slot 2,
        // the one slot with a name.
        openWindow({u""_qs, u"  patente.pdf "_qs, u""_qs, u"Contratto"_qs, u" Patente "_qs, u""_qs});
        QCOMPARE(m_window->windowTitle(), u" Allega file"_qs);
        QCOMPARE(m_window->size(), QSize(634, 534));
        QCOMPARE(box("txtFile02")->text(), u"patente.pdf"_qs);
        QCOMPARE(box("txtDesc01")->text(), u"Contratto"_qs);
        QCOMPARE(box("txtDesc02")->text(), u"Patente"_qs);
        QVERIFY(box("txtFile01")->isReadOnly());
        QVERIFY(!button("btnApri01")->isEnabled());
        QVERIFY(button("btnApri02")->isEnabled());
        QVERIFY(!button("btnApri03")->isEnabled());
        QCOMPARE(control<QLabel>(u"lblCampo05"_qs)->text(), u"Nome 3° file allegato:"_qs);
        QCOMPARE(control<QLabel>(u"lblCampo06"_qs)->text(), u"Descrizione 3° file allegato:"_qs);

        // Tab order: name, Sfoglia..., Apri, description, for each slot, then the two buttons.
        const char *order[] = {"txtFile01",    "btnSfoglia01", "btnApri01",  "txtDesc01", "txtFile02",
                               "btnSfoglia02", "btnApri02",    "txtDesc02",  "txtFile03", "btnSfoglia03",
                               "btnApri03",    "txtDesc03",    "btnApplica", "btnAnnulla"};
        // For each control, walks the focus chain past widgets without Tab focus, such as labels,
        // and checks that the next stop is the following name in order.
        for (int i = 0; i + 1 < int(std::size(order)); ++i) {
            QWidget *next = control(QLatin1StringView(order[i]))->nextInFocusChain();
            while (!(next->focusPolicy() & Qt::TabFocus))
                next = next->nextInFocusChain();
            QCOMPARE(next->objectName(), QLatin1StringView(order[i + 1]));
        }

        // Cancelling the file dialog changes nothing.
        QTest::mouseClick(button("btnSfoglia01"), Qt::LeftButton);
        // The recording dialog logs "title|filter" for each time it is shown.
        QCOMPARE(m_dialog->shown, QStringList{u"Selezionare il file da allegare:|Tutti i file (*.*)"_qs});
        QCOMPARE(box("txtFile01")->text(), QString());
        // Cancelling does not even create the attachment folder.
        QVERIFY(!QFileInfo::exists(m_folder->file(u"Documenti_Allegati"_qs)));
    }

    void browseCopiesAndApriOpensTheCopy()
    {
        openWindow({u"vecchio.pdf"_qs, {}, {}, u"Contratto"_qs});
        browse(document(u"contratto 2024.pdf"_qs, "%PDF-1.4 contratto"));
        QVERIFY(m_messages->shown.isEmpty());
        QCOMPARE(box("txtFile01")->text(), u"contratto 2024.pdf"_qs);
        QCOMPARE(box("txtDesc01")->text(), u"Contratto"_qs);
        QCOMPARE(fileBytes(copyPath(u"contratto 2024.pdf"_qs)), QByteArray("%PDF-1.4 contratto"));
        QTest::mouseClick(button("btnApri01"), Qt::LeftButton);
        // The shell receives the copy's full path wrapped in double quotes.
        QCOMPARE(m_shell->opened, QStringList{u'"' + copyPath(u"contratto 2024.pdf"_qs) + u'"'});
        // Only what fits the folder is opened: a stored name with a folder part never is.
        for (const QString &unsafe : {u"../Conducenti.pro"_qs, u"..\\Conducenti.pro"_qs, u".."_qs}) {
            // Label 2 is slot 3's name. Each name with a folder part still enables Apri, but
            // clicking it opens nothing, so the log keeps its single entry.
            m_labels[2]->setText(unsafe);
            m_window->loadFromEditor();
            QVERIFY(button("btnApri03")->isEnabled());
            QTest::mouseClick(button("btnApri03"), Qt::LeftButton);
        }
        // Only the first, valid open was logged.
        QCOMPARE(m_shell->opened.size(), 1);
    }

    void overwriteQuestion_data()
    {
        QTest::addColumn<bool>("yes");
        QTest::newRow("No keeps the folder's file") << false;
        QTest::newRow("Yes replaces it") << true;
    }
    void overwriteQuestion()
    {
        QFETCH(bool, yes);
        // A file with the same name already sits in the attachment folder before the window opens;
        // the queued answer is for the overwrite question.
        QVERIFY(QDir().mkpath(m_folder->file(u"Documenti_Allegati"_qs)));
        writeFileBytes(copyPath(u"patente.jpg"_qs), "another driver's licence");
        openWindow({});
        m_messages->answers << yes;
        browse(document(u"patente.jpg"_qs, "this driver's licence"));
        QCOMPARE(m_messages->take(), QStringList{kOverwrite});
        // With either answer the slot shows the chosen name; only the copy's bytes differ.
        QCOMPARE(box("txtFile01")->text(), u"patente.jpg"_qs);
        QCOMPARE(fileBytes(copyPath(u"patente.jpg"_qs)),
                 yes ? QByteArray("this driver's licence") : QByteArray("another driver's licence"));
    }

    // Scanners give every file the same name: a name another driver's record holds is never replaced,
    // the copy takes the first free name instead. The driver's own document is asked about as above.
    void anotherDriversDocumentIsKept_data()
    {
        // ownRecord is the record number passed to the window as the one being edited: 1 is
        // Rossi's, 3 does not exist and 0 is a new driver.
        QTest::addColumn<qint64>("ownRecord");
        QTest::addColumn<bool>("inAnotherRow"); // the driver's own document shown in row 1, browsed in row 2
        QTest::addColumn<QString>("copiedAs");  // empty: the overwrite question
        // Worked case: record 1 holds "scan0001.pdf" and record 2 holds "scan0001 (2).pdf" with no
        // file, so the first name free both in records and on disk is "scan0001 (3).pdf".
        QTest::newRow("another driver's") << qint64(3) << false << u"scan0001 (3).pdf"_qs;
        QTest::newRow("a new driver's") << qint64(0) << false << u"scan0001 (3).pdf"_qs;
        QTest::newRow("this driver's own") << qint64(1) << false << QString();
        QTest::newRow("this driver's, in another row") << qint64(1) << true << u"scan0001 (3).pdf"_qs;
    }
    void anotherDriversDocumentIsKept()
    {
        QFETCH(qint64, ownRecord);
        QFETCH(bool, inAnotherRow);
        QFETCH(QString, copiedAs);
        {
            // The archive sits in its own block, so it is closed before the window reads it.
            ArchiveFile drivers = driverArchive(*m_folder);
            QVERIFY(drivers.open());
            DriverRecord rossi;
            rossi.setText(driver::Field::File02, u"scan0001.pdf"_qs);
            QCOMPARE(drivers.append(rossi.bytes()), 1);
            DriverRecord verdi; // "(2)" is taken by a record though its file is gone
            verdi.setText(driver::Field::File01, u"scan0001 (2).pdf"_qs);
            QCOMPARE(drivers.append(verdi.bytes()), 2);
        }
        QVERIFY(QDir().mkpath(m_folder->file(u"Documenti_Allegati"_qs)));
        writeFileBytes(copyPath(u"scan0001.pdf"_qs), "Rossi's licence");
        // All labels cleared, then only the "in another row" case gets the driver's own document
        // in slot 1.
        for (int i = 0; i < 6; ++i)
            m_labels[i]->clear();
        if (inAnotherRow)
            m_labels[0]->setText(u"scan0001.pdf"_qs);
        // The fourth argument tells the window which record is being edited; openWindow is not
        // used because it cannot pass it.
        m_window = std::make_unique<TfrmAllegaCartella>(*m_folder, m_labels, nullptr, ownRecord);
        m_window->lblMemory->setText(u"anagrafica"_qs);
        m_window->loadFromEditor();
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
        // Queued for the overwrite question. In the renamed cases only an Information message
        // appears, and the test checks just that single message.
        m_messages->answers << true;
        browse(document(u"scan0001.pdf"_qs, "Bianchi's licence"),
               inAnotherRow ? "btnSfoglia02" : "btnSfoglia01");
        if (copiedAs.isEmpty()) {
            QCOMPARE(m_messages->take(), QStringList{kOverwrite});
            QCOMPARE(fileBytes(copyPath(u"scan0001.pdf"_qs)), QByteArray("Bianchi's licence"));
            return;
        }
        // A renamed copy produces exactly one message, an Information that quotes the new name.
        QCOMPARE(m_messages->shown.size(), 1);
        QCOMPARE(m_messages->shown[0].type, MessageType::Information);
        QVERIFY(m_messages->shown[0].text.contains(u"\"scan0001 (3).pdf\""_qs));
        QCOMPARE(box(inAnotherRow ? "txtFile02" : "txtFile01")->text(), copiedAs);
        // Rossi's file keeps its bytes, and the browsed document lands under the new name.
        QCOMPARE(fileBytes(copyPath(u"scan0001.pdf"_qs)), QByteArray("Rossi's licence"));
        QCOMPARE(fileBytes(copyPath(copiedAs)), QByteArray("Bianchi's licence"));
    }

    void failedCopyIsSaidAndKeepsTheSlot()
    {
        openWindow({u"vecchio.pdf"_qs});
        // A file where the folder should be: the folder cannot be made.
        writeFileBytes(m_folder->file(u"Documenti_Allegati"_qs), "not a folder");
        // Browsing with a plain file in the folder's place must fail without a question and leave
        // the slot alone.
        browse(document(u"nuovo.pdf"_qs, "new"));
        QCOMPARE(m_messages->shown.size(), 1);
        QCOMPARE(m_messages->shown[0].type, MessageType::Error);
        QCOMPARE(m_messages->take(), QStringList{kCopyFailed});
        // The slot keeps its previous name when the copy fails.
        QCOMPARE(box("txtFile01")->text(), u"vecchio.pdf"_qs);
    }

    // Copies land only in a real folder, never through a link: a linked folder or a link under the
    // copy's name is refused and what it points to stays as it was.
    void linksInTheAttachmentFolderAreRefused_data()
    {
        QTest::addColumn<bool>("linkedFolder");
        QTest::newRow("folder is a link") << true;
        QTest::newRow("copy's name is a link") << false;
    }
    void linksInTheAttachmentFolderAreRefused()
    {
        QFETCH(bool, linkedFolder);
        QTemporaryDir elsewhere;
        const QString folder = m_folder->file(u"Documenti_Allegati"_qs);
        const QString outsideFile = elsewhere.filePath(u"nuovo.pdf"_qs);
        // Two cases: the attachment folder itself is a link to another temporary folder, or the
        // folder is real but the copy's name inside it is a link to an outside file.
        if (linkedFolder) {
            // QFile::link makes a symbolic link here, as the test's own comment says.
            QVERIFY(QFile::link(elsewhere.path(), folder));
        } else {
            QVERIFY(QDir().mkdir(folder));
            writeFileBytes(outsideFile, "kept");
            QVERIFY(QFile::link(outsideFile, folder + u"/nuovo.pdf"_qs));
            // The overwrite answer is queued so that a question, if asked, would go ahead; the
            // copy must still be refused.
            m_messages->answers.enqueue(true); // yes, overwrite, if it were asked
        }
        openWindow({u"vecchio.pdf"_qs});
        browse(document(u"nuovo.pdf"_qs, "new"));
        QCOMPARE(m_messages->take(), QStringList{kCopyFailed});
        QCOMPARE(box("txtFile01")->text(), u"vecchio.pdf"_qs);
        // In the linked-folder case nothing may appear in elsewhere; otherwise only the original
        // outside file remains there.
        QCOMPARE(QDir(elsewhere.path()).entryList(QDir::Files),
                 linkedFolder ? QStringList() : QStringList{u"nuovo.pdf"_qs});
        if (!linkedFolder)
            QCOMPARE(fileBytes(outsideFile), QByteArray("kept"));
    }

    // A full disk in the middle of replacing a copy leaves the old copy whole.
    void copyIsWholeOrNothing()
    {
        // A 300 KiB source, while the child process is limited to files of 100 KiB, so the copy
        // stops partway.
        const QString big = document(u"scansione.tif"_qs, QByteArray(300 * 1024, 's'));
        const QString target = m_source->filePath(u"copia.tif"_qs);
        writeFileBytes(target, "old copy");
        // The child returns 1 only if copyWhole reports success; 0 means it reported failure and
        // the old copy must be intact.
        const int code = runInChild([&] { return attachments::copyWhole(big, target) ? 1 : 0; },
                                    {.fileSizeLimit = 100 * 1024});
        QCOMPARE(code, 0);
        QCOMPARE(fileBytes(target), QByteArray("old copy"));
        // Without the limit the same copy succeeds and replaces the target whole; a folder as
        // source is refused.
        QVERIFY(attachments::copyWhole(big, target));
        QCOMPARE(fileBytes(target), fileBytes(big));
        QVERIFY(!attachments::copyWhole(m_source->path(), target));
    }

    void storableNames_data()
    {
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QString>("stored");
        // Characters the record's code page holds stay as they are, including accented letters and
        // the euro sign.
        QTest::newRow("as it is") << u"Carta d'identità €.pdf"_qs << u"Carta d'identità €.pdf"_qs;
        // Each character outside the code page becomes one "_", the emoji included, so five such
        // characters give five underscores while "ó" stays.
        QTest::newRow("outside the code page") << u"Łódź 📄 ✓.pdf"_qs << u"_ód_ _ _.pdf"_qs;
        // A backslash becomes "_", so the stored name never holds a folder separator.
        QTest::newRow("backslash") << u"a\\b.pdf"_qs << u"a_b.pdf"_qs;
        // Worked case: 260 x's plus ".pdf" are 264 characters. The base is cut to 246 so that with
        // the extension the name is 250.
        QTest::newRow("too long") << QString(260, u'x') + u".pdf"_qs << QString(246, u'x') + u".pdf"_qs;
        // Without an extension the whole name is cut to 250 characters.
        QTest::newRow("too long, no extension") << QString(255, u'y') << QString(250, u'y');
    }
    void storableNames()
    {
        QFETCH(QString, chosen);
        QFETCH(QString, stored);
        QCOMPARE(attachments::storableName(chosen), stored);
    }

    // The copy is made under the name the record can hold, and the slot shows that name.
    void nameOutsideTheCodePage()
    {
        // Slot 2 is used, so the conversion is checked away from slot 1.
        openWindow({});
        browse(document(u"Ricevuta Łódź.pdf"_qs, "receipt"), "btnSfoglia02");
        // The slot shows the converted name, and the copy exists under that name.
        QCOMPARE(box("txtFile02")->text(), u"Ricevuta _ód_.pdf"_qs);
        QCOMPARE(fileBytes(copyPath(u"Ricevuta _ód_.pdf"_qs)), QByteArray("receipt"));
        // Storing the shown name in a record and reading it back gives the same text, so nothing
        // more is lost at save time.
        DriverRecord r;
        r.setText(driver::Field::File02, box("txtFile02")->text());
        QCOMPARE(r.text(driver::Field::File02), box("txtFile02")->text());
    }

    void eraserEmptiesTheNameOnly()
    {
        openWindow({u"a.pdf"_qs, {}, {}, u"Descrizione A"_qs});
        // The eraser picture is clicked through the click helper; it empties the name and disables
        // Apri but keeps the description.
        click(control(u"imgCancella01"_qs));
        QCOMPARE(box("txtFile01")->text(), QString());
        QVERIFY(!button("btnApri01")->isEnabled());
        QCOMPARE(box("txtDesc01")->text(), u"Descrizione A"_qs);
    }

    void cancelLeavesTheEditorAlone()
    {
        // Annulla after a browse and a description edit leaves both labels as they were.
        openWindow({u"a.pdf"_qs, {}, {}, u"A"_qs});
        browse(document(u"b.pdf"_qs, "b"));
        box("txtDesc01")->setText(u"B"_qs);
        QTest::mouseClick(button("btnAnnulla"), Qt::LeftButton);
        QVERIFY(!m_window->isVisible());
        QCOMPARE(m_labels[0]->text(), u"a.pdf"_qs);
        QCOMPARE(m_labels[3]->text(), u"A"_qs);
        // The copy made stays.
        QVERIFY(QFileInfo::exists(copyPath(u"b.pdf"_qs)));

        // A second window, with lblMemory set to "fogli": Applica keeps it open and the
        // description label stays empty.
        openWindow({u"a.pdf"_qs});
        m_window->lblMemory->setText(u"fogli"_qs);
        box("txtDesc01")->setText(u"X"_qs);
        QTest::mouseClick(button("btnApplica"), Qt::LeftButton);
        QVERIFY(m_window->isVisible());
        QCOMPARE(m_labels[3]->text(), QString());
    }

    // From the driver editor's "Allega file" to the archive.
    void applyThenSave()
    {
        // The real editor: its cmdFile button opens the attach window modally, and cmdSalva writes
        // the archive.
        TfrmAnagrafica editor(*m_folder);
        editor.show();
        QVERIFY(QTest::qWaitForWindowExposed(&editor));
        DriverRecord stored;
        stored.setText(driver::Field::Conducente, u"Rossi Mario"_qs);
        stored.setText(driver::Field::TelCel, u"333"_qs);
        stored.setText(driver::Field::Marca, u"Fiat"_qs);
        stored.setText(driver::Field::Modello, u"Tipo"_qs);
        stored.setText(driver::Field::Targa, u"AB123CD"_qs);
        stored.setText(driver::Field::File02, u"vecchio.pdf"_qs);
        stored.setText(driver::Field::Desc02, u"Vecchio"_qs);
        {
            ArchiveFile a = driverArchive(*m_folder);
            QVERIFY(a.open());
            QCOMPARE(a.append(stored.bytes()), 1);
        }
        // Record 1 is shown as stored, so the attach window starts with slot 2 named
        // "vecchio.pdf".
        editor.showRecord(1, stored);

        // The source document is written before the modal window opens, because the lambda only
        // queues its path.
        const QString source = document(u"contratto.pdf"_qs, "contract");
        bool seen = false;
        // The click at the end of this setup blocks while the modal window runs; this timer acts
        // inside it. If no modal window is up, seen stays false and the check after the click
        // fails.
        QTimer::singleShot(0, &editor, [&] {
            auto *w = qobject_cast<TfrmAllegaCartella *>(QApplication::activeModalWidget());
            if (!w)
                return;
            seen = true;
            QCOMPARE(w->findChild<QLineEdit *>(u"txtFile02"_qs)->text(), u"vecchio.pdf"_qs);
            m_dialog->answers.enqueue(source);
            QTest::mouseClick(w->findChild<QPushButton *>(u"btnSfoglia01"_qs), Qt::LeftButton);
            // The trailing space typed here is gone from the label afterwards, and clearing slot 2
            // empties only its name.
            typeInto(w->findChild<QLineEdit *>(u"txtDesc01"_qs), u"Contratto di lavoro "_qs);
            click(w->findChild<Picture *>(u"imgCancella02"_qs));
            QTest::mouseClick(w->findChild<QPushButton *>(u"btnApplica"_qs), Qt::LeftButton);
        });
        click(editor.findChild<Picture *>(u"cmdFile"_qs));
        QVERIFY(seen);
        QCOMPARE(editor.findChild<QLabel *>(u"lblFile01"_qs)->text(), u"contratto.pdf"_qs);
        QCOMPARE(editor.findChild<QLabel *>(u"lblDesc01"_qs)->text(), u"Contratto di lavoro"_qs);
        QCOMPARE(editor.findChild<QLabel *>(u"lblFile02"_qs)->text(), QString());
        // Nothing is stored until the editor saves.
        ArchiveFile a = driverArchive(*m_folder);
        // Before the save, record 1 in the archive is byte for byte what was stored.
        QByteArray bytes;
        QVERIFY(a.open() && a.read(1, bytes));
        QCOMPARE(bytes, stored.bytes());

        // After cmdSalva the same open archive object reads the record again. Slot 2's description
        // "Vecchio" survives, because the eraser cleared only the name.
        click(editor.findChild<Picture *>(u"cmdSalva"_qs));
        QVERIFY(a.read(1, bytes));
        const DriverRecord saved(bytes);
        QCOMPARE(saved.text(driver::Field::File01), u"contratto.pdf"_qs);
        QCOMPARE(saved.text(driver::Field::Desc01), u"Contratto di lavoro"_qs);
        QCOMPARE(saved.text(driver::Field::File02), QString());
        QCOMPARE(saved.text(driver::Field::Desc02), u"Vecchio"_qs);
    }

    // The real dialog's one filter reads "Tutti i file (*.*)" and still lists names without a dot.
    void realDialogListsEveryFile()
    {
        // One file without a dot and one with one, so the "*.*" filter is seen to list both.
        writeFileBytes(m_source->filePath(u"LEGGIMI"_qs), "x");
        writeFileBytes(m_source->filePath(u"a.pdf"_qs), "x");
        std::unique_ptr<QFileDialog> dialog(FileDialog::createDialog(
            nullptr, u"Selezionare il file da allegare:"_qs, u"Tutti i file (*.*)"_qs));
        dialog->setDirectory(m_source->path());
        dialog->show();
        QCOMPARE(dialog->windowTitle(), u"Selezionare il file da allegare:"_qs);
        auto *types = dialog->findChild<QComboBox *>(u"fileTypeCombo"_qs);
        QVERIFY(types);
        QCOMPARE(types->count(), 1);
        QCOMPARE(types->itemText(0), u"Tutti i file (*.*)"_qs);
        auto *model = dialog->findChild<QFileSystemModel *>();
        QVERIFY(model);
        const QModelIndex root = model->index(m_source->path());
        // QTRY because the file system model fills in asynchronously.
        QTRY_COMPARE(model->rowCount(root), 2);
        const QModelIndex dotless = model->index(m_source->filePath(u"LEGGIMI"_qs));
        QVERIFY(model->flags(dotless) & Qt::ItemIsEnabled);

        // What the list shows of each entry is Italian: size, type and date.
        QVERIFY(QDir(m_source->path()).mkdir(u"documenti"_qs));
        // The list shows entries through a proxy model, so indexes are mapped from the source
        // model before reading or selecting.
        auto *proxy = dialog->proxyModel();
        QVERIFY(proxy);
        const auto shown = [&](const QString &name, int column) {
            return proxy->mapFromSource(model->index(m_source->filePath(name), column)).data().toString();
        };
        QTRY_COMPARE(shown(u"documenti"_qs, 2), u"Cartella"_qs);
        QCOMPARE(shown(u"a.pdf"_qs, 1), u"1 byte"_qs);
        QCOMPARE(shown(u"a.pdf"_qs, 2), u"File pdf"_qs);
        QCOMPARE(shown(u"LEGGIMI"_qs, 2), u"File"_qs);
        // The date column uses the day/month/year hours:minutes form of the file's modification
        // time.
        QCOMPARE(shown(u"a.pdf"_qs, 3),
                 QFileInfo(m_source->filePath(u"a.pdf"_qs)).lastModified().toString(u"dd/MM/yyyy HH:mm"_qs));
        // Choosing still works through the Italian columns.
        auto *list = dialog->findChild<QListView *>(u"listView"_qs);
        // Selecting the dotless file in the list view makes it the dialog's selection.
        QVERIFY(list);
        list->setCurrentIndex(proxy->mapFromSource(dotless));
        QTRY_COMPARE(dialog->selectedFiles(), QStringList{m_source->filePath(u"LEGGIMI"_qs)});
    }
};

QTEST_MAIN(TestAllegaCartella)
#include "tst_allegacartella.moc"
