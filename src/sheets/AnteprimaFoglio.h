#pragma once

#include "reports/PrintWindow.h"

// "Anteprima di stampa": shows the service sheet on screen, filled from the editor's boxes.
class TfrmAnteprimaFoglio : public PrintWindow
{
    Q_OBJECT
public:
    TfrmAnteprimaFoglio(const report::ControlTexts &boxes, QWidget *parent);
};
