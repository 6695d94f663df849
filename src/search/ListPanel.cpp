/*
 * Shows archive lines in a searchable list panel and turns the user's choice into a signal.
 * LineListModel keeps the lines as raw bytes and decodes them only for display; the owner fills it
 * through setLines and reads the choice from entryChosen. Enter, Space, a double-click or an
 * assistive tool's press action all lead to chooseSelected, which emits the selected raw line,
 * while quickFind moves the selection through m_find and print decodes every line into a summary
 * report. Assistive tools see the view, through a factory, as a one-column table whose row
 * interfaces are made on demand and dropped on model changes.
 */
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

#include <QAccessible>
#include <QAccessibleWidget>
#include <QDate>
#include <QEvent>
#include <QHash>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

namespace {
// Every entry is laid out this wide, so long lines scroll sideways.
constexpr int kItemWidth = 1600;

// One line of a list to assistive tools: its text and place, opened by its default action as by a
// double-click, selected or not by its second one.
class LineAccessible : public QAccessibleInterface,
                       public QAccessibleTableCellInterface,
                       public QAccessibleActionInterface
{
public:
    // A cell holds only the view and its row number; every query reads the model afresh, so the
    // cell stays meaningful only while the model has more than row rows.
    LineAccessible(LineListView *view, int row) : m_view(view), m_row(row) {}

    void *interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::TableCellInterface)
            return static_cast<QAccessibleTableCellInterface *>(this);
        if (type == QAccessible::ActionInterface)
            return static_cast<QAccessibleActionInterface *>(this);
        return nullptr;
    }

    // The view is held through a QPointer, so once it is destroyed every query here answers empty
    // instead of reaching it.
    bool isValid() const override { return m_view && m_view->model() && m_row < m_view->model()->rowCount(); }
    // A cell has no QObject of its own; it is reached only through the list's interface.
    QObject *object() const override { return nullptr; }
    QAccessibleInterface *childAt(int, int) const override { return nullptr; }
    // The parent is the list's interface, which answers for the cells as a table.
    QAccessibleInterface *parent() const override { return QAccessible::queryAccessibleInterface(m_view); }
    QAccessibleInterface *child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }
    QString text(QAccessible::Text t) const override
    {
        // Only the Name text is given: the decoded line exactly as the model shows it.
        return t == QAccessible::Name && isValid() ? index().data().toString() : QString();
    }
    void setText(QAccessible::Text, const QString &) override {}
    QRect rect() const override
    {
        if (!isValid())
            return {};
        // The line's rectangle is clipped to the visible viewport and moved into screen
        // coordinates, so a line scrolled out of view gets an empty rectangle.
        const QRect r = m_view->visualRect(index()).intersected(m_view->viewport()->rect());
        return r.translated(m_view->viewport()->mapToGlobal(QPoint()));
    }
    QAccessible::Role role() const override { return QAccessible::ListItem; }
    QAccessible::State state() const override
    {
        QAccessible::State s;
        if (!isValid())
            return s;
        s.selectable = true;
        s.focusable = true;
        s.selected = isSelected();
        s.focused = m_view->hasFocus() && m_view->currentIndex() == index();
        // A line outside the viewport is reported as both invisible and offscreen.
        s.invisible = m_view->visualRect(index()).intersected(m_view->viewport()->rect()).isEmpty();
        s.offscreen = s.invisible;
        return s;
    }

    bool isSelected() const override { return isValid() && m_view->selectionModel()->isSelected(index()); }
    QList<QAccessibleInterface *> columnHeaderCells() const override { return {}; }
    QList<QAccessibleInterface *> rowHeaderCells() const override { return {}; }
    int columnIndex() const override { return 0; }
    int rowIndex() const override { return m_row; }
    int columnExtent() const override { return 1; }
    int rowExtent() const override { return 1; }
    QAccessibleInterface *table() const override { return parent(); }

    // Press opens the line as a double-click would; toggle flips its selection.
    QStringList actionNames() const override { return {pressAction(), toggleAction()}; }
    void doAction(const QString &action) override
    {
        if (!isValid())
            return;
        if (action == pressAction()) {
            m_view->openRow(m_row);
        } else if (action == toggleAction()) {
            // Toggling deselects a selected line; otherwise it clears every other selection so
            // only this line is selected.
            m_view->selectionModel()->select(index(), isSelected() ? QItemSelectionModel::Deselect
                                                                   : QItemSelectionModel::ClearAndSelect);
        }
    }
    QStringList keyBindingsForAction(const QString &action) const override
    {
        // Only press has a key binding, Return, which the view's key handler also treats as
        // opening.
        return action == pressAction() ? QStringList{u"Return"_qs} : QStringList();
    }

