#include "reports/PrintWindow.h"

#include "ui/Banner.h"
#include "ui/MessageBox.h"
#include "ui/Widgets.h"

#include <QLabel>
#include <QPushButton>

PrintWindow::PrintWindow(const Design &design, std::function<bool()> run, QWidget *parent)
    : FixedDialog(design.caption, {364, 287}, parent), m_run(std::move(run))
{
    auto *panel = new QLabel(this);
    panel->setObjectName(u"shpSfondo"_qs);
    panel->setGeometry(10, 10, 344, 210);
    panel->setStyleSheet(u"#shpSfondo { background: white; border-radius: 6px; }"_qs);
    auto *logo = new Banner(u"imgLogo"_qs, design.icon, design.heading, design.lines, panel);
    logo->setOnWhite(true);
    logo->setGeometry(4, 4, 336, 202);

    QPushButton *cancel = widgets::button(this, u"btnAnnulla"_qs, u"Annulla"_qs, {10, 232, 160, 42});
    QPushButton *act = widgets::button(this, u"btnStampa"_qs, design.action, {194, 232, 160, 42});
    setTabOrder(cancel, act);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(act, &QPushButton::clicked, this, [this, failure = design.failure] {
        if (!m_run())
            MessageBox::warning(this, failure);
        accept();
    });
    if (parent)
        look::centre(this, parent->window());
}
