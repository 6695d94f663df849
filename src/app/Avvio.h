#pragma once

#include "ui/Look.h"

// The launcher: the two work areas, the information, guide and splash icons, the maker's strip
// and the exit cross. Long-lived; closing it ends the program.
class TfrmAvvio : public WorkWindow
{
    Q_OBJECT
public:
    explicit TfrmAvvio(QWidget *parent = nullptr);

Q_SIGNALS:
    void driversRequested();
    void sheetsRequested();
    void infoRequested();
    void guideRequested();
    void splashRequested();
    void siteRequested();
    void programEnds();

protected:
    void closeEvent(QCloseEvent *event) override;
};
