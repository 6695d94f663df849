#pragma once

#include "reports/Report.h"
#include "storage/DriverRecord.h"
#include "storage/ProgramFolder.h"
#include "storage/ServiceSheetRecord.h"
#include "ui/Look.h"

#include <array>

class InfoLine;
class Picture;
class QLabel;
class QLineEdit;
class UnsavedChanges;
enum class BrowseCommand;

// The service-sheet editor, "Gestione Fogli di Servizio": one sheet at a time, saved into and
// browsed from Navolta.pro. Long-lived: the launcher shows it, closing it brings the launcher back.
class TfrmFogli_Servizio : public WorkWindow
{
    Q_OBJECT
public:
    explicit TfrmFogli_Servizio(ProgramFolder folder, QWidget *parent = nullptr);

    // Puts a stored sheet on screen as record P: every box, the position label, nothing else.
    void showRecord(qint64 position, const ServiceSheetRecord &record);

    // Puts the chosen driver's name, codice fiscale and plate into the sheet on screen, whole and as
    // stored; nothing else changes (not the position label, not the focus).
    void importDriver(const DriverRecord &driver);

    // What the boxes hold, by control name: what the printouts are filled from.
    report::ControlTexts controlTexts() const;

    // The edit box of a record field.
    QLineEdit *box(sheet::Field field) const { return m_boxes[int(field)]; }

    // Commands. Those that replace or leave the sheet on screen first ask about its unsaved changes.
    void newSheet();
    bool save();
    void browse(BrowseCommand command);

Q_SIGNALS:
    // The editor has closed: the launcher comes back.
    void closed();

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void closeEditor();
    void checkCodiceFiscale();
    void showHelp();
    void preview();
    void print();
    void showOpenSheets();
    void findSheets();
    void findDriverToImport();
    void buildCommandBar(QWidget *inner);
    void buildFields(QWidget *inner);
    ServiceSheetRecord recordOnScreen() const;
    // The record on screen as the unsaved-changes question compares it.
    QByteArray recordToCompare() const;
    // Shows a sheet chosen in a list, once the one on screen may be left.
    void openChosen(qint64 position);
    // Empties the screen for a new sheet, keeping the carrier, without asking.
    void clearSheet();

    ProgramFolder m_folder;
    std::array<QLineEdit *, sheet::kFields.size()> m_boxes{};
    QLabel *lblPosizione = nullptr;
    InfoLine *panInfo = nullptr;
    UnsavedChanges *m_unsaved = nullptr;
    // The record's bytes as shown or last saved: a save in place writes only over these.
    QByteArray m_stored;
};
