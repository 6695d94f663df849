// What the two editors share, one table row per editor: the Enter ring, the required-field warnings,
// the hover texts and the typing limits, each written out here as the user meets it.
#include "GuiHelpers.h"
#include "RecordingMessageBox.h"
#include "drivers/Anagrafica.h"
#include "sheets/Fogli_Servizio.h"
#include "storage/Archives.h"
#include "ui/InfoLine.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <fcntl.h>
#include <memory>
#include <sys/file.h>
#include <unistd.h>

namespace {

using Texts = QList<std::pair<QString, QString>>;  // control, text
using Capacities = QList<std::pair<QString, int>>; // box, characters

// The Enter order of the service-sheet editor, 17 boxes. typingLimits also compares its row count
// with this size, so every box in the ring must have a capacity row.
const QStringList kSheetRing = {
    u"txtNumero"_qs,       u"txtTipo"_qs,     u"txtID"_qs,      u"txtPrenotazione"_qs, u"txtVettore"_qs,
    u"txtConducente"_qs,   u"txtCodFisc"_qs,  u"txtTarga"_qs,   u"txtCommittente"_qs,  u"txtPrelevamento"_qs,
    u"txtArrivo"_qs,       u"txtPartenza"_qs, u"txtRientro"_qs, u"txtContratto"_qs,    u"txtVariazione"_qs,
    u"txtAnnullamento"_qs, u"txtChiusura"_qs,
};
// The Enter order of the driver editor, 26 boxes. enterRing derives each focus-rectangle name from
// these names by swapping the leading "txt" for "eff".
const QStringList kDriverRing = {
    u"txtConducente"_qs, u"txtPatenti"_qs,    u"txtRecapito"_qs,      u"txtVia"_qs,     u"txtCap"_qs,
    u"txtCitta"_qs,      u"txtProv"_qs,       u"txtCompensi"_qs,      u"txtTelCasa"_qs, u"txtTelUff"_qs,
    u"txtTelCel"_qs,     u"txtFax"_qs,        u"txtEmail"_qs,         u"txtCodFisc"_qs, u"txtCarta"_qs,
    u"txtScadeCarta"_qs, u"txtPartitaIva"_qs, u"txtIban"_qs,          u"txtVeicolo"_qs, u"txtMarca"_qs,
    u"txtModello"_qs,    u"txtColore"_qs,     u"txtAlimentazione"_qs, u"txtTarga"_qs,   u"txtProgramma"_qs,
    u"txtNote"_qs,
};

// Every data function starts with this column, so each row's first value is the editor key,
// "fogli" or "conducenti", which open() and archive() switch on.
void addEditorColumn() { QTest::addColumn<QString>("editor"); }

} // namespace

// Qt Test runs init before each test function and each data row, and cleanup after it. Every row
// therefore starts with a new temporary folder, a new message recorder and no editor window.
class TestEditors : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;
    // Built on m_dir's path, so archives the editor writes land in the temporary folder. It is not
    // reset in cleanup and is replaced at the next init.
    std::unique_ptr<ProgramFolder> m_folder;
    // Held as a plain QWidget so either editor type fits. The helpers below look up its children
    // by object name.
    std::unique_ptr<QWidget> m_editor;
    // Collects message boxes instead of showing them. Tests read its shown list for type and text,
    // and use take() for the texts.
    std::unique_ptr<RecordingMessageBox> m_messages;

    // Any key other than "fogli" opens the driver editor. Waiting until the window is active makes
    // the later hasFocus checks meaningful.
    void open(const QString &editor)
    {
        if (editor == u"fogli")
            m_editor = std::make_unique<TfrmFogli_Servizio>(*m_folder);
        else
            m_editor = std::make_unique<TfrmAnagrafica>(*m_folder);
        m_editor->show();
        QVERIFY(QTest::qWaitForWindowActive(m_editor.get()));
    }
    // findChild searches the whole window tree and returns null when no child has that name. Only
    // hoverTexts checks for null before using the result.
    QWidget *named(const QString &name) const { return m_editor->findChild<QWidget *>(name); }
    // A combo box is looked for first, because typing into it goes through its line edit.
    // Otherwise a plain line edit of that name is returned.
    QLineEdit *edit(const QString &name) const
    {
        if (auto *combo = m_editor->findChild<QComboBox *>(name))
            return combo->lineEdit();
        return m_editor->findChild<QLineEdit *>(name);
    }
    // Picks the archive file belonging to the editor under test inside the temporary folder. Tests
    // check whether it exists and how large it is.
    QString archive(const QString &editor) const
    {
        return m_folder->file(editor == u"fogli" ? sheet::kArchiveName : driver::kArchiveName);
    }
    // Reads the info line named panInfo, where hover texts appear. This assumes the editor has
    // that child.
    QString info() const { return m_editor->findChild<InfoLine *>(u"panInfo"_qs)->text(); }

