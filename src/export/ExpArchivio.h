#pragma once

#include "storage/ProgramFolder.h"
#include "ui/Look.h"

class ExportModel;
class InfoLine;
class QTableView;
struct ExportSet;

// A whole archive in a grid, written on request to a worksheet file. The two export windows
// differ only in the design they are built from.
class TfrmExpArchivio : public FixedDialog
{
    Q_OBJECT
public:
    struct Design
    {
        const char16_t *objectName;
        const char16_t *caption;
        const ExportSet &(*set)();
        const char16_t *guideTitle;
        const char16_t *guideIntro;
    };

    TfrmExpArchivio(const Design &design, ProgramFolder folder, QWidget *parent);

    QTableView *grid() const { return grdRecords; }
    ExportModel *model() const { return m_model; }
    // True once the grid holds every record of the archive.
    bool isComplete() const { return m_complete; }

    // Commands.
    void exportArchive();
    void showHelp();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void fill();

    const Design &m_design;
    ProgramFolder m_folder;
    ExportModel *m_model;
    QTableView *grdRecords;
    InfoLine *panInfo;
    bool m_filled = false;
    bool m_complete = false;
};

// The service-sheet archive to Navolta.xls.
class TfrmExpFogli : public TfrmExpArchivio
{
    Q_OBJECT
public:
    TfrmExpFogli(ProgramFolder folder, QWidget *parent);
};

// The driver archive to Conducenti.xls.
class TfrmExpAnagrafica : public TfrmExpArchivio
{
    Q_OBJECT
public:
    TfrmExpAnagrafica(ProgramFolder folder, QWidget *parent);
};
