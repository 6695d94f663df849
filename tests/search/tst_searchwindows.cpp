/*
 * Drives the driver and sheet editors through their summary and search windows on screen, and
 * checks what those windows list, find, print and open. init gives each test a new temporary
 * program folder and message recorder. A test writes the archives, opens an editor with
 * openEditor, then uses withWindow to press the button that opens a dialog and act on it there. A
 * double-click on an entry returns to the editor with that record loaded, as lblPosizione and the
 * boxes show. RecordingReports captures printing and RecordingMessageBox every message shown.
 */
#include "GuiHelpers.h"
#include "PdfText.h"
#include "RecordingMessageBox.h"
#include "RecordingReports.h"
#include "Records.h"
#include "WindowHelpers.h"
#include "drivers/Anagrafica.h"
#include "search/Lines.h"
#include "sheets/Fogli_Servizio.h"
#include "ui/Look.h"
#include "ui/Picture.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QLabel>
#include <QListView>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include <fcntl.h>
#include <functional>
#include <sys/file.h>
#include <unistd.h>

using D = driver::Field;
using S = sheet::Field;

class TestSearchWindows : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<ProgramFolder> m_folder;
    std::unique_ptr<RecordingMessageBox> m_messages;

    QString driversPath() const { return m_folder->file(driver::kArchiveName); }
    QString sheetsPath() const { return m_folder->file(sheet::kArchiveName); }

    // Shows an editor on the current folder. A null result, when the editor never becomes active,
    // makes the caller's QVERIFY fail before any window is used.
    template <class Editor> std::unique_ptr<Editor> openEditor()
    {
        auto editor = std::make_unique<Editor>(*m_folder);
        editor->show();
        if (!QTest::qWaitForWindowActive(editor.get()))
            return nullptr;
        return editor;
    }