private Q_SLOTS:
    // The directory is created before the folder, which needs its path.
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        m_folder = std::make_unique<ProgramFolder>(m_dir->path());
        m_messages = std::make_unique<RecordingMessageBox>();
    }
    // The editor is destroyed first, then the recorder. The folder and directory live until the
    // next init replaces them.
    void cleanup()
    {
        m_editor.reset();
        m_messages.reset();
    }

    // Enter moves to the next box of the ring, one step at a time, from the last back to the first;
    // it never saves. The driver editor also moves its focus rectangle along.
    void enterRing_data()
    {
        addEditorColumn();
        QTest::addColumn<QStringList>("ring");
        // The row name and the editor key match for each row.
        QTest::newRow("fogli") << u"fogli"_qs << kSheetRing;
        QTest::newRow("conducenti") << u"conducenti"_qs << kDriverRing;
    }
    void enterRing()
    {
        QFETCH(QString, editor);
        QFETCH(QStringList, ring);
        open(editor);
        // Only the driver editor has focus rectangles, so only its row checks them.
        const bool rectangles = editor == u"conducenti";
        // On opening, the first box of the ring holds the focus.
        QVERIFY(named(ring[0])->hasFocus());
        // Running ring.size() steps makes the last step wrap around. With 17 sheet boxes, step 17
        // goes from ring[16], txtChiusura, to ring[17 % 17], txtNumero.
        for (int step = 1; step <= ring.size(); ++step) {
            const QString &from = ring[step - 1];
            const QString &to = ring[step % ring.size()];
            // The key goes to whichever widget really has focus, not to the expected box. A wrong
            // focus move therefore shows up at the next step.
            pressEnter(QApplication::focusWidget());
            QVERIFY2(named(to)->hasFocus(), qPrintable(from + u" -> "_qs + to));
            if (rectangles) {
                // to.mid(3) drops the "txt" prefix, so txtCitta maps to effCitta. The new box's
                // rectangle must show and the old one must hide.
                QVERIFY2(named(u"eff"_qs + to.mid(3))->isVisible(), qPrintable(to));
                QVERIFY2(!named(u"eff"_qs + from.mid(3))->isVisible(), qPrintable(from));
            }
        }
        // No message and no archive file after a whole lap show that Enter never saved.
        QVERIFY(m_messages->shown.isEmpty());
        QVERIFY(!QFile::exists(archive(editor)));
    }

    // Save checks the required boxes in order, blanks counting as empty: the first empty one is
    // named in a warning and gets the focus; with all of them filled the record is stored.
    void requiredFieldWarnings_data()
    {
        addEditorColumn();
        QTest::addColumn<Texts>("order");
        QTest::newRow("fogli")
            << u"fogli"_qs
            << Texts{
                   {u"txtNumero"_qs, u"Attenzione: per salvare la scheda è necessario indicare il numero "
                                     u"progressivo del Foglio di Servizio."_qs},
                   {u"txtTipo"_qs, u"Attenzione: per salvare la scheda è necessario indicare il tipo di "
                                   u"modello di Foglio di servizio (A, B o C)."_qs},
                   {u"txtVettore"_qs, u"Attenzione: per salvare la scheda è necessario indicare il "
                                      u"nominativo del vettore NCC."_qs},
                   {u"txtConducente"_qs, u"Attenzione: per salvare la scheda è necessario indicare il "
                                         u"nominativo del conducente."_qs},
                   {u"txtTarga"_qs, u"Attenzione: per salvare la scheda è necessario indicare la targa del "
                                    u"veicolo utilizzato per l’espletamento del servizio NCC."_qs},
                   {u"txtCommittente"_qs, u"Attenzione: per salvare la scheda è necessario indicare i dati "
                                          u"del committente del servizio NCC."_qs},
               };
        QTest::newRow("conducenti")
            << u"conducenti"_qs
            << Texts{
                   {u"txtConducente"_qs,
                    u"Attenzione: per salvare la scheda è necessario indicare il nome del conducente."_qs},
                   {u"txtTelCel"_qs, u"Attenzione: per salvare la scheda è necessario indicare il numero di "
                                     u"cellulare del conducente."_qs},
                   {u"txtMarca"_qs, u"Attenzione: per salvare la scheda è necessario indicare la marca del "
                                    u"veicolo abbinato al conducente."_qs},
                   {u"txtModello"_qs, u"Attenzione: per salvare la scheda è necessario indicare il modello "
                                      u"del veicolo abbinato al conducente."_qs},
                   {u"txtTarga"_qs, u"Attenzione: per salvare la scheda è necessario indicare la targa del "
                                    u"veicolo abbinato al conducente."_qs},
               };
    }
    void requiredFieldWarnings()
    {
        QFETCH(QString, editor);
        QFETCH(Texts, order);
        open(editor);
        // Every required box is emptied first. Each Save can then only stop at the first box of
        // the table that has not yet been filled.
        for (const auto &[name, message] : order)
            edit(name)->clear();
        for (const auto &[name, message] : order) {
            // Only spaces go in, so Save must treat a whitespace-only box as empty. For fogli, the
            // first pass warns about txtNumero while all six boxes are blank or empty.
            typeInto(edit(name), u"   "_qs);
            click(named(u"cmdSalva"_qs));
            QCOMPARE(m_messages->shown.size(), 1);
            QCOMPARE(m_messages->shown[0].type, MessageType::Warning);
            QCOMPARE(m_messages->take(), QStringList{message});
            QVERIFY2(named(name)->hasFocus(), qPrintable(name));
            // Adding "x" fills this box, so the next Save moves on to the next required box in the
            // order.
            typeInto(edit(name), u"x"_qs);
        }
        // Every failed Save left the disk untouched: no archive exists until all boxes are filled.
        QVERIFY(!QFile::exists(archive(editor)));
        click(named(u"cmdSalva"_qs));
        QCOMPARE(m_messages->take(), QStringList{said::kInserted});
        // A successful insert writes exactly one record, so the archive size equals one record of
        // the editor's type.
        QCOMPARE(QFileInfo(archive(editor)).size(),
                 editor == u"fogli" ? ServiceSheetRecord::size() : DriverRecord::size());
    }

    // Every control with a hover text, and nothing else, shows it in the info line.
    void hoverTexts_data()
    {
        addEditorColumn();
        QTest::addColumn<Texts>("texts");
        QTest::newRow("fogli")
            << u"fogli"_qs
            << Texts{
                   {u"cmdNuovo"_qs,
                    u"Prepara la schermata per l'emissione di un nuovo Foglio di Servizio."_qs},
                   {u"cmdSalva"_qs, u"Salva o aggiorna il Foglio di Servizio corrente."_qs},
                   {u"cmdTrova"_qs, u"Trova Fogli di Servizio in archivio."_qs},
                   {u"cmdAnteprima"_qs,
                    u"Visualizza l'anteprima di Stampa del Foglio di Servizio corrente."_qs},
                   {u"cmdStampa"_qs, u"Stampa il Foglio di Servizio corrente."_qs},
                   {u"cmdPrimo"_qs, u"Visualizza il primo Foglio di Servizio in archivio."_qs},
                   {u"cmdIndietro"_qs, u"Visualizza il Foglio di Servizio precedente in archivio."_qs},
                   {u"cmdAvanti"_qs, u"Visualizza il Foglio di Servizio successivo in archivio."_qs},
                   {u"cmdUltimo"_qs, u"Visualizza l'ultimo Foglio di Servizio in archivio."_qs},
                   {u"cmdFogliAperti"_qs, u"Visualizza l'elenco dei Fogli di Servizio non ancora chiusi."_qs},
                   {u"cmdEsporta"_qs, u"Esporta le schede in archivio in un file di Excel."_qs},
                   {u"cmdGuida"_qs, u"Visualizza la guida."_qs},
                   {u"cmdEsci"_qs, u"Esci da questa schermata di lavoro."_qs},
                   {u"impConducente"_qs, u"Importa i dati dall'archivio dei conducenti."_qs},
                   {u"btnCodFisc"_qs, u"Controlla il codice fiscale."_qs},
               };
        QTest::newRow("conducenti")
            << u"conducenti"_qs
            << Texts{
                   {u"cmdNuovo"_qs, u"Prepara la schermata per la registrazione di una nuova scheda."_qs},
                   {u"cmdDuplica"_qs, u"Prepara la schermata per la registrazione di una nuova scheda "
                                      u"duplicando i dati correnti."_qs},
                   {u"cmdFile"_qs, u"Allega file alla scheda corrente."_qs},
                   {u"cmdSalva"_qs, u"Salva la scheda corrente in archivio."_qs},
                   {u"cmdTrova"_qs, u"Trova schede in archivio."_qs},
                   {u"cmdStampa"_qs, u"Stampa la scheda corrente."_qs},
                   {u"cmdEsporta"_qs, u"Esporta le schede in archivio in un file di Excel."_qs},
                   {u"cmdFerie"_qs, u"Visualizza l'elenco dei conducenti attualmente in ferie."_qs},
                   {u"cmdServizio"_qs, u"Visualizza l'elenco dei conducenti attualmente in servizio."_qs},
                   {u"cmdTrasferte"_qs, u"Visualizza l'elenco dei conducenti disponibili per trasferte."_qs},
                   {u"cmdGuida"_qs, u"Visualizza la guida."_qs},
                   {u"cmdEsci"_qs, u"Esci da questa schermata di lavoro."_qs},
                   {u"cmdPrimo"_qs, u"Visualizza la prima scheda in archivio."_qs},
                   {u"cmdIndietro"_qs, u"Visualizza la scheda precedente in archivio."_qs},
                   {u"cmdAvanti"_qs, u"Visualizza la scheda successiva in archivio."_qs},
                   {u"cmdUltimo"_qs, u"Visualizza l'ultima scheda in archivio."_qs},
                   {u"btnEmail"_qs, u"Invia una e-mail all'indirizzo indicato."_qs},
                   {u"btnCodFisc"_qs, u"Controlla il codice fiscale."_qs},
                   {u"btnCarta"_qs, u"Controlla il numero di carta di credito."_qs},
                   {u"btnPartitaIva"_qs, u"Controlla il numero di partita IVA."_qs},
                   {u"btnIban"_qs, u"Controlla l'IBAN."_qs},
                   {u"chkFerie"_qs,
                    u"Spunta questa casella per annotare che il conducente è attualmente in ferie."_qs},
                   {u"chkTrasferte"_qs, u"Spunta questa casella per annotare che il conducente è disposto ad "
                                        u"effettuare lunghe trasferte."_qs},
               };
    }
    // The test checks both directions. Each listed control shows its own text when the mouse is
    // over it, and no unlisted widget carries a hover property.
    void hoverTexts()
    {
        QFETCH(QString, editor);
        QFETCH(Texts, texts);
        open(editor);
        QStringList expected, withHover;
        for (const auto &[name, text] : texts) {
            expected << name;
            QVERIFY2(named(name), qPrintable(name));
            // (2, 2) lies just inside the control's top-left corner, so the hover lands on that
            // control itself.
            QTest::mouseMove(named(name), {2, 2});
            QCOMPARE(info(), text);
        }
        // The window's own table holds no other hover text.
        for (const QWidget *w : m_editor->findChildren<QWidget *>())
            if (w->property("navoltaHoverText").isValid())
                withHover << w->objectName();
        // Both lists are sorted because the table order and the window's child order differ. The
        // comparison should only look at which names appear.
        expected.sort();
        withHover.sort();
        QCOMPARE(withHover, expected);
    }

    // No box takes more typed characters than its field holds. A box is filled to its capacity, then
    // typed into at its end.
    void typingLimits_data()
    {
        addEditorColumn();
        QTest::addColumn<Capacities>("capacities");
        QTest::newRow("fogli") << u"fogli"_qs
                               << Capacities{
                                      {u"txtNumero"_qs, 20},       {u"txtTipo"_qs, 1},
                                      {u"txtID"_qs, 50},           {u"txtPrenotazione"_qs, 50},
                                      {u"txtVettore"_qs, 250},     {u"txtConducente"_qs, 250},
                                      {u"txtCodFisc"_qs, 16},      {u"txtTarga"_qs, 12},
                                      {u"txtCommittente"_qs, 250}, {u"txtPrelevamento"_qs, 250},
                                      {u"txtArrivo"_qs, 250},      {u"txtPartenza"_qs, 250},
                                      {u"txtRientro"_qs, 250},     {u"txtContratto"_qs, 250},
                                      {u"txtVariazione"_qs, 250},  {u"txtAnnullamento"_qs, 250},
                                      {u"txtChiusura"_qs, 50},
                                  };
        QTest::newRow("conducenti")
            << u"conducenti"_qs
            << Capacities{
                   {u"txtConducente"_qs, 50}, {u"txtPatenti"_qs, 50},       {u"txtRecapito"_qs, 50},
                   {u"txtVia"_qs, 120},       {u"txtCap"_qs, 12},           {u"txtCitta"_qs, 50},
                   {u"txtProv"_qs, 2},        {u"txtCompensi"_qs, 250},     {u"txtTelCasa"_qs, 30},
                   {u"txtTelUff"_qs, 30},     {u"txtTelCel"_qs, 30},        {u"txtFax"_qs, 50},
                   {u"txtEmail"_qs, 50},      {u"txtCodFisc"_qs, 16},       {u"txtCarta"_qs, 30},
                   {u"txtScadeCarta"_qs, 30}, {u"txtPartitaIva"_qs, 11},    {u"txtIban"_qs, 27},
                   {u"txtVeicolo"_qs, 50},    {u"txtMarca"_qs, 50},         {u"txtModello"_qs, 50},
                   {u"txtColore"_qs, 50},     {u"txtAlimentazione"_qs, 50}, {u"txtTarga"_qs, 30},
                   {u"txtProgramma"_qs, 250}, {u"txtNote"_qs, 250},
               };
    }
    // Each box is filled to one below its capacity, then given three more characters, of which
    // only the first may be accepted.
    void typingLimits()
    {
        QFETCH(QString, editor);
        QFETCH(Capacities, capacities);
        open(editor);
        QStringList boxes;
        for (const auto &[name, capacity] : capacities) {
            boxes << name;
            QLineEdit *box = edit(name);
            QVERIFY2(box, qPrintable(name));
            named(name)->setFocus();
            box->clear();
            // For txtTipo, with capacity 1, nothing is typed here. Typing "123" next must leave
            // just "1".
            typeInto(box, QString(capacity - 1, u'1'));
            // Text below the limit is taken whole, so any later cut comes from the limit alone.
            QCOMPARE(box->text().size(), capacity - 1);
            typeInto(box, u"123"_qs);
            QVERIFY2(box->text() == QString(capacity - 1, u'1') + u'1', qPrintable(name));
        }
        // Every box of the ring was tested: 17 boxes for fogli and 26 for conducenti.
        QCOMPARE(boxes.size(), editor == u"fogli" ? kSheetRing.size() : kDriverRing.size());
    }

    // Another program saving (its exclusive lock held): Save gives up within three seconds with the
    // access message, and the archive is left as it was.
    void saveUnderAForeignLock()
    {
        // The sheet editor is open before the archive gets its record and before the lock is
        // taken.
        open(u"fogli"_qs);
        {
            // The inner block closes the ArchiveFile before the lock is taken. The appended blank
            // record gives the archive content to compare afterwards.
            ArchiveFile a = sheetArchive(*m_folder);
            QVERIFY(a.open());
            QCOMPARE(a.append(ServiceSheetRecord().bytes()), 1);
        }
        // Taken before the lock and before Save, as the reference for the final comparison.
        const QByteArray before = fileBytes(archive(u"fogli"_qs));
        // A descriptor of its own, because flock locks belong to an open file description. The
        // editor's own lock attempt, on its own descriptor, then conflicts even inside this one
        // process.
        const int other = ::open(QFile::encodeName(archive(u"fogli"_qs)).constData(), O_RDONLY);
        QCOMPARE(::flock(other, LOCK_EX), 0);
        // Filling the six required boxes lets Save get past the field checks and reach the
        // archive.
        for (const QString &name : {u"txtNumero"_qs, u"txtTipo"_qs, u"txtVettore"_qs, u"txtConducente"_qs,
                                    u"txtTarga"_qs, u"txtCommittente"_qs})
            typeInto(edit(name), u"A"_qs);
        // The elapsed time covers the Save click, including any waiting for the lock.
        QElapsedTimer timer;
        timer.start();
        click(named(u"cmdSalva"_qs));
        const qint64 ms = timer.elapsed();
        ::close(other);
        QCOMPARE(m_messages->shown.size(), 1);
        QCOMPARE(m_messages->shown[0].type, MessageType::Warning);
        QCOMPARE(m_messages->shown[0].text, said::kAccess);
        // The time limit is strict, so a Save that waits the full 3000 ms fails.
        QVERIFY2(ms < 3000, qPrintable(u"%1 ms"_qs.arg(ms)));
        // The archive must match, byte for byte, the copy taken before the lock.
        QCOMPARE(fileBytes(archive(u"fogli"_qs)), before);
        // An empty position label means no record became current after the refused Save.
        QCOMPARE(named(u"lblPosizione"_qs)->property("text").toString(), QString());
    }
};

// Runs every private slot of TestEditors, with each data function feeding its test one row at a
// time.
QTEST_MAIN(TestEditors)
#include "tst_editors.moc"
