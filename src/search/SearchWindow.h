#pragma once

#include "search/ArchiveLists.h"
#include "search/Criteria.h"
#include "ui/Look.h"

#include <QHash>

class ListPanel;
class QLabel;
class QLineEdit;
class QWidget;

// The two searches (frmTrovaFogli, frmTrovaAnagrafica): one window driven by the search's criteria
// table. The criteria panel gives way to the result panel after the one search of each opening.
class SearchWindow : public FixedDialog
{
    Q_OBJECT
public:
    SearchWindow(criteria::Search kind, ProgramFolder folder, QWidget *parent);

    // Who opened the window, written into lblMemory, and what a double-clicked result does for that
    // caller. A double-click acts only when the caller mode, trimmed, has a receiver.
    void setCaller(const QString &mode, archivelists::Receiver receiver);

    void search();

    // Opens the window modally for a caller, as the editors do, and discards it when it closes.
    static void run(criteria::Search kind, const ProgramFolder &folder, const QString &mode,
                    archivelists::Receiver receiver, QWidget *parent);

protected:
    void showEvent(QShowEvent *event) override;

private:
    void buildCriteria(QWidget *panel);
    void openEntry(const QByteArray &entry, bool selected);

    const criteria::Definition &m_def;
    ProgramFolder m_folder;
    QHash<QString, archivelists::Receiver> m_receivers;
    QList<QLineEdit *> m_boxes;
    QWidget *panAvvio;
    ListPanel *panContainer;
    QLabel *lblAttendere = nullptr;
    QLabel *lblMemory;
    QLabel *lblConta;
};
