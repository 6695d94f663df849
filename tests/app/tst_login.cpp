/*
 * Tests the login and change-password windows through a fresh Shell for every test. init writes
 * the first-access password into a new temporary folder, installs a RecordingMessageBox and starts
 * the shell, waiting until the login window is active. cleanup destroys the shell before the
 * recorder, so the recorder is still installed while the windows go away. Helpers type and confirm
 * in the login box, open the change window and fill its three boxes. Failures that need a full
 * disk or a folder without write permission run through runInChild, with a file size limit or as
 * nobody; the parent then checks the password file's bytes or its check result.
 */
#include "ChildProcess.h"
#include "Files.h"
#include "GuiHelpers.h"
#include "RecordingMessageBox.h"
#include "app/Avvio.h"
#include "app/CambiaPassword.h"
#include "app/Password.h"
#include "app/PasswordStore.h"
#include "app/Shell.h"
#include "sheets/Fogli_Servizio.h"

#include <QApplication>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QWindow>
#include <memory>
#include <sys/stat.h>

namespace {
// Texts compared verbatim: kWrong answers a wrong or missing password, kReadError a file whose
// value cannot be read back, kChangeError a failed write and kChanged a stored change.
const QString kWrong = u"Attenzione: password errata."_qs;
const QString kReadError =
    u"Attenzione: si è verificato un errore durante la procedura di lettura della password. "
    u"Si consiglia di reinstallare il software."_qs;
const QString kChangeError = u"Attenzione: si è verificato un errore durante la procedura di modifica della "
                             u"password. Si consiglia di reinstallare il software."_qs;
const QString kChanged = u"Modifica della password completata con successo."_qs;
} // namespace

class TestLogin : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;
    // Reset in cleanup and rebuilt by init, so every test starts from a login window that nothing
    // has touched.
    std::unique_ptr<Shell> m_shell;
    std::unique_ptr<RecordingMessageBox> m_messages;

    // The password file sits directly in the program folder under this name; the tests write it,
    // damage it and remove it.
    QString passwordFile() const { return m_dir->filePath(u"unins000.dll"_qs); }
    template <class W> W *in(QWidget *window, const char *name) const
    {
        return window->findChild<W *>(QLatin1StringView(name));
    }
    QWidget *login() const { return m_shell->password(); }
    QWidget *change() const { return m_shell->cambiaPassword(); }
    QLineEdit *loginBox() const { return in<QLineEdit>(login(), "txtPassword"); }
    QPushButton *loginOk() const { return in<QPushButton>(login(), "cmdOK"); }

    void start()
    {
        m_shell = std::make_unique<Shell>(ProgramFolder(m_dir->path()));
        m_shell->start();
        // Focus and Enter checks only work once the login window really holds the focus, hence the
        // wait for it to be active.
        QVERIFY(QTest::qWaitForWindowActive(login()));
    }

    void typeAndConfirm(const QString &typed)
    {
        // Clearing first matters: a failed read leaves the typed text in the box, and a retry
        // would otherwise append to it.
        loginBox()->clear();
        typeInto(loginBox(), typed);
        pressEnter(loginBox());
    }

    void openChangeWindow()
    {
        QTest::mouseClick(in<QPushButton>(login(), "btnCambiaPassword"), Qt::LeftButton);
        QVERIFY(change()->isVisible());
        QVERIFY(!login()->isVisible());
        QVERIFY(QTest::qWaitForWindowActive(change()));
    }

    void fillChange(const QString &oldPassword, const QString &newPassword, const QString &confirmation)
    {
        // Every box is cleared before typing, so a second fill after a failed change replaces
        // whatever that failure kept or emptied.
        for (auto [name, value] :
             {std::pair{"txtPasswordOld", oldPassword}, std::pair{"txtPasswordNew", newPassword},
              std::pair{"txtConferma", confirmation}}) {
            QLineEdit *box = in<QLineEdit>(change(), name);
            box->clear();
            typeInto(box, value);
        }
    }

    void clickChangeOk() { QTest::mouseClick(in<QPushButton>(change(), "cmdOK"), Qt::LeftButton); }