private:
    // The model index is rebuilt from the row on every call; nothing is cached between calls.
    QModelIndex index() const { return m_view->model()->index(m_row, 0); }

    QPointer<LineListView> m_view;
    int m_row;
};

// The list to assistive tools: a one-column table of its lines, made only for the lines asked for,
// since a list may hold a whole archive.
class LineListAccessible : public QAccessibleWidget, public QAccessibleTableInterface
{
public:
    explicit LineListAccessible(LineListView *view) : QAccessibleWidget(view, QAccessible::List) {}
    // Destroying the list interface also unregisters every cell it created.
    ~LineListAccessible() override { forget(); }

    void *interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::TableInterface)
            return static_cast<QAccessibleTableInterface *>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    // Each row is one child, so a child's index equals its row.
    int childCount() const override { return rowCount(); }
    QAccessibleInterface *child(int index) const override { return cellAt(index, 0); }
    int indexOfChild(const QAccessibleInterface *child) const override
    {
        // A child counts as this list's only when the id registered for its row is the child's own
        // id; a stale cell, or one from another list, gives -1.
        const QAccessibleTableCellInterface *cell =
            child ? const_cast<QAccessibleInterface *>(child)->tableCellInterface() : nullptr;
        return cell && m_cells.value(cell->rowIndex()) ==
                           QAccessible::uniqueId(const_cast<QAccessibleInterface *>(child))
                   ? cell->rowIndex()
                   : -1;
    }
    QAccessibleInterface *childAt(int x, int y) const override
    {
        // The screen point is mapped into the viewport to find the line under it.
        const QModelIndex at = view()->indexAt(view()->viewport()->mapFromGlobal(QPoint(x, y)));
        return at.isValid() ? cellAt(at.row(), 0) : nullptr;
    }
    QAccessibleInterface *focusChild() const override
    {
        const QModelIndex current = view()->currentIndex();
        // The focused child is the current line, and only while the list itself holds the focus.
        return view()->hasFocus() && current.isValid() ? cellAt(current.row(), 0) : nullptr;
    }

    QAccessibleInterface *caption() const override { return nullptr; }
    QAccessibleInterface *summary() const override { return nullptr; }
    QAccessibleInterface *cellAt(int row, int column) const override
    {
        // Cells exist only in column 0 and for rows within the model.
        if (column != 0 || row < 0 || row >= rowCount())
            return nullptr;
        // A row asked for again returns the interface registered the first time, until forget
        // drops them all; the 0 that value() gives for an unknown row means no cell yet.
        if (const auto id = m_cells.value(row))
            return QAccessible::accessibleInterface(id);
        // The new cell is registered with QAccessible, which holds it from then on; m_cells only
        // remembers its id so forget can delete it later.
        auto *cell = new LineAccessible(view(), row);
        m_cells.insert(row, QAccessible::registerAccessibleInterface(cell));
        return cell;
    }
    int selectedCellCount() const override { return int(selectedRows().size()); }
    QList<QAccessibleInterface *> selectedCells() const override
    {
        QList<QAccessibleInterface *> cells;
        for (int row : selectedRows())
            cells << cellAt(row, 0);
        return cells;
    }
    QString columnDescription(int) const override { return {}; }
    QString rowDescription(int) const override { return {}; }
    int selectedColumnCount() const override { return 0; }
    int selectedRowCount() const override { return int(selectedRows().size()); }
    int columnCount() const override { return 1; }
    int rowCount() const override { return view()->model() ? view()->model()->rowCount() : 0; }
    QList<int> selectedColumns() const override { return {}; }
    QList<int> selectedRows() const override
    {
        // Rows are read from the selection model, one for each selected index.
        QList<int> rows;
        for (const QModelIndex &i : view()->selectionModel()->selectedIndexes())
            rows << i.row();
        return rows;
    }
    bool isColumnSelected(int) const override { return false; }
    bool isRowSelected(int row) const override { return selectedRows().contains(row); }
    bool selectRow(int row) override
    {
        if (row < 0 || row >= rowCount())
            return false;
        // Selecting a row goes through setCurrentIndex, so it moves the current line as the
        // keyboard would.
        view()->setCurrentIndex(view()->model()->index(row, 0));
        return true;
    }
    bool selectColumn(int) override { return false; }
    bool unselectRow(int row) override
    {
        if (row < 0 || row >= rowCount())
            return false;
        // Deselecting leaves the current line where it is.
        view()->selectionModel()->select(view()->model()->index(row, 0), QItemSelectionModel::Deselect);
        return true;
    }
    bool unselectColumn(int) override { return false; }
    // The lines are made again as they are asked for.
    void modelChange(QAccessibleTableModelChangeEvent *) override { forget(); }

