#pragma once

#include "storage/ProgramFolder.h"

#include <QObject>

class TfrmAnagrafica;
class TfrmAvvio;
class TfrmCambiaPassword;
class TfrmFogli_Servizio;
class TfrmPassword;

// Creates the long-lived windows once, in their order, and moves between them.
class Shell : public QObject
{
    Q_OBJECT
public:
    explicit Shell(ProgramFolder folder);
    ~Shell() override;

    // Shows the login window, the only window visible at start.
    void start();

    TfrmPassword *password() const { return m_password; }
    TfrmAvvio *avvio() const { return m_avvio; }
    TfrmCambiaPassword *cambiaPassword() const { return m_cambiaPassword; }
    TfrmAnagrafica *anagrafica() const { return m_anagrafica; }
    TfrmFogli_Servizio *fogliServizio() const { return m_fogli; }

Q_SIGNALS:
    void programEnds();

private:
    // Shows one long-lived window and hides the one the user leaves.
    static void moveTo(QWidget *shown, QWidget *left);

    ProgramFolder m_folder;
    TfrmPassword *m_password;
    TfrmAvvio *m_avvio;
    TfrmCambiaPassword *m_cambiaPassword;
    TfrmAnagrafica *m_anagrafica;
    TfrmFogli_Servizio *m_fogli;
};
