#pragma once

#include "storage/ProgramFolder.h"
#include "ui/Look.h"

// The launcher: the two work areas, the information, guide and splash icons, the maker's strip
// and the exit cross. Long-lived; closing it ends the program.
class TfrmAvvio : public WorkWindow
{
    Q_OBJECT
public:
    explicit TfrmAvvio(ProgramFolder folder, QWidget *parent = nullptr);

Q_SIGNALS:
    void driversRequested();
    void sheetsRequested();
    void programEnds();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    ProgramFolder m_folder;
};
