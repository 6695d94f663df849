#pragma once

#include "storage/ProgramFolder.h"
#include "ui/Look.h"

class QLineEdit;
class QPushButton;

// The login window: the program's main window and the only one shown at start.
class TfrmPassword : public FixedWindow
{
    Q_OBJECT
public:
    explicit TfrmPassword(ProgramFolder folder);

    // Back from the change-password window: an empty box holding the focus.
    void showEmpty();

Q_SIGNALS:
    void accepted();
    void changePasswordRequested();
    void programEnds();

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void confirm();

    ProgramFolder m_folder;
    QLineEdit *txtPassword;
    QPushButton *cmdOK;
};
