/*
 * Builds the search window: a criteria panel of line edits laid out from the search's definition,
 * replaced by a shared result panel once Cerca has collected the matching lines from the archive.
 * Each opening records its caller's mode and receiver. A chosen result is looked up again in the
 * archive and given to the receiver for the mode held in lblMemory, and then the window accepts.
 * However the window closes, the result list is emptied and the waiting text hidden.
 */
#include "search/SearchWindow.h"

#include "search/ListPanel.h"
#include "storage/ArchiveFile.h"
#include "storage/Text.h"
#include "ui/Accessibility.h"
#include "ui/EnterChain.h"
#include "ui/FocusHighlight.h"
#include "ui/MessageBox.h"
#include "ui/Picture.h"
#include "ui/Widgets.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QShowEvent>

namespace {

constexpr QSize kClientSize{862, 560};
// The criteria stand in two columns right of the decorative picture; wide ones span both.
constexpr int kLeft = 178;
// Narrow boxes are one column wide less 8 pixels. Rows are kRow apart, with the label at the row's
// top and its box 24 pixels below.
constexpr int kColumn = 334;
constexpr int kTop = 116;
constexpr int kRow = 66;

// A label that is never shown and only holds text: the caller mode, and the number search writes.
QLabel *hiddenLabel(QWidget *parent, const QString &name)
{
    auto *label = new QLabel(parent);
    label->setObjectName(name);
    label->hide();
    return label;
}

} // namespace

SearchWindow::SearchWindow(criteria::Search kind, ProgramFolder folder, QWidget *parent)
    : FixedDialog(QString::fromUtf16(criteria::definition(kind).caption), kClientSize, parent),
      m_def(criteria::definition(kind)), m_folder(std::move(folder)), panAvvio(new QWidget(this)),
      panContainer(new ListPanel(u"panContainer"_qs, u"RISULTATI DI RICERCA"_qs, ListPanel::TabOrder::Search,
                                 m_def.findHighlight, true, this)),
      lblMemory(hiddenLabel(this, u"lblMemory"_qs)), lblConta(hiddenLabel(this, u"lblConta"_qs))
{
    setObjectName(QString::fromUtf16(m_def.window));
    // This sets the application-wide default locale, so every QLocale built afterwards is Italian,
    // not only this window's.
    QLocale::setDefault(QLocale(QLocale::Italian, QLocale::Italy));
    panAvvio->setObjectName(u"panAvvio"_qs);
    panAvvio->setGeometry(QRect(QPoint(), kClientSize));
    panContainer->setGeometry(QRect(QPoint(), kClientSize));
    panContainer->hide();
    buildCriteria(panAvvio);

    connect(panContainer, &ListPanel::closeRequested, this, &QDialog::reject);
    connect(panContainer, &ListPanel::printRequested, this,
            [this] { panContainer->print(QString::fromUtf16(m_def.printTitle)); });
    connect(panContainer, &ListPanel::entryChosen, this, &SearchWindow::openEntry);
    // finished is emitted on accept and on reject alike, so the list is emptied and the waiting
    // text hidden whichever way the window ends.
    connect(this, &QDialog::finished, this, [this] {
        panContainer->clear();
        lblAttendere->hide();
    });
    look::centre(this);
}

