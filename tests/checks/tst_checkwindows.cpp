/*
 * Drives the four check windows (codice fiscale, partita IVA, credit card, IBAN) through real key
 * and mouse events and checks what each one shows and whether it closes. Each test builds a window
 * and hands it a value through open(). It then types, or presses Controlla, and compares the
 * messages caught by m_messages. init() empties that member before every test, so each take() sees
 * only that test's messages. A verdict, valid or wrong, closes the window, while a length or
 * empty-input warning leaves it open. The data-driven tests reach a window by its objectName
 * through AllChecks, and the last test checks which window the sheet editor's button opens.
 */
#include "GuiHelpers.h"
#include "RecordingMessageBox.h"
#include "checks/Carta.h"
#include "checks/CodFisc.h"
#include "checks/Iban.h"
#include "checks/PartitaIva.h"
#include "sheets/Fogli_Servizio.h"
#include "ui/Picture.h"

#include <QApplication>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QWindow>

namespace {

// Shows the window as its opener does, with a value handed in.
void open(CheckWindow &w, const QString &value = {})
{
    // The value is set before show, the order an opener uses; handedValueIsNeverCut relies on it
    // reaching the box whole, past the box's typing limit.
    w.setValue(value);
    w.show();
    // Waiting for activation makes the later key clicks and focus checks land on this window.
    QVERIFY(QTest::qWaitForWindowActive(&w));
}

void pressControlla(CheckWindow &w)
{
    // Every check window is expected to name its check button btnControlla. The click goes through
    // the event system like a user's, so focus and default-button handling take part.
    QTest::mouseClick(w.findChild<QPushButton *>(u"btnControlla"_qs), Qt::LeftButton);
}

// The four check windows, to pick one by name.
struct AllChecks
{
    TfrmCodFisc codFisc;
    TfrmPartitaIva partitaIva;
    TfrmCarta carta;
    TfrmIban iban;

    // Linear search over the four members by objectName. It returns nullptr for an unknown name,
    // which callers catch with QVERIFY(w).
    CheckWindow *named(const QString &name)
    {
        for (CheckWindow *c : std::initializer_list<CheckWindow *>{&codFisc, &partitaIva, &carta, &iban}) {
            if (c->objectName() == name)
                return c;
        }
        return nullptr;
    }
};

} // namespace

// m_messages records each message a window shows, with its type, for the tests to compare. It
// lives as long as the test object, so it is emptied in init() rather than rebuilt. take() returns
// the texts and clears the list, as the second check in codiceFiscale shows.
class TestCheckWindows : public QObject
{
    Q_OBJECT

    RecordingMessageBox m_messages;

private Q_SLOTS:
    // Runs before every test function and every data row, so a test that fails before take()
    // leaves nothing for the next one.
    void init() { m_messages.shown.clear(); }

    void codiceFiscale()
    {
        TfrmCodFisc w;
        // The leading blank in the title is part of the expected text.
        QCOMPARE(w.windowTitle(), u" Controllo codice fiscale"_qs);
        QCOMPARE(w.size(), QSize(478, 254));
        open(w);
        QLineEdit *box = w.box();
        QCOMPARE(box->objectName(), u"txtCodFisc"_qs);
        QVERIFY(box->hasFocus());
        // Typing ' rssmra85t10a562' gives 'RSSMRA85T10A562'. The box drops the blank and raises
        // the letters, leaving 15 characters, one short of 16.
        typeInto(box, u" rssmra85t10a562"_qs);
        QCOMPARE(box->text(), u"RSSMRA85T10A562"_qs);
        pressControlla(w);
        // With only 15 characters the window gives the length warning, not a verdict. It stays
        // open with focus back in the box.
        QCOMPARE(m_messages.shown.size(), 1);
        QCOMPARE(m_messages.shown[0].type, MessageType::Warning);
        QCOMPARE(m_messages.take(),
                 QStringList{
                     u"Attenzione: il codice fiscale deve essere composto da 16 caratteri alfanumerici."_qs});
        QVERIFY(w.isVisible());
        QVERIFY(box->hasFocus());

        // 's ' adds a capital S and drops the blank, giving the full 16-character
        // RSSMRA85T10A562S, which tst_identifiers lists as valid.
        typeInto(box, u"s "_qs);
        // Enter in the box only moves focus to Controlla; it does not check.
        pressEnter(box);
        QVERIFY(w.findChild<QPushButton *>(u"btnControlla"_qs)->hasFocus());
        pressControlla(w);
        QCOMPARE(m_messages.shown[0].type, MessageType::Information);
        QCOMPARE(m_messages.take(), QStringList{u"Il codice fiscale digitato è VALIDO."_qs});
        // A valid verdict closes the window.
        QVERIFY(!w.isVisible());
    }

