/*
 * Builds and runs the service sheet editor: a command bar of picture commands in six white boxes,
 * seventeen line edits laid out by field, and the wiring from the commands to saving, browsing,
 * printing, the summaries and the searches. The boxes are indexed by the record's field number,
 * which keeps screen, record and printed texts aligned. An UnsavedChanges helper is asked before
 * anything that would replace the shown sheet or close the window. The carrier box is never
 * cleared; it is read from the settings file on show and written back on close.
 */
#include "sheets/Fogli_Servizio.h"

#include "app/Guida.h"
#include "app/GuideTexts.h"
#include "checks/Openers.h"
#include "export/ExpArchivio.h"
#include "search/SearchWindow.h"
#include "search/SummaryWindow.h"
#include "sheets/AnteprimaFoglio.h"
#include "sheets/StampaFoglio.h"
#include "storage/Archives.h"
#include "storage/Browsing.h"
#include "storage/IniProfile.h"
#include "storage/Text.h"
#include "ui/Accessibility.h"
#include "ui/ArchiveEditing.h"
#include "ui/EnterChain.h"
#include "ui/FocusHighlight.h"
#include "ui/InfoLine.h"
#include "ui/Keyboard.h"
#include "ui/MessageBox.h"
#include "ui/Picture.h"
#include "ui/TypingLimit.h"
#include "ui/UnsavedChanges.h"
#include "ui/UpperCaseTyping.h"
#include "ui/Widgets.h"

#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>

using sheet::Field;

