/*
 * Builds the program's long-lived windows on demand and routes their signals into moves between
 * them. The login window leads to the launcher or to the change-password window. The launcher
 * leads to the two editors, and each editor's close returns to the launcher. Every window's
 * programEnds, except the editors', is forwarded as the shell's own.
 */
#include "app/Shell.h"

#include "app/Avvio.h"
#include "app/CambiaPassword.h"
#include "app/Password.h"
#include "drivers/Anagrafica.h"
#include "sheets/Fogli_Servizio.h"
#include "ui/Look.h"

Shell::Shell(ProgramFolder folder) : m_folder(std::move(folder)), m_password(new TfrmPassword(m_folder))
{
    connect(m_password, &TfrmPassword::accepted, this, [this] { moveTo(avvio(), m_password); });
    connect(m_password, &TfrmPassword::changePasswordRequested, this,
            [this] { moveTo(cambiaPassword(), m_password); });
    connect(m_password, &TfrmPassword::programEnds, this, &Shell::programEnds);
}

// Windows never built are still null here, and deleting null does nothing.
Shell::~Shell()
{
    delete m_fogli;
    delete m_anagrafica;
    delete m_cambiaPassword;
    delete m_avvio;
    delete m_password;
}

void Shell::start() { m_password->show(); }

TfrmAvvio *Shell::avvio()
{
    if (!m_avvio) {
        m_avvio = new TfrmAvvio(m_folder);
        connect(m_avvio, &TfrmAvvio::driversRequested, this, [this] { moveTo(anagrafica(), m_avvio); });
        connect(m_avvio, &TfrmAvvio::sheetsRequested, this, [this] { moveTo(fogliServizio(), m_avvio); });
        connect(m_avvio, &TfrmAvvio::programEnds, this, &Shell::programEnds);
    }
    return m_avvio;
}

TfrmCambiaPassword *Shell::cambiaPassword()
{
    if (!m_cambiaPassword) {
        m_cambiaPassword = new TfrmCambiaPassword(m_folder);
        // The change-password window is not hidden by the shell; its closed signal only brings the
        // login window back, empty.
        connect(m_cambiaPassword, &TfrmCambiaPassword::closed, m_password, &TfrmPassword::showEmpty);
    }
    return m_cambiaPassword;
}

TfrmAnagrafica *Shell::anagrafica()
{
    if (!m_anagrafica) {
        m_anagrafica = new TfrmAnagrafica(m_folder);
        // No window is passed to hide, because the editor is already closing.
        connect(m_anagrafica, &TfrmAnagrafica::closed, this, [this] { moveTo(avvio(), nullptr); });
    }
    return m_anagrafica;
}

TfrmFogli_Servizio *Shell::fogliServizio()
{
    if (!m_fogli) {
        m_fogli = new TfrmFogli_Servizio(m_folder);
        connect(m_fogli, &TfrmFogli_Servizio::closed, this, [this] { moveTo(avvio(), nullptr); });
    }
    return m_fogli;
}

void Shell::moveTo(QWidget *shown, QWidget *left)
{
    // Work windows open maximised; any other keeps its own size.
    if (qobject_cast<WorkWindow *>(shown))
        shown->showMaximized();
    else
        shown->show();
    if (left)
        left->hide();
}