    void wrongCodeClosesTheWindowToo()
    {
        TfrmCodFisc w;
        // Only the check letter differs from the valid code (T instead of S), so the verdict is
        // ERRATO. The window still closes, as it does on a valid code.
        open(w, u"RSSMRA85T10A562T"_qs);
        pressControlla(w);
        QCOMPARE(m_messages.take(), QStringList{u"Attenzione: il codice fiscale digitato è ERRATO."_qs});
        QVERIFY(!w.isVisible());
    }

    void partitaIvaTakesOnlyDigits()
    {
        TfrmPartitaIva w;
        QCOMPARE(w.windowTitle(), u" Controllo partita IVA"_qs);
        open(w);
        QLineEdit *box = w.box();
        // Only the digits 1234567 get through from '12a3 4.5-67è'.
        typeInto(box, u"12a3 4.5-67è"_qs);
        QTest::keyClick(box, Qt::Key_Tab); // keys that type nothing are the box's as ever
        QVERIFY(!box->hasFocus());
        box->setFocus();
        QCOMPARE(box->text(), u"1234567"_qs);
        // Left puts the cursor between 6 and 7, and Backspace deletes the 6: 1234567 becomes
        // 123457. Typing 6 at that spot gives 1234567 again.
        QTest::keyClick(box, Qt::Key_Left);
        QTest::keyClick(box, Qt::Key_Backspace);
        QCOMPARE(box->text(), u"123457"_qs);
        typeInto(box, u"6"_qs);
        // Home and End still move the cursor, so 015 lands at the end: 1234567015, ten digits.
        QTest::keyClick(box, Qt::Key_Home);
        QCOMPARE(box->cursorPosition(), 0);
        QTest::keyClick(box, Qt::Key_End);
        typeInto(box, u"015"_qs);
        // Ten digits fail the length rule and the window stays open.
        pressControlla(w);
        QCOMPARE(
            m_messages.take(),
            QStringList{u"Attenzione: la partita IVA deve essere composta da 11 caratteri numerici."_qs});
        QVERIFY(w.isVisible());
        typeInto(box, u"7"_qs);
        // The 7 makes 12345670157. Its 8th to 10th digits, 015, are the office the verdict names
        // as Milano 1.
        pressControlla(w);
        QCOMPARE(m_messages.take(),
                 QStringList{u"Il numero di partita IVA digitato risulta VALIDO.\r\n\r\nE' stato "
                             u"rilasciato dall'Ufficio IVA del Comune di Milano 1."_qs});
        QVERIFY(!w.isVisible());
    }

    void partitaIvaHandedInWithALetter()
    {
        TfrmPartitaIva w;
        // A handed-in value is not filtered to digits. The letter reaches the check and gives
        // ERRATO, not a length warning; only the start of the message is compared.
        open(w, u"1234567015A"_qs);
        pressControlla(w);
        QCOMPARE(m_messages.shown[0].type, MessageType::Warning);
        QVERIFY(m_messages.take()[0].startsWith(
            u"Attenzione: il numero di partita IVA digitato risulta ERRATO!"_qs));
    }

    void cardBrands()
    {
        TfrmCarta w;
        QCOMPARE(w.windowTitle(), u" Controllo carta di credito"_qs);
        open(w);
        QCOMPARE(w.box()->objectName(), u"txtNumero"_qs);
        // Controlla on an empty box asks for a number first and leaves the window open.
        pressControlla(w);
        QCOMPARE(m_messages.take(),
                 QStringList{u"Attenzione: immettere il numero di carta di credito prima di "
                             u"premere il pulsante di controllo."_qs});
        QVERIFY(w.isVisible());
        // Blanks and dashes are dropped while typing, leaving the 15 digits.
        typeInto(w.box(), u"3782 8224-6310005"_qs);
        QCOMPARE(w.box()->text(), u"378282246310005"_qs);
        pressControlla(w);
        // The valid verdict quotes the number and names the brand in one message.
        QCOMPARE(m_messages.take(),
                 QStringList{u"Il numero di carta di credito 378282246310005 risulta valido.\r\n\r\n"
                             u"La carta di credito è del tipo American Express."_qs});
        QVERIFY(!w.isVisible());
    }