namespace {

// Section and key of the settings file where the carrier last typed is kept between openings.
const QString kIniSection = u"Denominazione"_qs;
const QString kIniKey = u"Vettore NCC"_qs;

// The 17 boxes in Enter and tab order, which is also the record's field order.
struct BoxSpec
{
    Field field;
    const char16_t *labelName; // nullptr: the section title or a picture names the box
    const char16_t *label;
    const char16_t *required; // the warning when Save finds the box empty; nullptr when optional
    bool upperCase;
    bool centred;
};

// buildFields also reads kBoxes[int(field)] for a section's label, so row i must be the field
// numbered i. The static_assert checks only the count.
const BoxSpec kBoxes[] = {
    {Field::Numero, nullptr, nullptr,
     u"Attenzione: per salvare la scheda è necessario indicare il numero progressivo del Foglio di Servizio.",
     false, true},
    {Field::Tipo, u"lblCampo001", u"Tipo Foglio:",
     u"Attenzione: per salvare la scheda è necessario indicare il tipo di modello di Foglio di servizio (A, "
     u"B o C).",
     true, true},
    {Field::Id, u"lblCampo002", u"ID Foglio precedente:", nullptr, false, true},
    {Field::Prenotazione, u"lblCampo003", u"Data e ora prenotazione:", nullptr, false, true},
    {Field::Vettore, u"lblCampo004", u"Vettore NCC:",
     u"Attenzione: per salvare la scheda è necessario indicare il nominativo del vettore NCC.", false, false},
    {Field::Conducente, u"lblCampo005", u"Conducente:",
     u"Attenzione: per salvare la scheda è necessario indicare il nominativo del conducente.", false, false},
    {Field::CodFisc, u"lblCampo006", u"Codice fiscale:", nullptr, true, false},
    {Field::Targa, u"lblCampo007", u"Targa veicolo:",
     u"Attenzione: per salvare la scheda è necessario indicare la targa del veicolo utilizzato per "
     u"l’espletamento del servizio NCC.",
     true, false},
    {Field::Committente, nullptr, nullptr,
     u"Attenzione: per salvare la scheda è necessario indicare i dati del committente del servizio NCC.",
     false, false},
    {Field::Prelevamento, u"lblCampo008", u"Luogo, data e ora:", nullptr, false, false},
    {Field::Arrivo, u"lblCampo009", u"Luogo, data e ora:", nullptr, false, false},
    {Field::Partenza, u"lblCampo010", u"Luogo, data e chilometri:", nullptr, false, false},
    {Field::Rientro, u"lblCampo011", u"Luogo, data e chilometri:", nullptr, false, false},
    {Field::Contratto, nullptr, nullptr, nullptr, false, false},
    {Field::Variazione, nullptr, nullptr, nullptr, false, false},
    {Field::Annullamento, nullptr, nullptr, nullptr, false, false},
    {Field::Chiusura, nullptr, nullptr, nullptr, false, false},
};
static_assert(std::size(kBoxes) == sheet::kFields.size());

// Where each box sits on the inner panel, with its label above it.
struct Place
{
    Field field;
    QRect box;
};

// The first two rows of white boxes: each white box holds one or two fields.
const QRect kTopBoxes[] = {{8, 112, 160, 64},   {176, 112, 262, 64}, {446, 112, 220, 64},
                           {674, 112, 303, 64}, {8, 184, 740, 64},   {756, 184, 221, 64}};
// These eight fields fill the two top rows. The nine section fields get their rectangles in
// buildFields, so together all seventeen are placed.
const Place kTopPlaces[] = {
    {Field::Numero, {16, 142, 144, 30}},   {Field::Tipo, {184, 142, 84, 30}},
    {Field::Id, {276, 142, 154, 30}},      {Field::Prenotazione, {454, 142, 204, 30}},
    {Field::Vettore, {682, 142, 287, 30}}, {Field::Conducente, {70, 214, 394, 30}},
    {Field::CodFisc, {506, 214, 200, 30}}, {Field::Targa, {816, 214, 153, 30}},
};

// The sections below: a caption picture across the top of a white box, the box's one field under it.
struct Section
{
    const char16_t *name;
    const char16_t *caption;
    Field field;
};
// Order sets the layout: the first section spans the full width, and the others fill two columns
// row by row. headingOf searches this table as well.
const Section kSections[] = {
    {u"titCommittente", u"DATI COMMITTENTE", Field::Committente},
    {u"titPrelevamento", u"PRELEVAMENTO DELL'UTENTE", Field::Prelevamento},
    {u"titArrivo", u"ARRIVO A DESTINAZIONE DELL'UTENTE", Field::Arrivo},
    {u"titPartenza", u"PARTENZA", Field::Partenza},
    {u"titRientro", u"RIENTRO", Field::Rientro},
    {u"titContratto", u"CONTRATTO DI TRASPORTO", Field::Contratto},
    {u"titVariazione", u"VARIAZIONE", Field::Variazione},
    {u"titAnnullamento", u"MOTIVO ANNULLAMENTO FOGLIO", Field::Annullamento},
    {u"titChiusura", u"DATA E ORA CHIUSURA COMPILAZIONE", Field::Chiusura},
};
// Used both as the number's caption picture and as the heading the number box is announced under.
const QString kNumberCaption = u"N. PROGRESSIVO"_qs;

// The heading a box is announced under: its section's caption, or the number's.
QString headingOf(Field field)
{
    // Fields with neither a section nor the number, such as Tipo, get an empty heading.
    for (const Section &s : kSections) {
        if (s.field == field)
            return QString::fromUtf16(s.caption);
    }
    return field == Field::Numero ? kNumberCaption : QString();
}

using Action = void (TfrmFogli_Servizio::*)();

// The picture commands. Group 0-5 are the six boxes of the command bar, left to right; the two
// commands beside fields have a place of their own.
struct CommandSpec
{
    const char16_t *name;
    const char16_t *picture;
    const char16_t *caption; // the wide buttons read a word
    int group;
    QRect place; // beside a field, when group < 0
    const char16_t *hover;
};
// Order matters. Within a group, commands are placed left to right in table order, and the
// constructor takes the Tab order from this table.
const CommandSpec kCommands[] = {
    {u"cmdNuovo",
     u"nuovo",
     nullptr,
     0,
     {},
     u"Prepara la schermata per l'emissione di un nuovo Foglio di Servizio."},
    {u"cmdSalva", u"salva", nullptr, 0, {}, u"Salva o aggiorna il Foglio di Servizio corrente."},
    {u"cmdTrova", u"trova", nullptr, 0, {}, u"Trova Fogli di Servizio in archivio."},
    {u"cmdAnteprima",
     u"pulsante",
     u"Anteprima",
     1,
     {},
     u"Visualizza l'anteprima di Stampa del Foglio di Servizio corrente."},
    {u"cmdStampa", u"pulsante", u"Stampa", 2, {}, u"Stampa il Foglio di Servizio corrente."},
    {u"cmdPrimo", u"primo", nullptr, 3, {}, u"Visualizza il primo Foglio di Servizio in archivio."},
    {u"cmdIndietro",
     u"indietro",
     nullptr,
     3,
     {},
     u"Visualizza il Foglio di Servizio precedente in archivio."},
    {u"cmdAvanti", u"avanti", nullptr, 3, {}, u"Visualizza il Foglio di Servizio successivo in archivio."},
    {u"cmdUltimo", u"ultimo", nullptr, 3, {}, u"Visualizza l'ultimo Foglio di Servizio in archivio."},
    {u"cmdFogliAperti",
     u"fogliaperti",
     nullptr,
     4,
     {},
     u"Visualizza l'elenco dei Fogli di Servizio non ancora chiusi."},
    {u"cmdEsporta", u"esporta", nullptr, 4, {}, u"Esporta le schede in archivio in un file di Excel."},
    {u"cmdGuida", u"guida", nullptr, 5, {}, u"Visualizza la guida."},
    {u"cmdEsci", u"esci", nullptr, 5, {}, u"Esci da questa schermata di lavoro."},
    {u"impConducente",
     u"importa",
     nullptr,
     -1,
     {468, 214, 30, 30},
     u"Importa i dati dall'archivio dei conducenti."},
    {u"btnCodFisc", u"controlla", nullptr, -1, {712, 214, 30, 30}, u"Controlla il codice fiscale."},
};

// Command bar sizes in pixels: icon square, wide button, position label width, gap inside a group,
// and the top of the bar.
constexpr int kIcon = 44;
constexpr int kWide = 130;
constexpr int kPositionWidth = 70;
constexpr int kGap = 6;
constexpr int kCommandBarTop = 8;

// Creates a white panel and registers it with the info line as an empty area.
QLabel *whiteBox(QWidget *parent, const QString &name, const QRect &frame, InfoLine *info)
{
    return info->addEmptyArea(widgets::panel(parent, name, frame, u"white"_qs, 4));
}

} // namespace

