#include "search/ListPanel.h"

#include "reports/Printouts.h"
#include "reports/ReportOutput.h"
#include "search/Lines.h"
#include "ui/Accessibility.h"
#include "ui/Banner.h"
#include "ui/EnterChain.h"
#include "ui/FocusHighlight.h"
#include "ui/Look.h"
#include "ui/MessageBox.h"
#include "ui/Picture.h"
#include "ui/Widgets.h"

#include <QDate>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMouseEvent>
#include <QPushButton>
#include <QTimer>

namespace {
// Every entry is laid out this wide, so long lines scroll sideways.
constexpr int kItemWidth = 1600;
} // namespace

void LineListModel::setLines(QList<QByteArray> lines)
{
    beginResetModel();
    m_lines = std::move(lines);
    endResetModel();
}

int LineListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_lines.size());
}

QVariant LineListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_lines.size())
        return {};
    switch (role) {
    case Qt::DisplayRole:
        return lines::decode(m_lines[index.row()]);
    case Qt::SizeHintRole:
        return m_itemSize;
    default:
        return {};
    }
}

ListPanel::ListPanel(const QString &name, const QString &banner, TabOrder order, bool findHighlight,
                     bool countLine, QWidget *parent)
    : QWidget(parent), m_model(new LineListModel(this)), txtTrova(new QLineEdit(this)),
      btnTrova(widgets::button(this, u"btnTrova"_qs, u"Trova"_qs, {670, 136, 120, 36})),
      lstRecords(new QListView(this))
{
    setObjectName(name);
    (new Banner(u"imgLogo"_qs, u"trova"_qs, banner, {}, this))->setGeometry(8, 8, 846, 60);

    QLabel *instructions = widgets::panel(this, u"icoIstruzioni01"_qs, {8, 74, 846, 52}, u"white"_qs);
    instructions->setText(
        u"Immettere una o più parole consecutive presenti nella scheda in elenco da cercare e "
        u"premere il pulsante Trova.\nPer spostarsi sulla voce successiva contenente la stessa "
        u"chiave di ricerca, fare di nuovo clic su Trova."_qs);
    instructions->setFont(look::font(u"Verdana"_qs, 9));
    instructions->setWordWrap(true);
    instructions->setIndent(10);

    (new Picture(u"imgLente"_qs, u"trova"_qs, this))->setGeometry(8, 136, 36, 36);
    txtTrova->setObjectName(u"txtTrova"_qs);
    accessibility::nameBox(txtTrova, u"Parole da trovare"_qs);
    txtTrova->setFont(look::font(u"Verdana"_qs, 12, true));
    txtTrova->setGeometry(54, 138, 600, 32);
    if (findHighlight)
        focus::addHighlightRectangle(txtTrova);
    enterkey::moveTo(txtTrova, btnTrova);

    lstRecords->setObjectName(u"lstRecords"_qs);
    lstRecords->setGeometry(8, 182, 846, 296);
    lstRecords->setModel(m_model);
    lstRecords->setUniformItemSizes(true);
    lstRecords->setFont(look::font(u"Courier New"_qs, 12));
    lstRecords->setStyleSheet(u"QListView { color: black; background: white; }"_qs);
    lstRecords->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    lstRecords->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    lstRecords->setSelectionMode(QAbstractItemView::SingleSelection);
    lstRecords->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lstRecords->viewport()->installEventFilter(this);
    m_model->setItemSize({kItemWidth, lstRecords->fontMetrics().height() + 2});

    auto *hint = new QLabel(u"Fare doppio clic sulla voce in elenco per richiamare la scheda"_qs, this);
    hint->setObjectName(u"lblRigo03"_qs);
    hint->setFont(look::font(u"Verdana"_qs, 9, true));
    hint->setStyleSheet(u"color: #DC143C;"_qs);
    hint->setAlignment(Qt::AlignCenter);
    hint->setGeometry(8, 484, 846, 22);

    QPushButton *btnChiudi = widgets::button(this, u"btnChiudi"_qs, u"Chiudi"_qs, {8, 512, 124, 40});
    QPushButton *btnStampa = widgets::button(this, u"btnStampa"_qs, u"Stampa"_qs, {730, 512, 124, 40});
    if (countLine) {
        lblTrovate = new QLabel(this);
        lblTrovate->setObjectName(u"lblTrovate"_qs);
        lblTrovate->setFont(look::font(u"Verdana"_qs, 10, true));
        lblTrovate->setStyleSheet(u"color: #008B8B;"_qs);
        lblTrovate->setAlignment(Qt::AlignCenter);
        lblTrovate->setGeometry(140, 512, 582, 40);
    }

    const QList<QWidget *> chain =
        order == TabOrder::Summary ? QList<QWidget *>{txtTrova, lstRecords, btnStampa, btnTrova, btnChiudi}
                                   : QList<QWidget *>{txtTrova, btnTrova, lstRecords, btnStampa, btnChiudi};
    for (qsizetype i = 0; i + 1 < chain.size(); ++i)
        setTabOrder(chain[i], chain[i + 1]);

    connect(btnTrova, &QPushButton::clicked, this, &ListPanel::quickFind);
    connect(btnChiudi, &QPushButton::clicked, this, &ListPanel::closeRequested);
    connect(btnStampa, &QPushButton::clicked, this, [this] { Q_EMIT printRequested(); });
}

