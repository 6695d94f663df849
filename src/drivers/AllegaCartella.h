#pragma once

#include "storage/ProgramFolder.h"
#include "ui/Look.h"

#include <QSet>

#include <array>

class QLabel;
class QLineEdit;
class QPushButton;

// The attachment folder and the names its copies are stored under.
namespace attachments {

inline constexpr auto &kFolder = files::kAttachments;

// The name a chosen file is copied under: one the record stores exactly. Characters the code page
// lacks become "_", and a name longer than a field holds is shortened, keeping its extension.
QString storableName(const QString &fileName);

using files::isBareName;

// Copies the file whole or not at all: an existing copy is replaced only once the new one is
// complete.
bool copyWhole(const QString &from, const QString &to);

// The document names the drivers' records hold, every record's but the one at `except` (0: none).
// An archive that cannot be read names nothing.
QSet<QString> namedByOtherDrivers(const ProgramFolder &folder, qint64 except);

// The first of "name (2).ext", "name (3).ext", ... that is neither in `folder` nor in `taken`, kept
// within what a record stores.
QString freeName(const QString &folder, const QString &name, const QSet<QString> &taken);

} // namespace attachments

// "Allega file": the three attachment slots of the driver on the editor's screen. Browsing copies a
// document into the attachment folder at once; only "Applica e chiudi" hands the slots back.
class TfrmAllegaCartella : public FixedDialog
{
    Q_OBJECT
public:
    // The editor's invisible labels, in record order: lblFile01-03, then lblDesc01-03.
    using EditorLabels = std::array<QLabel *, 6>;

    // `ownRecord`: the position of the driver on the editor's screen, 0 for one not yet stored.
    TfrmAllegaCartella(ProgramFolder folder, EditorLabels editor, QWidget *parent, qint64 ownRecord = 0);

    // What the editor's "Allega file" does: opens the window on the editor's slots, modally.
    static void openFromEditor(const ProgramFolder &folder, const EditorLabels &editor, qint64 ownRecord,
                               QWidget *parent);

    // Copies the editor's labels, trimmed, into the boxes.
    void loadFromEditor();

    // Commands of slot 0, 1 or 2.
    void browse(int slot);
    void openDocument(int slot);
    void erase(int slot);
    void apply();

    QLabel *lblMemory;

private:
    ProgramFolder m_folder;
    EditorLabels m_editor;
    qint64 m_ownRecord;
    std::array<QLineEdit *, 3> m_files{};
    std::array<QLineEdit *, 3> m_descriptions{};
    std::array<QPushButton *, 3> m_open{};
};
