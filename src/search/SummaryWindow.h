#pragma once

#include "search/ArchiveLists.h"
#include "search/Summaries.h"
#include "ui/Look.h"

class ListPanel;

// The four summary lists (frmServizio, frmFerie, frmTrasferte, frmFogliAperti): one window driven
// by the summary's row of the table. A double-clicked entry goes to `open` in the editor below.
class SummaryWindow : public FixedDialog
{
    Q_OBJECT
public:
    SummaryWindow(summaries::Summary kind, ProgramFolder folder, archivelists::Receiver open,
                  QWidget *parent);

protected:
    void showEvent(QShowEvent *event) override;

private:
    void fill();
    void openEntry(const QByteArray &entry, bool selected);

    const summaries::Definition &m_def;
    ProgramFolder m_folder;
    archivelists::Receiver m_open;
    ListPanel *m_list;
};
