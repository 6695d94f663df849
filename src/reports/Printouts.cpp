/*
 * Builds three printable templates, the two-page service sheet, the one-page driver record and the
 * landscape summary list, with coordinates in millimetres. Each fill function finds template texts
 * by the names given when the template was built, so a data text needs the same name in both
 * places. When setText fails on any of them, the fill returns false. Fixed captions and notes
 * carry empty names and are never filled. The fill functions also set the proposed PDF file name
 * and the page orientation.
 */
#include "reports/Printouts.h"

#include "storage/Text.h"

namespace printouts {

using namespace report;

namespace {

const QColor kRoyalBlue(0x41, 0x69, 0xE1);
const QColor kBisque(0xFF, 0xE4, 0xC4);
const QColor kLightSteelBlue(0xB0, 0xC4, 0xDE);
const QColor kWhiteSmoke(0xF5, 0xF5, 0xF5);
const QColor kGold(0xFF, 0xD7, 0x00);
const QColor kSlateGrey(0x70, 0x80, 0x90);

// Makes a single-line text whose only line is value; a data text is built with an empty value and
// gets its line from setText.
Text text(const QString &name, const QRectF &box, const QString &value, qreal points, bool bold = false,
          bool italic = false, Align align = Align::Left, const QString &family = u"Arial"_qs)
{
    Text t;
    t.name = name;
    t.box = box;
    t.lines = QStringList{value};
    t.points = points;
    t.bold = bold;
    t.italic = italic;
    t.align = align;
    t.family = family;
    return t;
}

// Dates print as day/month/four-digit year, whatever the regional settings.
QString printedDate(const QDate &date) { return date.toString(u"dd/MM/yyyy"); }

// An unnamed rectangle; the default outline is an invalid QColor.
Rectangle filled(const QRectF &box, const QColor &fill, const QColor &outline = {})
{
    return {{}, box, fill, outline};
}

// The repeated unit of the service sheet: a coloured header with the label, a value band with the
// data object, and the explanatory notes under it.
struct Block
{
    // Top, left and width in millimetres; every other measure of a block is fixed in addBlock.
    qreal y, x, width;
    QColor band;
    const char16_t *label;
    const char16_t *data;
    Align align;
    QStringList notes;
};

// Stacks a 4.8 mm header at y, a 6 mm value band from y + 5, and notes every 5 mm from y + 12: a
// block at 23 with two notes puts them at 35 and 40, clear of the next row at 50.
void addBlock(Band &b, const Block &k)
{
    b.rectangles << filled({k.x, k.y, k.width, 4.8}, k.band, kRoyalBlue)
                 << filled({k.x, k.y + 5, k.width, 6}, kWhiteSmoke);
    // The data text is named after the block's data object, so fillServiceSheet can find it, and
    // sits 1 mm inside the band on each side.
    Text value =
        text(QString::fromUtf16(k.data), {k.x + 1, k.y + 6.4, k.width - 2, 4}, {}, 10, true, false, k.align);
    value.room = {k.x + 1, k.y + 5, k.width - 2, 6}; // the whole value band
    b.texts << text({}, {k.x + 1, k.y + 0.4, k.width - 2, 4}, QString::fromUtf16(k.label), 10, true, false,
                    Align::Centre)
            << value;
    for (qsizetype i = 0; i < k.notes.size(); ++i)
        b.texts << text({}, {k.x, k.y + 12 + 5 * i, k.width, 5}, k.notes[i], 10, false, true, Align::Centre);
}

void addFooter(Band &b, int pageNumber)
{
    b.lines << Line{{}, {1, 270}, {189, 270}, Qt::black, 0.2};
    // The total is fixed at two, the service sheet's page count.
    b.texts << text({}, {1, 271, 188, 5}, u"pagina %1 di 2"_qs.arg(pageNumber), 10, false, true,
                    Align::Centre);
}

Page sheetPage(const QString &name)
{
    Page page;
    page.name = name;
    // One band named after the page, 277 mm high, with its element lists empty.
    page.bands << Band{name, 277, false, {}, {}, {}};
    return page;
}

} // namespace

Template serviceSheet()
{
    Template t(u"Foglio di Servizio"_qs);
    Page one = sheetPage(u"pag01"_qs);
    // b1 refers into the local page one, which goes into the template only at the end, after all
    // its elements are added.
    Band &b1 = one.bands.first();
    b1.rectangles << filled({1, 1, 188, 8}, kRoyalBlue);
    Text heading = text(u"txtIntestazione"_qs, {1, 1, 188, 8},
                        u"FOGLIO DI SERVIZIO IN FORMATO CARTACEO PRIVATO"_qs, 12, true, false, Align::Centre);
    heading.colour = Qt::white;
    b1.texts << heading
             << text({}, {1, 10.2, 188, 6}, u"(È fatto obbligo di tenere copia all’interno della vettura)"_qs,
                     12, false, true, Align::Centre);
    b1.rectangles << filled({1, 17.2, 188, 1}, kRoyalBlue);
    // The first row pairs blocks side by side, 102 mm wide from x 1 and 82 mm wide from x 107,
    // with a 4 mm gap between them; the ID block spans the full 188 mm.
    const Block firstBlocks[] = {
        {23,
         1,
         102,
         kBisque,
         u"Numero progressivo",
         u"txtNumero",
         Align::Centre,
         {u"(numero progressivo attribuito dal Vettore al presente"_qs, u"foglio di servizio cartaceo)"_qs}},
        {23,
         107,
         82,
         kBisque,
         u"Targa veicolo",
         u"txtTarga",
         Align::Centre,
         {u"(targa del veicolo utilizzato per l’espletamento"_qs, u"del servizio NCC)"_qs}},
        {50,
         1,
         102,
         kBisque,
         u"Data e ora prenotazione",
         u"txtPrenotazione",
         Align::Centre,
         {u"(riportare la richiesta dell’utenza specifica per il servizio NCC)"_qs}},
        {50,
         107,
         82,
         kBisque,
         u"Tipo di modello di foglio di servizio",
         u"txtTipo",
         Align::Centre,
         {u"(Indicare A, B oppure C)"_qs}},
        {72,
         1,
         188,
         kBisque,
         u"Numero identificativo del modello del precedente foglio di servizio",
         u"txtID",
         Align::Centre,
         {u"(campo da utilizzare esclusivamente se il foglio di servizio è di tipo “modello B”)"_qs}},
    };
    for (const Block &k : firstBlocks)
        addBlock(b1, k);
    // A 1 mm divider at 93, below the ID block's note at 84 to 89 and above the next block at 99.
    b1.rectangles << filled({1, 93, 188, 1}, kRoyalBlue);
    // Full-width blocks whose longer notes run to four lines, so each following block starts
    // lower: 99 + 12 + 4 × 5 = 131, just above 135.
    const Block secondBlocks[] = {
        {99,
         1,
         188,
         kLightSteelBlue,
         u"Nominativo vettore NCC",
         u"txtVettore",
         Align::Left,
         {u"(riportare nominativo del vettore autorizzato da un Comune ad effettuare servizio NCC ed "
          u"iscritto al "
          u"registro"_qs,
          u"informatico pubblico nazionale delle imprese titolari di licenza per il servizio taxi effettuato "
          u"con "
          u"autovettura,"_qs,
          u"motocarrozzetta e natante e di quelle titolari di autorizzazione per il servizio di noleggio con "
          u"conducente"_qs,
          u"effettuato con autovettura, motocarrozzetta e natante)"_qs}},
        {135,
         1,
         188,
         kLightSteelBlue,
         u"Conducente",
         u"txtConducente",
         Align::Left,
         {u"(riportare nominativo e CF del conducente dell'autovettura o della motocarrozzetta, il quale è "
          u"iscritto "
          u"nel"_qs,
          u"ruolo dei conducenti di cui all’articolo 6 della legge 15 gennaio 1992, n. 21, che svolge servizi NCC"_qs,
          u"in virtù di un’autorizzazione di cui è titolare o di cui è titolare un vettore NCC con il quale "
          u"ha un "
          u"rapporto"_qs,
          u"giuridico per l’esecuzione dei medesimi servizi)"_qs}},
        {171,
         1,
         188,
         kLightSteelBlue,
         u"Luogo, data e orario di inizio servizio NCC",
         u"txtPrelevamento",
         Align::Left,
         {u"(riportare il luogo, la data e l’orario di prelevamento dell’utente)"_qs}},
        {192,
         1,
         188,
         kLightSteelBlue,
         u"Luogo, data e orario di fine servizio NCC",
         u"txtArrivo",
         Align::Left,
         {u"(riportare il luogo, la data e l’orario di arrivo a destinazione dell’utente o termine del periodo"_qs,
          u"di disponibilità secondo il contratto di durata)"_qs}},
        {218,
         1,
         188,
         kLightSteelBlue,
         u"Dati del committente o dell’utente, se diverso dal committente",
         u"txtCommittente",
         Align::Left,
         {u"(riportare i dati del committente del servizio NCC, comprensivo di P.IVA o Codice Fiscale)"_qs}},
        {240,
         1,
         188,
         kLightSteelBlue,
         u"Luogo, data e chilometri di partenza",
         u"txtPartenza",
         Align::Left,
         {u"(riportare il luogo, la data e chilometri di partenza dalla rimessa, per il Modello A, oppure partenza"_qs,
          u"dalla fine del servizio NCC precedente per svolgere quello successivo, per il Modello B)"_qs}},
    };
    for (const Block &k : secondBlocks)
        addBlock(b1, k);
    // Page one's footer sits at 270 to 276 mm, inside the 277 mm band.
    addFooter(b1, 1);

    Page two = sheetPage(u"pag02"_qs);
    Band &b2 = two.bands.first();
    // Page two carries the last five blocks; the closing block has no notes and a bisque header,
    // like page one's first group.
    const Block thirdBlocks[] = {
        {1,
         1,
         188,
         kLightSteelBlue,
         u"Luogo, data e chilometri di termine arrivo",
         u"txtRientro",
         Align::Left,
         {u"(riportare il luogo, la data e chilometri di termine di un servizio NCC che coincide con una "
          u"rimessa "
          u"nella disponibilità"_qs,
          u"del vettore NCC, per il Modello A, ovvero, per il Modello B, con l’arrivo del servizio "
          u"precedente al "
          u"quale è collegato)"_qs}},
        {29,
         1,
         188,
         kLightSteelBlue,
         u"Contratto di durata",
         u"txtContratto",
         Align::Left,
         {u"(riportare gli estremi e la durata del contratto di trasporto stipulato da un vettore NCC"_qs,
          u"con un singolo committente o utente per la fruizione, a titolo esclusivo, di un servizio di "
          u"noleggio con "
          u"conducente"_qs,
          u"riferito non ad uno specifico tragitto, ma ad un periodo di tempo definito dal contratto medesimo)"_qs}},
        {61,
         1,
         188,
         kLightSteelBlue,
         u"Variazione",
         u"txtVariazione",
         Align::Left,
         {u"(riportare la modifica di uno o più dati del foglio di servizio effettuata dal conducente,"_qs,
          u"fino al termine del relativo servizio)"_qs}},
        {88,
         1,
         188,
         kLightSteelBlue,
         u"Annullamento",
         u"txtAnnullamento",
         Align::Left,
         {u"(riportare i motivi della eventuale cancellazione, da parte del conducente o del vettore NCC,"_qs,
          u"fino alla fine del relativo servizio, del presente foglio di servizio)"_qs}},
        {116,
         1,
         188,
         kBisque,
         u"Data e ora di chiusura della compilazione",
         u"txtChiusura",
         Align::Centre,
         {}},
    };
    for (const Block &k : thirdBlocks)
        addBlock(b2, k);
    // Declaration lines sit 6 mm apart in two paragraphs, with an 11 mm gap between them at 159
    // and 170.
    const std::pair<qreal, const char16_t *> declaration[] = {
        {135,
         u"Dichiaro di essere a conoscenza dell’obbligo di compilare ed utilizzare il presente foglio di"},
        {141, u"servizio cartaceo esclusivamente nei casi di comprovati malfunzionamenti dell’applicazione"},
        {147,
         u"informatica e che i dati qui presenti vanno inseriti nell’applicazione utilizzando l’apposita"},
        {153, u"funzione di riconciliazione della procedura di emergenza, ottenendo così il Codice"},
        {159, u"identificativo del foglio di servizio, attribuito dall’applicazione stessa."},
        {170, u"La presente compilazione di dati, atti e fatti è resa in forma di Dichiarazione Sostitutiva "
              u"dell’atto"},
        {176, u"di Notorietà (Art.47 D.P.R. 28 dicembre 2000, n.445) ed è sottoscritta con la piena "
              u"consapevolezza"},
        {182, u"delle sanzioni penali richiamate dall’art.76 del d.P.R. 28.12.2000 n.445, in caso di "
              u"dichiarazioni"},
        {188, u"mendaci e di formazione o uso di atti falsi."},
    };
    for (const auto &[y, line] : declaration)
        b2.texts << text({}, {6, y, 182, 6}, QString::fromUtf16(line), 11, y < 165, true);
    // Signature caption, with the line to sign on 14 mm below the caption box.
    b2.texts << text({}, {107, 200, 81, 6}, u"FIRMA del compilatore"_qs, 12, true, false, Align::Centre);
    b2.lines << Line{{}, {107, 220}, {188, 220}, Qt::black, 0.2};
    addFooter(b2, 2);

    t.pages() << one << two;
    return t;
}

namespace {

// A PDF file of one record is proposed under the record's own name, so one sheet's file is not
// offered for the next: "Foglio di servizio 2026-0141.pdf". A slash cannot stand in a file name.
QString fileNameFor(const QString &what, const QString &value)
{
    // Trims the value and swaps only slashes; a blank value gives just the prefix, as in "Foglio
    // di servizio.pdf".
    const QString named = text::trimmed(value).replace(u'/', u'-');
    return (named.isEmpty() ? what : what + u' ' + named) + u".pdf"_qs;
}

} // namespace

bool fillServiceSheet(Template &t, const ControlTexts &boxes)
{
    // Null when t was not built by serviceSheet, which is where a page named pag01 comes from.
    Page *first = t.page(u"pag01"_qs);
    if (!first)
        return false;
    t.setFileName(fileNameFor(u"Foglio di servizio"_qs, boxes.value(u"txtNumero"_qs)));
    first->orientation = QPageLayout::Portrait;
    auto value = [&boxes](const char16_t *name) {
        return text::trimmed(boxes.value(QString::fromUtf16(name)));
    };
    // Each of these boxes fills the template text of the same name; txtConducente is left out
    // because it also takes the driver's tax code.
    for (const char16_t *name :
         {u"txtNumero", u"txtTarga", u"txtTipo", u"txtID", u"txtPrenotazione", u"txtVettore",
          u"txtPrelevamento", u"txtArrivo", u"txtCommittente", u"txtPartenza", u"txtRientro", u"txtContratto",
          u"txtVariazione", u"txtAnnullamento", u"txtChiusura"}) {
        if (!t.setText(QString::fromUtf16(name), value(name)))
            return false;
    }
    QString driver = value(u"txtConducente");
    const QString codiceFiscale = value(u"txtCodFisc");
    // An empty tax code leaves the driver text alone; otherwise driver D and code C print as "D
    // (Codice Fiscale: C)".
    if (!codiceFiscale.isEmpty())
        driver += u"  (Codice Fiscale: "_qs + codiceFiscale + u')';
    return t.setText(u"txtConducente"_qs, driver);
}

namespace {

// The rows of the driver record: caption object, caption, and the boxes whose texts make the value
// (joined by the separator).
struct DriverRow
{
    const char16_t *caption;
    const char16_t *captionText;
    // Names both the control box that is read and the template text that is written.
    const char16_t *value;
    // Optional second box, appended after separator; both stay null for single-box rows.
    const char16_t *second = nullptr;
    const char16_t *separator = nullptr;
};

// Row order sets the position on the page, one row every 5 mm. Città prints the city, a space and
// the province. The card row prints the number, then "  Scadenza: " and the expiry date.
const DriverRow kDriverRows[] = {
    {u"Memo1", u"Cognome e nome:", u"txtConducente"},
    {u"Memo2", u"Patenti di guida:", u"txtPatenti"},
    {u"Memo3", u"Recapito preferenziale:", u"txtRecapito"},
    {u"Memo4", u"Indirizzo:", u"txtVia"},
    {u"Memo5", u"CAP:", u"txtCap"},
    {u"Memo6", u"Città:", u"txtCitta", u"txtProv", u" "},
    {u"Memo7", u"Compensi pattuiti:", u"txtCompensi"},
    {u"Memo8", u"Tel. casa:", u"txtTelCasa"},
    {u"Memo9", u"Tel. ufficio:", u"txtTelUff"},
    {u"Memo10", u"Tel. cellulare:", u"txtTelCel"},
    {u"Memo11", u"PEC:", u"txtFax"},
    {u"Memo12", u"E-mail:", u"txtEmail"},
    {u"Memo13", u"Codice fiscale:", u"txtCodFisc"},
    {u"Memo14", u"Carta di credito n.", u"txtCarta", u"txtScadeCarta", u"  Scadenza: "},
    {u"Memo15", u"Partita IVA:", u"txtPartitaIva"},
    {u"Memo16", u"IBAN:", u"txtIban"},
    {u"Memo35", u"Tipo veicolo:", u"txtVeicolo"},
    {u"Memo36", u"Marca:", u"txtMarca"},
    {u"Memo37", u"Modello:", u"txtModello"},
    {u"Memo38", u"Colore:", u"txtColore"},
    {u"Memo39", u"Alimentazione:", u"txtAlimentazione"},
    {u"Memo21", u"Targa:", u"txtTarga"},
    {u"Memo22", u"Programma ferie:", u"txtProgramma"},
    {u"Memo23", u"Note:", u"txtNote"},
};

} // namespace

Template driverRecord()
{
    Template t(u"Scheda Conducente"_qs);
    Page page = sheetPage(u"Page1"_qs);
    Band &b = page.bands.first();
    b.rectangles << Rectangle{u"Shape1"_qs, {1, 1, 188, 5.8}, kLightSteelBlue, {}};
    b.texts << text(u"titArcataSup"_qs, {2, 2, 185.8, 4.2}, u"SCHEDA ANAGRAFICA CONDUCENTE"_qs, 9, false,
                    false, Align::Centre);
    // Row i has its outline at 7 + 5i: the 24th row starts at 122 and its 4.6 mm outline ends at
    // 126.6, where Line2 ends too.
    for (int i = 0; i < int(std::size(kDriverRows)); ++i) {
        const qreal top = 7 + 5 * i;
        b.rectangles << filled({1, top, 188, 4.6}, {}, Qt::black);
        // The data text is named after its box and sits right of the divider at x 42; the caption
        // fills 37.8 mm on the left.
        Text value = text(QString::fromUtf16(kDriverRows[i].value), {44, top + 0.5, 144, 3.5}, {}, 7);
        value.room = {44, top + 0.1, 144, 4.4}; // the row inside its outline
        b.texts << text(QString::fromUtf16(kDriverRows[i].caption), {2, top + 0.5, 37.8, 3.5},
                        QString::fromUtf16(kDriverRows[i].captionText), 7)
                << value;
    }
    b.lines << Line{u"Line2"_qs, {42, 7}, {42, 7 + 119.6}, Qt::black, 0.2};
    // Gold closing band at 128, below the last row; fillDriverRecord overwrites txtCalce with the
    // print time.
    b.rectangles << Rectangle{u"Shape23"_qs, {1, 128, 188, 5.8}, kGold, {}};
    b.texts << text(u"txtCalce"_qs, {2, 129, 185.8, 4.2}, u"Data e ora stampa"_qs, 8, false, false,
                    Align::Centre);
    t.pages() << page;
    return t;
}

bool fillDriverRecord(Template &t, const ControlTexts &boxes, const QDateTime &printedAt)
{
    Page *page = t.page(u"Page1"_qs);
    if (!page)
        return false;
    t.setFileName(fileNameFor(u"Conducente"_qs, boxes.value(u"txtConducente"_qs)));
    page->orientation = QPageLayout::Portrait;
    auto value = [&boxes](const char16_t *name) {
        return text::trimmed(boxes.value(QString::fromUtf16(name)));
    };
    for (const DriverRow &row : kDriverRows) {
        QString printed = value(row.value);
        // The separator is added whenever the row has a second box, even when either text is
        // empty.
        if (row.second)
            printed += QString::fromUtf16(row.separator) + value(row.second);
        if (!t.setText(QString::fromUtf16(row.value), printed))
            return false;
    }
    // Date as dd/MM/yyyy and time as HH:mm:ss on a 24-hour clock, whatever the regional settings.
    return t.setText(u"txtCalce"_qs, u"Stampa eseguita in data "_qs + printedDate(printedAt.date()) +
                                         u" alle ore "_qs + printedAt.time().toString(u"HH:mm:ss"));
}

namespace {
// One line of the list, in millimetres: 12.822 units of 1/96 inch.
const qreal kSummaryLine = fromUnits(12.822);
} // namespace

Template summary()
{
    Template t(u"Riepilogo dati"_qs);
    Page page;
    page.name = u"Page1"_qs;
    page.orientation = QPageLayout::Landscape;
    // Title and footer share white text on slate grey, each box starting 1.5 mm down inside its 8
    // mm band.
    Text title = text(u"txtTitolo"_qs, {0, 1.5, 273, 5}, u"Riepilogo"_qs, 9, true, false, Align::Centre,
                      u"Verdana"_qs);
    title.colour = Qt::white;
    title.background = kSlateGrey;
    // The list starts with zero height and no lines; fillSummary sets both once the lines are
    // known, with multiLine and lineHeight giving one entry per 12.822 units.
    Text list = text(u"txtRiepilogo"_qs, {3, 0, 273, 0}, {}, 8, false, false, Align::Left, u"Courier New"_qs);
    list.lines.clear();
    list.multiLine = true;
    list.lineHeight = kSummaryLine;
    // fillSummary replaces this whole footer text with the print date.
    Text footer = text(u"txtPagina"_qs, {0, 1.5, 272, 5}, u"Stampa eseguita in data [DATE]"_qs, 8, true,
                       false, Align::Centre, u"Verdana"_qs);
    footer.colour = Qt::white;
    footer.background = kSlateGrey;
    // The MasterData band's height of 10 units here is recomputed by fillSummary from the line
    // count.
    page.bands << Band{u"ReportTitle"_qs, 8, false, {}, {}, {title}}
               << Band{u"MasterData"_qs, fromUnits(10), true, {}, {}, {list}}
               << Band{u"Footer"_qs, 8, false, {}, {}, {footer}};
    t.pages() << page;
    return t;
}

bool fillSummary(Template &t, const QString &title, const QStringList &lines, const QDate &printedOn)
{
    Text *list = t.text(u"txtRiepilogo"_qs);
    Band *data = t.band(u"MasterData"_qs);
    // The lookups come first, so a template lacking the list or the MasterData band is left
    // untouched.
    if (!list || !data || !t.setText(u"txtTitolo"_qs, title))
        return false;
    list->lines = lines;
    // Height grows with the count: 50 lines give a 641.1-unit list and a 651.1-unit band, keeping
    // the 10 units of margin.
    list->box.setHeight(fromUnits(lines.size() * 12.822));
    data->height = list->box.height() + fromUnits(10);
    return t.setText(u"txtPagina"_qs, u"Stampa eseguita in data "_qs + printedDate(printedOn));
}

} // namespace printouts
