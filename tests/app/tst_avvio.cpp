/*
 * Drives the launcher window through a Shell or a bare TfrmAvvio built on a temporary program
 * folder. startAndLogIn must store the first-access password file before starting the shell, then
 * types the delivered password. The tests check that each work area hides the launcher until its
 * editor closes, that both exit routes emit programEnds, and that each information picture opens
 * its own modal dialog. They also check the paragraph counts of the guide texts and that the guide
 * link hands the recording shell a quoted path. RecordingShell stands in for the system shell, so
 * opened texts are only collected.
 */
#include "GuiHelpers.h"
#include "RecordingShell.h"
#include "app/Avvio.h"
#include "app/Guida.h"
#include "app/GuideTexts.h"
#include "app/Maker.h"
#include "app/Password.h"
#include "app/PasswordStore.h"
#include "app/Shell.h"
#include "drivers/Anagrafica.h"
#include "sheets/Fogli_Servizio.h"
#include "ui/Link.h"
#include "ui/Picture.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>

namespace {

// Starts the program in the folder and logs in with the delivered password.
void startAndLogIn(Shell &shell, const QTemporaryDir &dir)
{
    // The file has to be written before start(): the login reads it when the password is
    // confirmed, and a missing file refuses every password.
    QVERIFY(PasswordStore(dir.filePath(u"unins000.dll"_qs)).store(PasswordStore::kFirstAccess));
    shell.start();
    auto *box = shell.password()->findChild<QLineEdit *>(u"txtPassword"_qs);
    typeInto(box, u"bradimontesalo"_qs);
    pressEnter(box);
}

} // namespace

