#include "GuiHelpers.h"
#include "app/Avvio.h"
#include "app/Password.h"
#include "app/PasswordStore.h"
#include "app/Shell.h"
#include "sheets/Fogli_Servizio.h"
#include "ui/Picture.h"

#include <QDir>
#include <QSignalSpy>
#include <QTemporaryDir>

namespace {

// Starts the program in the folder and logs in with the delivered password.
void startAndLogIn(Shell &shell, const QTemporaryDir &dir)
{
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
    void workAreasComeAndGo_data()
    {
        QTest::addColumn<QString>("opener");
        QTest::newRow("the picture") << u"imgApp02"_qs;
        QTest::newRow("the button picture") << u"btnApp02"_qs;
    }
    void workAreasComeAndGo()
    {
        QFETCH(QString, opener);
        QTemporaryDir dir;
        Shell shell{ProgramFolder(dir.path())};
        startAndLogIn(shell, dir);
        TfrmAvvio *launcher = shell.avvio();
        QVERIFY(QTest::qWaitForWindowExposed(launcher));
        QCOMPARE(launcher->windowTitle(), u" Navolta"_qs);
        QVERIFY(!shell.fogliServizio()->isVisible());

        click(launcher->findChild<Picture *>(opener));
        QVERIFY(shell.fogliServizio()->isVisible());
        QVERIFY(!launcher->isVisible());

        shell.fogliServizio()->close();
        QVERIFY(launcher->isVisible());
        QVERIFY(!shell.fogliServizio()->isVisible());
    }

    void exitCrossAndTitleBarEndTheProgram()
    {
        QTemporaryDir dir;
        Shell shell{ProgramFolder(dir.path())};
        QSignalSpy ends(&shell, &Shell::programEnds);
        startAndLogIn(shell, dir);
        click(shell.avvio()->findChild<Picture *>(u"imgEsci"_qs));
        QCOMPARE(ends.size(), 1);
        shell.avvio()->close();
        QCOMPARE(ends.size(), 2);
    }

    void panelStaysCentred()
    {
        TfrmAvvio launcher{ProgramFolder(QDir::tempPath())};
        launcher.resize(1400, 900);
        launcher.show();
        QVERIFY(QTest::qWaitForWindowExposed(&launcher));
        QCOMPARE(launcher.panel()->geometry().center(), launcher.rect().center());
    }
};

QTEST_MAIN(TestAvvio)
#include "tst_avvio.moc"
