/*
 * Drives the editor windows through their print and preview commands and checks what reaches the
 * reports layer. openAndPress arms a zero-delay timer, then clicks the command; the timer fires
 * inside the modal print window's event loop, records its captions and presses a button.
 * RecordingReports keeps each output's kind, name and PDF, and can be made to fail;
 * RecordingMessageBox keeps the messages shown. Each editor works in a ProgramFolder over the
 * temporary folder m_dir.
 */
#include "GuiHelpers.h"
#include "PdfText.h"
#include "RecordingMessageBox.h"
#include "RecordingReports.h"
#include "drivers/Anagrafica.h"
#include "sheets/Fogli_Servizio.h"
#include "ui/Picture.h"

#include <QAbstractScrollArea>
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolBar>

namespace {

// Clicks a picture command of an editor, then, in the print window it opens, the given button.
// Returns the print window's caption and action caption.
QStringList openAndPress(QWidget *editor, const char *command, const char *button,
                         const std::function<void()> &whileOpen = {})
{
    // The timer is armed before the click: the click opens the print window modally, and that
    // window's event loop runs the timer, so the window is already active when the lambda looks
    // for it.
    QStringList seen;
    QTimer::singleShot(0, editor, [&] {
        QWidget *window = QApplication::activeModalWidget();
        if (!window)
            return;
        // The btnStampa caption is recorded whichever button is then pressed, so a cancelled
        // window still reports its action caption.
        seen << window->windowTitle() << window->findChild<QPushButton *>(u"btnStampa"_qs)->text();
        if (whileOpen)
            whileOpen();
        QTest::mouseClick(window->findChild<QPushButton *>(QLatin1StringView(button)), Qt::LeftButton);
    });
    click(editor->findChild<Picture *>(QLatin1StringView(command)));
    return seen;
}

} // namespace

class TestPrintWindows : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

