/*
 * Shows one summary list in a dialog. Each show the program asks for reads the archive anew
 * through the summary's collector and fills the shared list panel. A chosen entry is found again
 * in the archive and passed to the editor's callback, and then the dialog accepts.
 */
#include "search/SummaryWindow.h"

#include "search/ListPanel.h"
#include "storage/ArchiveFile.h"
#include "ui/MessageBox.h"

#include <QLocale>
#include <QShowEvent>

namespace {
constexpr QSize kClientSize{862, 560};
} // namespace

SummaryWindow::SummaryWindow(summaries::Summary kind, ProgramFolder folder, archivelists::Receiver open,
                             QWidget *parent)
    : FixedDialog(QString::fromUtf16(summaries::definition(kind).caption), kClientSize, parent),
      m_def(summaries::definition(kind)), m_folder(std::move(folder)), m_open(std::move(open)),
      m_list(new ListPanel(u"panContainer"_qs, QString::fromUtf16(m_def.banner), ListPanel::TabOrder::Summary,
                           true, false, this))
{
    setObjectName(QString::fromUtf16(m_def.window));
    // Sets the application-wide default locale, not just this dialog's.
    QLocale::setDefault(QLocale(QLocale::Italian, QLocale::Italy));
    m_list->setGeometry(QRect(QPoint(), kClientSize));
    connect(m_list, &ListPanel::closeRequested, this, &QDialog::reject);
    connect(m_list, &ListPanel::printRequested, this,
            [this] { m_list->print(QString::fromUtf16(m_def.printTitle)); });
    connect(m_list, &ListPanel::entryChosen, this, &SummaryWindow::openEntry);
    // The list is emptied on every ending, accept or reject, so the lines read are not kept once
    // the dialog is done.
    connect(this, &QDialog::finished, m_list, &ListPanel::clear);
    look::centre(this);
}

void SummaryWindow::showEvent(QShowEvent *event)
{
    FixedDialog::showEvent(event);
    if (!event->spontaneous())
        fill();
}

void SummaryWindow::fill()
{
    // restart comes before the read, so the find state is reset even when the read fails.
    m_list->restart();
    lines::Collector collector = summaries::collector(m_def);
    const bool complete = archivelists::collect(m_folder, m_def.archive, collector);
    // Whatever was collected is listed, even after a failed read.
    m_list->setLines(collector.take());
    // The list keeps what was read; the user learns that it may be incomplete.
    if (!complete)
        MessageBox::error(this, ArchiveFile::accessMessage());
}

void SummaryWindow::openEntry(const QByteArray &entry, bool selected)
{
    qint64 position = 0;
    QByteArray record;
    // m_open is called only when an entry was selected, found again at a positive position, and a
    // callback was given. accept runs in every case, so a failed lookup simply closes the dialog.
    if (selected &&
        archivelists::findEntry(m_folder, m_def.archive, m_def.line(), entry, &position, &record) &&
        position > 0 && m_open)
        m_open(position, record);
    accept();
}