private Q_SLOTS:
    void initTestCase() { look::applyProgramWide(); }

    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        m_folder = std::make_unique<ProgramFolder>(m_dir->path());
        m_messages = std::make_unique<RecordingMessageBox>();
    }
    void cleanup() { m_messages.reset(); }

    void driverSummariesListFindAndOpen()
    {
        // Ferie No and Trasferte Sì put this record in service and on trips. A later Verdi Anna
        // differing only in email gives the same line.
        const QByteArray firstVerdi = driverBytes({{D::Conducente, u"Verdi Anna"_qs},
                                                   {D::Email, u"prima@example.it"_qs},
                                                   {D::Ferie, u"No"_qs},
                                                   {D::Trasferte, u"Sì"_qs}});
        // Of the five records, three have Ferie exactly No; Neri's si counts for no summary.
        QVERIFY(writeArchive(
            driversPath(),
            {firstVerdi, driverBytes({{D::Conducente, u"bianchi luca"_qs}, {D::Ferie, u"No"_qs}}),
             driverBytes(
                 {{D::Conducente, u"Rossi Mario"_qs}, {D::Ferie, u"Sì"_qs}, {D::Trasferte, u"Sì"_qs}}),
             driverBytes({{D::Conducente, u"Verdi Anna"_qs},
                          {D::Email, u"seconda@example.it"_qs},
                          {D::Ferie, u"No"_qs}}),
             driverBytes({{D::Conducente, u"Neri Ugo"_qs}, {D::Ferie, u"si"_qs}})}));
        auto editor = openEditor<TfrmAnagrafica>();
        QVERIFY(editor);

        withWindow(editor.get(), "cmdServizio", [&](QDialog *d) {
            QCOMPARE(d->objectName(), u"frmServizio"_qs);
            QCOMPARE(d->windowTitle(), u" Riepilogo conducenti in servizio"_qs);
            // Entries are sorted by name with a-z as A-Z: bianchi luca first, then the two Verdi
            // lines, equal since the email is not shown.
            const QStringList names = entries(d);
            QCOMPARE(names.size(), 3);
            QVERIFY(names[0].startsWith(u"bianchi luca "_qs));
            QVERIFY(names[1].startsWith(u"Verdi Anna "_qs));
            QCOMPARE(names[1], names[2]);
            QCOMPARE(QApplication::focusWidget(), child(d, "txtTrova"));
            QVERIFY(child(d, "effTrova")->isVisible());

            // Enter in the find box moves focus to btnTrova. Each press then steps to the next
            // match: 1, 2 and back to 1.
            typeInto(child(d, "txtTrova"), u"VERDI"_qs);
            pressEnter(child(d, "txtTrova"));
            QCOMPARE(QApplication::focusWidget(), child(d, "btnTrova"));
            press(d, "btnTrova");
            QCOMPARE(selectedRow(d), 1);
            press(d, "btnTrova");
            QCOMPARE(selectedRow(d), 2);
            press(d, "btnTrova");
            QCOMPARE(selectedRow(d), 1);
            // Either of two identical entries opens the later driver.
            doubleClickRow(d, 1);
        });
        // The later Verdi is the fourth record, as its email shows.
        QCOMPARE(child<QLabel>(editor.get(), "lblPosizione")->text(), u"4"_qs);
        QCOMPARE(editor->box(D::Email)->text(), u"seconda@example.it"_qs);

        withWindow(editor.get(), "cmdFerie", [&](QDialog *d) {
            QCOMPARE(d->objectName(), u"frmFerie"_qs);
            QCOMPARE(entries(d).size(), 1);
            QVERIFY(entries(d)[0].startsWith(u"Rossi Mario "_qs));
            // Closing with btnChiudi opens nothing, so the editor stays on record 4.
            press(d, "btnChiudi");
        });
        QCOMPARE(child<QLabel>(editor.get(), "lblPosizione")->text(), u"4"_qs);

        withWindow(editor.get(), "cmdTrasferte", [&](QDialog *d) {
            // The Rossi line can be built from a record holding only the name, since every other
            // field this line shows is empty in his record. Rossi comes first, then the earlier
            // Verdi, the only Verdi with Trasferte Sì.
            QCOMPARE(entries(d), (QStringList{lines::decode(lines::tripsLine().build(
                                                  driverBytes({{D::Conducente, u"Rossi Mario"_qs}}))),
                                              lines::decode(lines::tripsLine().build(firstVerdi))}));
        });
        QVERIFY(m_messages->shown.isEmpty());
    }

    void openSheetsSummaryPrintsAndOpensTheSheet()
    {
        // Sheet 1 is closed. Sheet 2, whose closing holds only blanks, and sheet 3 stay open.
        QVERIFY(writeArchive(sheetsPath(),
                             {sheetBytes({{S::Numero, u"1"_qs}, {S::Chiusura, u"12/03/2026"_qs}}),
                              sheetBytes({{S::Numero, u"2"_qs}, {S::Chiusura, u"   "_qs}}),
                              sheetBytes({{S::Numero, u"3"_qs}, {S::Conducente, u"Gialli Rita"_qs}})}));
        RecordingReports reports;
        auto editor = openEditor<TfrmFogli_Servizio>();
        QVERIFY(editor);
        withWindow(editor.get(), "cmdFogliAperti", [&](QDialog *d) {
            QCOMPARE(d->windowTitle(), u" Riepilogo Fogli di Servizio non ancora chiusi"_qs);
            const QStringList open = entries(d);
            QCOMPARE(open.size(), 2);
            QVERIFY(open[0].startsWith(u"Foglio n. 2 "_qs));
            QVERIFY(open[1].startsWith(u"Foglio n. 3 "_qs));

            // Printing makes one output, by stampa, whose first page carries the title, the lines
            // and a footer with today's date.
            press(d, "btnStampa");
            QCOMPARE(reports.outputs.size(), 1);
            QCOMPARE(reports.outputs[0].how, u"stampa"_qs);
            const PdfText pdf = PdfText::read(reports.outputs[0].pdf);
            QVERIFY(!pdf.find(1, u"Riepilogo Fogli di Servizio non ancora chiusi"_qs).isNull());
            QVERIFY(!pdf.find(1, u"Autista: Gialli Rita"_qs).isNull());
            QVERIFY(
                !pdf.find(1, u"Stampa eseguita in data "_qs + QDate::currentDate().toString(u"dd/MM/yyyy"_qs))
                     .isNull());
            // Row 1 is sheet 3, third in the archive.
            doubleClickRow(d, 1);
        });
        QCOMPARE(child<QLabel>(editor.get(), "lblPosizione")->text(), u"3"_qs);
        QCOMPARE(editor->box(S::Conducente)->text(), u"Gialli Rita"_qs);
    }

    // Below the last line the list is empty: a click there keeps the chosen entry, and a
    // double-click there opens it as one on the entry would.
    void theEmptyAreaKeepsTheSelection()
    {
        QVERIFY(writeArchive(sheetsPath(),
                             {sheetBytes({{S::Numero, u"1"_qs}}), sheetBytes({{S::Numero, u"2"_qs}})}));
        auto editor = openEditor<TfrmFogli_Servizio>();
        QVERIFY(editor);
        withWindow(editor.get(), "cmdFogliAperti", [&](QDialog *d) {
            auto *list = child<QListView>(d, "lstRecords");
            const QRect second = list->visualRect(list->model()->index(1, 0));
            // x 20 lies inside the list; this click selects row 1 at the middle of the second
            // entry.
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, QPoint(20, second.center().y()));
            QCOMPARE(selectedRow(d), 1);
            // This point is 5 pixels above the viewport's bottom, which no row reaches with only
            // two entries.
            const QPoint below(20, list->viewport()->height() - 5);
            QVERIFY(!list->indexAt(below).isValid());
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, below);
            QCOMPARE(selectedRow(d), 1);
            QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, below);
        });
        QCOMPARE(child<QLabel>(editor.get(), "lblPosizione")->text(), u"2"_qs);
    }

    void emptyAndUnreadableArchives()
    {
        // No archive is written, so the summary starts from a missing driver file.
        RecordingReports reports;
        auto editor = openEditor<TfrmAnagrafica>();
        QVERIFY(editor);
        withWindow(editor.get(), "cmdFerie", [&](QDialog *d) {
            QVERIFY(entries(d).isEmpty());
            press(d, "btnTrova");
            // Finding in an empty list says so. take() returns the recorded messages and empties
            // the record, as the next line checks.
            QCOMPARE(m_messages->take(),
                     QStringList{u"Ricerca non applicabile: la lista non contiene nessuna voce."_qs});
            QCOMPARE(m_messages->shown.size(), 0);
            press(d, "btnStampa"); // the title and the footer, nothing between them
            const PdfText pdf = PdfText::read(reports.outputs.value(0).pdf);
            QCOMPARE(pdf.pageText(1), u"Riepilogo conducenti in ferie Stampa eseguita in data "_qs +
                                          QDate::currentDate().toString(u"dd/MM/yyyy"_qs));
            doubleClickRow(d, 0); // nothing selected: the window just closes
        });
        // The driver archive now exists as an empty file.
        QVERIFY(QFileInfo(driversPath()).isFile());
        QCOMPARE(QFileInfo(driversPath()).size(), 0);
        QCOMPARE(child<QLabel>(editor.get(), "lblPosizione")->text(), QString());

        // A file error is not silent: the user hears that the list may lack entries.
        QVERIFY(QFile::remove(driversPath()));
        QVERIFY(QDir(m_dir->path()).mkdir(u"Conducenti.pro"_qs));
        withWindow(editor.get(), "cmdServizio", [&](QDialog *d) { QVERIFY(entries(d).isEmpty()); });
        // The summary lists nothing and shows exactly one error, kAccess.
        QCOMPARE(m_messages->shown.size(), 1);
        QCOMPARE(m_messages->shown[0].type, MessageType::Error);
        QCOMPARE(m_messages->shown[0].text, said::kAccess);

        m_messages->take();
        withWindow(editor.get(), "cmdTrova", [&](QDialog *d) {
            // The search window reports the same text as a plain message and stays on panAvvio,
            // with lblAttendere still visible.
            press(d, "btnCerca");
            QCOMPARE(m_messages->shown.size(), 1);
            QCOMPARE(m_messages->shown[0].type, MessageType::Plain);
            QCOMPARE(m_messages->shown[0].text, said::kAccess);
            QVERIFY(child(d, "panAvvio")->isVisible());
            QVERIFY(!child(d, "panContainer")->isVisible());
            QVERIFY(child(d, "lblAttendere")->isVisible());
        });
    }

    // Another program saving (its exclusive lock held): the list gives up within three seconds and
    // says why it is empty.
    void summaryUnderAForeignLock()
    {
        QVERIFY(writeArchive(driversPath(),
                             {driverBytes({{D::Conducente, u"Rossi Mario"_qs}, {D::Ferie, u"No"_qs}})}));
        auto editor = openEditor<TfrmAnagrafica>();
        QVERIFY(editor);
        // The lock is taken on a separate descriptor and held until close, after the window has
        // gone.
        const int other = ::open(QFile::encodeName(driversPath()).constData(), O_RDONLY);
        QCOMPARE(::flock(other, LOCK_EX), 0);
        QElapsedTimer timer;
        timer.start();
        qint64 ms = -1;
        withWindow(editor.get(), "cmdServizio", [&](QDialog *d) {
            // Measured from before the button press to when the dialog reaches this callback.
            ms = timer.elapsed();
            QVERIFY(entries(d).isEmpty());
        });
        ::close(other);
        QCOMPARE(m_messages->shown.size(), 1);
        QCOMPARE(m_messages->shown[0].type, MessageType::Error);
        QCOMPARE(m_messages->shown[0].text, said::kAccess);
        QVERIFY2(ms >= 0 && ms < 3000, qPrintable(u"%1 ms"_qs.arg(ms)));
    }

    void sheetSearchFindsAndOpens()
    {
        RecordingReports reports;
        QVERIFY(writeArchive(
            sheetsPath(),
            {sheetBytes(
                 {{S::Numero, u"1"_qs}, {S::Conducente, u"Mario Rossi"_qs}, {S::Targa, u"AB123CD"_qs}}),
             sheetBytes(
                 {{S::Numero, u"2"_qs}, {S::Conducente, u"Mario Rossi"_qs}, {S::Targa, u"ZZ999ZZ"_qs}}),
             sheetBytes(
                 {{S::Numero, u"3"_qs}, {S::Conducente, u"Luca Bianchi"_qs}, {S::Targa, u"AB123CD"_qs}})}));
        auto editor = openEditor<TfrmFogli_Servizio>();
        QVERIFY(editor);
        withWindow(editor.get(), "cmdTrova", [&](QDialog *d) {
            QCOMPARE(d->objectName(), u"frmTrovaFogli"_qs);
            QCOMPARE(d->windowTitle(), u" Trova Fogli di Servizio in archivio"_qs);
            // lblMemory holds the caller's name, which decides where a chosen entry goes.
            QCOMPARE(child<QLabel>(d, "lblMemory")->text(), u"fogli_servizio"_qs);
            QVERIFY(child(d, "panAvvio")->isVisible());
            QVERIFY(!child(d, "panContainer")->isVisible());
            QVERIFY(!child(d, "lblAttendere")->isVisible());
            QCOMPARE(QApplication::focusWidget(), child(d, "txtNumero"));
            QVERIFY(child(d, "effNumero")->isVisible());

            typeInto(child(d, "txtConducente"), u"mario ros"_qs);
            // Enter moves focus to the next criterion box, txtCodFisc.
            pressEnter(child(d, "txtConducente"));
            QCOMPARE(QApplication::focusWidget(), child(d, "txtCodFisc"));
            typeInto(child(d, "txtTarga"), u"ab1"_qs);
            // mario ros and ab1 leave only sheet 1: sheet 2 has another plate and sheet 3 another
            // driver.
            press(d, "btnCerca");

            QVERIFY(!child(d, "panAvvio")->isVisible());
            QVERIFY(child(d, "panContainer")->isVisible());
            // lblConta shows the two criteria given, and lblTrovate the count line for the one
            // sheet found.
            QCOMPARE(child<QLabel>(d, "lblConta")->text(), u"2"_qs);
            QCOMPARE(child<QLabel>(d, "lblTrovate")->text(), u"Il presente riepilogo contiene 1 schede."_qs);
            QCOMPARE(entries(d).size(), 1);
            QVERIFY(entries(d)[0].startsWith(u"Foglio n. 1 "_qs));
            // Search result lines end with Chiuso: and the closing, empty here.
            QVERIFY(entries(d)[0].endsWith(u"  Chiuso: "_qs));
            QCOMPARE(QApplication::focusWidget(), child(d, "txtTrova"));
            // Unlike the driver summary, this list has no effTrova.
            QVERIFY(!d->findChild<QWidget *>(u"effTrova"_qs));
            press(d, "btnStampa"); // the title and the lines, not the count line
            const QString printed = PdfText::read(reports.outputs.value(0).pdf).pageText(1);
            QVERIFY(printed.startsWith(u"Riepilogo Fogli di Servizio Foglio n. 1 "_qs));
            QVERIFY(!printed.contains(u"contiene"_qs));
            doubleClickRow(d, 0);
        });
        // The chosen entry leads back to sheet 1 and its plate.
        QCOMPARE(child<QLabel>(editor.get(), "lblPosizione")->text(), u"1"_qs);
        QCOMPARE(editor->box(S::Targa)->text(), u"AB123CD"_qs);
    }

    // The import copies three values whole and touches nothing else; saving then stores the sheet
    // as a new one with the plate cut to its field.
    void driverSearchImportsIntoTheSheet()
    {
        QVERIFY(writeArchive(driversPath(), {driverBytes({{D::Conducente, u"Mario Rossi"_qs},
                                                          {D::CodFisc, u"rssmra80a01h501u"_qs},
                                                          {D::Targa, u"AB123CDEFGHIJK"_qs},
                                                          {D::Citta, u"Roma"_qs}}),
                                             driverBytes({{D::Conducente, u"Luca Bianchi"_qs}})}));
        auto editor = openEditor<TfrmFogli_Servizio>();
        QVERIFY(editor);
        // These values are typed into the sheet first. The import must replace Conducente and
        // leave Numero and Committente as they are.
        const std::pair<S, QString> typed[] = {{S::Numero, u"5"_qs},
                                               {S::Tipo, u"A"_qs},
                                               {S::Conducente, u"Da sostituire"_qs},
                                               {S::Committente, u"Hotel Roma"_qs}};
        for (const auto &[field, text] : typed)
            typeInto(editor->box(field), text);
        editor->box(S::Committente)->setFocus();

        // impConducente opens the driver search with the sheet editor as caller, fogli.
        withWindow(editor.get(), "impConducente", [&](QDialog *d) {
            QCOMPARE(d->objectName(), u"frmTrovaAnagrafica"_qs);
            QCOMPARE(child<QLabel>(d, "lblMemory")->text(), u"fogli"_qs);
            QCOMPARE(QApplication::focusWidget(), child(d, "txtConducente"));
            QVERIFY(child(d, "effCampo01")->isVisible());
            // ROMA finds Roma, so only Mario Rossi is listed.
            typeInto(child(d, "txtCitta"), u"ROMA"_qs);
            press(d, "btnCerca");
            QCOMPARE(child<QLabel>(d, "lblTrovate")->text(), u"Il presente elenco contiene 1 schede."_qs);
            doubleClickRow(d, 0);
        });
        // Name, tax code and the whole 14-character plate are copied. The sheet is new, so no
        // position shows, and focus returns to Committente.
        QCOMPARE(editor->box(S::Conducente)->text(), u"Mario Rossi"_qs);
        QCOMPARE(editor->box(S::CodFisc)->text(), u"rssmra80a01h501u"_qs);
        QCOMPARE(editor->box(S::Targa)->text(), u"AB123CDEFGHIJK"_qs);
        QCOMPARE(editor->box(S::Numero)->text(), u"5"_qs);
        QCOMPARE(editor->box(S::Committente)->text(), u"Hotel Roma"_qs);
        QCOMPARE(child<QLabel>(editor.get(), "lblPosizione")->text(), QString());
        QCOMPARE(editor->focusWidget(), editor->box(S::Committente));

        typeInto(editor->box(S::Vettore), u"NCC Roma"_qs);
        // AB123CDEFGHIJK, 14 characters in the box, is stored as its first 12.
        click(child<Picture>(editor.get(), "cmdSalva"));
        QCOMPARE(m_messages->take(), QStringList{said::kInserted});
        // The sheet archive starts empty in this test, so its bytes are read as the one saved
        // sheet.
        const ServiceSheetRecord stored(fileBytes(sheetsPath()));
        QCOMPARE(stored.text(S::Targa), u"AB123CDEFGHI"_qs);
        QCOMPARE(stored.text(S::Conducente), u"Mario Rossi"_qs);
    }

    void driverSearchFromTheDriverEditor()
    {
        QVERIFY(writeArchive(driversPath(),
                             {driverBytes({{D::Conducente, u"Verdi Anna"_qs}}),
                              driverBytes({{D::Conducente, u"Bianchi Luca"_qs}, {D::Note, u"turni"_qs}})}));
        auto editor = openEditor<TfrmAnagrafica>();
        QVERIFY(editor);
        withWindow(editor.get(), "cmdTrova", [&](QDialog *d) {
            QCOMPARE(child<QLabel>(d, "lblMemory")->text(), u"anagrafica"_qs);
            press(d, "btnCerca"); // no criteria: every driver, in name order
            QCOMPARE(entries(d).size(), 2);
            QVERIFY(entries(d)[0].startsWith(u"Bianchi Luca "_qs));
            // Driver search lines end with the note, as the trips line does.
            QVERIFY(entries(d)[0].endsWith(u"  Note: turni"_qs));
            // Bianchi is the second record in the archive.
            doubleClickRow(d, 0);
        });
        QCOMPARE(child<QLabel>(editor.get(), "lblPosizione")->text(), u"2"_qs);
        QCOMPARE(editor->box(D::Note)->text(), u"turni"_qs);

        // A caller the window does not know gets nothing.
        withWindow(editor.get(), "cmdTrova", [&](QDialog *d) {
            child<QLabel>(d, "lblMemory")->setText(u"altro"_qs);
            press(d, "btnCerca");
            // Row 1 would be Verdi, record 1, yet the editor stays on 2.
            doubleClickRow(d, 1);
        });
        QCOMPARE(child<QLabel>(editor.get(), "lblPosizione")->text(), u"2"_qs);
    }
};

QTEST_MAIN(TestSearchWindows)
#include "tst_searchwindows.moc"
