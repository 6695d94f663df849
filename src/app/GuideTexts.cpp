/*
 * Assembles the Italian help texts for three guide topics: the launcher overview, the
 * service-sheet editor and the driver editor. They are built from shared blocks of paragraphs, so
 * wording used both in an editor's guide and in the launcher overview is written once. Each topic
 * builder collects its paragraphs in reading order, then withKeys adds a keyboard description to
 * the last paragraph and joins the whole text. The blocks are namespace-scope constants built
 * during static initialisation and only read afterwards.
 */
#include "app/GuideTexts.h"

#include "app/PasswordStore.h"
#include "ui/Keyboard.h"

#include <QStringList>

namespace guide {

namespace {

// Paragraphs are separated by two CR LF pairs, leaving an empty line between them in the guide's
// plain-text box. An empty list gives an empty string.
QString joined(const QStringList &paragraphs) { return paragraphs.join(u"\r\n\r\n"_qs); }

// The keys close the last paragraph, one a line, so the text keeps its paragraphs.
QString withKeys(QStringList paragraphs, const QString &intro, unsigned windows)
{
    // The list must not be empty, since last() on an empty list is undefined. Every caller here
    // passes at least seven paragraphs. A single CR LF keeps the intro inside the final paragraph
    // rather than opening a new one.
    paragraphs.last() += u"\r\n"_qs + intro;
    // Zero adds no shortcut list. The editor topics pass their keyboard selector, so
    // keyboard::spokenKeys writes that window's shortcuts on the line after the intro. The
    // launcher passes 0, and its intro names its keys itself.
    if (windows)
        paragraphs.last() += u"\r\n"_qs + keyboard::spokenKeys(windows);
    return joined(paragraphs);
}

// This is the keyboard intro for both editor topics. It ends with a colon, so the shortcut list
// that withKeys adds on the next line reads as its continuation.
const QString kEditorKeys =
    u"Dalla tastiera: Tab passa da una casella all'altra e poi ai pulsanti, Invio o la barra spaziatrice "
    u"premono il pulsante raggiunto, F4 in una casella con il segno di spunta verde ne apre il controllo. "
    u"Tasti di scelta rapida:"_qs;

// Shared by the launcher's overview and the driver editor's own guide.
const QStringList kDriverParagraphs = {
    u"Per inserire una nuova scheda premere il pulsante Nuovo, compilare le caselle di testo e premere "
    u"Salva. "
    u"Sono obbligatori il nome del conducente, il numero di cellulare e la marca, il modello e la targa del "
    u"veicolo abbinato."_qs,
    u"Per aggiornare una scheda richiamarla sullo schermo con la funzione di ricerca oppure con le frecce di "
    u"scorrimento (precedente, successiva, prima e ultima), apportare le modifiche e premere Salva."_qs,
    u"Il pulsante Duplica registra una nuova scheda partendo da una già archiviata ed è utile per abbinare "
    u"un "
    u"altro veicolo allo stesso conducente senza dover digitare di nuovo i dati anagrafici: visualizzare la "
    u"scheda, premere Duplica, modificare i dati del veicolo e premere Salva."_qs,
    u"Appositi pulsanti controllano la correttezza del codice fiscale, del numero di carta di credito, "
    u"dell'IBAN e della partita IVA; per una partita IVA corretta il programma indica anche l'ufficio "
    u"provinciale che l'ha rilasciata. Il pulsante accanto al campo \"E-mail\" avvia il programma di posta "
    u"predefinito con il destinatario già compilato."_qs,
    u"Spuntando la casella delle trasferte si annota che il conducente accetta incarichi lontano dalla sede; "
    u"il pulsante Sì trasferte elenca tutte le schede con la casella spuntata."_qs,
    u"La funzione Allega file abbina a ogni conducente fino a tre documenti, che si aprono poi con un solo "
    u"clic "
    u"(ad esempio il contratto, la patente o la carta d'identità scansionate)."_qs,
    u"La funzione Trova cerca nell'archivio anche per chiave parziale (una o più parole consecutive "
    u"contenute "
    u"nei campi) e con uno o più filtri insieme, ad esempio tutti i conducenti con una certa patente o "
    u"residenti "
    u"in una certa città; i risultati si possono stampare."_qs,
    u"È opportuno tenere sempre aggiornata la situazione delle ferie di ogni conducente con la casella In "
    u"ferie "
    u"e annotare il periodo nel campo \"Programma ferie\": il pulsante In servizio elenca i conducenti al "
    u"lavoro "
    u"con le loro note e, se l'elenco è vuoto, il pulsante In ferie mostra quando ciascuno rientrerà."_qs,
    u"Il pulsante Stampa stampa la scheda di un conducente; l'intero archivio si può esportare in un file di "
    u"Microsoft Excel."_qs,
};

// The drivers' opening paragraph, used by drivers() and by launcher(), so both guides introduce
// the archive in the same words.
const QString kDriversIntro = u"L'app Archivio Conducenti è una rubrica elettronica dei conducenti della "
                              u"flotta aziendale: a ogni conducente "
                              u"si può abbinare un veicolo della flotta (tipo, marca, modello, colore, "
                              u"alimentazione e targa). Il nome e il "
                              u"codice fiscale del conducente e la targa del veicolo si possono importare "
                              u"nei fogli di servizio cartacei, "
                              u"per compilarli più in fretta."_qs;

// The fields recorded per driver. Both topics that use it place it straight after kDriversIntro.
const QString kDriversFields =
    u"Per ogni conducente si registrano il cognome e il nome, l'indirizzo e la città di residenza, le "
    u"patenti di "
    u"guida, il veicolo assegnato, i compensi pattuiti con l'impresa NCC, i numeri di telefono di casa, "
    u"dell'ufficio e del cellulare, la PEC, l'indirizzo e-mail, il recapito preferenziale, il codice "
    u"fiscale, la "
    u"partita IVA, il numero della carta di credito con la scadenza e l'IBAN bancario; ogni scheda può "
    u"contenere "
    u"anche delle note."_qs;

// The sheet editor's how-to paragraphs, appended after a topic-specific opening. serviceSheets()
// and launcher() each write their own opening paragraph about paper sheets and the law, and only
// this list is shared.
const QStringList kSheetParagraphs = {
    u"Per emettere un foglio premere il pulsante Nuovo, compilare i campi che interessano e premere Salva. "
    u"Un "
    u"foglio riporta: il numero progressivo attribuito dal vettore; la targa del veicolo; il tipo di modello "
    u"(A, "
    u"B o C); il numero identificativo del modello del foglio precedente (solo per il modello B); la data e "
    u"l'ora "
    u"della prenotazione; il vettore NCC; il nome e il codice fiscale del conducente; il luogo, la data e "
    u"l'ora di "
    u"prelevamento e di arrivo; i dati del committente; il luogo, la data e i chilometri di partenza e di "
    u"rientro; "
    u"gli estremi e la durata del contratto di trasporto; le variazioni apportate dal conducente; i motivi "
    u"dell'annullamento del foglio; la data e l'ora di chiusura della compilazione."_qs,
    u"I dati del vettore, di solito sempre gli stessi, vengono salvati automaticamente all'uscita dalla "
    u"schermata di lavoro e ricompaiono alla riapertura; ogni campo si può comunque modificare in qualsiasi "
    u"momento. Per aggiornare un foglio già archiviato, visualizzarlo, modificarlo e premere Salva."_qs,
    u"Il nome e il codice fiscale del conducente e la targa del veicolo si possono importare dall'archivio "
    u"dei "
    u"conducenti con il pulsante con la freccia rossa, a destra del campo del conducente."_qs,
    u"Il pulsante con il veicolo rosso elenca, per consultarli e stamparli, i fogli non ancora chiusi, cioè "
    u"tutti quelli in archivio in cui la data e l'ora di chiusura non sono state indicate."_qs,
    u"Quando il conducente, a fine servizio, riconsegna il foglio cartaceo completato a penna, i suoi dati "
    u"possono essere inseriti nell'applicazione ministeriale del foglio di servizio elettronico."_qs,
    u"La funzione Trova fornisce riepiloghi dei fogli secondo più criteri insieme, ad esempio tutti i fogli "
    u"emessi per un certo committente, conducente o veicolo."_qs,
    u"Ogni foglio si può visualizzare in anteprima o stampare su due pagine A4; l'intero archivio dei fogli "
    u"si "
    u"può esportare in un file di Excel."_qs,
};

} // namespace

GuideText serviceSheets()
{
    QStringList paragraphs = {
        u"L'app compila, archivia e stampa i fogli di servizio cartacei privati che l'impresa NCC consegna "
        u"ai "
        u"propri conducenti. Per legge una copia del foglio cartaceo deve trovarsi a bordo della vettura "
        u"ogni "
        u"volta che non è possibile utilizzare l'applicazione elettronica del portale del Ministero delle "
        u"Infrastrutture e dei Trasporti. Il foglio può essere compilato anche solo in parte, stampato e "
        u"consegnato dal vettore al conducente all'inizio del servizio: durante il servizio il conducente "
        u"completa a penna le informazioni mancanti."_qs,
    };
    // The shared list goes after the opening, so the legal context comes before the how-to.
    paragraphs += kSheetParagraphs;
    // The editor intro is followed by the shortcuts selected by keyboard::Sheets, so the sheet
    // guide ends with that window's keys.
    return {u"App Gestione Fogli di Servizio"_qs, withKeys(paragraphs, kEditorKeys, keyboard::Sheets)};
}

GuideText drivers()
{
    // Order: intro, fields, then the shared how-to paragraphs. This is the same driver text that
    // appears in the middle of the launcher overview.
    QStringList paragraphs = {kDriversIntro, kDriversFields};
    paragraphs += kDriverParagraphs;
    // The same editor intro as the sheets topic, but with the keyboard::Drivers shortcuts.
    return {u"App Archivio Conducenti"_qs, withKeys(paragraphs, kEditorKeys, keyboard::Drivers)};
}

GuideText launcher()
{
    // The overview runs in this order: two paragraphs about the program and the printed sheet, the
    // drivers' intro and fields, the driver how-to, a sheet opening, the sheet how-to, and finally
    // five paragraphs about spreadsheet export, networks, portable use, the password and a
    // summary.
    QStringList paragraphs = {
        u"Navolta è il software per le imprese di noleggio con conducente: compila, stampa e archivia i "
        u"fogli di "
        u"servizio cartacei privati che la legge impone di tenere a bordo quando è accertato il "
        u"malfunzionamento "
        u"dell'applicazione del Ministero delle Infrastrutture e dei Trasporti. È formato da due app che "
        u"lavorano insieme: una archivia l'anagrafica dei conducenti, l'altra emette i fogli di servizio "
        u"cartacei."_qs,
        u"Il foglio cartaceo contiene i dati richiesti dall'Allegato 4 (art. 6) del Decreto "
        u"interministeriale n. "
        u"226 del 16 ottobre 2024; la stampa occupa due pagine A4 e si può vedere prima in anteprima."_qs,
        kDriversIntro,
        kDriversFields,
    };
    paragraphs += kDriverParagraphs;
    // Adding a single QString appends it as one paragraph, unlike the braced list added below.
    paragraphs +=
        u"L'app Gestione Fogli di Servizio compila, archivia e stampa i fogli di servizio cartacei "
        u"privati consegnati ai conducenti: la legge ne richiede una copia a bordo quando "
        u"l'applicazione del portale ministeriale non funziona. Un foglio può essere compilato anche in "
        u"parte, stampato e consegnato al conducente all'inizio del servizio, che completa a penna i "
        u"campi mancanti."_qs;
    paragraphs += kSheetParagraphs;
    // Each element of the braced list becomes its own paragraph. The password paragraph is built
    // from PasswordStore::kFirstAccess rather than a copied literal, so the guide follows that
    // constant.
    paragraphs += {
        u"Navolta lavora in stretta collaborazione con Excel: entrambe le app esportano in questo formato, e "
        u"va "
        u"bene qualsiasi programma che apra i file XLS (ad esempio Open Office, Libre Office o Microsoft "
        u"Office)."_qs,
        u"Il programma si può usare anche in una rete locale, per condividere gli archivi tra più postazioni "
        u"di "
        u"lavoro."_qs,
        u"Navolta funziona anche da una chiavetta USB: basta copiare la cartella del programma sulla "
        u"chiavetta e "
        u"fare doppio clic sull'icona dell'applicazione. Copiare la cartella su un dispositivo esterno è "
        u"anche il "
        u"modo più rapido per fare una copia di sicurezza di tutti gli archivi."_qs,
        u"L'accesso è protetto da una password che l'utente può cambiare tutte le volte che vuole; per il "
        u"primo "
        u"accesso la parola chiave è "_qs +
            QString::fromUtf16(PasswordStore::kFirstAccess) + u", da digitare senza virgolette."_qs,
        u"Navolta è quindi il programma ideale per le imprese NCC che vogliono gestire in modo professionale "
        u"l'emissione dei fogli di servizio cartacei e l'anagrafica dei propri conducenti, e non richiede "
        u"praticamente alcun tempo di apprendimento."_qs,
    };
    // The launcher's intro describes its own navigation and passes 0, so it closes the summary
    // paragraph with no spoken shortcut list after it.
    return {u"Uno sguardo a Navolta"_qs,
            withKeys(paragraphs,
                     u"Dalla tastiera: Tab, Maiusc+Tab e le frecce passano tra le due aree di lavoro, "
                     u"l'uscita e le immagini delle informazioni, della guida, del produttore e del sito; "
                     u"Invio o la barra spaziatrice aprono quella raggiunta. F1 apre questa guida, Ctrl+Q "
                     u"chiude il programma. Le scorciatoie di ogni finestra sono nella sua guida e "
                     u"nell'ultima pagina della guida in formato PDF."_qs,
                     0)};
}

} // namespace guide
