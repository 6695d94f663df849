/*
 * Holds one table of commands for every kind of window and turns it into working shortcuts.
 * install finds the window's kind from its object name. For each row of that kind that has keys,
 * it makes a shortcut that clicks the control and records the keys for assistive tools. It then
 * adds a filter so edit boxes and grid viewports leave those keys to the shortcuts. The same table
 * gives the list of keys read out for a window and the word of a control.
 */
#include "ui/Keyboard.h"

#include "ui/Accessibility.h"
#include "ui/Picture.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QShortcut>

namespace keyboard {

namespace {

// Each row gives the windows it belongs to as bit flags, the control's object name, its word, its
// keys in portable text or none, and the object name of the box its shortcut is limited to, or
// none for the whole window. The same keys serve different controls only in different windows or
// in different boxes, as Ctrl+1 and F4 do here.
const Command kCommands[] = {
    {Launcher, u"btnApp01", u"Archivio conducenti", nullptr, nullptr},
    {Launcher, u"imgApp01", u"Archivio conducenti", nullptr, nullptr},
    {Launcher, u"btnApp02", u"Fogli di servizio", nullptr, nullptr},
    {Launcher, u"imgApp02", u"Fogli di servizio", nullptr, nullptr},
    {Launcher, u"imgInfo", u"Informazioni su Navolta", nullptr, nullptr},
    {Launcher, u"imgCopyright", u"Informazioni sul produttore", nullptr, nullptr},
    {Launcher, u"imgSito", u"Sito web del produttore", nullptr, nullptr},
    {Launcher, u"imgGuida", u"Guida", u"F1", nullptr},
    {Launcher, u"imgEsci", u"Esci", u"Ctrl+Q", nullptr},

    {Editors, u"cmdSalva", u"Salva", u"Ctrl+S", nullptr},
    {Editors, u"cmdNuovo", u"Nuovo", u"Ctrl+N", nullptr},
    {Drivers, u"cmdDuplica", u"Duplica", u"Ctrl+D", nullptr},
    {Editors, u"cmdTrova", u"Trova", u"Ctrl+F", nullptr},
    {Editors, u"cmdStampa", u"Stampa", u"Ctrl+P", nullptr},
    {Sheets, u"cmdAnteprima", u"Anteprima", u"Ctrl+Shift+P", nullptr},
    {Editors, u"cmdPrimo", u"Primo", u"Alt+Home", nullptr},
    {Editors, u"cmdIndietro", u"Precedente", u"Alt+Left", nullptr},
    {Editors, u"cmdAvanti", u"Successivo", u"Alt+Right", nullptr},
    {Editors, u"cmdUltimo", u"Ultimo", u"Alt+End", nullptr},
    {Sheets, u"cmdFogliAperti", u"Fogli di Servizio non ancora chiusi", u"Ctrl+1", nullptr},
    {Drivers, u"cmdFerie", u"Conducenti in ferie", u"Ctrl+1", nullptr},
    {Drivers, u"cmdServizio", u"Conducenti in servizio", u"Ctrl+2", nullptr},
    {Drivers, u"cmdTrasferte", u"Conducenti disponibili per trasferte", u"Ctrl+3", nullptr},
    {Editors, u"cmdEsporta", u"Esporta archivio", u"Ctrl+E", nullptr},
    {Sheets, u"impConducente", u"Importa conducente", u"Ctrl+I", nullptr},
    {Drivers, u"cmdFile", u"Allega file", u"Ctrl+L", nullptr},
    {Drivers, u"btnEmail", u"Invia una e-mail", u"Ctrl+M", nullptr},
    {Editors, u"btnCodFisc", u"Controlla il codice fiscale", u"F4", u"txtCodFisc"},
    {Drivers, u"btnCarta", u"Controlla la carta di credito", u"F4", u"txtCarta"},
    {Drivers, u"btnPartitaIva", u"Controlla la partita IVA", u"F4", u"txtPartitaIva"},
    {Drivers, u"btnIban", u"Controlla l'IBAN", u"F4", u"txtIban"},
    {Editors, u"cmdGuida", u"Guida", u"F1", nullptr},
    {Editors, u"cmdEsci", u"Esci", u"Ctrl+Q", nullptr},

    {Attachments, u"btnSfoglia01", u"Sfoglia per il 1° file", u"Ctrl+1", nullptr},
    {Attachments, u"btnSfoglia02", u"Sfoglia per il 2° file", u"Ctrl+2", nullptr},
    {Attachments, u"btnSfoglia03", u"Sfoglia per il 3° file", u"Ctrl+3", nullptr},
    {Attachments, u"btnApri01", u"Apri il 1° file", u"Alt+1", nullptr},
    {Attachments, u"btnApri02", u"Apri il 2° file", u"Alt+2", nullptr},
    {Attachments, u"btnApri03", u"Apri il 3° file", u"Alt+3", nullptr},
    {Attachments, u"imgCancella01", u"Togli il 1° file", u"Del", u"txtFile01"},
    {Attachments, u"imgCancella02", u"Togli il 2° file", u"Del", u"txtFile02"},
    {Attachments, u"imgCancella03", u"Togli il 3° file", u"Del", u"txtFile03"},
    {Attachments, u"btnApplica", u"Applica e chiudi", u"Ctrl+Return", nullptr},
    {Attachments, u"btnAnnulla", u"Annulla", u"Ctrl+Q", nullptr},

    {Exports, u"cmdEsporta", u"Esporta", u"Ctrl+E", nullptr},
    {Exports, u"cmdGuida", u"Guida", u"F1", nullptr},
    {Exports, u"cmdEsci", u"Esci", u"Ctrl+Q", nullptr},
};

// Window object names mapped to their kind; both export windows share one kind.
const std::pair<const char16_t *, Window> kWindows[] = {
    {u"frmAvvio", Launcher},     {u"frmFogli_Servizio", Sheets},
    {u"frmAnagrafica", Drivers}, {u"frmAllegaCartella", Attachments},
    {u"frmExpFogli", Exports},   {u"frmExpAnagrafica", Exports},
};

// Picture is checked first because it has its own click; a control that is neither a Picture nor a
// button is left alone.
void press(QWidget *control)
{
    if (auto *picture = qobject_cast<Picture *>(control))
        picture->click();
    else if (auto *button = qobject_cast<QAbstractButton *>(control))
        button->click();
}

// The controls that take typed text and so may claim shortcut keys for themselves.
bool isTextInput(const QWidget *w)
{
    return qobject_cast<const QLineEdit *>(w) || qobject_cast<const QComboBox *>(w) ||
           qobject_cast<const QPlainTextEdit *>(w) || qobject_cast<const QAbstractSpinBox *>(w);
}

// An edit box claims some keys for itself before shortcuts are looked at; for the window's keys
// it lets the shortcut have them. So do the boxes a grid opens to edit a cell.
class KeysFirst : public QObject
{
public:
    KeysFirst(QWidget *window, QList<std::pair<QKeySequence, QWidget *>> keys)
        : QObject(window), m_window(window), m_keys(std::move(keys))
    {
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Text boxes created after install, such as a grid's cell editor appearing in a filtered
        // viewport, are caught as they are added and filtered too.
        if (event->type() == QEvent::ChildAdded) {
            if (QObject *child = static_cast<QChildEvent *>(event)->child();
                child->isWidgetType() && isTextInput(static_cast<QWidget *>(child)))
                child->installEventFilter(this);
            return false;
        }
        // ShortcutOverride is where a focused widget may claim a key before shortcuts see it.
        // Ignoring the event and filtering it out leaves the key to the shortcut.
        if (event->type() != QEvent::ShortcutOverride)
            return false;
        const QKeySequence pressed(static_cast<QKeyEvent *>(event)->keyCombination());
        for (const auto &[key, scope] : m_keys) {
            // A window-wide key goes to the shortcut in every box. A box-limited key goes to it
            // only in that box itself or in the widget that is its focus proxy.
            if (key == pressed && (scope == m_window || scope == watched || scope->focusProxy() == watched)) {
                event->ignore();
                return true;
            }
        }
        return false;
    }

private:
    QWidget *m_window;
    QList<std::pair<QKeySequence, QWidget *>> m_keys;
};

} // namespace

std::span<const Command> commands() { return kCommands; }

// Returns the kind's flag for a known window name and 0 for any other, which leaves install and
// word with no rows.
unsigned windowOf(const QWidget *window)
{
    for (const auto &[name, flag] : kWindows) {
        if (window->objectName() == QStringView(name))
            return flag;
    }
    return 0;
}

void install(QWidget *window)
{
    const unsigned rows = windowOf(window);
    if (!rows)
        return;
    QList<std::pair<QKeySequence, QWidget *>> keys;
    for (const Command &c : kCommands) {
        // Rows of other windows and rows without keys get no shortcut.
        if (!(c.windows & rows) || !c.keys)
            continue;
        QWidget *control = window->findChild<QWidget *>(QString::fromUtf16(c.control));
        QWidget *scope = c.inBox ? window->findChild<QWidget *>(QString::fromUtf16(c.inBox)) : window;
        // A missing control or box is caught in debug builds; in release builds the row is
        // skipped.
        Q_ASSERT(control && scope);
        if (!control || !scope)
            continue;
        // PortableText reads the table's English key names whatever the system locale is.
        const QKeySequence key(QString::fromUtf16(c.keys), QKeySequence::PortableText);
        auto *shortcut = new QShortcut(key, scope);
        // A box-limited shortcut fires only while its box has the focus; the others fire while the
        // focus is anywhere in the window.
        shortcut->setContext(c.inBox ? Qt::WidgetShortcut : Qt::WindowShortcut);
        // Auto-repeat is off, so holding the key presses the control once.
        shortcut->setAutoRepeat(false);
        QObject::connect(shortcut, &QShortcut::activated, control, [control] { press(control); });
        accessibility::setKeys(control, key.toString(QKeySequence::PortableText));
        keys.append({key, scope});
    }
    auto *keysFirst = new KeysFirst(window, keys);
    // Only widgets present now get the filter directly; cell editors created later reach it
    // through ChildAdded in a viewport.
    for (QWidget *w : window->findChildren<QWidget *>()) {
        if (isTextInput(w))
            w->installEventFilter(keysFirst);
        else if (auto *view = qobject_cast<QAbstractItemView *>(w))
            view->viewport()->installEventFilter(keysFirst);
    }
}

void tabThrough(QWidget *after, const QList<QWidget *> &commands)
{
    for (QWidget *command : commands) {
        // TabFocus lets Tab reach the commands while a click leaves the focus where it was. Each
        // command is chained after the previous one, starting after `after`.
        command->setFocusPolicy(Qt::TabFocus);
        QWidget::setTabOrder(after, command);
        after = command;
    }
}

// Builds one line per command, as "Ctrl+Maiusc+P: Anteprima". A line that repeats is kept once, so
// asking for Launcher and Editors together lists "F1: Guida" a single time.
QString spokenKeys(unsigned windows)
{
    // Key names as printed on an Italian keyboard.
    const std::pair<const char16_t *, const char16_t *> names[] = {
        {u"Shift", u"Maiusc"},
        {u"Left", u"Freccia sinistra"},
        {u"Right", u"Freccia destra"},
        {u"End", u"Fine"},
        {u"Del", u"Canc"},
        {u"Return", u"Invio"},
    };
    QStringList lines;
    for (const Command &c : kCommands) {
        if (!(c.windows & windows) || !c.keys)
            continue;
        // Split on '+' so only whole key names are replaced: "Alt+End" becomes "Alt+Fine" while
        // "Alt" stays.
        QStringList parts = QString::fromUtf16(c.keys).split(u'+');
        for (QString &part : parts) {
            for (const auto &[from, to] : names) {
                if (part == QStringView(from))
                    part = QString::fromUtf16(to);
            }
        }
        const QString line = parts.join(u'+') + u": "_qs + QString::fromUtf16(c.word);
        if (!lines.contains(line))
            lines << line;
    }
    return lines.join(u"\r\n"_qs);
}

// The first row of the window's kind with that control name wins; the result is empty when no row
// matches or the window is unknown.
QString word(const QWidget *window, const QString &control)
{
    const unsigned rows = windowOf(window);
    for (const Command &c : kCommands) {
        if ((c.windows & rows) && control == QStringView(c.control))
            return QString::fromUtf16(c.word);
    }
    return {};
}

} // namespace keyboard