private:
    // The widget is the LineListView given to the constructor, so the static cast holds.
    LineListView *view() const { return static_cast<LineListView *>(widget()); }
    void forget()
    {
        // Deleting through QAccessible removes each cell from its cache and frees it, so no id is
        // left pointing at a freed cell.
        for (const QAccessible::Id id : std::as_const(m_cells))
            QAccessible::deleteAccessibleInterface(id);
        m_cells.clear();
    }

    // Maps each row to its registered interface id; mutable because cells are made on demand
    // inside const queries such as cellAt.
    mutable QHash<int, QAccessible::Id> m_cells;
};

QAccessibleInterface *lineListInterface(const QString &className, QObject *object)
{
    // The factory answers only for widgets whose class name is exactly LineListView's; for
    // anything else it returns nullptr so other factories or the defaults apply.
    if (className == QLatin1StringView(LineListView::staticMetaObject.className()) && object->isWidgetType())
        return new LineListAccessible(static_cast<LineListView *>(object));
    return nullptr;
}

} // namespace

LineListView::LineListView(QWidget *parent) : QListView(parent)
{
    // The function-local static installs the factory once per process, when the first view is
    // built; later views reuse it.
    [[maybe_unused]] static const bool accessible = (QAccessible::installFactory(lineListInterface), true);
}

void LineListView::openRow(int row)
{
    // The row becomes the current index before openRequested, so the handler of that signal finds
    // this row current.
    setCurrentIndex(model()->index(row, 0));
    Q_EMIT openRequested();
}

void LineListView::keyPressEvent(QKeyEvent *event)
{
    const int key = event->key();
    // Return, Enter and Space open only when no modifier other than the keypad one is held; with
    // Shift or Ctrl they reach QListView's own handling.
    if ((key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space) &&
        !(event->modifiers() & ~Qt::KeypadModifier)) {
        // Auto-repeat is swallowed, so holding the key opens only once.
        if (!event->isAutoRepeat())
            Q_EMIT openRequested();
        return;
    }
    QListView::keyPressEvent(event);
}

void LineListView::focusInEvent(QFocusEvent *event)
{
    QListView::focusInEvent(event);
    const Qt::FocusReason why = event->reason();
    // Only keyboard-style focus, such as Tab, into a non-empty list with nothing selected goes on;
    // mouse, window activation and popup focus leave the list as it is.
    if (why == Qt::MouseFocusReason || why == Qt::ActiveWindowFocusReason || why == Qt::PopupFocusReason ||
        !model() || model()->rowCount() == 0 || selectionModel()->hasSelection())
        return;
    // The current line, or else the first line, is made current so the keyboard has a line to act
    // on.
    setCurrentIndex(currentIndex().isValid() ? currentIndex() : model()->index(0, 0));
}