TfrmFogli_Servizio::TfrmFogli_Servizio(ProgramFolder folder, QWidget *parent)
    : WorkWindow(u" Navolta - Gestione Fogli di Servizio"_qs, parent), m_folder(std::move(folder))
{
    setObjectName(u"frmFogli_Servizio"_qs);
    QLabel *inner = widgets::panel(panel(), u"shpInterno"_qs,
                                   {5, 5, look::kPanelSize.width() - 10, look::kPanelSize.height() - 10},
                                   u"#C8D5D5"_qs, 0);
    // panInfo must exist before the bar and fields are built, since whiteBox and the hover texts
    // use it.
    panInfo =
        InfoLine::inBar(inner, {8, 640, 969, 32}, u"Pronto per archiviare un nuovo Foglio di Servizio..."_qs);

    // The window, its panel and the inner panel are registered as empty areas too.
    for (QWidget *area : {static_cast<QWidget *>(this), panel(), static_cast<QWidget *>(inner)})
        panInfo->addEmptyArea(area);

    buildCommandBar(inner);
    buildFields(inner);
    // The picture commands follow the boxes in the Tab order: those beside a box, then the bar.
    QList<QWidget *> commands;
    // Two passes: first the commands beside fields (group < 0), then the bar's commands. Tab goes
    // from Chiusura to impConducente, btnCodFisc, cmdNuovo and on through cmdEsci.
    for (const bool beside : {true, false}) {
        for (const CommandSpec &c : kCommands) {
            if ((c.group < 0) == beside)
                commands << inner->findChild<QWidget *>(QString::fromUtf16(c.name));
        }
    }
    keyboard::tabThrough(box(Field::Chiusura), commands);
    // On a small screen the command bar, with the record number, stays at the top as the form scrolls.
    pin(inner->findChildren<QWidget *>(QRegularExpression(u"^shpComandi"_qs), Qt::FindDirectChildrenOnly),
        Qt::TopEdge, QColor(0xC8, 0xD5, 0xD5));
    // Created last. Its users clearSheet, save and showRecord only run after construction.
    m_unsaved = new UnsavedChanges(
        this, [this] { return recordToCompare(); }, [this] { return save(); });
}

