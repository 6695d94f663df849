/*
 * Shows one driver record for editing: 26 text boxes, two tick boxes and three hidden
 * attachment-name labels, next to a column of picture commands and browse arrows. The constructor
 * builds everything from the constant tables below, then gives an UnsavedChanges helper a way to
 * read the bytes of recordOnScreen and a way to call save. The helper is consulted before anything
 * replaces or closes the record. Every record read or saved goes through showRecord, which fills
 * the controls, keeps the stored bytes in m_stored and marks the screen as shown. lblPosizione
 * holds the shown record's position, and is empty for one not yet stored; save, duplicate and
 * attachFiles all depend on it.
 */
#include "drivers/Anagrafica.h"

#include "app/Guida.h"
#include "app/GuideTexts.h"
#include "app/OpenURL.h"
#include "checks/Carta.h"
#include "checks/Iban.h"
#include "checks/Openers.h"
#include "checks/PartitaIva.h"
#include "drivers/AllegaCartella.h"
#include "drivers/StampaConduttore.h"
#include "export/ExpArchivio.h"
#include "search/SearchWindow.h"
#include "search/SummaryWindow.h"
#include "storage/Archives.h"
#include "storage/Browsing.h"
#include "storage/Text.h"
#include "ui/Accessibility.h"
#include "ui/ArchiveEditing.h"
#include "ui/DigitsOnlyTyping.h"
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

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>

using driver::Field;