void ListPanel::setLines(QList<QByteArray> lines) { m_model->setLines(std::move(lines)); }

void ListPanel::setCount(const QString &text)
{
    if (lblTrovate)
        lblTrovate->setText(text);
}

void ListPanel::restart()
{
    m_find.forget();
    txtTrova->clear();
    txtTrova->setFocus();
}

void ListPanel::clear() { m_model->setLines({}); }

void ListPanel::quickFind()
{
    if (m_model->lines().isEmpty()) {
        MessageBox::plain(this, u"Ricerca non applicabile: la lista non contiene nessuna voce."_qs);
        return;
    }
    const QModelIndex current = lstRecords->selectionModel()->selectedIndexes().value(0);
    const int row = m_find.find(m_model->lines(), current.isValid() ? current.row() : -1, txtTrova->text());
    const QModelIndex chosen = m_model->index(row);
    lstRecords->setCurrentIndex(chosen);
    lstRecords->scrollTo(chosen);
}

void ListPanel::print(const QString &title)
{
    QStringList text;
    text.reserve(m_model->lines().size());
    for (const QByteArray &line : m_model->lines())
        text << lines::decode(line);
    report::Template summary = printouts::summary();
    if (printouts::fillSummary(summary, title, text, QDate::currentDate()))
        ReportOutput::print(summary, this);
}

bool ListPanel::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != lstRecords->viewport())
        return QWidget::eventFilter(watched, event);
    const QEvent::Type type = event->type();
    const bool press = type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick;
    if (!press && type != QEvent::MouseButtonRelease)
        return false;
    // Handled once the view has selected the entry under the pointer, if any: a double-click below
    // the last line opens the entry chosen before, and with none chosen, chooses nothing.
    if (type == QEvent::MouseButtonDblClick)
        QTimer::singleShot(0, this, &ListPanel::chooseSelected);
    // The view would drop the selection for a click where there is no line; it only takes the focus.
    if (lstRecords->indexAt(static_cast<QMouseEvent *>(event)->position().toPoint()).isValid())
        return false;
    if (press)
        lstRecords->setFocus(Qt::MouseFocusReason);
    return true;
}

void ListPanel::chooseSelected()
{
    const QModelIndex selected = lstRecords->selectionModel()->selectedIndexes().value(0);
    Q_EMIT entryChosen(selected.isValid() ? m_model->lines().at(selected.row()) : QByteArray(),
                       selected.isValid());
}