    void ibanTypedInSmallLetters()
    {
        TfrmIban w;
        QCOMPARE(w.size(), QSize(608, 270));
        open(w);
        // Small letters are raised while typing, as in the codice fiscale box.
        typeInto(w.box(), u"it60x0542811101000000123456"_qs);
        QCOMPARE(w.box()->text(), u"IT60X0542811101000000123456"_qs);
        pressControlla(w);
        QCOMPARE(m_messages.take(), QStringList{u"L'IBAN digitato è VALIDO."_qs});
    }

    void ibanLengthAndWrongValue()
    {
        TfrmIban w;
        // 26 characters, one short of the 27 the IBAN window wants, so the length warning shows.
        open(w, u"IT60X054281110100000012345"_qs);
        pressControlla(w);
        QCOMPARE(m_messages.take(),
                 QStringList{u"Attenzione: l'IBAN deve essere composto da 27 caratteri alfanumerici."_qs});
        // setText goes round the key filter, so the full stop reaches the check at the right
        // length and gives ERRATO instead of a length warning.
        w.box()->setText(u"IT60X0542811101000000.23456"_qs);
        pressControlla(w);
        QCOMPARE(m_messages.take(), QStringList{u"Attenzione: l'IBAN digitato è ERRATO!"_qs});
    }

    // A value handed in is judged whole: the box's limit holds for typing only.
    void handedValueIsNeverCut_data()
    {
        // Each row gives the window by objectName, the value handed in and the single message
        // expected after Controlla.
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("said");
        // 17 characters, one over the limit. The value is judged whole, so it gets the length
        // warning instead of being cut to the valid 16.
        QTest::newRow("codice fiscale") << u"frmCodFisc"_qs << u"RSSMRA85T10A562SX"_qs
                                        << u"Attenzione: il codice fiscale deve essere composto da 16 "
                                           u"caratteri alfanumerici."_qs;
        // Thirteen digits are not cut to eleven, so the length warning shows.
        QTest::newRow("firm's codice fiscale to partita IVA")
            << u"frmPartitaIva"_qs << u"1234567015799"_qs
            << u"Attenzione: la partita IVA deve essere composta da 11 caratteri numerici."_qs;
        // The verdict quotes the text as handed in, blanks, date and letters included, and still
        // finds a valid American Express number in it.
        QTest::newRow("card")
            << u"frmCarta"_qs << u"3782 8224 6310 005 scad. 12/2030 cvv"_qs
            << u"Il numero di carta di credito 3782 8224 6310 005 scad. 12/2030 cvv risulta "
               u"valido.\r\n\r\nLa carta di credito è del tipo American Express."_qs;
        // 28 characters, one over 27: the length warning.
        QTest::newRow("iban") << u"frmIban"_qs << u"IT60X05428111010000001234560"_qs
                              << u"Attenzione: l'IBAN deve essere composto da 27 caratteri alfanumerici."_qs;
    }
    void handedValueIsNeverCut()
    {
        QFETCH(QString, window);
        QFETCH(QString, value);
        QFETCH(QString, said);
        AllChecks all;
        CheckWindow *w = all.named(window);
        QVERIFY(w);
        open(*w, value);
        // The handed value fills the box uncut, even though it is longer than typing allows.
        QCOMPARE(w->box()->text(), value);
        // Cursor to the end without selecting, so the typed 1 would be appended if the limit let
        // it.
        w->box()->end(false);
        typeInto(w->box(), u"1"_qs); // typing still cannot lengthen it
        QCOMPARE(w->box()->text(), value);
        pressControlla(*w);
        QCOMPARE(m_messages.take(), QStringList{said});
    }

