// Runs on a 1366 x 768 screen at 150 %: 910 x 512 for the windows, smaller than their designs.
#include "GuiHelpers.h"
#include "app/Avvio.h"
#include "checks/CodFisc.h"
#include "drivers/AllegaCartella.h"
#include "sheets/Fogli_Servizio.h"

#include <QLabel>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>

namespace {

// True when the control is wholly inside the part of its window the user sees.
bool inView(const QWidget *control)
{
    const QWidget *window = control->window();
    QRect seen = window->rect();
    if (const auto *scroll = window->findChild<QScrollArea *>(u"panScorrimento"_qs))
        seen = QRect(scroll->viewport()->mapTo(window, QPoint()), scroll->viewport()->size());
    for (const QScrollBar *bar : window->findChildren<QScrollBar *>()) {
        if (!bar->isVisibleTo(window) || bar->parentWidget() != window)
            continue;
        if (bar->orientation() == Qt::Vertical)
            seen.setRight(bar->x() - 1);
        else
            seen.setBottom(bar->y() - 1);
    }
    return seen.contains(QRect(control->mapTo(window, QPoint()), control->size()));
}

int visibleBars(const QWidget *window)
{
    int n = 0;
    for (const QScrollBar *bar : window->findChildren<QScrollBar *>())
        n += bar->isVisibleTo(window) && bar->maximum() > 0;
    return n;
}

QWidget *focusOn(QWidget *window, const QString &name)
{
    auto *w = window->findChild<QWidget *>(name);
    w->setFocus();
    return w;
}

} // namespace

class TestSmallScreen : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    ProgramFolder m_folder{m_dir.path()};

private Q_SLOTS:
    void initTestCase()
    {
        QCOMPARE(QGuiApplication::primaryScreen()->availableGeometry().size(), QSize(911, 512));
    }

    void workWindowsScrollTheirPanel()
    {
        TfrmAvvio launcher(m_folder);
        launcher.showMaximized();
        QVERIFY(QTest::qWaitForWindowActive(&launcher));
        QVERIFY(launcher.frameGeometry().height() <= 512);
        QCOMPARE(visibleBars(&launcher), 2);
        // Tab to the exit cross at the bottom right brings it into view.
        QWidget *exit = launcher.findChild<QWidget *>(u"imgEsci"_qs);
        QVERIFY(!inView(exit));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), exit);
        QVERIFY(inView(exit));

        TfrmFogli_Servizio editor(m_folder);
        editor.show(); // not maximized: it is brought inside the screen all the same
        QVERIFY(QTest::qWaitForWindowActive(&editor));
        const QRect free = editor.screen()->availableGeometry();
        QVERIFY(free.contains(editor.geometry()));
        QWidget *last = focusOn(&editor, u"txtChiusura"_qs);
        QVERIFY(inView(last));
        QVERIFY(inView(focusOn(&editor, u"txtNumero"_qs)));
        QVERIFY(!inView(last));

        // Made large again, the panel is centred with no scroll bars, as designed.
        editor.resize(1200, 800);
        QCOMPARE(visibleBars(&editor), 0);
        QCOMPARE(editor.panel()->geometry().center(), editor.rect().center());
    }

    void fixedWindowsScrollTheirDesign()
    {
        std::array<QLabel, 6> labels;
        TfrmAllegaCartella::EditorLabels slots{};
        for (int i = 0; i < 6; ++i)
            slots[i] = &labels[i];
        TfrmAllegaCartella attachments(m_folder, slots, nullptr);
        attachments.show();
        QVERIFY(QTest::qWaitForWindowActive(&attachments));
        QVERIFY(attachments.frameGeometry().height() <= 512);
        QVERIFY(attachments.screen()->availableGeometry().contains(attachments.geometry()));
        QCOMPARE(visibleBars(&attachments), 1);
        QWidget *cancel = attachments.findChild<QWidget *>(u"btnAnnulla"_qs);
        QVERIFY(!inView(cancel));
        focusOn(&attachments, u"btnAnnulla"_qs);
        QVERIFY(inView(cancel));
        QVERIFY(attachments.findChild<QLabel *>(u"lblMemory"_qs)->isHidden());

        // A window that fits keeps its design.
        TfrmCodFisc check;
        const QSize design = check.size();
        check.show();
        QVERIFY(QTest::qWaitForWindowExposed(&check));
        QCOMPARE(check.size(), design);
        QVERIFY(!check.findChild<QScrollArea *>(u"panScorrimento"_qs));
    }
};

QTEST_MAIN(TestSmallScreen)
#include "tst_smallscreen.moc"
