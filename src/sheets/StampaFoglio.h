#pragma once

#include "reports/PrintWindow.h"

// "Stampa documento": prints the service sheet, filled from the editor's boxes.
class TfrmStampaFoglio : public PrintWindow
{
    Q_OBJECT
public:
    TfrmStampaFoglio(const report::ControlTexts &boxes, QWidget *parent);
};

// Fills the service sheet from the boxes and hands it to the preview or the printer.
std::function<bool()> sendServiceSheet(const report::ControlTexts &boxes, QWidget *window,
                                       bool (*out)(const report::Template &, QWidget *));