    // A close from the title bar (a window manager may draw the button all the same) is refused: only
    // the window's own commands close it, and nothing is judged.
    void titleBarClose_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("value");
        QTest::newRow("codice fiscale") << u"frmCodFisc"_qs << u"RSSMRA85T10A562S"_qs;
        QTest::newRow("partita IVA") << u"frmPartitaIva"_qs << u"12345670157"_qs;
        QTest::newRow("card") << u"frmCarta"_qs << u"4111111111111111"_qs;
        QTest::newRow("iban") << u"frmIban"_qs << u"IT60X0542811101000000123456"_qs;
    }
    void titleBarClose()
    {
        QFETCH(QString, window);
        QFETCH(QString, value);
        AllChecks all;
        CheckWindow *w = all.named(window);
        QVERIFY(w);
        open(*w, value);
        // QWindow::close returns false when the close event is ignored. The window then stays
        // shown, keeps its value and shows no message.
        QVERIFY(!w->windowHandle()->close());
        QVERIFY(w->isVisible());
        QCOMPARE(w->box()->text(), value);
        QVERIFY(m_messages.shown.isEmpty());
    }

    // The keyboard alone: Enter presses the focused button, Escape does what Chiudi does.
    void keyboardOnly()
    {
        // Enter in the box moves focus to Controlla, and Enter on Controlla presses it, so a valid
        // code is judged and the window closes without the mouse.
        TfrmCodFisc w;
        open(w, u"RSSMRA85T10A562S"_qs);
        auto *controlla = w.findChild<QPushButton *>(u"btnControlla"_qs);
        pressEnter(w.box());
        QVERIFY(controlla->hasFocus());
        pressEnter(controlla);
        QCOMPARE(m_messages.take(), QStringList{u"Il codice fiscale digitato è VALIDO."_qs});
        QVERIFY(!w.isVisible());

        TfrmIban again;
        open(again);
        // Two Tabs from the box are expected to land on Chiudi. Enter there closes the window
        // without any message.
        QTest::keyClick(again.box(), Qt::Key_Tab);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), again.findChild<QPushButton *>(u"btnChiudi"_qs));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Enter);
        QVERIFY(!again.isVisible());
        // The same window is opened again. Escape rejects it, which Qt reports as
        // QDialog::Rejected.
        open(again);
        QTest::keyClick(again.box(), Qt::Key_Escape);
        QVERIFY(!again.isVisible());
        QCOMPARE(again.result(), int(QDialog::Rejected));
        QVERIFY(m_messages.shown.isEmpty());
    }

    // The sheet editor's button picks the window by the value in its box.
    void sheetEditorOpensTheRightCheck_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("handedIn");
        // An empty box opens the codice fiscale window and hands in nothing.
        QTest::newRow("empty") << QString() << u"frmCodFisc"_qs << QString();
        // Only digits, once the blanks are trimmed, open the partita IVA window, and the trimmed
        // value is what is handed in.
        QTest::newRow("digits only") << u"  01234567890 "_qs << u"frmPartitaIva"_qs << u"01234567890"_qs;
        QTest::newRow("a code") << u"rssmra85t10a562s"_qs << u"frmCodFisc"_qs << u"rssmra85t10a562s"_qs;
    }
    void sheetEditorOpensTheRightCheck()
    {
        QFETCH(QString, value);
        QFETCH(QString, window);
        QFETCH(QString, handedIn);
        QTemporaryDir dir;
        // The editor works on a fresh temporary folder, so its archives start empty.
        TfrmFogli_Servizio editor{ProgramFolder(dir.path())};
        editor.show();
        editor.box(sheet::Field::CodFisc)->setText(value);
        QString opened, box;
        // The check window is modal, so click() returns only after it closes. The zero-delay timer
        // therefore runs inside the dialog's event loop, where it records which window opened and
        // what its box holds, then rejects it.
        QTimer::singleShot(0, this, [&] {
            auto *dialog = qobject_cast<CheckWindow *>(QApplication::activeModalWidget());
            QVERIFY(dialog);
            opened = dialog->objectName();
            box = dialog->box()->text();
            dialog->reject();
        });
        // The QCOMPAREs below read values the timer set while click() was still running.
        click(editor.findChild<Picture *>(u"btnCodFisc"_qs));
        QCOMPARE(opened, window);
        QCOMPARE(box, handedIn);
        QCOMPARE(editor.box(sheet::Field::CodFisc)->text(), value); // nothing comes back
    }
};

// QTEST_MAIN builds a full QApplication, which these widget tests need.
QTEST_MAIN(TestCheckWindows)
#include "tst_checkwindows.moc"