void TfrmFogli_Servizio::buildCommandBar(QWidget *inner)
{
    // Each group's width starts at one gap and adds every member's width plus a gap.
    constexpr int groups = 6;
    auto widthOf = [](const CommandSpec &c) { return c.caption ? kWide : kIcon; };
    std::array<int, groups> groupWidth{};
    groupWidth.fill(kGap);
    for (const CommandSpec &c : kCommands) {
        if (c.group >= 0)
            groupWidth[c.group] += widthOf(c) + kGap;
    }
    // Group 3 also holds lblPosizione after cmdIndietro.
    groupWidth[3] += kPositionWidth + kGap;
    // Groups are 8 pixels apart. Example: group 0 is 6 + 3 * 50 = 156, groups 1 and 2 are 142
    // each, group 3 is 6 + 4 * 50 + 76 = 282, and groups 4 and 5 are 106 each; with 40 for the
    // spacing the bar is 974 wide.
    int total = (groups - 1) * 8;
    for (int w : groupWidth)
        total += w;

    std::array<QLabel *, groups> boxes{};
    // Centres the bar on the inner panel.
    int x = (inner->width() - total) / 2;
    for (int g = 0; g < groups; ++g) {
        // Each box is kIcon + 2 * kGap = 56 pixels tall, which leaves a gap above and below the
        // icons.
        boxes[g] = whiteBox(inner, u"shpComandi%1"_qs.arg(g + 1),
                            QRect(x, kCommandBarTop, groupWidth[g], kIcon + 2 * kGap), panInfo);
        x += groupWidth[g] + 8;
    }

    std::array<int, groups> next{};
    next.fill(kGap);
    for (const CommandSpec &c : kCommands) {
        // Commands with group < 0 sit on the inner panel at their own place. The others are
        // children of their group's box, with coordinates inside it.
        QWidget *parent = c.group >= 0 ? static_cast<QWidget *>(boxes[c.group]) : inner;
        auto *command = new Picture(QString::fromUtf16(c.name), QString::fromUtf16(c.picture), parent, true);
        if (c.caption)
            command->setCaption(QString::fromUtf16(c.caption), look::font(u"Verdana"_qs, 12, true));
        panInfo->setHoverText(command, QString::fromUtf16(c.hover));
        if (c.group < 0) {
            command->setGeometry(c.place);
            continue;
        }
        // next tracks the x where the next command of each group goes, starting one gap in.
        command->setGeometry(next[c.group], kGap, widthOf(c), kIcon);
        next[c.group] += widthOf(c) + kGap;
        // The position label goes right after cmdIndietro, so group 3 reads first, previous,
        // position, next, last.
        if (c.name == std::u16string_view(u"cmdIndietro")) {
            lblPosizione = new QLabel(boxes[c.group]);
            lblPosizione->setObjectName(u"lblPosizione"_qs);
            lblPosizione->setAlignment(Qt::AlignCenter);
            lblPosizione->setFont(look::font(u"Verdana"_qs, 14, true));
            lblPosizione->setGeometry(next[c.group], kGap, kPositionWidth, kIcon);
            next[c.group] += kPositionWidth + kGap;
        }
    }

    const std::pair<const char16_t *, Action> actions[] = {
        {u"cmdNuovo", &TfrmFogli_Servizio::newSheet},
        {u"cmdEsci", &TfrmFogli_Servizio::closeEditor},
        {u"btnCodFisc", &TfrmFogli_Servizio::checkCodiceFiscale},
        {u"cmdGuida", &TfrmFogli_Servizio::showHelp},
        {u"cmdAnteprima", &TfrmFogli_Servizio::preview},
        {u"cmdStampa", &TfrmFogli_Servizio::print},
        {u"cmdFogliAperti", &TfrmFogli_Servizio::showOpenSheets},
        {u"cmdTrova", &TfrmFogli_Servizio::findSheets},
        {u"impConducente", &TfrmFogli_Servizio::findDriverToImport},
    };
    // Each name must match an object name from kCommands, since findChild looks the sender up by
    // it.
    for (const auto &[name, action] : actions) {
        connect(inner->findChild<Picture *>(QString::fromUtf16(name)), &Picture::clicked, this, action);
    }
    // save returns bool, so it cannot sit in the array of Action pointers.
    connect(inner->findChild<Picture *>(u"cmdSalva"_qs), &Picture::clicked, this, [this] { save(); });
    // The export dialog is a temporary that lives until exec returns.
    connect(inner->findChild<Picture *>(u"cmdEsporta"_qs), &Picture::clicked, this,
            [this] { TfrmExpFogli(m_folder, this).exec(); });
    const std::pair<const char16_t *, BrowseCommand> arrows[] = {
        {u"cmdPrimo", BrowseCommand::First},
        {u"cmdIndietro", BrowseCommand::Previous},
        {u"cmdAvanti", BrowseCommand::Next},
        {u"cmdUltimo", BrowseCommand::Last},
    };
    // command is captured by value, so each arrow keeps its own BrowseCommand.
    for (const auto &[name, command] : arrows) {
        connect(inner->findChild<Picture *>(QString::fromUtf16(name)), &Picture::clicked, this,
                [this, command] { browse(command); });
    }
}

