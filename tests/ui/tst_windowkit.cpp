/*
 * Checks shared window behaviour through real widgets. The MessageBox calls must show Italian
 * titles and buttons, with OK as default where it stands beside Annulla, and return the answer of
 * the button clicked. Four fixed dialogs must stay open and restored against the title bar, yet
 * close by their own button with Return and by Escape, giving the same result both ways.
 * whenModalIsUp arms a callback that inspects and clicks the box once it is up, which lets the
 * blocking call return. A last test checks that focus changes how a button is drawn.
 */
#include "GuiHelpers.h"
#include "app/Guida.h"
#include "app/Info.h"
#include "app/Splash.h"
#include "reports/Report.h"
#include "sheets/AnteprimaFoglio.h"
#include "ui/Look.h"
#include "ui/MessageBox.h"

#include <QAbstractButton>
#include <QLibraryInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <memory>

namespace {
// Stands for the three-way confirmation in a table's type column.
constexpr int kAsk = -1;
} // namespace

// The shared window behaviour as the user meets it: the real message boxes and the fixed dialogs.
class TestWindowKit : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Applied once for the whole run, before any window is built.
    void initTestCase() { look::applyProgramWide(); }

    void messageBoxesSpeakItalian_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QStringList>("buttons");
        QTest::addColumn<QString>("pressed");
        QTest::addColumn<int>("answer");
        const QStringList okCancel{u"OK"_qs, u"Annulla"_qs};
        // Boxes that return nothing expect No, the value said starts with.
        const int yes = int(Answer::Yes), no = int(Answer::No);
        QTest::newRow("warning") << int(MessageType::Warning) << u"Attenzione"_qs << okCancel << u"Annulla"_qs
                                 << no;
        QTest::newRow("error") << int(MessageType::Error) << u"Errore"_qs << okCancel << u"OK"_qs << no;
        QTest::newRow("information") << int(MessageType::Information) << u"Informazione"_qs << okCancel
                                     << u"OK"_qs << no;
        QTest::newRow("confirmation yes") << int(MessageType::Confirmation) << u"Conferma"_qs
                                          << QStringList{u"Sì"_qs, u"No"_qs} << u"Sì"_qs << yes;
        QTest::newRow("confirmation no") << int(MessageType::Confirmation) << u"Conferma"_qs
                                         << QStringList{u"Sì"_qs, u"No"_qs} << u"No"_qs << no;
        const QStringList threeWay{u"Sì"_qs, u"No"_qs, u"Annulla"_qs};
        QTest::newRow("three-way yes") << kAsk << u"Conferma"_qs << threeWay << u"Sì"_qs << yes;
        QTest::newRow("three-way no") << kAsk << u"Conferma"_qs << threeWay << u"No"_qs << no;
        QTest::newRow("three-way cancel")
            << kAsk << u"Conferma"_qs << threeWay << u"Annulla"_qs << int(Answer::Cancel);
        // The plain box is expected to carry the application name, set to Navolta in the test, as
        // its title.
        QTest::newRow("plain") << int(MessageType::Plain) << u"Navolta"_qs << QStringList{u"OK"_qs}
                               << u"OK"_qs << no;
    }
    void messageBoxesSpeakItalian()
    {
        QFETCH(int, type);
        QFETCH(QString, title);
        QFETCH(QStringList, buttons);
        QFETCH(QString, pressed);
        QFETCH(int, answer);
        // scripts/setup.sh installs it: without it every button of every box would speak English.
        QVERIFY2(QFile::exists(QLibraryInfo::path(QLibraryInfo::TranslationsPath) + u"/qtbase_it.qm"_qs),
                 "Qt's Italian translation (qtbase_it.qm, package qt6-translations-l10n) is not installed");
        // Set before the box is shown, since the plain box row expects this name as its title.
        QCoreApplication::setApplicationName(u"Navolta"_qs);
        QWidget owner;
        owner.show();
        QString seenTitle, seenDefault;
        QStringList seenButtons;
        // Armed before the call, since the box blocks until one of its buttons is clicked.
        whenModalIsUp([&](QWidget *modal) {
            auto *box = qobject_cast<QMessageBox *>(modal);
            QVERIFY(box);
            seenTitle = box->windowTitle();
            // Mnemonic ampersands are stripped so "&Sì" compares as "Sì".
            for (QAbstractButton *b : box->buttons())
                seenButtons << b->text().remove(u'&');
            if (box->defaultButton())
                seenDefault = box->defaultButton()->text().remove(u'&');
            // Clicks the button whose text matches pressed; that click ends the box.
            for (QAbstractButton *b : box->buttons()) {
                if (b->text().remove(u'&') == pressed)
                    QTest::mouseClick(b, Qt::LeftButton);
            }
        });
        const QString text = u"Attenzione: prova."_qs;
        // Stays No for the calls that return nothing.
        Answer said = Answer::No;
        if (type == kAsk)
            said = MessageBox::ask(&owner, text);
        else
            switch (MessageType(type)) {
            case MessageType::Warning:
                MessageBox::warning(&owner, text);
                break;
            case MessageType::Error:
                MessageBox::error(&owner, text);
                break;
            case MessageType::Information:
                MessageBox::information(&owner, text);
                break;
            case MessageType::Confirmation:
                said = MessageBox::confirm(&owner, text) ? Answer::Yes : Answer::No;
                break;
            case MessageType::Plain:
                MessageBox::plain(&owner, text);
                break;
            }
        QCOMPARE(seenTitle, title);
        // Both lists are sorted, so the order the platform lays buttons out does not matter.
        std::sort(seenButtons.begin(), seenButtons.end());
        std::sort(buttons.begin(), buttons.end());
        QCOMPARE(seenButtons, buttons);
        // Only the two-button boxes with OK check the default; the confirmations and the plain box
        // do not.
        if (buttons.contains(u"OK"_qs) && buttons.size() == 2)
            QCOMPARE(seenDefault, u"OK"_qs);
        QCOMPARE(int(said), answer);
    }

    // Fixed windows close only by their own commands: the title bar leaves them open, Enter on their
    // focused button presses it, and Escape presses their close or cancel button.
    void fixedWindowsIgnoreEscape_data()
    {
        QTest::addColumn<QString>("window");
        QTest::newRow("information") << u"info"_qs;
        QTest::newRow("splash") << u"splash"_qs;
        QTest::newRow("guide") << u"guide"_qs;
        QTest::newRow("preview window") << u"preview"_qs;
    }
    // The same checks for each of the four dialogs, built with no parent.
    void fixedWindowsIgnoreEscape()
    {
        QFETCH(QString, window);
        QTemporaryDir dir;
        std::unique_ptr<QDialog> w;
        if (window == u"info")
            w = std::make_unique<TfrmInfo>(nullptr);
        else if (window == u"splash")
            w = std::make_unique<TfrmSplash>(nullptr);
        else if (window == u"guide")
            w = std::make_unique<TfrmGuida>(ProgramFolder(dir.path()), nullptr);
        else
            w = std::make_unique<TfrmAnteprimaFoglio>(report::ControlTexts{}, nullptr);
        w->show();
        QVERIFY(QTest::qWaitForWindowActive(w.get()));
        // The title bar's close and minimise, which a window manager may offer all the same.
        QVERIFY(!w->close());
        w->setWindowState(Qt::WindowMinimized);
        // Polled, since the window restores itself after the state change rather than at once.
        QTRY_VERIFY(!w->isMinimized());
        QVERIFY(w->isVisible());
        // btnChiudi where the dialog has one, otherwise btnAnnulla.
        auto *close = w->findChild<QPushButton *>(
            w->findChild<QPushButton *>(u"btnChiudi"_qs) ? u"btnChiudi"_qs : u"btnAnnulla"_qs);
        QVERIFY(close);
        close->setFocus();
        QTest::keyClick(close, Qt::Key_Return);
        QVERIFY(!w->isVisible());
        // The result set by the button; Escape must leave the same one.
        const int byButton = w->result();
        w->show();
        QVERIFY(QTest::qWaitForWindowActive(w.get()));
        // The key goes to whatever holds the focus, or to the window when nothing does.
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : w.get(), Qt::Key_Escape);
        QVERIFY(!w->isVisible());
        QCOMPARE(w->result(), byButton);
    }

    // A button holding the focus looks different from the same button without it.
    void focusedButtonShowsIt()
    {
        // The same button is grabbed without focus and with tab focus, and the two images must
        // differ.
        TfrmInfo w(nullptr);
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        auto *close = w.findChild<QPushButton *>(u"btnChiudi"_qs);
        close->clearFocus();
        const QImage without = close->grab().toImage();
        close->setFocus(Qt::TabFocusReason);
        QVERIFY(close->hasFocus());
        QVERIFY(close->grab().toImage() != without);
    }
};

QTEST_MAIN(TestWindowKit)
#include "tst_windowkit.moc"
