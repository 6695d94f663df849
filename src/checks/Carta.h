/*
 * Declares the credit-card check as a CheckWindow with its own design.
 */
#pragma once

#include "checks/CheckWindow.h"

class TfrmCarta : public CheckWindow
{
    Q_OBJECT
public:
    explicit TfrmCarta(QWidget *parent = nullptr);
};