namespace {

// Selects the typing filter that buildSections installs on each box.
enum class Typing
{
    Free,
    Capitals,
    Trimmed,
    Digits
};

// The 26 input boxes in Enter and tab order, which is the record's order of its text fields. Each
// sits in a section row, labelled above; x is from the left of the section's boxes.
struct InputSpec
{
    Field field;
    const char16_t *labelName;
    const char16_t *label;
    // section indexes kSections, row counts within that section, and x is measured from
    // kBoxesLeft.
    int section, row, x, width;
    Typing typing;
    const char16_t *required; // the warning when Save finds it empty
};

// Entry i must describe field i. buildSections stores each box at m_boxes[int(field)], and the
// side buttons find their box by kInputs[int(beside)], so reordering breaks both.
const InputSpec kInputs[] = {
    {Field::Conducente, u"lblCampo01", u"Cognome e nome:", 0, 0, 0, 250, Typing::Free,
     u"Attenzione: per salvare la scheda è necessario indicare il nome del conducente."},
    {Field::Patenti, u"lblCampo02", u"Patenti di guida:", 0, 0, 260, 200, Typing::Free, nullptr},
    {Field::Recapito, u"lblCampo03", u"Recapito preferenziale:", 0, 0, 470, 200, Typing::Free, nullptr},
    {Field::Via, u"lblCampo04", u"Via / Piazza e numero civico:", 0, 1, 0, 300, Typing::Free, nullptr},
    {Field::Cap, u"lblCampo05", u"CAP:", 0, 1, 310, 90, Typing::Free, nullptr},
    {Field::Citta, u"lblCampo06", u"Città:", 0, 1, 410, 190, Typing::Free, nullptr},
    {Field::Prov, u"lblCampo07", u"Prov.", 0, 1, 610, 60, Typing::Capitals, nullptr},
    {Field::Compensi, u"lblCampo08", u"Compensi pattuiti:", 0, 2, 0, 670, Typing::Free, nullptr},
    {Field::TelCasa, u"lblCampo09", u"Tel. casa:", 1, 0, 0, 210, Typing::Free, nullptr},
    {Field::TelUff, u"lblCampo10", u"Tel. ufficio:", 1, 0, 220, 210, Typing::Free, nullptr},
    {Field::TelCel, u"lblCampo11", u"Tel. cellulare:", 1, 0, 440, 230, Typing::Free,
     u"Attenzione: per salvare la scheda è necessario indicare il numero di cellulare del conducente."},
    {Field::Fax, u"lblCampo12", u"PEC:", 1, 1, 0, 320, Typing::Trimmed, nullptr},
    {Field::Email, u"lblCampo13", u"E-mail:", 1, 1, 330, 300, Typing::Trimmed, nullptr},
    {Field::CodFisc, u"lblCampo14", u"Codice fiscale:", 2, 0, 0, 220, Typing::Capitals, nullptr},
    {Field::Carta, u"lblCampo15", u"Carta di credito n.", 2, 0, 270, 240, Typing::Digits, nullptr},
    {Field::ScadeCarta, u"lblCampo16", u"Scadenza:", 2, 0, 560, 110, Typing::Free, nullptr},
    {Field::PartitaIva, u"lblCampo17", u"Partita IVA:", 2, 1, 0, 180, Typing::Digits, nullptr},
    {Field::Iban, u"lblCampo18", u"IBAN:", 2, 1, 230, 400, Typing::Capitals, nullptr},
    {Field::Veicolo, u"lblCampo19", u"Tipo veicolo assegnato:", 3, 0, 0, 220, Typing::Free, nullptr},
    {Field::Marca, u"lblCampo20", u"Marca:", 3, 0, 230, 210, Typing::Free,
     u"Attenzione: per salvare la scheda è necessario indicare la marca del veicolo abbinato al conducente."},
    {Field::Modello, u"lblCampo21", u"Modello:", 3, 0, 450, 220, Typing::Free,
     u"Attenzione: per salvare la scheda è necessario indicare il modello del veicolo abbinato al "
     u"conducente."},
    {Field::Colore, u"lblCampo22", u"Colore:", 3, 1, 0, 210, Typing::Free, nullptr},
    {Field::Alimentazione, u"lblCampo23", u"Alimentazione:", 3, 1, 220, 210, Typing::Free, nullptr},
    {Field::Targa, u"Label1", u"Targa:", 3, 1, 440, 230, Typing::Capitals,
     u"Attenzione: per salvare la scheda è necessario indicare la targa del veicolo abbinato al conducente."},
    {Field::Programma, u"lblCampo24", u"Programma ferie:", 4, 0, 0, 520, Typing::Free, nullptr},
    {Field::Note, u"lblCampo25", u"Note:", 4, 1, 0, 520, Typing::Free, nullptr},
};
// Catches an entry added or dropped from the table at compile time.
static_assert(std::size(kInputs) == 26);

// The province list, in the order the drop-down shows it.
const char16_t *const kProvinces[] = {
    u"AG", u"AL", u"AN", u"AO", u"AP", u"AQ", u"AR", u"AT", u"AV", u"BA", u"BG", u"BI", u"BL", u"BN",
    u"BO", u"BR", u"BS", u"BT", u"BZ", u"CA", u"CB", u"CE", u"CH", u"CI", u"CL", u"CN", u"CO", u"CR",
    u"CS", u"CT", u"CZ", u"EE", u"EN", u"FC", u"FE", u"FG", u"FI", u"FM", u"FO", u"FR", u"GE", u"GO",
    u"GR", u"IM", u"IS", u"KR", u"LC", u"LE", u"LI", u"LO", u"LT", u"LU", u"MB", u"MC", u"MD", u"ME",
    u"MI", u"MN", u"MO", u"MS", u"MT", u"NA", u"NO", u"NU", u"OG", u"OR", u"OT", u"PA", u"PC", u"PD",
    u"PE", u"PG", u"PI", u"PN", u"PO", u"PR", u"PT", u"PU", u"PV", u"PZ", u"RA", u"RC", u"RE", u"RG",
    u"RI", u"RM", u"RN", u"RO", u"SA", u"SI", u"SO", u"SP", u"SR", u"SS", u"SV", u"TA", u"TE", u"TN",
    u"TO", u"TP", u"TR", u"TS", u"TV", u"UD", u"VA", u"VB", u"VC", u"VE", u"VI", u"VR", u"VT", u"VV",
};
static_assert(std::size(kProvinces) == 112);

struct SectionSpec
{
    int top;
    int rows;
    const char16_t *icon;
};
// A section is 6 + rows·50 high: 156 for the three-row first section, 106 for the others.
const SectionSpec kSections[] = {
    {6, 3, u"conducente"}, {168, 2, u"telefono"},   {280, 2, u"codfisc"},
    {392, 2, u"veicolo"},  {504, 2, u"calendario"},
};
constexpr int kSectionLeft = 8;
constexpr int kSectionWidth = 752;
constexpr int kBoxesLeft = 84;
constexpr int kRowHeight = 50;

// Example: CAP (section 0, row 1, x 310) lands at x 84+310 = 394, y 6+6+50+17 = 79, size 90×28.
// Its label sits 17 pixels higher, at y 62.
QRect boxPlace(const InputSpec &in)
{
    return {kBoxesLeft + in.x, kSections[in.section].top + 6 + in.row * kRowHeight + 17, in.width, 28};
}

// The small buttons beside a box: a check or the e-mail.
struct SideButton
{
    Field beside;
    const char16_t *name;
    const char16_t *picture;
    const char16_t *hover;
};
// Each button goes 5 pixels right of the box it follows. Their table order is also their Tab
// order.
const SideButton kSideButtons[] = {
    {Field::Email, u"btnEmail", u"busta", u"Invia una e-mail all'indirizzo indicato."},
    {Field::CodFisc, u"btnCodFisc", u"controlla", u"Controlla il codice fiscale."},
    {Field::Carta, u"btnCarta", u"controlla", u"Controlla il numero di carta di credito."},
    {Field::PartitaIva, u"btnPartitaIva", u"controlla", u"Controlla il numero di partita IVA."},
    {Field::Iban, u"btnIban", u"controlla", u"Controlla l'IBAN."},
};

struct CommandSpec
{
    const char16_t *name;
    const char16_t *caption;
    const char16_t *hover;
};
// The commands are stacked top to bottom in this order, 46 pixels apart, and tabbed in this order.
// buildCommands connects each one by its name.
const CommandSpec kCommands[] = {
    {u"cmdNuovo", u"Nuovo", u"Prepara la schermata per la registrazione di una nuova scheda."},
    {u"cmdDuplica", u"Duplica",
     u"Prepara la schermata per la registrazione di una nuova scheda duplicando i dati correnti."},
    {u"cmdFile", u"Allega file", u"Allega file alla scheda corrente."},
    {u"cmdSalva", u"Salva", u"Salva la scheda corrente in archivio."},
    {u"cmdTrova", u"Trova", u"Trova schede in archivio."},
    {u"cmdStampa", u"Stampa", u"Stampa la scheda corrente."},
    {u"cmdEsporta", u"Esporta archivio", u"Esporta le schede in archivio in un file di Excel."},
    {u"cmdFerie", u"In ferie", u"Visualizza l'elenco dei conducenti attualmente in ferie."},
    {u"cmdServizio", u"In servizio", u"Visualizza l'elenco dei conducenti attualmente in servizio."},
    {u"cmdTrasferte", u"Sì trasferte", u"Visualizza l'elenco dei conducenti disponibili per trasferte."},
    {u"cmdGuida", u"Guida", u"Visualizza la guida."},
    {u"cmdEsci", u"Esci", u"Esci da questa schermata di lavoro."},
};

struct ArrowSpec
{
    const char16_t *name;
    const char16_t *picture;
    const char16_t *hover;
    BrowseCommand command;
};
// The arrows run left to right, with lblPosizione placed right after Previous.
const ArrowSpec kArrows[] = {
    {u"cmdPrimo", u"primo", u"Visualizza la prima scheda in archivio.", BrowseCommand::First},
    {u"cmdIndietro", u"indietro", u"Visualizza la scheda precedente in archivio.", BrowseCommand::Previous},
    {u"cmdAvanti", u"avanti", u"Visualizza la scheda successiva in archivio.", BrowseCommand::Next},
    {u"cmdUltimo", u"ultimo", u"Visualizza l'ultima scheda in archivio.", BrowseCommand::Last},
};

QLabel *shape(QWidget *parent, const QString &name, const QRect &r, const QString &fill, InfoLine *info)
{
    return info->addEmptyArea(widgets::panel(parent, name, r, fill, 4));
}

// Accepts only the ASCII digits 0–9. An empty string passes, so an empty partita IVA is kept as it
// is.
bool digitsOnly(const QString &s)
{
    return std::all_of(s.begin(), s.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

} // namespace

TfrmAnagrafica::TfrmAnagrafica(ProgramFolder folder, QWidget *parent)
    : WorkWindow(u" Navolta - Archivio Conducenti"_qs, parent), m_folder(std::move(folder))
{
    setObjectName(u"frmAnagrafica"_qs);
    // This changes the default locale for the whole application, not only this window.
    QLocale::setDefault(QLocale(QLocale::Italian, QLocale::Italy));
    panel()->setObjectName(u"panContainer"_qs);
    QLabel *inner = widgets::panel(panel(), u"shpContainer"_qs, {{0, 0}, look::kPanelSize}, u"#C8D5D5"_qs);
    panInfo = InfoLine::inBar(inner, {8, 618, 752, 56}, u"Pronto per archiviare una nuova scheda..."_qs);
    // The window, its panel, the inner panel and the info bar's parent are all registered with the
    // info line as empty areas.
    for (QWidget *area :
         {static_cast<QWidget *>(this), panel(), static_cast<QWidget *>(inner), panInfo->parentWidget()})
        panInfo->addEmptyArea(area);

    buildSections(inner);
    buildCommands(inner);
    // The picture commands follow the boxes in the Tab order: those beside a box, the column, the arrows.
    QList<QWidget *> commands;
    for (const SideButton &b : kSideButtons)
        commands << findChild<QWidget *>(QString::fromUtf16(b.name));
    for (const CommandSpec &c : kCommands)
        commands << findChild<QWidget *>(QString::fromUtf16(c.name));
    for (const ArrowSpec &a : kArrows)
        commands << findChild<QWidget *>(QString::fromUtf16(a.name));
    keyboard::tabThrough(chkTrasferte, commands);
    // On a small screen the command column stays at the right and the arrows at the bottom right.
    pin({inner->findChild<QWidget *>(u"panControlli"_qs)}, Qt::RightEdge);
    pin({inner->findChild<QWidget *>(u"shpFrecce"_qs)}, Qt::RightEdge | Qt::BottomEdge,
        QColor(0xC8, 0xD5, 0xD5));
    // UnsavedChanges is created after every control exists, because its reader rebuilds the record
    // from all of them. clearRecord, called from showEvent, needs it too.
    m_unsaved = new UnsavedChanges(
        this, [this] { return recordOnScreen().bytes(); }, [this] { return save(); });
}

void TfrmAnagrafica::buildSections(QWidget *inner)
{
    for (int s = 0; s < int(std::size(kSections)); ++s) {
        const SectionSpec &section = kSections[s];
        // Example: three rows give 156, so the white picture backing is 144 high and the 48-pixel
        // icon sits at y 48.
        const int height = 6 + section.rows * kRowHeight;
        const QString number = u"0%1"_qs.arg(s + 1);
        shape(inner, u"shpSezione"_qs + number, {kSectionLeft, section.top, kSectionWidth, height},
              u"#E6EAEA"_qs, panInfo);
        QLabel *back = shape(inner, u"bkgSezione"_qs + number,
                             {kSectionLeft + 6, section.top + 6, 62, height - 12}, u"white"_qs, panInfo);
        auto *picture = new Picture(u"imgSezione"_qs + number, QString::fromUtf16(section.icon), back);
        picture->setGeometry(7, (back->height() - 48) / 2, 48, 48);
        // Only the picture in section index 3 is registered as an empty area.
        if (s == 3)
            panInfo->addEmptyArea(picture);
    }

    QList<QWidget *> ring;
    for (const InputSpec &in : kInputs) {
        const QRect place = boxPlace(in);
        widgets::label(inner, QString::fromUtf16(in.labelName), QString::fromUtf16(in.label),
                       {place.x(), place.y() - 17}, look::font(u"Verdana"_qs, 8, true));

        QLineEdit *box = nullptr;
        QWidget *control = nullptr;
        // The province is an editable drop-down with no insertion into its list and no completion,
        // starting with nothing selected. Its line edit becomes the box, so the length limit and
        // the capital-letter filter act on the typed text.
        if (in.field == Field::Prov) {
            txtProv = new QComboBox(inner);
            txtProv->setObjectName(QLatin1StringView(driver::kFields[int(in.field)].control));
            txtProv->setEditable(true);
            txtProv->setInsertPolicy(QComboBox::NoInsert);
            txtProv->setCompleter(nullptr); // a typed letter stays as typed, never a code from the list
            for (const char16_t *code : kProvinces)
                txtProv->addItem(QString::fromUtf16(code));
            txtProv->setCurrentIndex(-1);
            box = txtProv->lineEdit();
            control = txtProv;
        } else {
            box = new QLineEdit(inner);
            box->setObjectName(QLatin1StringView(driver::kFields[int(in.field)].control));
            control = box;
        }
        control->setGeometry(place);
        control->setFont(look::font(u"Verdana"_qs, 12, true));
        box->setFont(control->font()); // a drop-down list's edit box keeps its own font otherwise
        accessibility::nameBox(control, QString::fromUtf16(in.label));
        limitTyping(box, driver::kFields[int(in.field)].capacity);
        focus::addHighlightRectangle(control);
        switch (in.typing) {
        case Typing::Capitals:
            upperCaseWhileTyping(box);
            break;
        case Typing::Trimmed:
            trimWhileTyping(box);
            break;
        case Typing::Digits:
            digitsOnlyTyping(box);
            break;
        case Typing::Free:
            break;
        }
        // For the province, m_boxes holds the drop-down's line edit rather than the drop-down
        // itself.
        m_boxes[int(in.field)] = box;
        ring << control;
    }
    // Enter moves through the controls in kInputs order; for the province that control is the
    // drop-down.
    enterkey::chain(ring);

    // The province: the list's selection is reset as the box takes the focus, the text tidied as it
    // leaves. A partita IVA holding anything but digits is emptied as the focus leaves it.
    class FocusRules : public QObject
    {
    public:
        FocusRules(QObject *parent, QComboBox *prov, QLineEdit *partitaIva)
            : QObject(parent), m_prov(prov), m_partitaIva(partitaIva)
        {
        }
        bool eventFilter(QObject *watched, QEvent *event) override
        {
            QComboBox *prov = m_prov;
            const bool focusIn = event->type() == QEvent::FocusIn;
            // Only focus changes within this window count. Focus lost to a message box or another
            // window triggers no reset, tidying or clearing.
            if ((!focusIn && event->type() != QEvent::FocusOut) ||
                !focus::movedWithinWindow(static_cast<QFocusEvent *>(event)))
                return false; // a message box or another window taking the focus is no focus change
            if (watched == prov && focusIn) {
                const QString typed = prov->currentText();
                prov->setCurrentIndex(-1);
                // The typed text is read before the reset and put back after it, so resetting the
                // selection does not lose what was typed.
                prov->setEditText(typed);
            } else if (watched == prov) {
                // Example: " mi " leaving the box becomes "MI".
                prov->setEditText(text::capitals(text::trimmed(prov->currentText())));
            } else if (!focusIn && !digitsOnly(m_partitaIva->text())) {
                m_partitaIva->clear();
            }
            return false;
        }

    private:
        // The controls themselves, not the editor: focus events still arrive while it is destroyed.
        QComboBox *m_prov;
        QLineEdit *m_partitaIva;
    };
    // The filter is parented to the window and installed on the two controls only.
    auto *rules = new FocusRules(this, txtProv, box(Field::PartitaIva));
    txtProv->installEventFilter(rules);
    box(Field::PartitaIva)->installEventFilter(rules);

    for (const Field flag : {Field::Ferie, Field::Trasferte}) {
        const int row = flag == Field::Ferie ? 0 : 1;
        auto *check = new QCheckBox(row == 0 ? u"In ferie"_qs : u"Sì trasferte"_qs, inner);
        check->setObjectName(QLatin1StringView(driver::kFields[int(flag)].control));
        check->setFont(look::font(u"Verdana"_qs, 10, true));
        // The ticks sit at x 624 in the last section, in the rows of Programma and Note.
        check->setGeometry(kBoxesLeft + 540, kSections[4].top + 6 + row * kRowHeight + 17, 130, 28);
        look::setHandCursor(check);
        panInfo->setHoverText(check, row == 0
                                         ? u"Spunta questa casella per annotare che il conducente è "
                                           u"attualmente in ferie."_qs
                                         : u"Spunta questa casella per annotare che il conducente è disposto "
                                           u"ad effettuare lunghe trasferte."_qs);
        (row == 0 ? chkFerie : chkTrasferte) = check;
    }
    // The Tab order interleaves the ticks with the last two boxes: Programma, In ferie, Note, Sì
    // trasferte.
    setTabOrder(box(Field::Programma), chkFerie);
    setTabOrder(chkFerie, box(Field::Note));
    setTabOrder(box(Field::Note), chkTrasferte);

    // These hidden labels hold the record's three attachment names. The attachment window edits
    // them, and recordOnScreen stores them.
    for (int i = 0; i < int(m_attachments.size()); ++i) {
        m_attachments[i] = new QLabel(inner);
        m_attachments[i]->setObjectName(QLatin1StringView(driver::kFields[int(Field::File01) + i].control));
        m_attachments[i]->hide();
    }

    for (const SideButton &b : kSideButtons) {
        const QRect place = boxPlace(kInputs[int(b.beside)]);
        auto *button = new Picture(QString::fromUtf16(b.name), QString::fromUtf16(b.picture), inner, true);
        // Example: the e-mail box spans x 414 to 713 (QRect::right is x + width − 1), so its
        // button starts at 718.
        button->setGeometry(place.right() + 5, place.y(), 28, 28);
        panInfo->setHoverText(button, QString::fromUtf16(b.hover));
    }
}

void TfrmAnagrafica::buildCommands(QWidget *inner)
{
    QLabel *column = shape(inner, u"panControlli"_qs, {768, 6, 219, 604}, u"white"_qs, panInfo);
    int y = 8;
    // Twelve commands put the last one at y 514, leaving y at 560. The decoration then starts at
    // 564 and is 604 − 560 − 12 = 32 high.
    for (const CommandSpec &c : kCommands) {
        auto *command = new Picture(QString::fromUtf16(c.name), u"pulsante"_qs, column, true);
        command->setCaption(QString::fromUtf16(c.caption), look::font(u"Verdana"_qs, 11, true));
        command->setGeometry(8, y, 203, 40);
        panInfo->setHoverText(command, QString::fromUtf16(c.hover));
        y += 46;
    }
    auto *decoration = new Picture(u"imgDecoro"_qs, u"areaconducenti"_qs, column);
    decoration->setGeometry(8, y + 4, 203, column->height() - y - 12);
    panInfo->addEmptyArea(decoration);

    QLabel *arrows = shape(inner, u"shpFrecce"_qs, {768, 618, 219, 56}, u"white"_qs, panInfo);
    int x = 8;
    // The positions are: arrows at 8 and 48, the position label at 88 (43 wide), then arrows at
    // 135 and 175, inside the 219-wide strip.
    for (const ArrowSpec &a : kArrows) {
        auto *arrow = new Picture(QString::fromUtf16(a.name), QString::fromUtf16(a.picture), arrows, true);
        arrow->setGeometry(x, 10, 36, 36);
        panInfo->setHoverText(arrow, QString::fromUtf16(a.hover));
        connect(arrow, &Picture::clicked, this, [this, command = a.command] { browse(command); });
        x += 40;
        if (a.command == BrowseCommand::Previous) {
            lblPosizione = new QLabel(arrows);
            lblPosizione->setObjectName(u"lblPosizione"_qs);
            lblPosizione->setAlignment(Qt::AlignCenter);
            lblPosizione->setFont(look::font(u"Verdana"_qs, 12, true));
            lblPosizione->setGeometry(x, 10, 43, 36);
            panInfo->addEmptyArea(lblPosizione);
            x += 47;
        }
    }

    // Each action is connected to the Picture found by its object name. The arrows are connected
    // separately, in the loop above.
    const std::pair<const char16_t *, std::function<void()>> actions[] = {
        {u"cmdNuovo", [this] { newRecord(); }},
        {u"cmdDuplica", [this] { duplicate(); }},
        {u"cmdSalva", [this] { save(); }},
        {u"cmdGuida", [this] { showGuide(m_folder, guide::drivers(), this); }},
        {u"cmdStampa", [this] { TfrmStampaConduttore(controlTexts(), this).exec(); }},
        {u"cmdEsporta", [this] { TfrmExpAnagrafica(m_folder, this).exec(); }},
        {u"cmdFile", [this] { attachFiles(); }},
        {u"cmdEsci", [this] { close(); }},
        {u"btnEmail", [this] { sendEmail(); }},
        {u"btnCodFisc", [this] { openCodiceFiscaleCheck(this, box(Field::CodFisc)->text()); }},
        {u"btnPartitaIva", [this] { openCheck<TfrmPartitaIva>(this, box(Field::PartitaIva)->text()); }},
        {u"btnCarta", [this] { openCheck<TfrmCarta>(this, box(Field::Carta)->text()); }},
        {u"btnIban", [this] { openCheck<TfrmIban>(this, box(Field::Iban)->text()); }},
        {u"cmdServizio", [this] { showSummary(summaries::Summary::Servizio); }},
        {u"cmdFerie", [this] { showSummary(summaries::Summary::Ferie); }},
        {u"cmdTrasferte", [this] { showSummary(summaries::Summary::Trasferte); }},
        {u"cmdTrova", [this] { findDrivers(); }},
    };
    for (const auto &[name, action] : actions)
        connect(findChild<Picture *>(QString::fromUtf16(name)), &Picture::clicked, this, action);
}

QLineEdit *TfrmAnagrafica::box(Field field) const { return m_boxes[int(field)]; }

void TfrmAnagrafica::newRecord()
{
    // The screen is cleared only when there are no changes, or the user allows leaving them.
    if (m_unsaved->mayLeave())
        clearRecord();
}

void TfrmAnagrafica::clearRecord()
{
    // Every box, including the province's line edit, is emptied through putText.
    for (QLineEdit *b : m_boxes)
        putText(b, {});
    txtProv->setCurrentIndex(-1);
    chkFerie->setChecked(false);
    chkTrasferte->setChecked(false);
    for (QLabel *label : m_attachments)
        label->clear();
    lblPosizione->clear();
    // The blank screen becomes the baseline, so an untouched new record counts as unchanged.
    m_unsaved->markShown();
    box(Field::Conducente)->setFocus();
}

DriverRecord TfrmAnagrafica::recordOnScreen() const
{
    DriverRecord record;
    // Box f is written to record field f through the base Record::setText, relying on m_boxes
    // being indexed by field number.
    for (int f = 0; f < int(m_boxes.size()); ++f)
        record.Record::setText(f, m_boxes[f]->text());
    // A tick box is stored as kYes or kNo, so a flag is never written empty.
    record.setText(Field::Ferie, chkFerie->isChecked() ? driver::kYes : driver::kNo);
    record.setText(Field::Trasferte, chkTrasferte->isChecked() ? driver::kYes : driver::kNo);
    for (int i = 0; i < int(m_attachments.size()); ++i)
        record.Record::setText(int(Field::File01) + i, m_attachments[i]->text());
    return record;
}

void TfrmAnagrafica::showRecord(qint64 position, const DriverRecord &record)
{
    for (int f = 0; f < int(m_boxes.size()); ++f)
        putText(m_boxes[f], record.Record::text(f));
    const std::pair<Field, QCheckBox *> flags[] = {{Field::Ferie, chkFerie},
                                                   {Field::Trasferte, chkTrasferte}};
    // A flag that is neither "Sì" nor "No" (a record written elsewhere) shows unticked: keeping the
    // previous driver's tick would have the next Save store it for this one.
    for (const auto &[field, check] : flags)
        check->setChecked(record.text(field) == driver::kYes);
    for (int i = 0; i < int(m_attachments.size()); ++i)
        m_attachments[i]->setText(record.Record::text(int(Field::File01) + i));
    // The position shown here is what save, duplicate and attachFiles later read back from
    // lblPosizione.
    lblPosizione->setText(positionLabel(position));
    // The stored bytes are kept for editing::save, which receives m_stored alongside the bytes on
    // screen.
    m_stored = record.bytes();
    m_unsaved->markShown();
}

void TfrmAnagrafica::openChosen(qint64 position)
{
    ArchiveFile archive = driverArchive(m_folder);
    // Whether the screen may be replaced is decided by m_unsaved->mayLeave, and a record read from
    // the archive is shown through showRecord.
    editing::openChosen(
        this, archive, position, [this] { return m_unsaved->mayLeave(); },
        [this](qint64 at, const QByteArray &bytes) { showRecord(at, DriverRecord(bytes)); });
}

void TfrmAnagrafica::attachFiles()
{
    // The attachments are part of the record: a change waits for Save like a typed one.
    TfrmAllegaCartella::openFromEditor(m_folder, m_attachments, lblPosizione->text().toLongLong(), this);
}

bool TfrmAnagrafica::save()
{
    // Required fields are checked in kInputs order: driver name, mobile, make, model, plate. Only
    // the first blank one is reported, and it receives the focus.
    for (const InputSpec &in : kInputs) {
        if (in.required && text::isBlank(box(in.field)->text())) {
            MessageBox::warning(this, QString::fromUtf16(in.required));
            (in.field == Field::Prov ? static_cast<QWidget *>(txtProv) : box(in.field))->setFocus();
            return false;
        }
    }
    ArchiveFile archive = driverArchive(m_folder);
    // editing::save receives the bytes on screen and m_stored. On success it shows the record back
    // through showRecord, which updates lblPosizione and m_stored.
    if (!editing::save(
            this, archive, lblPosizione, recordOnScreen().bytes(), m_stored, MessageType::Error,
            [this](qint64 position, const QByteArray &bytes) { showRecord(position, DriverRecord(bytes)); }))
        return false;
    // After a successful save, the screen as saved is the new baseline for unsaved changes.
    m_unsaved->markShown();
    return true;
}

void TfrmAnagrafica::duplicate()
{
    // A driver not yet stored has an empty position, so there is nothing to duplicate.
    if (text::isBlank(lblPosizione->text())) {
        MessageBox::warning(
            this, u"Attenzione: la duplicazione di una scheda può avvenire soltanto dopo che questa "
                  u"è stata inserita in archivio."_qs);
        return;
    }
    // Clearing the attachments and the position makes the next Save store a new record with the
    // current texts, and no documents shared with the original.
    for (QLabel *label : m_attachments)
        label->clear();
    lblPosizione->clear();
    ArchiveFile archive = driverArchive(m_folder);
    // The archive is opened only to check that it can be reached, and is closed right after.
    if (!archive.open()) {
        MessageBox::error(this, ArchiveFile::accessMessage());
        return;
    }
    box(Field::Conducente)->setFocus();
    archive.close();
    MessageBox::information(this,
                            u"E' ora possibile apportare le proprie modifiche alla scheda corrente.\n\r\n\r"
                            u"Al termine premere Salva per inserire la scheda in archivio."_qs);
}

void TfrmAnagrafica::browse(BrowseCommand command)
{
    ArchiveFile archive = driverArchive(m_folder);
    // Browsing reads the record next to lblPosizione's position, and asks m_unsaved before
    // replacing the screen.
    editing::browse(
        this, archive, lblPosizione, command,
        [this](qint64 position, const QByteArray &bytes) { showRecord(position, DriverRecord(bytes)); },
        [this] { return m_unsaved->mayLeave(); });
}

// The trimmed e-mail box text goes through TMisc::mailto before it is opened.
void TfrmAnagrafica::sendEmail() { TMisc::Open(TMisc::mailto(text::trimmed(box(Field::Email)->text()))); }

void TfrmAnagrafica::showEvent(QShowEvent *event)
{
    WorkWindow::showEvent(event);
    // A spontaneous show comes from the window system, such as restoring from minimised, and keeps
    // the record. A show requested by the program starts blank.
    if (event->spontaneous())
        return;
    // A record left unsaved on a No is gone with the window.
    clearRecord();
}

void TfrmAnagrafica::closeEvent(QCloseEvent *event)
{
    // A refused leave keeps the window open. closed() is emitted only when the close goes ahead.
    if (!m_unsaved->mayLeave()) {
        event->ignore();
        return;
    }
    event->accept();
    Q_EMIT closed();
}

report::ControlTexts TfrmAnagrafica::controlTexts() const
{
    // The print command reads the texts of every box here, laid out by driver::kLayout.
    return editing::controlTexts(driver::kLayout, m_boxes.data(), int(m_boxes.size()));
}

void TfrmAnagrafica::showSummary(summaries::Summary kind)
{
    // Picking a driver in the summary goes through openChosen, which asks about unsaved changes
    // before replacing the screen.
    SummaryWindow(
        kind, m_folder, [this](qint64 position, const QByteArray &) { openChosen(position); }, this)
        .exec();
}

void TfrmAnagrafica::findDrivers()
{
    // Search results open the same way as summary rows, through openChosen.
    SearchWindow::run(
        criteria::Search::Drivers, m_folder, u"anagrafica"_qs,
        [this](qint64 position, const QByteArray &) { openChosen(position); }, this);
}