void LineListModel::setLines(QList<QByteArray> lines)
{
    // The reset tells the view and the accessible table that every row changed, which makes the
    // table drop its cells.
    beginResetModel();
    m_lines = std::move(lines);
    endResetModel();
}

int LineListModel::rowCount(const QModelIndex &parent) const
{
    // A flat list: only the invisible root has children.
    return parent.isValid() ? 0 : int(m_lines.size());
}

QVariant LineListModel::data(const QModelIndex &index, int role) const
{
    // An index past the held lines, such as a stale one, gives no data.
    if (!index.isValid() || index.row() >= m_lines.size())
        return {};
    switch (role) {
    case Qt::DisplayRole:
        // Lines are decoded on each display request, so the model never stores text.
        return lines::decode(m_lines[index.row()]);
    case Qt::SizeHintRole:
        // Every line reports the same size, which the view relies on because uniform item sizes
        // are set.
        return m_itemSize;
    default:
        return {};
    }
}

ListPanel::ListPanel(const QString &name, const QString &banner, TabOrder order, bool findHighlight,
                     bool countLine, QWidget *parent)
    : QWidget(parent), m_model(new LineListModel(this)), txtTrova(new QLineEdit(this)),
      btnTrova(widgets::button(this, u"btnTrova"_qs, u"Trova"_qs, {670, 136, 120, 36})),
      lstRecords(new LineListView(this))
{
    // Every child is placed at fixed pixel geometry and owned by the panel through its parent.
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
    // The highlight is added only when the caller asks for it.
    if (findHighlight)
        focus::addHighlightRectangle(txtTrova);
    enterkey::moveTo(txtTrova, btnTrova);

    lstRecords->setObjectName(u"lstRecords"_qs);
    lstRecords->setGeometry(8, 182, 846, 296);
    lstRecords->setModel(m_model);
    lstRecords->setUniformItemSizes(true);
    lstRecords->setFont(look::font(u"Courier New"_qs, 12));
    lstRecords->setStyleSheet(u"QListView { color: black; background: white; }"_qs);
    // Both scroll bars stay visible even when every line fits.
    lstRecords->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    lstRecords->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    lstRecords->setSelectionMode(QAbstractItemView::SingleSelection);
    lstRecords->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The filter sits on the viewport, which is where the mouse presses and releases over the
    // lines arrive; see eventFilter.
    lstRecords->viewport()->installEventFilter(this);
    // Every line's size hint is 1600 pixels wide and one font line plus 2 pixels high; it is
    // measured after the font is set so the height matches it.
    m_model->setItemSize({kItemWidth, lstRecords->fontMetrics().height() + 2});

    auto *hint = new QLabel(u"Fare doppio clic sulla voce in elenco per richiamare la scheda"_qs, this);
    hint->setObjectName(u"lblRigo03"_qs);
    hint->setFont(look::font(u"Verdana"_qs, 9, true));
    hint->setStyleSheet(u"color: #DC143C;"_qs);
    hint->setAlignment(Qt::AlignCenter);
    hint->setGeometry(8, 484, 846, 22);

    QPushButton *btnChiudi = widgets::button(this, u"btnChiudi"_qs, u"Chiudi"_qs, {8, 512, 124, 40});
    QPushButton *btnStampa = widgets::button(this, u"btnStampa"_qs, u"Stampa"_qs, {730, 512, 124, 40});
    // The count label exists only when asked for; otherwise lblTrovate stays null, which setCount
    // checks.
    if (countLine) {
        lblTrovate = new QLabel(this);
        lblTrovate->setObjectName(u"lblTrovate"_qs);
        lblTrovate->setFont(look::font(u"Verdana"_qs, 10, true));
        lblTrovate->setStyleSheet(u"color: #008B8B;"_qs);
        lblTrovate->setAlignment(Qt::AlignCenter);
        lblTrovate->setGeometry(140, 512, 582, 40);
    }

    // The Summary order puts the list right after the find box; otherwise the Trova button comes
    // between them, and in both orders Stampa follows the list.
    const QList<QWidget *> chain =
        order == TabOrder::Summary ? QList<QWidget *>{txtTrova, lstRecords, btnStampa, btnTrova, btnChiudi}
                                   : QList<QWidget *>{txtTrova, btnTrova, lstRecords, btnStampa, btnChiudi};
    // Each pair links a widget to the next one, so n widgets give n - 1 links.
    for (qsizetype i = 0; i + 1 < chain.size(); ++i)
        setTabOrder(chain[i], chain[i + 1]);

    connect(btnTrova, &QPushButton::clicked, this, &ListPanel::quickFind);
    // Every path that opens a line from the keyboard or an assistive tool arrives through
    // openRequested.
    connect(lstRecords, &LineListView::openRequested, this, &ListPanel::chooseSelected);
    connect(btnChiudi, &QPushButton::clicked, this, &ListPanel::closeRequested);
    // The print button only emits printRequested; the owner chooses the title and calls print.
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
    // Restarting forgets the quick-find progress and the text and puts the cursor back in the find
    // box; the list's lines are kept.
    m_find.forget();
    txtTrova->clear();
    txtTrova->setFocus();
}