void TfrmFogli_Servizio::buildFields(QWidget *inner)
{
    auto *title = new Picture(u"titTitolo"_qs, u"titolo"_qs, inner);
    title->setCaption(u"FOGLIO DI SERVIZIO IN FORMATO CARTACEO PRIVATO"_qs,
                      look::font(u"Verdana"_qs, 16, true));
    title->setGeometry(8, 72, 969, 34);
    panInfo->addEmptyArea(title);

    int boxNumber = 0;
    // The six top white boxes are named shpCampi1 to shpCampi6 and lowered beneath the captions,
    // labels and fields created after them.
    for (const QRect &frame : kTopBoxes)
        whiteBox(inner, u"shpCampi%1"_qs.arg(++boxNumber), frame, panInfo)->lower();
    auto *numberCaption = new Picture(u"titNumFoglio"_qs, u"titolo"_qs, inner);
    numberCaption->setCaption(kNumberCaption, look::font(u"Verdana"_qs, 9, true));
    numberCaption->setGeometry(16, 116, 144, 22);
    (new Picture(u"icoConducente"_qs, u"conducente"_qs, inner))->setGeometry(14, 192, 48, 48);
    (new Picture(u"icoVeicolo"_qs, u"veicolo"_qs, inner))->setGeometry(762, 192, 48, 48);

    // Indexed by field number. The top rows come from kTopPlaces and the section fields are added
    // in the loop below.
    std::array<QRect, sheet::kFields.size()> places{};
    for (const Place &p : kTopPlaces)
        places[int(p.field)] = p.box;

    // Committente across the whole width, then four rows of two half-width sections.
    for (int i = 0; i < int(std::size(kSections)); ++i) {
        const Section &s = kSections[i];
        // Example: i = 4 (Rientro) gives row 1 + 3 / 2 = 2, and (4 - 1) % 2 = 1 puts it on the
        // right, so its frame is (497, 256 + 148 = 404, 480, 62).
        const int row = i == 0 ? 0 : 1 + (i - 1) / 2;
        const bool right = i > 0 && (i - 1) % 2 == 1;
        const QRect frame = i == 0 ? QRect(8, 256, 969, 62) : QRect(right ? 497 : 8, 256 + 74 * row, 480, 62);
        whiteBox(inner, u"shpSezione%1"_qs.arg(i + 1), frame, panInfo)->lower();
        auto *caption = new Picture(QString::fromUtf16(s.name), u"sezione"_qs, inner);
        caption->setCaption(QString::fromUtf16(s.caption), look::font(u"Verdana"_qs, 9, true),
                            QColor(0x9A, 0xCD, 0x32));
        caption->setGeometry(frame.x(), frame.y(), frame.width(), 22);
        panInfo->addEmptyArea(caption);
        // A labelled section field leaves 200 pixels on the left for its label. Example:
        // Prelevamento's frame (8, 330, 480, 62) gives the box (208, 358, 272, 30). An unlabelled
        // one fills the box under the caption.
        const bool labelled = kBoxes[int(s.field)].labelName != nullptr;
        places[int(s.field)] = labelled ? QRect(frame.x() + 200, frame.y() + 28, frame.width() - 208, 30)
                                        : QRect(frame.x() + 8, frame.y() + 28, frame.width() - 16, 30);
    }

    QList<QWidget *> chain;
    for (const BoxSpec &entry : kBoxes) {
        const int f = int(entry.field);
        auto *box = new QLineEdit(inner);
        // The object name comes from the field table, so the record layout names the box.
        box->setObjectName(QLatin1StringView(sheet::kFields[f].control));
        box->setGeometry(places[f]);
        box->setFont(look::font(u"Verdana"_qs, 12, true));
        box->setFrame(false);
        if (entry.centred)
            box->setAlignment(Qt::AlignCenter);
        // Typing is limited to the field's capacity in the record.
        limitTyping(box, sheet::kFields[f].capacity);
        focus::recolourOnFocus(box);
        if (entry.upperCase)
            upperCaseWhileTyping(box);
        if (entry.labelName) {
            // Labels stand above the box in the top rows, beside it in the sections.
            const QRect &r = places[f];
            // Fields up to Targa sit in the top rows, with the label 26 pixels above. Later ones
            // have it 192 pixels to the left, inside the 200 reserved. Example: Prelevamento's box
            // at (208, 358) puts its label at (16, 364).
            const QPoint at =
                f <= int(Field::Targa) ? QPoint(r.x(), r.y() - 26) : QPoint(r.x() - 192, r.y() + 6);
            widgets::label(inner, QString::fromUtf16(entry.labelName), QString::fromUtf16(entry.label), at,
                           look::font(u"Verdana"_qs, 8, true));
        }
        // The accessible name joins the label and the heading from headingOf.
        accessibility::nameBox(box, QString::fromUtf16(entry.label), headingOf(entry.field));
        // Stored by field number, not by position in kBoxes, although the two agree.
        m_boxes[f] = box;
        chain << box;
    }
    // Appended to the box's existing style sheet, so anything set on it earlier is kept.
    box(Field::Numero)->setStyleSheet(box(Field::Numero)->styleSheet() + u"QLineEdit { color: #8B4513; }"_qs);
    enterkey::chain(chain);
}

