#pragma once

#include "ui/Look.h"

// The maker's presentation, with a link to its web site.
class TfrmSplash : public FixedDialog
{
    Q_OBJECT
public:
    explicit TfrmSplash(QWidget *parent);
};
