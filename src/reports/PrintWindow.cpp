/*
 * Builds the fixed-size confirmation dialog shown before a printout, and supplies the design texts
 * for its printing variant.
 */
#include "reports/PrintWindow.h"

#include "ui/Banner.h"
#include "ui/MessageBox.h"
#include "ui/Widgets.h"

#include <QLabel>
#include <QPushButton>

PrintWindow::PrintWindow(const Design &design, std::function<bool()> run, QWidget *parent)
    : FixedDialog(design.caption, {364, 287}, parent), m_run(std::move(run))
{
    QLabel *panel = widgets::panel(this, u"shpSfondo"_qs, {10, 10, 344, 210}, u"white"_qs);
    auto *logo = new Banner(u"imgLogo"_qs, design.icon, design.heading, design.lines, panel);
    logo->setOnWhite(true);
    logo->setGeometry(4, 4, 336, 202);

    QPushButton *cancel = widgets::button(this, u"btnAnnulla"_qs, u"Annulla"_qs, {10, 232, 160, 42});
    QPushButton *act = widgets::button(this, u"btnStampa"_qs, design.action, {194, 232, 160, 42});
    setTabOrder(cancel, act);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    // The failure message is captured into the slot. accept runs after a failure too, so the
    // warning shows first and the dialog then closes.
    connect(act, &QPushButton::clicked, this, [this, failure = design.failure] {
        if (!m_run())
            MessageBox::warning(this, failure);
        accept();
    });
    // Centred on the parent's top-level window rather than on the parent widget itself.
    if (parent)
        look::centre(this, parent->window());
}

PrintWindow::Design PrintWindow::printing(const QString &failure)
{
    return {
        u" Stampa documento"_qs,
        u"stampante"_qs,
        u"Stampa documento"_qs,
        {u"Questa operazione provvederà a stampare su carta il documento con i dati immessi nei campi di testo."_qs,
         u"Premere il pulsante Stampa per dare avvio alla stampa su carta oppure premere Annulla per "
         u"annullare "
         u"l'operazione."_qs},
        u"Stampa"_qs,
        failure};
}
