#pragma once

#include "reports/Report.h"
#include "storage/DriverRecord.h"
#include "storage/ProgramFolder.h"
#include "ui/Look.h"

#include <array>

class InfoLine;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class UnsavedChanges;
enum class BrowseCommand;
namespace summaries {
enum class Summary;
}

// The driver registry, "Archivio Conducenti": one driver and vehicle at a time, saved into and
// browsed from Conducenti.pro. Long-lived: the launcher shows it, closing it brings the launcher back.
class TfrmAnagrafica : public WorkWindow
{
    Q_OBJECT
public:
    explicit TfrmAnagrafica(ProgramFolder folder, QWidget *parent = nullptr);

    // Puts a stored driver on screen as record P; nothing else changes.
    void showRecord(qint64 position, const DriverRecord &record);

    // The edit box of a text field; the province is the edit box of txtProv.
    QLineEdit *box(driver::Field field) const;
    QComboBox *province() const { return txtProv; }

    // What the boxes hold, by control name: what the printout is filled from.
    report::ControlTexts controlTexts() const;

    // Commands. Those that replace or leave the record on screen first ask about its unsaved changes.
    void newRecord();
    bool save();
    void duplicate();
    void browse(BrowseCommand command);

Q_SIGNALS:
    void closed();

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void buildSections(QWidget *inner);
    void buildCommands(QWidget *inner);
    void sendEmail();
    void showSummary(summaries::Summary kind);
    void findDrivers();
    DriverRecord recordOnScreen() const;
    void attachFiles();
    // Shows a driver chosen in a list, read afresh once the one on screen may be left.
    void openChosen(qint64 position);
    // Empties the screen for a new driver, without asking.
    void clearRecord();

    ProgramFolder m_folder;
    std::array<QLineEdit *, int(driver::Field::Note) + 1> m_boxes{};
    QComboBox *txtProv = nullptr;
    QCheckBox *chkFerie = nullptr;
    QCheckBox *chkTrasferte = nullptr;
    std::array<QLabel *, 6> m_attachments{}; // lblFile01-03, lblDesc01-03, in record order
    QLabel *lblPosizione = nullptr;
    InfoLine *panInfo = nullptr;
    UnsavedChanges *m_unsaved = nullptr;
    // The record's bytes as shown or last saved: a save in place writes only over these.
    QByteArray m_stored;
};