private Q_SLOTS:
    void init()
    {
        // Order matters: the file must exist and the recorder must be installed before start, so
        // the first login and any message it shows are covered.
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(PasswordStore(passwordFile()).store(PasswordStore::kFirstAccess));
        m_messages = std::make_unique<RecordingMessageBox>();
        start();
    }
    void cleanup()
    {
        m_shell.reset();
        m_messages.reset();
    }

    void onlyTheLoginWindowAtStart()
    {
        QCOMPARE(login()->windowTitle(), u" Navolta - Autenticazione"_qs);
        // Nothing else is even built yet: the other windows come on first use.
        QStringList built;
        for (const QWidget *w : QApplication::topLevelWidgets())
            built << w->objectName();
        QCOMPARE(built, QStringList{login()->objectName()});
        QVERIFY(loginBox()->hasFocus());
        QCOMPARE(loginBox()->echoMode(), QLineEdit::Password);
        // OK stays disabled while the box is empty or holds only blanks, and confirming such a box
        // then shows no message at all.
        QVERIFY(!loginOk()->isEnabled());
        QVERIFY(in<QWidget>(login(), "effPassword")->isVisible());
        typeInto(loginBox(), u"   "_qs);
        QVERIFY(!loginOk()->isEnabled());
        pressEnter(loginBox());
        QVERIFY(m_messages->shown.isEmpty());
    }

    // With no taskbar to bring them back, a minimised login or change window would leave nothing
    // on screen: a minimise from the title bar is undone.
    void fixedWindowsStayOnScreen()
    {
        // The minimise is asked of the window directly; QTRY_VERIFY polls because the restore only
        // happens later through the event loop.
        login()->setWindowState(Qt::WindowMinimized);
        QTRY_VERIFY(!login()->isMinimized());
        openChangeWindow();
        change()->setWindowState(Qt::WindowMinimized);
        QTRY_VERIFY(!change()->isMinimized());
        QVERIFY(change()->isVisible());
    }

    // All three rows must open the launcher: the check ignores the case of plain letters and any
    // blanks around the password.
    void rightPasswordOpensTheLauncher_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::newRow("small letters") << u"bradimontesalo"_qs;
        QTest::newRow("capitals") << u"BRADIMONTESALO"_qs;
        QTest::newRow("blanks around") << u"  BradiMontesalo  "_qs;
    }
    void rightPasswordOpensTheLauncher()
    {
        QFETCH(QString, typed);
        typeInto(loginBox(), typed);
        QVERIFY(loginOk()->isEnabled());
        QTest::mouseClick(loginOk(), Qt::LeftButton);
        QVERIFY(m_messages->shown.isEmpty());
        QVERIFY(m_shell->avvio()->isVisible());
        QVERIFY(!login()->isVisible());
    }

    // Keyboard only: Tab to a button and Enter presses it, as Space does.
    void enterPressesTheFocusedButton()
    {
        QTest::keyClick(loginBox(), Qt::Key_Tab); // to OK, still disabled: on to Esci
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), in<QPushButton>(login(), "btnCambiaPassword"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QVERIFY(change()->isVisible());
        QVERIFY(QTest::qWaitForWindowActive(change()));
        // Key_Enter, the keypad key, on the focused exit button leaves the change window just as
        // Return works on the login's buttons.
        QTest::keyClick(in<QPushButton>(change(), "cmdEsci"), Qt::Key_Enter);
        QVERIFY(login()->isVisible());

        // Back on the login, typing only reaches the box once that window is active again.
        QVERIFY(QTest::qWaitForWindowActive(login()));
        typeInto(loginBox(), u"bradimontesalo"_qs);
        QTest::keyClick(loginBox(), Qt::Key_Tab);
        QVERIFY(loginOk()->hasFocus());
        QTest::keyClick(loginOk(), Qt::Key_Return);
        QVERIFY(m_shell->avvio()->isVisible());
    }

    void wrongPasswordEmptiesTheBox()
    {
        typeAndConfirm(u"sbagliata"_qs);
        QCOMPARE(m_messages->shown.size(), 1);
        // A wrong password is reported as a plain message, not as a confirmation.
        QCOMPARE(m_messages->shown[0].type, MessageType::Plain);
        QCOMPARE(m_messages->take(), QStringList{kWrong});
        QCOMPARE(loginBox()->text(), QString());
        // The emptied box disables OK again and keeps the focus, so the password can be retyped at
        // once.
        QVERIFY(!loginOk()->isEnabled());
        QVERIFY(loginBox()->hasFocus());
        QVERIFY(!m_shell->avvio()->isVisible());
        typeAndConfirm(u"bradimontesalo"_qs); // retry at once
        QVERIFY(m_shell->avvio()->isVisible());
    }

    void missingOrDamagedPasswordFile()
    {
        // With the file gone, the user sees the same message as for a wrong password.
        QFile::remove(passwordFile());
        typeAndConfirm(u"bradimontesalo"_qs);
        QCOMPARE(m_messages->take(), QStringList{kWrong});

        QFile f(passwordFile());
        QVERIFY(f.open(QIODevice::WriteOnly));
        // The value holds characters that are not hex digits, so the file is read but its value
        // cannot be unscrambled.
        f.write("[Accesso]\r\nValore=66EFXX\r\n");
        f.close();
        typeAndConfirm(u"bradimontesalo"_qs);
        QCOMPARE(m_messages->take(), QStringList{kReadError});
        // Unlike a wrong password, the read error leaves the typed text in the box and the login
        // on screen.
        QCOMPARE(loginBox()->text(), u"bradimontesalo"_qs);
        QVERIFY(login()->isVisible());

        // A FIFO in its place once hung the login: now it reads as no password at all.
        QVERIFY(QFile::remove(passwordFile()));
        // The pipe takes the file's exact path, so the login's read meets a FIFO that has no
        // writer.
        QCOMPARE(::mkfifo(QFile::encodeName(passwordFile()).constData(), 0666), 0);
        typeAndConfirm(u"bradimontesalo"_qs);
        QCOMPARE(m_messages->take(), QStringList{kWrong});
    }

    // A full disk during the change: the error is shown, and the old password still opens the program.
    void fullDiskKeepsTheOldPassword()
    {
        // The exact bytes are kept to prove later that the failed rewrite left the file as it was.
        const QByteArray before = fileBytes(passwordFile());
        openChangeWindow();
        fillChange(u"bradimontesalo"_qs, u"nuova"_qs, u"nuova"_qs);
        RecordingMessageBox *messages = m_messages.get();
        QWidget *window = change();
        // In the child, files are limited to a size of 10, so writing the new password fails; the
        // exit code reports whether only the change error was shown and the window stayed open.
        const int code = runInChild(
            [&] {
                clickChangeOk();
                return messages->take() == QStringList{kChangeError} && window->isVisible() ? 0 : 1;
            },
            {.fileSizeLimit = 10});
        QCOMPARE(code, 0);
        // In the parent the file must be unchanged byte for byte.
        QCOMPARE(fileBytes(passwordFile()), before);
        // The failed click happened only in the child, so here the change window is still open and
        // is left through Esci.
        QTest::mouseClick(in<QPushButton>(change(), "cmdEsci"), Qt::LeftButton);
        QVERIFY(QTest::qWaitForWindowActive(login()));
        typeAndConfirm(u"bradimontesalo"_qs);
        QVERIFY(m_messages->shown.isEmpty());
        QVERIFY(m_shell->avvio()->isVisible());
    }

    void fullChangeOfPassword()
    {
        openChangeWindow();
        QCOMPARE(change()->windowTitle(), u" Cambia password"_qs);
        auto *ok = in<QPushButton>(change(), "cmdOK");
        QVERIFY(in<QLineEdit>(change(), "txtPasswordOld")->hasFocus());
        // The new password is padded with blanks and the confirmation is left empty: OK needs all
        // three boxes filled.
        fillChange(u"bradimontesalo"_qs, u"  nuova "_qs, QString());
        QVERIFY(!ok->isEnabled());
        // The confirmation lacks the new password's blanks, yet the change succeeds, so blanks are
        // trimmed before the comparison while case is not ignored, as the mismatch test shows.
        typeInto(in<QLineEdit>(change(), "txtConferma"), u"nuova"_qs);
        QVERIFY(ok->isEnabled());
        clickChangeOk();
        QCOMPARE(m_messages->take(), QStringList{kChanged});
        QVERIFY(!change()->isVisible());
        QVERIFY(login()->isVisible());
        QCOMPARE(loginBox()->text(), QString());
        QVERIFY(QTest::qWaitForWindowActive(login()));
        QVERIFY(loginBox()->hasFocus());

        // The old password no longer opens the program; the new one does even in capitals, because
        // the check ignores case.
        typeAndConfirm(u"bradimontesalo"_qs);
        QCOMPARE(m_messages->take(), QStringList{kWrong});
        typeAndConfirm(u"NUOVA"_qs);
        QVERIFY(m_shell->avvio()->isVisible());
    }

    void changeFailuresInOrder()
    {
        openChangeWindow();
        auto *oldBox = in<QLineEdit>(change(), "txtPasswordOld");
        auto *newBox = in<QLineEdit>(change(), "txtPasswordNew");
        auto *confirmation = in<QLineEdit>(change(), "txtConferma");

        // With a wrong old password only the old box is emptied and focused; the new entries stay,
        // and OK turns disabled because a box is now empty.
        fillChange(u"sbagliata"_qs, u"uno"_qs, u"due"_qs);
        clickChangeOk();
        QCOMPARE(m_messages->take(), QStringList{u"Attenzione: vecchia password errata."_qs});
        QCOMPARE(oldBox->text(), QString());
        QCOMPARE(newBox->text(), u"uno"_qs);
        QVERIFY(oldBox->hasFocus());
        QVERIFY(!in<QPushButton>(change(), "cmdOK")->isEnabled());

        fillChange(u"bradimontesalo"_qs, u"nuova"_qs, u"NUOVA"_qs); // confirmation compares as typed
        clickChangeOk();
        QCOMPARE(m_messages->take(),
                 QStringList{u"Attenzione: la nuova password non è stata confermata "
                             u"correttamente. E' necessario reinserire entrambi i valori."_qs});
        // A confirmation mismatch empties both new boxes but keeps the old one, putting the focus
        // on the new password.
        QCOMPARE(oldBox->text(), u"bradimontesalo"_qs);
        QCOMPARE(newBox->text(), QString());
        QCOMPARE(confirmation->text(), QString());
        QVERIFY(newBox->hasFocus());

        // A character the stored form cannot hold is refused, not stored broken.
        fillChange(u"bradimontesalo"_qs, u"euro€"_qs, u"euro€"_qs);
        clickChangeOk();
        QCOMPARE(m_messages->shown.size(), 1);
        QVERIFY(m_messages->take()[0].startsWith(u"Attenzione: la nuova password contiene caratteri"_qs));
        // The refused change left the delivered password stored.
        QCOMPARE(PasswordStore(passwordFile()).check(u"bradimontesalo"), PasswordStore::Check::Match);

        // A folder without write permission (checked as an unprivileged user: root may write anywhere).
        fillChange(u"bradimontesalo"_qs, u"nuova"_qs, u"nuova"_qs);
        // The file stays writable but the folder forbids creating entries, and the store still
        // fails, so storing needs to create something in the folder and not only rewrite the file
        // in place.
        openUpForNobody(QFile::encodeName(passwordFile()).constData(), 0666);
        openUpForNobody(QFile::encodeName(m_dir->path()).constData(), 0555);
        RecordingMessageBox *messages = m_messages.get();
        QWidget *window = change();
        const int code = runInChild(
            [&] {
                clickChangeOk();
                // After a failed write the new password stays in its box, so the change can be
                // tried again.
                const bool ok = messages->take() == QStringList{kChangeError} && window->isVisible() &&
                                in<QLineEdit>(window, "txtPasswordNew")->text() == u"nuova";
                return ok ? 0 : 1;
            },
            {.asNobody = true});
        // Write permission is given back before QCOMPARE, which returns early on failure, so the
        // temporary folder can still be removed.
        openUpForNobody(QFile::encodeName(m_dir->path()).constData(), 0700);
        QCOMPARE(code, 0);
        QCOMPARE(PasswordStore(passwordFile()).check(u"bradimontesalo"), PasswordStore::Check::Match);
    }

    void closeStoresNothingAndComesBackEmpty()
    {
        openChangeWindow();
        fillChange(u"bradimontesalo"_qs, u"x"_qs, u"x"_qs);
        pressEnter(in<QLineEdit>(change(), "txtConferma")); // Enter never confirms
        // Enter in the confirmation box moves the focus back to the old password box instead of
        // confirming.
        QVERIFY(in<QLineEdit>(change(), "txtPasswordOld")->hasFocus());
        QVERIFY(in<QWidget>(change(), "effPasswordOld")->isVisible());
        QVERIFY(!in<QWidget>(change(), "effConferma")->isVisible());
        QTest::mouseClick(in<QPushButton>(change(), "cmdEsci"), Qt::LeftButton);
        QVERIFY(m_messages->shown.isEmpty());
        QVERIFY(login()->isVisible());
        // Leaving through Esci stored nothing: the delivered password still matches.
        QCOMPARE(PasswordStore(passwordFile()).check(u"bradimontesalo"), PasswordStore::Check::Match);

        // On reopening all three boxes are empty again.
        openChangeWindow();
        for (const char *name : {"txtPasswordOld", "txtPasswordNew", "txtConferma"})
            QCOMPARE(in<QLineEdit>(change(), name)->text(), QString());
    }

    // Closed from the title bar (the window manager's close), each window does what its exit button
    // does: the login ends the program; the change window stores nothing and brings back the login,
    // emptied, with the focus in its box.
    void titleBarClose_data()
    {
        QTest::addColumn<bool>("changeWindow");
        QTest::newRow("login") << false;
        QTest::newRow("change password") << true;
    }
    void titleBarClose()
    {
        QFETCH(bool, changeWindow);
        QSignalSpy ends(m_shell.get(), &Shell::programEnds);
        typeInto(loginBox(), u"abc"_qs);
        if (changeWindow) {
            openChangeWindow();
            fillChange(u"bradimontesalo"_qs, u"x"_qs, u"x"_qs);
        }
        QWidget *window = changeWindow ? change() : login();
        // QWindow::close takes the same path as the title bar's close and returns true when the
        // window accepts it.
        QVERIFY(window->windowHandle()->close());
        QVERIFY(!window->isVisible());
        QCOMPARE(ends.size(), changeWindow ? 0 : 1);
        QVERIFY(m_messages->shown.isEmpty());
        QCOMPARE(PasswordStore(passwordFile()).check(u"bradimontesalo"), PasswordStore::Check::Match);
        if (changeWindow) {
            QVERIFY(login()->isVisible());
            // The text typed into the login before the change window opened is gone.
            QCOMPARE(loginBox()->text(), QString());
            QVERIFY(QTest::qWaitForWindowActive(login()));
            QVERIFY(loginBox()->hasFocus());
        }
    }

    void exitEndsTheProgram()
    {
        QSignalSpy ends(m_shell.get(), &Shell::programEnds);
        QTest::mouseClick(in<QPushButton>(login(), "cmdEsci"), Qt::LeftButton);
        // The exit button ends the program exactly once.
        QCOMPARE(ends.size(), 1);
    }
};

QTEST_MAIN(TestLogin)
#include "tst_login.moc"
