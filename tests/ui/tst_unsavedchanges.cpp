#include "GuiHelpers.h"
#include "RecordingMessageBox.h"
#include "WindowHelpers.h"
#include "drivers/Anagrafica.h"
#include "search/Records.h"
#include "sheets/Fogli_Servizio.h"
#include "storage/Archives.h"
#include "storage/IniProfile.h"
#include "ui/Look.h"
#include "ui/UnsavedChanges.h"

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
    std::unique_ptr<ProgramFolder> m_folder;
    std::unique_ptr<RecordingMessageBox> m_messages;
    std::unique_ptr<QWidget> m_editor;
    bool m_sheets = true;

    QString archivePath() const
    {
        return m_folder->file(m_sheets ? sheet::kArchiveName : driver::kArchiveName);
    }
    QString position() const { return child<QLabel>(m_editor.get(), "lblPosizione")->text(); }
    // A required box, where the test types.
    QLineEdit *edited() const
    {
        return child<QLineEdit>(m_editor.get(), m_sheets ? "txtCommittente" : "txtMarca");
    }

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
        click(child<Picture>(m_editor.get(), "cmdPrimo"));
        click(child<Picture>(m_editor.get(), "cmdAvanti"));
        QCOMPARE(position(), u"2"_qs);
    }

    // Opens a list or search window and double-clicks the third record's entry.
    void chooseThirdIn(const char *opener)
    {
        withWindow(m_editor.get(), opener, [this](QDialog *d) {
            if (auto *search = child<QPushButton>(d, "btnCerca"))
                QTest::mouseClick(search, Qt::LeftButton);
            const QStringList lines = entries(d);
            const QString third = m_sheets ? u"N-333"_qs : u"Tre Mario"_qs;
            const auto row = std::find_if(lines.begin(), lines.end(),
                                          [&](const QString &line) { return line.contains(third); });
            QVERIFY(row != lines.end());
            doubleClickRow(d, int(row - lines.begin()));
        });
    }

private Q_SLOTS:
    void initTestCase() { look::applyProgramWide(); }

    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        m_folder = std::make_unique<ProgramFolder>(m_dir->path());
        m_messages = std::make_unique<RecordingMessageBox>();
    }
    void cleanup()
    {
        m_editor.reset();
        m_messages.reset();
    }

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
        const QByteArray stored = fileBytes(archivePath());

        const Scene s = Scene(scene);
        if (s == Scene::YesRefused) {
            edited()->selectAll();
            QTest::keyClick(edited(), Qt::Key_Delete);
        } else if (s != Scene::Unchanged) {
            edited()->end(false);
            typeInto(edited(), u"Z"_qs);
        }
        if (s == Scene::SavedBefore) {
            click(child<Picture>(m_editor.get(), "cmdSalva"));
            QCOMPARE(m_messages->take(), QStringList{said::kUpdated});
        }
        const QByteArray before = fileBytes(archivePath());
        const std::pair<Scene, Answer> answers[] = {{Scene::No, Answer::No},
                                                    {Scene::Cancel, Answer::Cancel},
                                                    {Scene::Yes, Answer::Yes},
                                                    {Scene::YesRefused, Answer::Yes}};
        for (const auto &[when, answer] : answers) {
            if (s == when)
                m_messages->choices << answer;
        }

        const QByteArray name = command.toLatin1();
        if (command == u"title bar")
            m_editor->close();
        else if (command == u"summary")
            chooseThirdIn(sheets ? "cmdFogliAperti" : "cmdServizio");
        else if (command == u"cmdTrova")
            chooseThirdIn("cmdTrova");
        else
            click(child<Picture>(m_editor.get(), name.constData()));

        const bool asked = s == Scene::No || s == Scene::Cancel || s == Scene::Yes || s == Scene::YesRefused;
        QCOMPARE(m_messages->shown.value(0).text, asked ? UnsavedChanges::question() : QString());
        if (asked)
            QCOMPARE(m_messages->shown.value(0).type, MessageType::Confirmation);
        QVERIFY(m_messages->choices.isEmpty());

        const bool goesOn = s != Scene::Cancel && s != Scene::YesRefused;
        const QString at = m_editor->isVisible() ? position() : u"closed"_qs;
        QCOMPARE(at, goesOn ? wentTo : u"2"_qs);
        if (!goesOn) // the change is still on screen
            QCOMPARE(edited()->text(),
                     s == Scene::Cancel ? (sheets ? u"VerdiZ"_qs : u"FiatZ"_qs) : QString());

        // Only Yes writes, and writes what Save writes: the changed second record in place.
        const QByteArray after = fileBytes(archivePath());
        if (s == Scene::Yes) {
            QCOMPARE(m_messages->shown.value(1).text, said::kUpdated);
            QCOMPARE(after.size(), stored.size());
            QVERIFY(after != stored);
            const int size = sheets ? 2716 : 3206;
            QCOMPARE(after.left(size), stored.left(size));
            QCOMPARE(after.mid(2 * size), stored.mid(2 * size));
            QVERIFY(after.mid(size, size).contains(sheets ? "VerdiZ" : "FiatZ"));
        } else {
            QCOMPARE(after, before);
        }
        if (s == Scene::YesRefused)
            QCOMPARE(m_messages->shown.value(1).type, MessageType::Warning);
    }

    // Filling boxes is the program's doing: a shown record, a new one, the remembered carrier, an
    // imported driver's values are no change of the user's, except the import, which the user chose.
    void onlyTheUsersChangesCount()
    {
        IniProfile(m_folder->file(files::kSettings))
            .write(u"Denominazione"_qs, u"Vettore NCC"_qs, u"NCC Gialli"_qs);
        auto editor = std::make_unique<TfrmFogli_Servizio>(*m_folder);
        editor->show();
        QVERIFY(QTest::qWaitForWindowActive(editor.get()));
        QCOMPARE(editor->box(S::Vettore)->text(), u"NCC Gialli"_qs);
        editor->showRecord(7, ServiceSheetRecord(sheetBytes({{S::Numero, u"N-7"_qs}})));
        click(child<Picture>(editor.get(), "cmdNuovo"));
        QVERIFY(m_messages->shown.isEmpty());

        editor->importDriver(DriverRecord(driverBytes({{D::Conducente, u"Tre Mario"_qs}})));
        click(child<Picture>(editor.get(), "cmdNuovo"));
        QCOMPARE(m_messages->take(), QStringList{UnsavedChanges::question()});
    }
};

QTEST_MAIN(TestUnsavedChanges)
#include "tst_unsavedchanges.moc"
