// Runs on a 1366 x 768 screen at 150 %: 910 x 512 for the windows, smaller than their designs.
#include "GuiHelpers.h"
#include "app/Avvio.h"
#include "checks/CodFisc.h"
#include "drivers/AllegaCartella.h"
#include "drivers/Anagrafica.h"
#include "sheets/Fogli_Servizio.h"

#include <QLabel>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>

namespace {

enum class Along
{
    Both,
    Across, // its left and right edges
    Down,   // its top and bottom edges
};

// True when the control is wholly inside the part of its window the user sees.
bool inView(const QWidget *control, Along along = Along::Both)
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
    const QRect r(control->mapTo(window, QPoint()), control->size());
    const bool across = r.left() >= seen.left() && r.right() <= seen.right();
    const bool down = r.top() >= seen.top() && r.bottom() <= seen.bottom();
    return along == Along::Across ? across : along == Along::Down ? down : across && down;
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

    // Wherever the focus goes, the driver editor keeps its command column whole at the right and its
    // record number and arrows at the bottom right; the sheet editor keeps its command bar, with the
    // record number, at the top; a box scrolled into view brings its label.
    void commandsStayOnScreen()
    {
        TfrmAnagrafica drivers(m_folder);
        drivers.show();
        QVERIFY(QTest::qWaitForWindowActive(&drivers));
        QCOMPARE(visibleBars(&drivers), 2);
        const QList<QWidget *> column = drivers.findChild<QWidget *>(u"panControlli"_qs)
                                            ->findChildren<QWidget *>(QRegularExpression(u"^cmd"_qs));
        QCOMPARE(column.size(), 12);
        for (const char16_t *name : {u"txtNote", u"txtConducente", u"txtIban", u"chkTrasferte", u"txtProv"}) {
            QWidget *box = focusOn(&drivers, QString::fromUtf16(name));
            QVERIFY2(inView(box), qPrintable(QString::fromUtf16(name)));
            for (const char16_t *strip : {u"lblPosizione", u"cmdPrimo", u"cmdUltimo"})
                QVERIFY(inView(drivers.findChild<QWidget *>(QString::fromUtf16(strip))));
            for (const QWidget *command : column)
                QVERIFY2(inView(command, Along::Across), qPrintable(command->objectName()));
        }
        QVERIFY(inView(drivers.findChild<QWidget *>(u"lblCampo18"_qs))); // IBAN's label, above its box
        for (const QWidget *command : column) {
            QVERIFY(inView(focusOn(&drivers, command->objectName())));
            QVERIFY(inView(drivers.findChild<QWidget *>(u"lblPosizione"_qs)));
        }

        TfrmFogli_Servizio sheets(m_folder);
        sheets.show();
        QVERIFY(QTest::qWaitForWindowActive(&sheets));
        // The bar is wider than the window: it scrolls across with the form, its middle (the record
        // number and the arrows) always in view.
        const QList<QWidget *> bar = sheets.findChildren<QWidget *>(QRegularExpression(u"^cmd"_qs));
        QCOMPARE(bar.size(), 13);
        for (const char16_t *name : {u"txtChiusura", u"txtRientro", u"txtTipo", u"txtNumero", u"txtTarga"}) {
            QVERIFY(inView(focusOn(&sheets, QString::fromUtf16(name))));
            for (const char16_t *strip : {u"lblPosizione", u"cmdPrimo", u"cmdUltimo"})
                QVERIFY2(inView(sheets.findChild<QWidget *>(QString::fromUtf16(strip))),
                         qPrintable(QString::fromUtf16(name)));
            for (const QWidget *command : bar)
                QVERIFY2(inView(command, Along::Down), qPrintable(command->objectName()));
        }
        focusOn(&sheets, u"txtChiusura"_qs);
        QVERIFY(inView(focusOn(&sheets, u"txtTipo"_qs)));
        QVERIFY(inView(sheets.findChild<QWidget *>(u"lblCampo001"_qs)));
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
