/*
 * Tests the driver and service-sheet export windows end to end. Each test writes records into a
 * temporary program folder, opens a window and drives it with clicks and keys. It then checks the
 * grid, the texts the recording message box showed, the commands the recording shell opened and
 * the bytes on disk. init builds a fresh folder, message box and shell before every test, so no
 * archive or queued answer carries over. Write failures that need a file-size limit or an
 * unprivileged user are reproduced inside a child process.
 */
#include "ChildProcess.h"
#include "GuiHelpers.h"
#include "RecordingMessageBox.h"
#include "RecordingShell.h"
#include "drivers/Anagrafica.h"
#include "export/ExpArchivio.h"
#include "export/ExportDocument.h"
#include "export/ExportModel.h"
#include "sheets/Fogli_Servizio.h"
#include "storage/Archives.h"
#include "ui/Picture.h"

#include <QApplication>
#include <QBuffer>
#include <QDialog>
#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressDialog>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>

namespace {

// The question asked before every export; tests compare it whole against what the window showed.
const QString kAsk =
    u"L'esportazione dei dati in Excel può richiedere diversi minuti a seconda del numero di "
    u"schede presenti in archivio.\r\n\r\nSi vuole esportare i dati adesso?"_qs;
const QString kDone =
    u"Le schede in archivio sono state esportate con successo.\r\n\r\nSi vuole aprire il file di Excel?"_qs;
// Prefix of a failed-export message; the reason from the data table is appended to it.
const QString kFailed = u"Attenzione: il sistema non permette di esportare i dati.\n\r\n\r"_qs;

// Runs `whileOpen` on the modal window a click opens, then closes that window. Returns the
// window's class name.
QByteArray modalAfterClick(QWidget *command, const std::function<void(QWidget *)> &whileOpen)
{
    QByteArray seen;
    // The zero-delay timer only fires once the click has started the modal window's event loop, so
    // the lambda finds the window the click opened; click returns only after that window closes.
    QTimer::singleShot(0, command, [&] {
        // With no modal window up, seen stays empty and the caller's comparison fails.
        if (QWidget *window = QApplication::activeModalWidget()) {
            seen = window->metaObject()->className();
            whileOpen(window);
            if (auto *dialog = qobject_cast<QDialog *>(window))
                dialog->reject(); // a fixed window refuses a plain close
            else
                window->close();
        }
    });
    click(command);
    return seen;
}

} // namespace

class TestExpArchivio : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;
    // Built on the temporary directory and handed to every window, which reads archives and writes
    // the .xls there.
    std::unique_ptr<ProgramFolder> m_folder;
    // Answers are queued on it before a click; the texts it showed are read back afterwards with
    // take or shown.
    std::unique_ptr<RecordingMessageBox> m_messages;
    std::unique_ptr<RecordingShell> m_shell;

    // Appends each record to the archive named name, with the record size from R::size(). A
    // failing QVERIFY returns from this helper only, but the test is already marked failed.
    template <class R> void store(const QList<R> &records, const char16_t *name)
    {
        ArchiveFile a(m_folder->file(name), R::size());
        QVERIFY(a.open());
        for (const R &r : records)
            QVERIFY(a.append(r.bytes()) > 0);
    }

    // Returns nullptr when the window never becomes exposed, so every caller checks the pointer
    // with QVERIFY.
    template <class W> std::unique_ptr<W> openWindow()
    {
        auto window = std::make_unique<W>(*m_folder, nullptr);
        window->show();
        if (!QTest::qWaitForWindowExposed(window.get()))
            return nullptr;
        return window;
    }

    static QWidget *command(QWidget *window, const char *name)
    {
        // Commands are Picture children looked up by object name; a wrong name gives nullptr.
        return window->findChild<Picture *>(QLatin1StringView(name));
    }

    static ServiceSheetRecord sheet(const QString &numero, const QString &contratto)
    {
        ServiceSheetRecord r;
        r.setText(sheet::Field::Numero, numero);
        // The carrier holds "&", so every export of these sheets must escape it.
        r.setText(sheet::Field::Vettore, u"Autoservizi Rossi & C."_qs);
        r.setText(sheet::Field::Contratto, contratto);
        return r;
    }

    // The document an unedited grid of these sheets gives.
    static QByteArray expectedDocument(const QList<ServiceSheetRecord> &records)
    {
        // Builds the same model the window fills and writes it into memory, so a byte comparison
        // proves the window wrote exactly an unedited grid.
        ExportModel model(exports::sheets());
        model.beginFill();
        for (const auto &r : records)
            model.appendRecord(r.bytes());
        model.endFill();
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        exports::writeDocument(buffer, model);
        return buffer.data();
    }

