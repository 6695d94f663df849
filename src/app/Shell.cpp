#include "app/Shell.h"

#include "app/Avvio.h"
#include "sheets/Fogli_Servizio.h"

Shell::Shell(ProgramFolder folder)
    : m_folder(std::move(folder)), m_avvio(new TfrmAvvio), m_fogli(new TfrmFogli_Servizio(m_folder))
{
    connect(m_avvio, &TfrmAvvio::sheetsRequested, this, [this] { enterWorkArea(m_fogli); });
    connect(m_fogli, &TfrmFogli_Servizio::closed, m_avvio, &QWidget::showMaximized);
    connect(m_avvio, &TfrmAvvio::programEnds, this, &Shell::programEnds);
}

Shell::~Shell()
{
    delete m_fogli;
    delete m_avvio;
}

void Shell::start()
{
    m_avvio->showMaximized();
}

void Shell::enterWorkArea(QWidget *editor)
{
    editor->showMaximized();
    m_avvio->hide();
}
