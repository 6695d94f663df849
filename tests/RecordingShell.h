#pragma once

#include "app/OpenURL.h"

#include <QStringList>

// Stands in for the shell while it lives and keeps every text it was asked to open.
class RecordingShell : public ShellBackend
{
public:
    RecordingShell() { TMisc::setBackend(this); }
    ~RecordingShell() override { TMisc::setBackend(nullptr); }
    void open(const QString &text) override { opened << text; }

    QStringList opened;
};
