/*
 * A fixed-size dialog that loads a whole archive into an editable grid and writes it to a
 * worksheet file on request. The constructor lays out a white banner with three command pictures,
 * the grid over an ExportModel and an info line. The first show reads the archive into the model
 * behind a progress window that cannot be cancelled, and records in m_complete whether every
 * record arrived. exportArchive commits any open cell edit, asks for confirmation (twice when the
 * grid is incomplete), saves through exports::saveDocument behind a cancellable progress window
 * and reports the outcome. The two windows differ only in the Design constant they pass.
 */
#include "export/ExpArchivio.h"

#include "app/Guida.h"
#include "app/GuideTexts.h"
#include "app/OpenURL.h"
#include "export/ExportDocument.h"
#include "export/ExportFill.h"
#include "export/ExportModel.h"
#include "storage/ArchiveFile.h"
#include "storage/SystemError.h"
#include "ui/Banner.h"
#include "ui/FocusHighlight.h"
#include "ui/InfoLine.h"
#include "ui/Keyboard.h"
#include "ui/MessageBox.h"
#include "ui/Picture.h"
#include "ui/Widgets.h"

#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QProgressDialog>
#include <QShowEvent>
#include <QTableView>

#include <cerrno>

namespace {

// Fields in declaration order: object name, caption, ExportSet getter, guide title and guide
// introduction. The dialog keeps only a reference, so a Design must outlive it.
const TfrmExpArchivio::Design kSheets{
    u"frmExpFogli",
    u" Esporta archivio Fogli di Servizio in Excel",
    &exports::sheets,
    u"Esportazione archivio Fogli di Servizio in Excel",
    u"Il pulsante Esporta archivio consente di esportare l'intero database dei Fogli di Servizio in "
    u"Microsoft "
    u"Excel. Tale file potrà essere aperto con qualsiasi software in grado di gestire il formato XLS (ad "
    u"esempio, con Open Office, Libre Office o Microsoft Office).",
};

const TfrmExpArchivio::Design kDrivers{
    u"frmExpAnagrafica",
    u" Esporta archivio conducenti in Excel",
    &exports::drivers,
    u"Esportazione archivio conducenti in Excel",
    u"Il pulsante Esporta archivio consente di esportare tutte le schede anagrafiche dei conducenti in un "
    u"foglio di lavoro di Microsoft Excel, che potrà essere aperto con qualsiasi software in grado di "
    u"gestire "
    u"i file in formato XLS (ad esempio, con Open Office, Libre Office o Microsoft Office).",
};

// The shared tail of both guides, put after a design's introduction; its key list comes from
// keyboard::spokenKeys.
const QString kGuideRest =
    u"Dopo aver aperto la finestra contenente la griglia dei dati, bisogna fare clic sull'icona di Excel. "
    u"Questa operazione crea in tempo reale un file in formato XLS contenente le schede in archivio, che "
    u"potrà "
    u"essere aperto immediatamente rispondendo affermativamente al messaggio di domanda che appare.\r\n"
    u"Dalla tastiera: Tab passa dalla griglia ai pulsanti. Tasti di scelta rapida:\r\n"_qs +
    keyboard::spokenKeys(keyboard::Exports) +
    u"\r\n\r\nA questo punto è sufficiente salvare il file sul proprio disco fisso assegnandogli un nome "
    u"qualsiasi."_qs;

// The geometry below is cut from this area: banner 0–72, grid 80–504, info strip 512–560, so 72 +
// 8 + 424 + 8 + 48 = 560.
constexpr QSize kClientSize{862, 560};
// A progress window appears only for work expected to last longer than this, so short reads or
// writes flash nothing up.
constexpr int kProgressDelayMs = 500;

// A grid that can hand over a cell the user is still editing before the export reads it.
class Grid : public QTableView
{
public:
    using QTableView::QTableView;
    // Acts only while the grid is editing and the focused widget lies inside it. commitData stores
    // the typed text in the model, then the editor closes without moving to another cell.
    void commitOpenEditor()
    {
        QWidget *editor = QApplication::focusWidget();
        if (state() == EditingState && editor && isAncestorOf(editor)) {
            commitData(editor);
            closeEditor(editor, QAbstractItemDelegate::NoHint);
        }
    }
};

// Progress shown only when the work lasts long enough to be noticed.
class Progress
{
public:
    // The range is never 0 to 0, which QProgressDialog shows as a busy bar: an empty archive gets
    // a maximum of 1.
    Progress(QWidget *parent, const QString &text, qint64 total, bool cancellable)
        : m_dialog(text, cancellable ? u"Annulla"_qs : QString(), 0, int(qMax<qint64>(1, total)), parent)
    {
        m_dialog.setObjectName(u"dlgProgresso"_qs);
        m_dialog.setWindowModality(Qt::WindowModal);
        m_dialog.setMinimumDuration(kProgressDelayMs);
        if (!cancellable)
            m_dialog.setCancelButton(nullptr);
        m_dialog.setValue(0);
    }
    exports::Progress callback()
    {
        // The callback captures this, so it is used only while its Progress lives, as both callers
        // do inside a block. Counts past the maximum are clamped, and it returns false once
        // Annulla has been pressed.
        return [this](qint64 done) {
            m_dialog.setValue(int(qMin<qint64>(done, m_dialog.maximum())));
            return !m_dialog.wasCanceled();
        };
    }

private:
    QProgressDialog m_dialog;
};

// What the user can do about a failed export, by why the system refused it; a file held open by
// another program is the usual reason and the one said when the system gives no other.
QString whatToCheck(int error)
{
    // Other and any unrecognised error fall out of the switch to the message about a file already
    // open.
    switch (syserror::kindOf(error)) {
    case syserror::Kind::DiskFull:
        return u"Lo spazio su disco è esaurito: liberare spazio e ripetere l'esportazione."_qs;
    case syserror::Kind::Denied:
        return u"Accertarsi di possedere i privilegi di scrittura nella cartella del programma."_qs;
    case syserror::Kind::NotAFile:
        return u"Al posto del file di Excel si trova una cartella o un collegamento: rimuoverlo o "
               u"rinominarlo."_qs;
    case syserror::Kind::Other:
        break;
    }
    return u"Accertarsi che il file di Excel non sia già aperto."_qs;
}

} // namespace

