/*
 * Declares the codice fiscale check as a CheckWindow with its own design.
 */
#pragma once

#include "checks/CheckWindow.h"

class TfrmCodFisc : public CheckWindow
{
    Q_OBJECT
public:
    explicit TfrmCodFisc(QWidget *parent = nullptr);
};
