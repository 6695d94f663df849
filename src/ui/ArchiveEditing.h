#pragma once

#include "reports/Report.h"
#include "ui/MessageBox.h"

#include <QByteArray>
#include <functional>

class ArchiveFile;
class QLineEdit;
class RecordLayout;
class QLabel;
class QWidget;
enum class BrowseCommand;

// What both editors do with their archive, the record's position kept in their position label:
// an empty label is a record not yet stored.
namespace editing {

// Overwrites the record at the label's position, or appends it and puts its position in the label;
// then tells the user. A file failure shows the access message as `failure`; a position past the
// end of the archive (replaced by a shorter one meanwhile) is refused rather than leaving a gap.
// `shown` holds the bytes of the record as the editor showed or last saved it: a save in place writes
// only over those. When another program saved the record meanwhile, the user is asked: Yes writes
// the screen's record, No puts the stored one on screen through `show` (the edits are dropped),
// Cancel changes nothing. On success `shown` becomes the record written. True when it was stored.
bool save(QWidget *parent, ArchiveFile &archive, QLabel *position, const QByteArray &record,
          QByteArray &shown, MessageType failure,
          const std::function<void(qint64, const QByteArray &)> &show);

QString changedElsewhereQuestion();

// A record chosen in a list or search: once the one on screen may be left, it is read afresh (a Yes
// there may have saved this very record since the list was made) and shown through `show`. Shows
// the access message when it cannot be read.
void openChosen(QWidget *parent, ArchiveFile &archive, qint64 position, const std::function<bool()> &mayLeave,
                const std::function<void(qint64, const QByteArray &)> &show);

// One browsing arrow: shows the record it leads to through `show`, or says the archive is empty.
// Before another record replaces the one on screen, `mayLeave` decides whether it may (it may save
// the one on screen first, so the step is decided again afterwards).
void browse(QWidget *parent, ArchiveFile &archive, QLabel *position, BrowseCommand command,
            const std::function<void(qint64, const QByteArray &)> &show,
            const std::function<bool()> &mayLeave);

QString emptyArchiveMessage();

// The boxes' texts by the control names of their fields, boxes[f] showing field f.
report::ControlTexts controlTexts(const RecordLayout &layout, const QLineEdit *const *boxes, int count);

} // namespace editing