void SearchWindow::buildCriteria(QWidget *panel)
{
    QLabel *explanation = widgets::panel(panel, u"imgSpiega"_qs, {8, 8, 846, 92}, u"white"_qs);
    explanation->setText(
        u"Immettere nei campi prescelti una o più parole consecutive presenti nelle schede da "
        u"trovare e premere il pulsante Cerca.\nLasciare in bianco tutti gli altri campi.\nPer "
        u"ogni ricerca è possibile utilizzare uno o più campi contemporaneamente."_qs);
    explanation->setFont(look::font(u"Verdana"_qs, 9, true));
    explanation->setWordWrap(true);
    explanation->setIndent(10);
    (new Picture(u"imgTrova01"_qs, u"trova"_qs, panel))->setGeometry(16, kTop + 40, 140, 140);

    int row = 0;
    int column = 0;
    QList<QWidget *> chain;
    for (const criteria::Box &def : m_def.boxes) {
        // A wide box never shares a row. Example: narrow then wide puts the narrow box at row 0,
        // column 0, and moves the wide one to row 1, column 0.
        if (def.wide && column == 1) {
            ++row;
            column = 0;
        }
        // Example: a narrow box is 334 - 8 = 326 pixels wide, and a wide one is 2 * 334 - 8 = 660,
        // spanning both columns.
        const int width = def.wide ? 2 * kColumn - 8 : kColumn - 8;
        // Example: the right column of the third row sits at x = 178 + 334 = 512, y = 116 + 2 * 66
        // = 248.
        const QPoint at(kLeft + column * kColumn, kTop + row * kRow);
        const QString name = QString::fromUtf16(def.name);
        // The label's name is the box name with its first three characters replaced by lbl.
        widgets::label(panel, u"lbl"_qs + name.mid(3), QString::fromUtf16(def.label), at,
                       look::font(u"Verdana"_qs, 12));
        auto *box = new QLineEdit(panel);
        box->setObjectName(name);
        accessibility::nameBox(box, QString::fromUtf16(def.label));
        box->setFont(look::font(u"Verdana"_qs, 12, true));
        box->setGeometry(at.x(), at.y() + 24, width, 32);
        focus::addHighlightRectangle(box);
        // A direct child frame named eff plus the box name's suffix, if the panel has one, is
        // renamed to the definition's highlight name. Without one nothing changes.
        if (auto *highlight = panel->findChild<QFrame *>(u"eff"_qs + name.mid(3), Qt::FindDirectChildrenOnly))
            highlight->setObjectName(QString::fromUtf16(def.highlight));
        m_boxes << box;
        chain << box;
        // A wide box fills its row. A narrow one moves on to the right column, or from the right
        // column to the next row.
        if (def.wide || ++column == 2) {
            ++row;
            column = 0;
        }
    }
    // The boxes are chained for the Enter key in the order the definition lists them.
    enterkey::chain(chain);

    QPushButton *btnAnnulla = widgets::button(panel, u"btnAnnulla"_qs, u"Chiudi"_qs, {8, 512, 124, 40});
    QPushButton *btnCerca = widgets::button(panel, u"btnCerca"_qs, u"Cerca"_qs, {730, 512, 124, 40});
    lblAttendere = new QLabel(u"Ricerca schede in corso. Attendere..."_qs, panel);
    lblAttendere->setObjectName(u"lblAttendere"_qs);
    lblAttendere->setFont(look::font(u"Verdana"_qs, 10, true));
    lblAttendere->setStyleSheet(u"color: #008B8B;"_qs);
    lblAttendere->setAlignment(Qt::AlignCenter);
    lblAttendere->setGeometry(140, 512, 582, 40);
    lblAttendere->hide();
    // chain.last() needs the definition to have at least one box, as does showEvent's
    // m_boxes.first(). Tab then runs from the last box to Chiudi and then to Cerca.
    setTabOrder(chain.last(), btnAnnulla);
    setTabOrder(btnAnnulla, btnCerca);

    connect(btnAnnulla, &QPushButton::clicked, this, &QDialog::reject);
    // The waiting text appears on press, before clicked fires on release, so it is already up when
    // search starts reading.
    connect(btnCerca, &QPushButton::pressed, lblAttendere, &QWidget::show);
    connect(btnCerca, &QPushButton::clicked, this, &SearchWindow::search);
}

void SearchWindow::setCaller(const QString &mode, archivelists::Receiver receiver)
{
    // lblMemory keeps only the latest mode, while m_receivers keeps one receiver per mode. Setting
    // the same mode again replaces its receiver.
    lblMemory->setText(mode);
    m_receivers.insert(mode, std::move(receiver));
}

void SearchWindow::run(criteria::Search kind, const ProgramFolder &folder, const QString &mode,
                       archivelists::Receiver receiver, QWidget *parent)
{
    // The window lives on the stack: exec blocks until it closes, and the window and its results
    // are destroyed on return.
    SearchWindow window(kind, folder, parent);
    window.setCaller(mode, std::move(receiver));
    window.exec();
}

void SearchWindow::showEvent(QShowEvent *event)
{
    FixedDialog::showEvent(event);
    // Only shows the program asks for reset the find state and move the focus. A show that comes
    // from the window system leaves both as they are.
    if (event->spontaneous())
        return;
    panContainer->restart();
    m_boxes.first()->setFocus();
}

void SearchWindow::search()
{
    QStringList texts;
    for (const QLineEdit *box : m_boxes)
        texts << box->text();
    lines::Collector collector = criteria::collector(m_def, texts);
    // The number from the matcher is stored in a hidden label before the archive is read.
    lblConta->setNum(criteria::Matcher(m_def, texts).given());
    // Painted before a long read, so the waiting text is seen.
    repaint();
    // On a failed read the window stays on the criteria panel, and no result is shown.
    if (!archivelists::collect(m_folder, m_def.archive, collector)) {
        MessageBox::plain(this, ArchiveFile::accessMessage());
        return;
    }
    const QList<QByteArray> found = collector.take();
    panContainer->setCount(criteria::countLine(m_def, found.size()));
    panContainer->setLines(found);
    // panAvvio is never shown again by this window, so the results stay on screen for the rest of
    // this opening.
    panAvvio->hide();
    panContainer->show();
    panContainer->restart();
}

// The chosen line is looked up again in the archive to get its position and record, and the
// receiver is picked by the trimmed text of lblMemory. The window accepts in every case, even when
// nothing was selected, found or received.
void SearchWindow::openEntry(const QByteArray &entry, bool selected)
{
    qint64 position = 0;
    QByteArray record;
    const archivelists::Receiver receiver = m_receivers.value(text::trimmed(lblMemory->text()));
    if (selected &&
        archivelists::findEntry(m_folder, m_def.archive, m_def.line(), entry, &position, &record) &&
        position > 0 && receiver)
        receiver(position, record);
    accept();
}
