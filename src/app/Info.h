#pragma once

#include "ui/Look.h"

// The information window: what the program is, where it keeps the firm's files and who makes it,
// with the maker's e-mail link.
class TfrmInfo : public FixedDialog
{
    Q_OBJECT
public:
    explicit TfrmInfo(QWidget *parent, const QString &dataFolder = {});
};