void TfrmFogli_Servizio::newSheet()
{
    // The screen is cleared only when the unsaved-changes check lets the user leave the current
    // sheet.
    if (m_unsaved->mayLeave())
        clearSheet();
}

void TfrmFogli_Servizio::clearSheet()
{
    for (QLineEdit *b : m_boxes) {
        // Every box but the carrier is emptied, so a carrier typed once carries over to each new
        // sheet.
        if (b != box(Field::Vettore))
            putText(b, {});
    }
    // An empty position label is what recordToCompare treats as a new sheet.
    lblPosizione->clear();
    // The cleared screen becomes what later changes are measured against, so an untouched new
    // sheet counts as unchanged.
    m_unsaved->markShown();
    box(Field::Numero)->setFocus();
}

ServiceSheetRecord TfrmFogli_Servizio::recordOnScreen() const
{
    ServiceSheetRecord record;
    // Box f goes to field f, which relies on m_boxes being indexed by field.
    for (int f = 0; f < int(m_boxes.size()); ++f)
        record.Record::setText(f, m_boxes[f]->text());
    return record;
}

QByteArray TfrmFogli_Servizio::recordToCompare() const
{
    ServiceSheetRecord record = recordOnScreen();
    // The carrier is remembered on closing anyway: typed alone into a new sheet it is nothing to save.
    if (text::isBlank(lblPosizione->text()))
        record.setText(Field::Vettore, {});
    return record.bytes();
}

bool TfrmFogli_Servizio::save()
{
    for (const BoxSpec &entry : kBoxes) {
        // Required boxes are checked in kBoxes order, so only the first empty one is reported and
        // gets the focus.
        if (entry.required && text::isBlank(box(entry.field)->text())) {
            MessageBox::warning(this, QString::fromUtf16(entry.required));
            box(entry.field)->setFocus();
            return false;
        }
    }
    ArchiveFile archive = sheetArchive(m_folder);
    // editing::save gets the screen's bytes and m_stored, the bytes last shown. On success its
    // callback shows the stored record at its position.
    if (!editing::save(this, archive, lblPosizione, recordOnScreen().bytes(), m_stored, MessageType::Warning,
                       [this](qint64 position, const QByteArray &bytes) {
                           showRecord(position, ServiceSheetRecord(bytes));
                       }))
        return false;
    m_unsaved->markShown();
    return true;
}

void TfrmFogli_Servizio::browse(BrowseCommand command)
{
    ArchiveFile archive = sheetArchive(m_folder);
    // The first callback shows whatever record browse reads. The second lets browse ask about
    // unsaved changes before moving.
    editing::browse(
        this, archive, lblPosizione, command,
        [this](qint64 position, const QByteArray &bytes) { showRecord(position, ServiceSheetRecord(bytes)); },
        [this] { return m_unsaved->mayLeave(); });
}

