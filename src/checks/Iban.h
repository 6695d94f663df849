/*
 * Declares the IBAN check as a CheckWindow with its own design.
 */
#pragma once

#include "checks/CheckWindow.h"

class TfrmIban : public CheckWindow
{
    Q_OBJECT
public:
    explicit TfrmIban(QWidget *parent = nullptr);
};
