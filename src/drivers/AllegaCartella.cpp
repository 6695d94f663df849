/*
 * Lets the user attach up to three documents to a driver record. Browsing copies each chosen file
 * into the program's attachment folder at once, under a name the record can store, and only
 * "Applica e chiudi" writes the names and descriptions back to the editor's hidden labels. The
 * attachments functions work in turn: storableName prepares the name, namedByOtherDrivers and the
 * window's other slots give the names already claimed, freeName picks a numbered name clear of
 * them, and copyWhole writes through regularfile::replaceWith. openFromEditor must set lblMemory
 * to the caller tag before exec, because apply writes nothing back without it. A cancelled window
 * can still leave copies in the folder.
 */
#include "drivers/AllegaCartella.h"

#include "app/OpenURL.h"
#include "storage/Archives.h"
#include "storage/Cp1252.h"
#include "storage/RegularFile.h"
#include "storage/Text.h"
#include "ui/Accessibility.h"
#include "ui/Banner.h"
#include "ui/FileDialog.h"
#include "ui/FocusHighlight.h"
#include "ui/MessageBox.h"
#include "ui/Picture.h"
#include "ui/Widgets.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace attachments {

namespace {
// What a file-name field of the driver record holds.
constexpr int kNameCapacity = 250;
// An extension longer than this is part of the name, not worth keeping when shortening.
constexpr int kLongestKeptExtension = 16;
} // namespace

QString storableName(const QString &fileName)
{
    // Each character is kept unless it is a slash or backslash, cannot be encoded in code page
    // 1252, or is a surrogate. Each rejected character becomes "_".
    QString out;
    const QString name = text::trimmed(fileName);
    for (qsizetype i = 0; i < name.size(); ++i) {
        const QChar c = name[i];
        // A surrogate pair is consumed as one character, so "a😀b" becomes "a_b" with one
        // underscore, not two.
        if (c.isHighSurrogate() && i + 1 < name.size() && name[i + 1].isLowSurrogate())
            ++i;
        const bool keep =
            c != u'\\' && c != u'/' && cp1252::canEncode(QStringView(&c, 1)) && !c.isSurrogate();
        out.append(keep ? c : QChar(u'_'));
    }
    // Example: a 260-character name ending ".pdf" has its dot at 256 and an extension of 4, so it
    // becomes left(246) + ".pdf" = 250. With a leading dot or an extension over 16 characters, the
    // name is simply cut to 250.
    if (out.size() > kNameCapacity) {
        const qsizetype dot = out.lastIndexOf(u'.');
        const qsizetype extension =
            dot > 0 && out.size() - dot <= kLongestKeptExtension ? out.size() - dot : 0;
        out = out.left(kNameCapacity - extension) + out.right(extension);
    }
    return out;
}

bool copyWhole(const QString &from, const QString &to)
{
    QFile source(from);
    // Folders and missing paths are refused before opening. A false return leaves the destination
    // untouched.
    if (!QFileInfo(from).isFile() || !source.open(QIODevice::ReadOnly))
        return false;
    return regularfile::replaceWith(to,
                                    [&source](QIODevice &out) { return regularfile::copyAll(source, out); });
}

QSet<QString> namedByOtherDrivers(const ProgramFolder &folder, qint64 except)
{
    QSet<QString> names;
    ArchiveFile archive = driverArchive(folder);
    // An archive that cannot be read gives an empty set, so no clash with other records is found.
    if (archive.openForReading() != ArchiveFile::Opened::Yes)
        return names;
    archive.forEach([&](qint64 position, QByteArrayView bytes) {
        // The caller passes the position of the record on screen, so that record's own stored
        // names are not treated as clashes.
        if (position != except) {
            const DriverRecord record{bytes.toByteArray()};
            for (const driver::Field f :
                 {driver::Field::File01, driver::Field::File02, driver::Field::File03}) {
                if (const QString name = record.text(f); !name.isEmpty())
                    names.insert(name);
            }
        }
        return true;
    });
    return names;
}

