#pragma once

#include "storage/ProgramFolder.h"
#include "ui/Look.h"

class QLineEdit;
class QPushButton;

// The change-password window, reached from the login window and always returning to it.
class TfrmCambiaPassword : public FixedWindow
{
    Q_OBJECT
public:
    explicit TfrmCambiaPassword(ProgramFolder folder);

Q_SIGNALS:
    void closed();

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    // Escape does what Chiudi does: the window only closes, back to the login.
    void keyPressEvent(QKeyEvent *event) override;

private:
    void change();
    void changeFailed();
    void updateOk();

    ProgramFolder m_folder;
    QLineEdit *txtPasswordOld;
    QLineEdit *txtPasswordNew;
    QLineEdit *txtConferma;
    QPushButton *cmdOK;
};
