/*
 * Carries out the editors' archive work: saving, opening a chosen record and stepping through
 * records. Each call opens the archive file, does its work and closes it before any message box or
 * callback runs. The position label is the shared state: empty means a record not yet stored,
 * otherwise it holds the record's position. Records reach the screen only through the `show`
 * callback. `mayLeave` is asked before the shown record is replaced, and because a Yes there may
 * write to the archive, the archive is closed while it runs.
 */
#include "ui/ArchiveEditing.h"

#include "storage/ArchiveFile.h"
#include "storage/Browsing.h"
#include "storage/Record.h"
#include "storage/Text.h"

#include <QLabel>
#include <QLineEdit>

namespace editing {

namespace {
// Shows the text in an error box when the type is Error, otherwise in a warning box.
void report(QWidget *parent, MessageType type, const QString &text)
{
    type == MessageType::Error ? MessageBox::error(parent, text) : MessageBox::warning(parent, text);
}
} // namespace

QString emptyArchiveMessage() { return u"L'archivio non contiene nessuna scheda."_qs; }

// Pairs the control name of field f with the text of boxes[f], for f from 0 to count-1, so boxes
// must hold at least count entries.
report::ControlTexts controlTexts(const RecordLayout &layout, const QLineEdit *const *boxes, int count)
{
    report::ControlTexts texts;
    for (int f = 0; f < count; ++f)
        texts.insert(QLatin1StringView(layout.field(f).control), boxes[f]->text());
    return texts;
}

QString changedElsewhereQuestion()
{
    return u"La scheda è stata modificata da un'altra postazione dopo che è stata aperta. Sovrascriverla "
           u"con i dati a schermo?"_qs;
}

bool save(QWidget *parent, ArchiveFile &archive, QLabel *position, const QByteArray &record,
          QByteArray &shown, MessageType failure, const std::function<void(qint64, const QByteArray &)> &show)
{
    // An archive that cannot be opened stops the save before anything is written.
    if (!archive.open()) {
        report(parent, failure, ArchiveFile::accessMessage());
        return false;
    }
    // The label is trimmed, so a label of only spaces counts as a record not yet stored and takes
    // the append path.
    const QString label = text::trimmed(position->text());
    if (label.isEmpty()) {
        const qint64 appended = archive.append(record);
        archive.close();
        // The archive is closed whatever append returned; a position of 0 is taken as a failed
        // append.
        if (appended == 0) {
            report(parent, failure, ArchiveFile::accessMessage());
            return false;
        }
        // `shown` follows the bytes just written, so the next save in place is compared against
        // them.
        shown = record;
        position->setText(positionLabel(appended));
        MessageBox::information(parent, u"La scheda corrente è stata inserita in archivio."_qs);
        return true;
    }
    // A label that is not a number gives 0 from toLongLong and is refused by the range check like
    // a position past the end. For example, label "7" with an archive of 5 records is refused.
    const qint64 at = label.toLongLong();
    if (at < 1 || at > archive.count()) {
        archive.close();
        MessageBox::error(
            parent, u"Attenzione: la scheda n. %1 non è più presente in archivio, che nel frattempo "
                    u"è stato sostituito o ridotto.\r\n\r\nLa scheda non è stata salvata."_qs.arg(label));
        return false;
    }
    // Written only over the record as it was shown: another program's save meanwhile is never lost
    // without the user's say.
    QByteArray expected = shown;
    // Each round tries one guarded replace. Yes ends the loop and Failed stops the save. Any other
    // outcome means the stored record differed from `expected`, and its bytes came back in
    // `stored`.
    for (;;) {
        QByteArray stored;
        const ArchiveFile::Replaced replaced = archive.replace(at, record, expected, stored);
        // Closed before the question, so the archive is not held open while the user decides.
        archive.close();
        if (replaced == ArchiveFile::Replaced::Failed) {
            report(parent, failure, ArchiveFile::accessMessage());
            return false;
        }
        if (replaced == ArchiveFile::Replaced::Yes)
            break;
        switch (MessageBox::ask(parent, changedElsewhereQuestion())) {
        case Answer::Yes:
            // Yes retries with the stored bytes as the new expectation, so the screen's record
            // overwrites exactly what was found changed. If yet another save lands meanwhile, the
            // question comes again.
            expected = stored;
            break;
        case Answer::No:
            // No drops the edits: the stored record goes on screen and the save reports false.
            show(at, stored);
            return false;
        case Answer::Cancel:
            return false;
        }
        // The archive was closed before the question and is reopened for the next try.
        if (!archive.open()) {
            report(parent, failure, ArchiveFile::accessMessage());
            return false;
        }
    }
    shown = record;
    position->setText(positionLabel(at));
    MessageBox::information(
        parent, u"Le modifiche apportate alla scheda corrente sono state salvate in archivio."_qs);
    return true;
}

void openChosen(QWidget *parent, ArchiveFile &archive, qint64 position, const std::function<bool()> &mayLeave,
                const std::function<void(qint64, const QByteArray &)> &show)
{
    // mayLeave runs with the archive closed, since it may save the record on screen.
    if (!mayLeave())
        return;
    QByteArray bytes;
    // The read is tried only when open succeeded; close is called in both cases.
    const bool read = archive.open() && archive.read(position, bytes);
    archive.close();
    if (!read) {
        MessageBox::error(parent, ArchiveFile::accessMessage());
        return;
    }
    show(position, bytes);
}

void browse(QWidget *parent, ArchiveFile &archive, QLabel *position, BrowseCommand command,
            const std::function<void(qint64, const QByteArray &)> &show,
            const std::function<bool()> &mayLeave)
{
    if (!archive.open()) {
        MessageBox::error(parent, ArchiveFile::accessMessage());
        return;
    }
    // The step is worked out from the label's text and the record count. Only a step that shows a
    // record needs the one on screen to be left first.
    BrowseStep step = ::browse(command, position->text(), archive.count());
    if (step.kind == BrowseStep::Show) {
        // The archive is not held open across the question: a Yes writes to it.
        archive.close();
        if (!mayLeave())
            return;
        if (!archive.open()) {
            MessageBox::error(parent, ArchiveFile::accessMessage());
            return;
        }
        // Worked out again after mayLeave, whose save may have changed the label and the count.
        // This second step may come out as a different kind.
        step = ::browse(command, position->text(), archive.count());
    }
    switch (step.kind) {
    case BrowseStep::Show: {
        QByteArray bytes;
        // The archive is still open here from the first or the second open.
        const bool read = archive.read(step.position, bytes);
        archive.close();
        if (!read) {
            MessageBox::error(parent, ArchiveFile::accessMessage());
            return;
        }
        show(step.position, bytes);
        break;
    }
    case BrowseStep::EmptyArchive:
        archive.close();
        // The browse step's clearLabel decides whether the label is emptied as well.
        if (step.clearLabel)
            position->clear();
        MessageBox::information(parent, emptyArchiveMessage());
        break;
    case BrowseStep::Nothing:
        break;
    }
}

} // namespace editing