QString freeName(const QString &folder, const QString &name, const QSet<QString> &taken)
{
    const qsizetype dot = name.lastIndexOf(u'.');
    // The extension is kept by the same rule as in storableName. Example: "scan.pdf" keeps ".pdf",
    // and ".profile" keeps nothing.
    const qsizetype extension = dot > 0 && name.size() - dot <= kLongestKeptExtension ? name.size() - dot : 0;
    // The loop has no upper bound and starts at 2. It ends only on a candidate that is in neither
    // the set nor the folder.
    for (int n = 2;; ++n) {
        const QString suffix = u" (%1)"_qs.arg(n) + name.right(extension);
        // Example: "scan.pdf" gives "scan (2).pdf" first. A 250-character "….pdf" has an
        // 8-character suffix " (2).pdf", so it is cut to left(242) and the candidate stays at 250.
        const QString candidate =
            name.left(qMin(name.size() - extension, kNameCapacity - suffix.size())) + suffix;
        // Anything already at the path, file or not, rules the candidate out, as only Missing is
        // accepted.
        if (!taken.contains(candidate) &&
            regularfile::lookAt(folder + u'/' + candidate) == regularfile::Target::Missing)
            return candidate;
    }
}

} // namespace attachments

namespace {

// openFromEditor writes this tag into lblMemory, and apply checks it before writing anything back
// to the editor.
const QString kCaller = u"anagrafica"_qs;

// Row s starts at 104 + 124·s, that is 104, 228 and 352. Each panel is 116 high, leaving an
// 8-pixel gap.
constexpr QSize kClientSize{634, 534};
constexpr int kFirstRowTop = 104;
constexpr int kRowStep = 124;

// Zero-pads n to two digits: ("txtFile", 1) gives "txtFile01", and ("lblCampo", 6) gives
// "lblCampo06".
QString numbered(const char16_t *prefix, int n)
{
    return QString::fromUtf16(prefix) + u"%1"_qs.arg(n, 2, 10, QChar(u'0'));
}

} // namespace