// The grid is created as a Grid so exportArchive can commit its editor, and m_model, parented to
// the dialog, is built from the design's ExportSet.
TfrmExpArchivio::TfrmExpArchivio(const Design &design, ProgramFolder folder, QWidget *parent)
    : FixedDialog(QString::fromUtf16(design.caption), kClientSize, parent), m_design(design),
      m_folder(std::move(folder)), m_model(new ExportModel(design.set(), this)), grdRecords(new Grid(this))
{
    setObjectName(QString::fromUtf16(design.objectName));
    const QColor lightGrey(0xD4, 0xD0, 0xC8);
    setGradient(lightGrey, lightGrey);

    QLabel *top = widgets::panel(this, u"shpTop"_qs, {0, 0, kClientSize.width(), 72}, u"white"_qs, 0);
    auto *logo = new Banner(u"imgLogo"_qs, u"esporta"_qs, u"ESPORTAZIONE IN EXCEL"_qs, {}, top);
    logo->setOnWhite(true);
    logo->setGeometry(8, 4, 420, 64);
    auto *hand = new Picture(u"icoHand"_qs, u"mano"_qs, top);
    hand->setGeometry(660, 14, 44, 44);

    QLabel *bottom = widgets::panel(this, u"shpInfo"_qs, {0, 512, kClientSize.width(), 48}, u"#6A5ACD"_qs, 0);
    panInfo = new InfoLine(u"Esportazione archivio in Microsoft Excel."_qs, bottom);
    panInfo->setFont(look::font(u"Tahoma"_qs, 12));
    panInfo->setGeometry(12, 0, kClientSize.width() - 24, 48);

    // Each entry gives the object name, the picture, the hover text for the info line and the slot
    // run on click.
    const std::tuple<const char16_t *, const char16_t *, const char16_t *, void (TfrmExpArchivio::*)()>
        commands[] = {
            {u"cmdEsporta", u"esporta", u"Esporta l'archivio in formato Microsoft Excel.",
             &TfrmExpArchivio::exportArchive},
            {u"cmdGuida", u"guida", u"Visualizza la pagina della guida sensibile al contesto.",
             &TfrmExpArchivio::showHelp},
            {u"cmdEsci", u"esci", u"Esci da questo ambiente di lavoro.", &TfrmExpArchivio::reject},
        };
    // Pictures sit at 712, 760 and 808, each 44 wide, the last ending at 852 inside the 862-wide
    // banner.
    int x = 712;
    QList<QWidget *> pictures;
    for (const auto &[name, picture, hover, action] : commands) {
        auto *command = new Picture(QString::fromUtf16(name), QString::fromUtf16(picture), top, true);
        command->setGeometry(x, 14, 44, 44);
        panInfo->setHoverText(command, QString::fromUtf16(hover));
        connect(command, &Picture::clicked, this, action);
        x += 48;
        pictures << command;
    }

    grdRecords->setObjectName(u"grdRecords"_qs);
    grdRecords->setGeometry(8, 80, kClientSize.width() - 16, 424);
    grdRecords->setModel(m_model);
    grdRecords->setAlternatingRowColors(true);
    grdRecords->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    grdRecords->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                                QAbstractItemView::AnyKeyPressed);
    grdRecords->verticalHeader()->hide();
    grdRecords->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    grdRecords->verticalHeader()->setDefaultSectionSize(21);
    // Column 0 holds the record number; ExportSet column c appears at grid column c + 1 with its
    // own gridWidth.
    grdRecords->setColumnWidth(0, exports::kNumberWidth);
    const ExportSet &set = design.set();
    for (int c = 0; c < int(set.columns.size()); ++c)
        grdRecords->setColumnWidth(c + 1, set.columns[c].gridWidth);

    grdRecords->setTabKeyNavigation(false); // Tab leaves the grid for the commands; the arrows move in it
    focus::addHighlightRectangle(grdRecords);
    keyboard::tabThrough(grdRecords, pictures);

    for (QWidget *area :
         {static_cast<QWidget *>(this), static_cast<QWidget *>(top), static_cast<QWidget *>(bottom),
          static_cast<QWidget *>(grdRecords), grdRecords->viewport()})
        panInfo->addEmptyArea(area);
    look::centre(this);
}

