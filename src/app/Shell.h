#pragma once

#include "storage/ProgramFolder.h"

#include <QObject>

class TfrmAvvio;
class TfrmFogli_Servizio;

// Creates the long-lived windows once, in their order, and moves between them.
class Shell : public QObject
{
    Q_OBJECT
public:
    explicit Shell(ProgramFolder folder);
    ~Shell() override;

    // Shows the first window of the run.
    void start();

    TfrmAvvio *avvio() const { return m_avvio; }
    TfrmFogli_Servizio *fogliServizio() const { return m_fogli; }

Q_SIGNALS:
    void programEnds();

private:
    void enterWorkArea(QWidget *editor);

    ProgramFolder m_folder;
    TfrmAvvio *m_avvio;
    TfrmFogli_Servizio *m_fogli;
};