// Clearing empties the model but keeps the find text and the count label.
void ListPanel::clear() { m_model->setLines({}); }

void ListPanel::quickFind()
{
    // An empty list shows a message instead of searching.
    if (m_model->lines().isEmpty()) {
        MessageBox::plain(this, u"Ricerca non applicabile: la lista non contiene nessuna voce."_qs);
        return;
    }
    const QModelIndex current = lstRecords->selectionModel()->selectedIndexes().value(0);
    // The search starts from the selected line, or from -1 when nothing is selected; m_find picks
    // the row to move to.
    const int row = m_find.find(m_model->lines(), current.isValid() ? current.row() : -1, txtTrova->text());
    const QModelIndex chosen = m_model->index(row);
    // The chosen row becomes current and is scrolled into view.
    lstRecords->setCurrentIndex(chosen);
    lstRecords->scrollTo(chosen);
}

void ListPanel::print(const QString &title)
{
    // The printed text is the list as shown: every line decoded, in the list's order.
    QStringList text;
    text.reserve(m_model->lines().size());
    for (const QByteArray &line : m_model->lines())
        text << lines::decode(line);
    report::Template summary = printouts::summary();
    // The report goes to the printer only when filling the summary succeeds.
    if (printouts::fillSummary(summary, title, text, QDate::currentDate()))
        ReportOutput::print(summary, this);
}

bool ListPanel::eventFilter(QObject *watched, QEvent *event)
{
    // Only the list's viewport is handled here; any other watched object goes to the default
    // filter.
    if (watched != lstRecords->viewport())
        return QWidget::eventFilter(watched, event);
    const QEvent::Type type = event->type();
    const bool press = type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick;
    // Only mouse presses, double-clicks and releases are considered; every other viewport event
    // passes through untouched.
    if (!press && type != QEvent::MouseButtonRelease)
        return false;
    // Handled once the view has selected the entry under the pointer, if any: a double-click below
    // the last line opens the entry chosen before, and with none chosen, chooses nothing.
    if (type == QEvent::MouseButtonDblClick)
        QTimer::singleShot(0, this, &ListPanel::chooseSelected);
    // The view would drop the selection for a click where there is no line; it only takes the focus.
    if (lstRecords->indexAt(static_cast<QMouseEvent *>(event)->position().toPoint()).isValid())
        return false;
    // A press on empty space gives the list the focus as a mouse click would, and the event is
    // eaten so the selection survives; a release there is eaten too.
    if (press)
        lstRecords->setFocus(Qt::MouseFocusReason);
    return true;
}

void ListPanel::chooseSelected()
{
    // The first selected index, or an invalid one when nothing is selected; in that case
    // entryChosen carries an empty line and false.
    const QModelIndex selected = lstRecords->selectionModel()->selectedIndexes().value(0);
    Q_EMIT entryChosen(selected.isValid() ? m_model->lines().at(selected.row()) : QByteArray(),
                       selected.isValid());
}