// The file boxes are read-only, so only browse and erase change a slot's name; the descriptions
// are typed freely.
TfrmAllegaCartella::TfrmAllegaCartella(ProgramFolder folder, EditorLabels editor, QWidget *parent,
                                       qint64 ownRecord)
    : FixedDialog(u" Allega file"_qs, kClientSize, parent), lblMemory(new QLabel(this)),
      m_folder(std::move(folder)), m_editor(editor), m_ownRecord(ownRecord)
{
    setObjectName(u"frmAllegaCartella"_qs);
    lblMemory->setObjectName(u"lblMemory"_qs);
    lblMemory->hide();

    (new Banner(u"imgLogo"_qs, u"documento"_qs, u"Documenti allegati"_qs,
                {u"Premere Sfoglia... per scegliere i documenti da allegare, poi Applica e chiudi e infine "
                 u"Salva nella scheda del conducente."_qs,
                 u"Per consultare un documento già allegato premere Apri."_qs},
                this))
        ->setGeometry(8, 8, kClientSize.width() - 16, 86);

    const QFont labelFont = look::font(u"Verdana"_qs, 8, true);
    const QFont boxFont = look::font(u"Verdana"_qs, 10, true);
    QWidget *previous = nullptr;
    // Links each control after the previous one, giving the Tab order file, Sfoglia, Apri,
    // description for each row, then Applica and Annulla.
    const auto chain = [&](QWidget *w) {
        if (previous)
            setTabOrder(previous, w);
        previous = w;
    };
    for (int s = 0; s < 3; ++s) {
        const int top = kFirstRowTop + s * kRowStep;
        widgets::panel(this, numbered(u"shpRiquadro", s + 1),
                       {8, top, kClientSize.width() - 16, kRowStep - 8}, u"#F4F7FA"_qs);
        const QString fileLabel = u"Nome %1° file allegato:"_qs.arg(s + 1);
        const QString descriptionLabel = u"Descrizione %1° file allegato:"_qs.arg(s + 1);
        widgets::label(this, numbered(u"lblCampo", 2 * s + 1), fileLabel, {20, top + 8}, labelFont);
        widgets::label(this, numbered(u"lblCampo", 2 * s + 2), descriptionLabel, {20, top + 60}, labelFont);

        QLineEdit *file = m_files[s] = new QLineEdit(this);
        file->setObjectName(numbered(u"txtFile", s + 1));
        file->setReadOnly(true);
        accessibility::nameBox(file, fileLabel);
        file->setFont(boxFont);
        file->setGeometry(20, top + 26, 330, 28);

        auto *eraser = new Picture(numbered(u"imgCancella", s + 1), u"gomma"_qs, this, true);
        eraser->setGeometry(356, top + 26, 28, 28);
        QPushButton *sfoglia =
            widgets::button(this, numbered(u"btnSfoglia", s + 1), u"Sfoglia..."_qs, {392, top + 24, 110, 32});
        QPushButton *apri = m_open[s] =
            widgets::button(this, numbered(u"btnApri", s + 1), u"Apri"_qs, {508, top + 24, 106, 32});
        // The button stays disabled until textChanged brings non-blank text. The setText in
        // loadFromEditor triggers that for slots already filled.
        apri->setEnabled(false);

        QLineEdit *description = m_descriptions[s] = new QLineEdit(this);
        description->setObjectName(numbered(u"txtDesc", s + 1));
        accessibility::nameBox(description, descriptionLabel);
        description->setFont(boxFont);
        description->setGeometry(20, top + 78, kClientSize.width() - 48, 28);

        focus::addHighlightRectangle(file);
        focus::addHighlightRectangle(description);
        chain(file);
        chain(sfoglia);
        chain(apri);
        chain(description);
        connect(file, &QLineEdit::textChanged, apri,
                [apri](const QString &t) { apri->setEnabled(!text::isBlank(t)); });
        // s is captured by value, so each row's buttons act on their own slot.
        connect(sfoglia, &QPushButton::clicked, this, [this, s] { browse(s); });
        connect(apri, &QPushButton::clicked, this, [this, s] { openDocument(s); });
        connect(eraser, &Picture::clicked, this, [this, s] { erase(s); });
    }

    QPushButton *applica = widgets::button(this, u"btnApplica"_qs, u"Applica e chiudi"_qs,
                                           {300, kClientSize.height() - 50, 180, 40});
    QPushButton *annulla =
        widgets::button(this, u"btnAnnulla"_qs, u"Annulla"_qs, {490, kClientSize.height() - 50, 124, 40});
    chain(applica);
    chain(annulla);
    connect(applica, &QPushButton::clicked, this, &TfrmAllegaCartella::apply);
    connect(annulla, &QPushButton::clicked, this, &QDialog::reject);
    look::centre(this);
}

void TfrmAllegaCartella::openFromEditor(const ProgramFolder &folder, const EditorLabels &editor,
                                        qint64 ownRecord, QWidget *parent)
{
    // The window lives on the stack, so everything is destroyed when exec returns. Changes reach
    // the editor only through apply.
    TfrmAllegaCartella window(folder, editor, parent, ownRecord);
    window.lblMemory->setText(kCaller);
    window.loadFromEditor();
    window.exec();
}

void TfrmAllegaCartella::loadFromEditor()
{
    for (int s = 0; s < 3; ++s) {
        m_files[s]->setText(text::trimmed(m_editor[s]->text()));
        // Editor labels 0–2 hold the file names and 3–5 the descriptions of the same slots.
        m_descriptions[s]->setText(text::trimmed(m_editor[3 + s]->text()));
    }
}