private Q_SLOTS:
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        m_folder = std::make_unique<ProgramFolder>(m_dir->path());
        m_messages = std::make_unique<RecordingMessageBox>();
        m_shell = std::make_unique<RecordingShell>();
    }
    void cleanup()
    {
        m_shell.reset();
        m_messages.reset();
        m_dir.reset();
    }

    void showsTheArchiveInTheGrid()
    {
        DriverRecord d;
        d.setText(driver::Field::Conducente, u"Verdi Anna"_qs);
        d.setText(driver::Field::Citta, u"Forlì"_qs);
        d.setText(driver::Field::Prov, u"FC"_qs);
        // Three records with an empty one in the middle: the grid keeps a row for the blank
        // record.
        store<DriverRecord>({d, DriverRecord(), d}, driver::kArchiveName);
        auto window = openWindow<TfrmExpAnagrafica>();
        QVERIFY(window);
        QCOMPARE(window->windowTitle(), u" Esporta archivio conducenti in Excel"_qs);
        QCOMPARE(window->size(), QSize(862, 560));
        QTableView *grid = window->grid();
        QCOMPARE(grid->model()->rowCount(), 3);
        QCOMPARE(grid->model()->columnCount(), 26);
        QCOMPARE(grid->model()->headerData(4, Qt::Horizontal).toString(), u"Via / Piazza e numero civico"_qs);
        QCOMPARE(grid->columnWidth(0), 60);
        QCOMPARE(grid->columnWidth(5), 250);
        QCOMPARE(grid->columnWidth(25), 120);
        QCOMPARE(grid->rowHeight(1), 21);
        QVERIFY(grid->alternatingRowColors());
        // The first column numbers rows from 1, so row index 2 shows "3".
        QCOMPARE(grid->model()->index(2, 0).data().toString(), u"3"_qs);
        QCOMPARE(grid->model()->index(2, 1).data().toString(), u"Verdi Anna"_qs);
        // Column 5 joins city and province behind a leading space.
        QCOMPARE(grid->model()->index(2, 5).data().toString(), u" Forlì FC"_qs);
        QVERIFY(m_messages->shown.isEmpty());

        auto *info = window->findChild<QLabel *>(u"panInfo"_qs);
        QCOMPARE(info->text(), u"Esportazione archivio in Microsoft Excel."_qs);
        const std::pair<const char *, QString> hovers[] = {
            {"cmdEsporta", u"Esporta l'archivio in formato Microsoft Excel."_qs},
            {"cmdGuida", u"Visualizza la pagina della guida sensibile al contesto."_qs},
            {"cmdEsci", u"Esci da questo ambiente di lavoro."_qs},
        };
        // Moving onto a command sets the info label, and moving to the grid's bottom-right corner
        // clears it. QTRY_COMPARE waits because the label changes through events.
        for (const auto &[name, text] : hovers) {
            QTest::mouseMove(command(window.get(), name));
            QTRY_COMPARE(info->text(), text);
            QTest::mouseMove(grid->viewport(),
                             {grid->viewport()->width() - 2, grid->viewport()->height() - 2});
            QTRY_COMPARE(info->text(), QString());
        }
    }

    // Yes, then No to opening; Yes and Yes; No: each as the user sees it and as it lands on disk.
    void exportsTheGrid()
    {
        const QList<ServiceSheetRecord> sheets = {sheet(u"1"_qs, u"Contratto A"_qs),
                                                  sheet(u"007"_qs, u"Contratto <B>"_qs)};
        store<ServiceSheetRecord>(sheets, sheet::kArchiveName);
        auto window = openWindow<TfrmExpFogli>();
        QVERIFY(window);
        QCOMPARE(window->windowTitle(), u" Esporta archivio Fogli di Servizio in Excel"_qs);
        const QString xls = m_folder->file(u"Navolta.xls");

        // Yes to the export, No to opening: the file is written but the shell is never asked.
        m_messages->answers << true << false;
        click(command(window.get(), "cmdEsporta"));
        QCOMPARE(m_messages->take(), (QStringList{kAsk, kDone}));
        QVERIFY(m_shell->opened.isEmpty());
        QCOMPARE(fileBytes(xls), expectedDocument(sheets));

        m_messages->answers << true << true;
        click(command(window.get(), "cmdEsporta"));
        QCOMPARE(m_messages->take(), (QStringList{kAsk, kDone}));
        // The shell receives the path wrapped in double quotes.
        QCOMPARE(m_shell->opened, QStringList{u'"' + xls + u'"'});
        QCOMPARE(fileBytes(xls), expectedDocument(sheets));

        // Answering No must leave the older bytes untouched.
        writeFileBytes(xls, "older");
        m_messages->answers << false;
        click(command(window.get(), "cmdEsporta"));
        QCOMPARE(m_messages->take(), QStringList{kAsk});
        QCOMPARE(fileBytes(xls), QByteArray("older"));
        // Only the archive and the .xls remain, so no temporary file is left behind.
        QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files).size(), 2);
    }

    void editedCellIsExportedButNotStored()
    {
        store<ServiceSheetRecord>({sheet(u"1"_qs, u"Contratto A"_qs)}, sheet::kArchiveName);
        const QByteArray archive = fileBytes(m_folder->file(sheet::kArchiveName));
        {
            auto window = openWindow<TfrmExpFogli>();
            QVERIFY(window);
            QTableView *grid = window->grid();
            // Only the contract column takes typing.
            const QModelIndex vettore = grid->model()->index(0, 5);
            grid->setCurrentIndex(vettore);
            // A key on the carrier column leaves its text unchanged.
            QTest::keyClick(grid, Qt::Key_X);
            QCOMPARE(vettore.data().toString(), u"Autoservizi Rossi & C."_qs);

            const QModelIndex contratto = grid->model()->index(0, 14);
            grid->setCurrentIndex(contratto);
            // F2 opens an editor on the contract cell, which takes the focus.
            QTest::keyClick(grid, Qt::Key_F2);
            QWidget *editor = QApplication::focusWidget();
            QVERIFY(editor && editor != grid);
            // Ctrl+A selects the stored text so that the typing replaces it.
            QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
            typeInto(editor, u"Contratto n° 9 & più"_qs);
            // Still being typed when the export starts: it goes into the file all the same.
            m_messages->answers << true << false;
            click(command(window.get(), "cmdEsporta"));
            QCOMPARE(contratto.data().toString(), u"Contratto n° 9 & più"_qs);
            // The typed text lands in the cell with "&" written as an entity and each accented
            // character as a single byte.
            QVERIFY(fileBytes(m_folder->file(u"Navolta.xls"))
                        .contains("@\">Contratto n\xB0 9 &amp; pi\xF9</td>"));
        }
        // The archive file keeps its bytes after the window is gone, and a new window shows the
        // stored contract again.
        QCOMPARE(fileBytes(m_folder->file(sheet::kArchiveName)), archive);
        auto again = openWindow<TfrmExpFogli>();
        QVERIFY(again);
        QCOMPARE(again->grid()->model()->index(0, 14).data().toString(), u"Contratto A"_qs);
    }

    void emptyArchive()
    {
        auto window = openWindow<TfrmExpAnagrafica>();
        QVERIFY(window);
        QCOMPARE(window->grid()->model()->rowCount(), 0);
        // Opening the window with no archive leaves an empty archive file behind.
        QVERIFY(QFile::exists(m_folder->file(driver::kArchiveName)));
        m_messages->answers << true << false;
        click(command(window.get(), "cmdEsporta"));
        // An empty archive exports as the header followed directly by the footer.
        QCOMPARE(fileBytes(m_folder->file(u"Conducenti.xls")),
                 exports::header(exports::drivers()) + exports::kFooter);
    }

    // A failed export says why, in the message the window always gives, and leaves what was there.
    void fileThatCannotBeWritten_data()
    {
        QTest::addColumn<QString>("obstacle");
        QTest::addColumn<QString>("says");
        QTest::newRow("folder in the way")
            << u"folder"_qs
            << u"Al posto del file di Excel si trova una cartella o un collegamento: rimuoverlo o rinominarlo."_qs;
        QTest::newRow("full disk")
            << u"full"_qs << u"Lo spazio su disco è esaurito: liberare spazio e ripetere l'esportazione."_qs;
        QTest::newRow("read-only folder")
            << u"read-only"_qs
            << u"Accertarsi di possedere i privilegi di scrittura nella cartella del programma."_qs;
    }
    void fileThatCannotBeWritten()
    {
        QFETCH(QString, obstacle);
        QFETCH(QString, says);
        // A 200-character contract makes the document well over the 1000-byte file-size limit used
        // below.
        store<ServiceSheetRecord>({sheet(u"1"_qs, u"x"_qs.repeated(200))}, sheet::kArchiveName);
        const QString path = m_folder->file(u"Navolta.xls");
        // A directory takes the output file's name, so the export cannot replace it.
        if (obstacle == u"folder")
            QVERIFY(QDir(m_dir->path()).mkdir(u"Navolta.xls"_qs));
        else
            writeFileBytes(path, "previous");
        auto window = openWindow<TfrmExpFogli>();
        QVERIFY(window);
        m_messages->answers << true << true;
        RecordingMessageBox *messages = m_messages.get();
        QWidget *export_ = command(window.get(), "cmdEsporta");
        // A full disk is a file-size limit, a refusal needs an unprivileged user: both in a child.
        const auto clickAndSee = [&] {
            click(export_);
            return messages->shown.size() == 2 && messages->shown[1].type == MessageType::Plain &&
                           messages->shown[1].text == kFailed + says
                       ? 0
                       : 1;
        };
        if (obstacle == u"folder") {
            QCOMPARE(clickAndSee(), 0);
            QVERIFY(QFileInfo(path).isDir());
        } else if (obstacle == u"full") {
            QCOMPARE(runInChild(clickAndSee, {.fileSizeLimit = 1000}), 0);
        } else {
            // The folder is opened to read-and-enter only, so the unprivileged child cannot write
            // into it. It is set back to 0700 before QCOMPARE, because a failing QCOMPARE returns
            // at once and the temporary directory must still be removable.
            openUpForNobody(QFile::encodeName(m_dir->path()).constData(), 0555);
            const int code = runInChild(clickAndSee, {.asNobody = true});
            openUpForNobody(QFile::encodeName(m_dir->path()).constData(), 0700);
            QCOMPARE(code, 0);
        }
        // Apart from the folder case, the previous file content must survive the failure.
        if (obstacle != u"folder")
            QCOMPARE(fileBytes(path), QByteArray("previous"));
        QVERIFY(m_shell->opened.isEmpty());
    }

    // An archive that cannot be read is said at once, and again before a partial grid is exported.
    // The message stays usable: no progress window comes up over it while it waits for the user.
    void unreadableArchive()
    {
        // Waits 800 ms before recording each message and notes whether any progress dialog in the
        // parent's window is visible during that wait.
        struct WaitingMessageBox : RecordingMessageBox
        {
            bool progressOverMessage = false;
            bool show(QWidget *parent, MessageType type, const QString &text) override
            {
                QTest::qWait(800);
                for (QProgressDialog *p : parent->window()->findChildren<QProgressDialog *>())
                    progressOverMessage |= p->isVisible();
                return RecordingMessageBox::show(parent, type, text);
            }
        };
        m_messages.reset();
        auto *waiting = new WaitingMessageBox;
        m_messages.reset(waiting);
        // A directory with the archive's name makes the archive unreadable.
        QVERIFY(QDir(m_dir->path()).mkdir(QString::fromUtf16(driver::kArchiveName)));
        auto window = openWindow<TfrmExpAnagrafica>();
        QVERIFY(window);
        // The read error is shown on opening, before any click.
        QCOMPARE(m_messages->take(), QStringList{said::kAccess});
        QVERIFY(!waiting->progressOverMessage);
        // The window reports that the grid holds only part of the archive.
        QVERIFY(!window->isComplete());
        m_messages->answers << true << false;
        click(command(window.get(), "cmdEsporta"));
        const QStringList asked = m_messages->take();
        QCOMPARE(asked.size(), 2);
        QCOMPARE(asked[0], kAsk);
        QVERIFY(asked[1].startsWith(u"Attenzione: la lettura dell'archivio si è interrotta"_qs));
        // After the warning and No, no output file exists.
        QVERIFY(!QFile::exists(m_folder->file(u"Conducenti.xls")));
    }

    void guide()
    {
        auto window = openWindow<TfrmExpAnagrafica>();
        QVERIFY(window);
        QString title, body;
        // The guide opens as a modal TfrmGuida; its title and text are read while it is still
        // open.
        const QByteArray guide = modalAfterClick(command(window.get(), "cmdGuida"), [&](QWidget *w) {
            title = w->findChild<QLabel *>(u"lblTitolo"_qs)->text();
            body = w->findChild<QPlainTextEdit *>(u"txtGuida"_qs)->toPlainText();
        });
        QCOMPARE(guide, "TfrmGuida");
        QCOMPARE(title, u"Esportazione archivio conducenti in Excel"_qs);
        // Paragraphs are separated by blank lines, and there must be exactly three.
        const QStringList paragraphs = body.split(u"\n\n"_qs);
        QCOMPARE(paragraphs.size(), 3);
        QVERIFY(paragraphs[0].startsWith(
            u"Il pulsante Esporta archivio consente di esportare tutte le schede"_qs));
        QVERIFY(paragraphs[1].contains(u"crea in tempo reale un file in formato XLS contenente"_qs));
        QCOMPARE(
            paragraphs[2],
            u"A questo punto è sufficiente salvare il file sul proprio disco fisso assegnandogli un nome "
            u"qualsiasi."_qs);
    }

    void editorsOpenTheirExport()
    {
        TfrmFogli_Servizio sheets(*m_folder);
        sheets.show();
        QVERIFY(QTest::qWaitForWindowExposed(&sheets));
        // Each editing window's Esporta command opens the matching export window modally;
        // modalAfterClick closes it with reject.
        QCOMPARE(modalAfterClick(command(&sheets, "cmdEsporta"), [](QWidget *) {}), "TfrmExpFogli");

        TfrmAnagrafica drivers(*m_folder);
        drivers.show();
        QVERIFY(QTest::qWaitForWindowExposed(&drivers));
        QCOMPARE(modalAfterClick(command(&drivers, "cmdEsporta"), [](QWidget *) {}), "TfrmExpAnagrafica");
    }
};

QTEST_MAIN(TestExpArchivio)
#include "tst_exparchivio.moc"