class TestAvvio : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Openers ending in 01 belong to the drivers' editor and the rest to the service sheets, which
    // is how the test below picks the editor to watch.
    void workAreasComeAndGo_data()
    {
        QTest::addColumn<QString>("opener");
        QTest::newRow("the picture") << u"imgApp02"_qs;
        QTest::newRow("the button picture") << u"btnApp02"_qs;
        QTest::newRow("the drivers' picture") << u"imgApp01"_qs;
        QTest::newRow("the drivers' button") << u"btnApp01"_qs;
    }
    void workAreasComeAndGo()
    {
        QFETCH(QString, opener);
        QTemporaryDir dir;
        Shell shell{ProgramFolder(dir.path())};
        startAndLogIn(shell, dir);
        TfrmAvvio *launcher = shell.avvio();
        // The launcher appears only after a correct login; waiting until it is exposed makes the
        // visibility checks that follow meaningful.
        QVERIFY(QTest::qWaitForWindowExposed(launcher));
        QCOMPARE(launcher->windowTitle(), u" Navolta"_qs);
        QVERIFY(!shell.fogliServizio()->isVisible());
        QWidget *editor = opener.endsWith(u"01") ? static_cast<QWidget *>(shell.anagrafica())
                                                 : static_cast<QWidget *>(shell.fogliServizio());

        // Opening an editor must hide the launcher, and closing that editor must bring the
        // launcher back.
        click(launcher->findChild<Picture *>(opener));
        QVERIFY(editor->isVisible());
        QVERIFY(!launcher->isVisible());

        editor->close();
        QVERIFY(launcher->isVisible());
        QVERIFY(!editor->isVisible());
    }

    void exitCrossAndTitleBarEndTheProgram()
    {
        QTemporaryDir dir;
        Shell shell{ProgramFolder(dir.path())};
        // The spy counts emissions: the exit picture gives the first, and closing the launcher
        // window directly gives the second, so both routes end the program.
        QSignalSpy ends(&shell, &Shell::programEnds);
        startAndLogIn(shell, dir);
        click(shell.avvio()->findChild<Picture *>(u"imgEsci"_qs));
        QCOMPARE(ends.size(), 1);
        shell.avvio()->close();
        QCOMPARE(ends.size(), 2);
    }

    // Each opening shows a fresh dialog; the guide carries the launcher's overview.
    void dialogsOfTheLauncher()
    {
        QTemporaryDir dir;
        RecordingShell shellOpen;
        TfrmAvvio launcher{ProgramFolder(dir.path())};
        launcher.show();
        // The guide is listed twice so that a second click, after the first dialog was rejected,
        // must open and fill the window again.
        const std::pair<const char *, const char *> dialogs[] = {{"imgInfo", "frmInfo"},
                                                                 {"imgGuida", "frmGuida"},
                                                                 {"imgCopyright", "frmSplash"},
                                                                 {"imgGuida", "frmGuida"}};
        QList<QWidget *> seen;
        for (const auto &[picture, dialog] : dialogs) {
            QString opened, title, body;
            // click() only returns once the modal dialog closes, so the inspection is queued with
            // a zero timer; it runs inside the dialog's loop, reads the active modal widget and
            // rejects it so the click can return.
            QTimer::singleShot(0, this, [&] {
                QWidget *modal = QApplication::activeModalWidget();
                QVERIFY(modal);
                opened = modal->objectName();
                if (auto *guide = qobject_cast<TfrmGuida *>(modal)) {
                    title = guide->lblTitolo->text();
                    body = guide->txtGuida->toPlainText();
                }
                static_cast<QDialog *>(modal)->reject();
            });
            click(launcher.findChild<Picture *>(QLatin1StringView(picture)));
            QCOMPARE(opened, QLatin1StringView(dialog));
            if (opened == u"frmGuida") {
                QCOMPARE(title, u"Uno sguardo a Navolta"_qs);
                // The text box gives the paragraphs back separated by a blank line, and the same
                // 26 as in the stored launcher text must come out.
                QCOMPARE(body.split(u"\n\n"_qs).size(), 26);
            }
        }
        // The site picture opens no dialog; it asks the shell to open the maker's site, which the
        // recording shell keeps.
        click(launcher.findChild<Picture *>(u"imgSito"_qs));
        QCOMPARE(shellOpen.opened, QStringList{maker::kSite});
    }

    // The stored guide bodies separate paragraphs with CRLF blank lines; these counts pin how many
    // paragraphs each text has.
    void guideTextsHaveTheirParagraphs()
    {
        const QString separator = u"\r\n\r\n"_qs;
        QCOMPARE(guide::launcher().body.split(separator).size(), 26);
        QCOMPARE(guide::serviceSheets().body.split(separator).size(), 8);
        QCOMPARE(guide::drivers().body.split(separator).size(), 11);
        QCOMPARE(guide::drivers().title, u"App Archivio Conducenti"_qs);
        QCOMPARE(guide::serviceSheets().title, u"App Gestione Fogli di Servizio"_qs);
    }

    // The link turns orange while pressed and opens the guide quoted, so blanks in the path are safe.
    void guideLinkOpensThePdf()
    {
        QTemporaryDir dir;
        const ProgramFolder folder(dir.filePath(u"cartella con spazi"_qs));
        RecordingShell shellOpen;
        TfrmGuida guide(folder, nullptr);
        guide.show();
        QLabel *link = guide.findChild<QLabel *>(u"lnkWeb"_qs);
        QTest::mousePress(link, Qt::LeftButton);
        QVERIFY(link->styleSheet().contains(u"#FFA500"_qs));
        QTest::mouseRelease(link, Qt::LeftButton);
        QVERIFY(link->styleSheet().contains(u"#00008B"_qs));
        click(guide.findChild<QWidget *>(u"imgPDF"_qs));
        // Two entries: the press and release on the link opened the guide once, and the click on
        // the PDF picture opened it again, each time with the path in quotes.
        QCOMPARE(shellOpen.opened, QStringList(2, u'"' + folder.file(files::kGuide) + u'"'));
    }

    void userGuideIsShipped()
    {
        // The environment variable names the built program folder; with "-" as output the
        // extracted text goes to standard output, where every topic must appear.
        const QString pdf = qEnvironmentVariable("NAVOLTA_PROGRAM_DIR") + u"/Guida.pdf"_qs;
        QProcess text;
        text.start(u"pdftotext"_qs, {pdf, u"-"_qs});
        QVERIFY(text.waitForFinished());
        const QString content = QString::fromUtf8(text.readAllStandardOutput());
        for (const char *topic : {"bradimontesalo", "Duplicare una scheda", "Importare il conducente",
                                  "Esportazione in Excel", "Allegare documenti", "copia di sicurezza"})
            QVERIFY2(content.contains(QLatin1StringView(topic)), topic);
    }

    void panelStaysCentred()
    {
        // Only the layout is checked here, so any existing folder will do.
        TfrmAvvio launcher{ProgramFolder(QDir::tempPath())};
        launcher.resize(1400, 900);
        launcher.show();
        QVERIFY(QTest::qWaitForWindowExposed(&launcher));
        // After resizing to 1400 by 900 the launcher's rect centre is (699, 449), because
        // QRect::center averages left 0 with right 1399 and top 0 with bottom 899, rounding down;
        // the panel's centre must be exactly that point.
        QCOMPARE(launcher.panel()->geometry().center(), launcher.rect().center());
    }
};

QTEST_MAIN(TestAvvio)
#include "tst_avvio.moc"