void TfrmAllegaCartella::browse(int slot)
{
    const QString chosen =
        FileDialog::openFile(this, u"Selezionare il file da allegare:"_qs, u"Tutti i file (*.*)"_qs);
    // An empty result means the user cancelled the file dialog, and the slot is left as it was.
    if (chosen.isEmpty())
        return;
    const auto failed = [this] {
        MessageBox::error(this, u"Attenzione: il sistema non permette di copiare il file nella cartella dei "
                                u"documenti allegati.\r\n\r\nIl file non è stato allegato."_qs);
    };
    // Only the file-name part of the chosen path is used. The source folder is never stored.
    const QString name = attachments::storableName(QFileInfo(chosen).fileName());
    const QString folder = m_folder.file(attachments::kFolder);
    // Copies land only in a real folder of the program's, never through a link to one elsewhere.
    const bool folderReady =
        regularfile::isRealFolder(folder) ||
        (regularfile::lookAt(folder) == regularfile::Target::Missing && QDir().mkdir(folder));
    if (!attachments::isBareName(name) || !folderReady) {
        failed();
        return;
    }
    const QFileInfo target(folder + u'/' + name);
    const regularfile::Target standing = regularfile::lookAt(target.filePath());
    // An entry that is neither a regular file nor missing is refused, with no copy and no name
    // change.
    if (standing == regularfile::Target::Other) {
        failed();
        return;
    }
    // When the chosen file is the stored copy itself, the canonical paths match. Then nothing is
    // copied, and the name is just set at the end.
    const bool alreadyThere = standing == regularfile::Target::Regular &&
                              target.canonicalFilePath() == QFileInfo(chosen).canonicalFilePath();
    // Scanners give every file the same name: another driver's document, or this driver's in another
    // row, is never replaced.
    if (!alreadyThere && standing == regularfile::Target::Regular) {
        // Clashes are the names held by other records plus those in this window's other slots. The
        // driver's own stored record is left out, so re-choosing for a slot can go on to
        // overwrite.
        QSet<QString> others = attachments::namedByOtherDrivers(m_folder, m_ownRecord);
        for (int s = 0; s < 3; ++s) {
            if (s != slot)
                others.insert(text::trimmed(m_files[s]->text()));
        }
        if (others.contains(name)) {
            // The new copy gets a numbered name such as "scan (2).pdf". The existing file, which
            // another slot or driver uses, is left untouched.
            const QString free = attachments::freeName(folder, name, others);
            if (!attachments::copyWhole(chosen, folder + u'/' + free)) {
                failed();
                return;
            }
            m_files[slot]->setText(free);
            MessageBox::information(
                this, u"Nella cartella dei documenti allegati è già presente un file con lo stesso nome, già "
                      u"allegato a un conducente.\r\n\r\nIl file è stato allegato con il nome \"%1\"."_qs.arg(
                          free));
            return;
        }
    }
    // Here the existing file is claimed by no other slot or record, so the user decides whether to
    // overwrite it.
    if (!alreadyThere && standing == regularfile::Target::Regular) {
        if (!MessageBox::confirm(
                this, u"Attenzione: nella cartella dei documenti allegati è presente un file con lo "
                      u"stesso nome.\r\n\r\nSi vuole sovrascrivere il file esistente?"_qs)) {
            // The slot now names the copy already in the folder.
            m_files[slot]->setText(name);
            return;
        }
    }
    // This also covers a name that is missing from the folder. An existing copy is replaced only
    // when the user confirmed.
    if (!alreadyThere && !attachments::copyWhole(chosen, target.filePath())) {
        failed();
        return;
    }
    m_files[slot]->setText(name);
}

void TfrmAllegaCartella::openDocument(int slot)
{
    const QString name = text::trimmed(m_files[slot]->text());
    // A name from an archive written elsewhere may point outside the folder: never follow it.
    if (!attachments::isBareName(name))
        return;
    // The path is wrapped in double quotes before it is handed to TMisc::Open.
    TMisc::Open(u'"' + m_folder.file(attachments::kFolder) + u'/' + name + u'"');
}

// Only the slot's name is cleared. The file stays in the folder, and the description box keeps its
// text.
void TfrmAllegaCartella::erase(int slot) { m_files[slot]->clear(); }

void TfrmAllegaCartella::apply()
{
    // Without the caller tag the button does nothing, and the window stays open.
    if (text::trimmed(lblMemory->text()) != kCaller)
        return;
    for (int s = 0; s < 3; ++s) {
        m_editor[s]->setText(text::trimmed(m_files[s]->text()));
        m_editor[3 + s]->setText(text::trimmed(m_descriptions[s]->text()));
    }
    // The editor's labels now hold the slots, but the record itself changes only when the editor
    // saves.
    accept();
}
