#pragma once

#include "storage/ProgramFolder.h"

#include <QObject>

class TfrmAnagrafica;
class TfrmAvvio;
class TfrmCambiaPassword;
class TfrmFogli_Servizio;
class TfrmPassword;

// Creates the long-lived windows and moves between them. Only the login window is built at start;
// each other one is built the first time it is needed and kept from then on.
class Shell : public QObject
{
    Q_OBJECT
public:
    explicit Shell(ProgramFolder folder);
    ~Shell() override;

    // Shows the login window, the only window visible at start.
    void start();

    TfrmPassword *password() const { return m_password; }
    // Each builds its window if it does not exist yet.
    TfrmAvvio *avvio();
    TfrmCambiaPassword *cambiaPassword();
    TfrmAnagrafica *anagrafica();
    TfrmFogli_Servizio *fogliServizio();

Q_SIGNALS:
    void programEnds();

private:
    // Shows one long-lived window and hides the one the user leaves.
    static void moveTo(QWidget *shown, QWidget *left);

    ProgramFolder m_folder;
    TfrmPassword *m_password;
    TfrmAvvio *m_avvio = nullptr;
    TfrmCambiaPassword *m_cambiaPassword = nullptr;
    TfrmAnagrafica *m_anagrafica = nullptr;
    TfrmFogli_Servizio *m_fogli = nullptr;
};