private Q_SLOTS:
    // The program-wide look is applied once, before any window is created.
    void initTestCase() { look::applyProgramWide(); }

    void sheetPrintsWhatIsOnScreen()
    {
        RecordingMessageBox messages;
        RecordingReports reports;
        TfrmFogli_Servizio editor{ProgramFolder(m_dir.path())};
        editor.show();
        typeInto(editor.box(sheet::Field::Numero), u"  77  "_qs);
        typeInto(editor.box(sheet::Field::Conducente), u"Gialli Rita"_qs);
        // Typed in lower case, the code must print in capitals.
        typeInto(editor.box(sheet::Field::CodFisc), u"glrrti80a41h501z"_qs);

        QCOMPARE(openAndPress(&editor, "cmdStampa", "btnStampa"),
                 (QStringList{u" Stampa documento"_qs, u"Stampa"_qs}));
        QCOMPARE(reports.outputs.size(), 1);
        QCOMPARE(reports.outputs[0].how, u"stampa"_qs);
        QCOMPARE(reports.outputs[0].name, u"Foglio di Servizio"_qs);
        const PdfText pdf = PdfText::read(reports.outputs[0].pdf);
        QCOMPARE(pdf.pages, 2);
        QVERIFY(!pdf.find(1, u"Gialli Rita (Codice Fiscale: GLRRTI80A41H501Z)"_qs).isNull());
        const QRectF number = pdf.find(1, u"77"_qs);
        // The expected centre is 10 + 1 + 1 + 50 = 62 mm.
        QVERIFY(qAbs(number.center().x() - (10 + 1 + 1 + 100 / 2.0)) <= 0.5); // trimmed, so truly centred

        QCOMPARE(openAndPress(&editor, "cmdAnteprima", "btnStampa"),
                 (QStringList{u" Anteprima di stampa"_qs, u"Mostra anteprima"_qs}));
        QCOMPARE(reports.outputs.size(), 2);
        QCOMPARE(reports.outputs[1].how, u"anteprima"_qs);

        // Cancelling must produce no output, so the count stays at 2.
        openAndPress(&editor, "cmdStampa", "btnAnnulla");
        QCOMPARE(reports.outputs.size(), 2);
        QVERIFY(messages.shown.isEmpty());
        // Printing stores nothing.
        QCOMPARE(editor.findChild<QLabel *>(u"lblPosizione"_qs)->text(), QString());
        QVERIFY(!QFile::exists(m_dir.filePath(u"Navolta.pro"_qs)));
    }

    void failuresAreReported()
    {
        RecordingMessageBox messages;
        RecordingReports reports;
        // Every report now fails, so each command must end in its own warning instead of an
        // output.
        reports.fail = true;
        TfrmFogli_Servizio editor{ProgramFolder(m_dir.path())};
        editor.show();
        openAndPress(&editor, "cmdAnteprima", "btnStampa");
        openAndPress(&editor, "cmdStampa", "btnStampa");
        QCOMPARE(messages.take(),
                 (QStringList{
                     u"Attenzione: la visualizzazione dell'anteprima di stampa non è andata a buon fine."_qs,
                     u"Attenzione: la stampa del documento non è andata a buon fine."_qs}));
        // After the failures, no modal window may be left open.
        QVERIFY(!QApplication::activeModalWidget());
    }

    void driverRecordJoinsItsRows()
    {
        RecordingReports reports;
        TfrmAnagrafica editor{ProgramFolder(m_dir.path())};
        editor.show();
        typeInto(editor.box(driver::Field::Conducente), u"Blu Carlo"_qs);
        typeInto(editor.box(driver::Field::Carta), u"4111"_qs);
        // Brackets and braces must come out literally.
        typeInto(editor.box(driver::Field::Note), u"[Nota] {x}"_qs);
        QCOMPARE(openAndPress(&editor, "cmdStampa", "btnStampa"),
                 (QStringList{u" Stampa documento"_qs, u"Stampa"_qs}));
        QCOMPARE(reports.outputs.size(), 1);
        QCOMPARE(reports.outputs[0].name, u"Scheda Conducente"_qs);
        const PdfText pdf = PdfText::read(reports.outputs[0].pdf);
        QVERIFY(!pdf.find(1, u"Blu Carlo"_qs).isNull());
        QVERIFY(!pdf.find(1, u"4111 Scadenza:"_qs).isNull());
        QVERIFY(!pdf.find(1, u"[Nota] {x}"_qs).isNull());
        QVERIFY(pdf.pageText(1).contains(u"Stampa eseguita in data "_qs +
                                         QDate::currentDate().toString(u"dd/MM/yyyy")));
    }

    // The real preview: maximized, at 100 %, showing the top left of page 1, with no page set-up of
    // its own (the template fixes the page).
    void previewOpensAtFullSize()
    {
        TfrmFogli_Servizio editor{ProgramFolder(m_dir.path())};
        editor.show();
        qreal zoom = 0;
        bool maximized = false;
        QList<int> scrolled;
        QStringList offered;
        // Pressing btnStampa opens the preview modally, and the 300 ms timer armed here fires
        // inside the preview's event loop, after the preview has settled.
        openAndPress(&editor, "cmdAnteprima", "btnStampa", [&] {
            QTimer::singleShot(300, &editor, [&] {
                auto *preview = qobject_cast<QPrintPreviewDialog *>(QApplication::activeModalWidget());
                if (!preview)
                    return;
                maximized = preview->isMaximized();
                zoom = preview->findChild<QPrintPreviewWidget *>()->zoomFactor();
                auto *pages = preview->findChild<QAbstractScrollArea *>();
                // Each scroll bar's offset from its minimum is recorded, and 0, 0 means the top
                // left of page 1.
                for (QScrollBar *bar : {pages->horizontalScrollBar(), pages->verticalScrollBar()})
                    scrolled << bar->value() - bar->minimum();
                for (QToolBar *bar : preview->findChildren<QToolBar *>()) {
                    for (QAction *action : bar->actions()) {
                        if (action->isVisible() && !action->isSeparator())
                            offered << action->text();
                    }
                }
                // Rejecting closes the preview, which lets the click and openAndPress return.
                preview->reject();
            });
        });
        QVERIFY(maximized);
        QCOMPARE(zoom, 1.0);
        QCOMPARE(scrolled, (QList<int>{0, 0}));
        QVERIFY(offered.size() > 8); // pages, zoom, modes and print are still there
        // Orientation and page set-up actions must be absent, whether their captions are in
        // Italian or in English.
        for (const QString &gone : {u"Verticale"_qs, u"Orizzontale"_qs, u"Impostazione pagina"_qs,
                                    u"Portrait"_qs, u"Landscape"_qs, u"Page setup"_qs})
            QVERIFY2(!offered.contains(gone), qPrintable(gone));
    }
};

QTEST_MAIN(TestPrintWindows)
#include "tst_printwindows.moc"