// Filling waits for the first show so the dialog is on screen as parent of the window-modal
// progress; m_filled stops later shows from reading again.
void TfrmExpArchivio::showEvent(QShowEvent *event)
{
    FixedDialog::showEvent(event);
    if (!m_filled) {
        m_filled = true;
        fill();
    }
}

void TfrmExpArchivio::fill()
{
    // If the file cannot be opened, total stays 0, yet fillFromArchive still runs and its result
    // alone sets m_complete and decides the error message.
    ArchiveFile archive(m_folder.file(m_design.set().archiveName), m_design.set().layout->size());
    qint64 total = 0;
    if (archive.open())
        total = archive.count();
    {
        // Gone before any message: a progress window left waiting would come up over it and block it.
        Progress progress(this, u"Lettura delle schede in archivio..."_qs, total, false);
        m_complete = exports::fillFromArchive(*m_model, archive, progress.callback());
    }
    if (!m_complete)
        MessageBox::error(this, ArchiveFile::accessMessage());
}

void TfrmExpArchivio::exportArchive()
{
    // grdRecords is always constructed as a Grid, which this cast relies on; committing first puts
    // a cell still being edited into the export.
    static_cast<Grid *>(grdRecords)->commitOpenEditor();
    if (!MessageBox::confirm(this,
                             u"L'esportazione dei dati in Excel può richiedere diversi minuti a seconda "
                             u"del numero di schede presenti in archivio.\r\n\r\n"
                             u"Si vuole esportare i dati adesso?"_qs))
        return;
    // After a failed read, the user must accept exporting a partial grid; %1 is the number of
    // records it holds.
    if (!m_complete &&
        !MessageBox::confirm(this, u"Attenzione: la lettura dell'archivio si è interrotta per un errore e la "
                                   u"griglia non contiene tutte le schede (ne contiene %1).\r\n\r\n"
                                   u"Si vuole esportare soltanto le schede presenti nella griglia?"_qs.arg(
                                       m_model->records())))
        return;

    const QString path = m_folder.file(m_design.set().fileName);
    exports::WriteResult result;
    int failure = 0;
    {
        Progress progress(this, u"Esportazione delle schede in corso..."_qs, m_model->records(), true);
        result = exports::saveDocument(path, *m_model, progress.callback());
        failure = errno; // before the progress window's teardown can change it
    }
    // Written offers to open the file, quoted so a path with spaces stays one argument; Failed
    // explains the saved errno; Cancelled says nothing.
    switch (result) {
    case exports::WriteResult::Written:
        if (MessageBox::confirm(this, u"Le schede in archivio sono state esportate con successo.\r\n\r\n"
                                      u"Si vuole aprire il file di Excel?"_qs))
            TMisc::Open(u'"' + path + u'"');
        break;
    case exports::WriteResult::Failed:
        MessageBox::plain(this, u"Attenzione: il sistema non permette di esportare i dati.\n\r\n\r"_qs +
                                    whatToCheck(failure));
        break;
    case exports::WriteResult::Cancelled:
        break;
    }
}

// The guide body is the design's introduction, a blank line, then kGuideRest.
void TfrmExpArchivio::showHelp()
{
    showGuide(m_folder,
              GuideText{QString::fromUtf16(m_design.guideTitle),
                        QString::fromUtf16(m_design.guideIntro) + u"\r\n\r\n"_qs + kGuideRest},
              this);
}

TfrmExpFogli::TfrmExpFogli(ProgramFolder folder, QWidget *parent)
    : TfrmExpArchivio(kSheets, std::move(folder), parent)
{
}

TfrmExpAnagrafica::TfrmExpAnagrafica(ProgramFolder folder, QWidget *parent)
    : TfrmExpArchivio(kDrivers, std::move(folder), parent)
{
}
