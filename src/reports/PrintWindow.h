#pragma once

#include "reports/Report.h"
#include "ui/Look.h"

#include <functional>

// The small window in front of a printout: what it does, "Annulla" and the action button. The action
// fills the template and sends it out; a failure shows the window's message. Either way the window
// closes.
class PrintWindow : public FixedDialog
{
    Q_OBJECT
public:
    struct Design
    {
        QString caption;
        QString icon;
        QString heading;
        QStringList lines;
        QString action;
        QString failure;
    };

    // The print windows' design: "Stampa documento" with the given failure message.
    static Design printing(const QString &failure);

    // `run` returns false on any failure.
    PrintWindow(const Design &design, std::function<bool()> run, QWidget *parent);

private:
    std::function<bool()> m_run;
};