void TfrmFogli_Servizio::showRecord(qint64 position, const ServiceSheetRecord &record)
{
    // Fills each box from its field, so a record from the archive replaces the whole screen,
    // carrier included.
    for (int f = 0; f < int(m_boxes.size()); ++f)
        putText(m_boxes[f], record.Record::text(f));
    lblPosizione->setText(positionLabel(position));
    // Remembered as the bytes on screen, to be handed to the next save.
    m_stored = record.bytes();
    m_unsaved->markShown();
}

void TfrmFogli_Servizio::openChosen(qint64 position)
{
    ArchiveFile archive = sheetArchive(m_folder);
    // The unsaved-changes check and the show callback are passed along with the chosen position.
    editing::openChosen(
        this, archive, position, [this] { return m_unsaved->mayLeave(); },
        [this](qint64 at, const QByteArray &bytes) { showRecord(at, ServiceSheetRecord(bytes)); });
}

void TfrmFogli_Servizio::closeEditor() { close(); }

void TfrmFogli_Servizio::showEvent(QShowEvent *event)
{
    WorkWindow::showEvent(event);
    if (event->spontaneous())
        return;
    // A sheet left unsaved on a No is gone with the window.
    putText(box(Field::Vettore), IniProfile(m_folder.file(files::kSettings)).read(kIniSection, kIniKey));
    // clearSheet runs after the carrier is put in and skips that box, so the remembered carrier
    // stays, and the screen with it becomes the unchanged state.
    clearSheet();
}

void TfrmFogli_Servizio::closeEvent(QCloseEvent *event)
{
    // A refused check keeps the window open, and the carrier is not written.
    if (!m_unsaved->mayLeave()) {
        event->ignore();
        return;
    }
    IniProfile settings(m_folder.file(files::kSettings));
    // The remembered carrier is a convenience: failing to store it must not lock the user in here.
    if (!settings.write(kIniSection, kIniKey, text::trimmed(box(Field::Vettore)->text())))
        MessageBox::error(this, u"Attenzione: impossibile scrivere il file %1."_qs.arg(settings.path()));
    // The close goes ahead even when the settings write failed. closed is emitted only after the
    // event is accepted.
    event->accept();
    Q_EMIT closed();
}

void TfrmFogli_Servizio::checkCodiceFiscale() { openCodiceFiscaleCheck(this, box(Field::CodFisc)->text()); }

void TfrmFogli_Servizio::showHelp() { showGuide(m_folder, guide::serviceSheets(), this); }

report::ControlTexts TfrmFogli_Servizio::controlTexts() const
{
    // The box texts are paired with the sheet layout in field order.
    return editing::controlTexts(sheet::kLayout, m_boxes.data(), int(m_boxes.size()));
}

// The preview and print dialogs are temporaries built from the box texts as they are now.
void TfrmFogli_Servizio::preview() { TfrmAnteprimaFoglio(controlTexts(), this).exec(); }

void TfrmFogli_Servizio::print() { TfrmStampaFoglio(controlTexts(), this).exec(); }

void TfrmFogli_Servizio::importDriver(const DriverRecord &driver)
{
    using D = driver::Field;
    // Only Conducente, CodFisc and Targa are copied; every other box keeps its text.
    const std::pair<D, Field> copied[] = {
        {D::Conducente, Field::Conducente}, {D::CodFisc, Field::CodFisc}, {D::Targa, Field::Targa}};
    for (const auto &[from, to] : copied)
        putText(box(to), driver.text(from));
}

void TfrmFogli_Servizio::showOpenSheets()
{
    // The callback ignores the record bytes and reopens the sheet by its position through
    // openChosen, which asks about unsaved changes first.
    SummaryWindow(
        summaries::Summary::FogliAperti, m_folder,
        [this](qint64 position, const QByteArray &) { openChosen(position); }, this)
        .exec();
}

void TfrmFogli_Servizio::findSheets()
{
    // Runs the sheet search under the mode fogli_servizio, with a receiver that opens the chosen
    // sheet by position.
    SearchWindow::run(
        criteria::Search::Sheets, m_folder, u"fogli_servizio"_qs,
        [this](qint64 position, const QByteArray &) { openChosen(position); }, this);
}

void TfrmFogli_Servizio::findDriverToImport()
{
    // The driver search runs under the mode fogli. Its receiver imports the chosen driver's record
    // into the boxes instead of opening a sheet.
    SearchWindow::run(
        criteria::Search::Drivers, m_folder, u"fogli"_qs,
        [this](qint64, const QByteArray &bytes) { importDriver(DriverRecord(bytes)); }, this);
}
