#pragma once

#include "reports/PrintWindow.h"

// "Stampa documento": prints the driver record from the editor's boxes, with the time of printing.
class TfrmStampaConduttore : public PrintWindow
{
    Q_OBJECT
public:
    TfrmStampaConduttore(const report::ControlTexts &boxes, QWidget *parent);
};
