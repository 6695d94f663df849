#include "ui/Look.h"

#include "reports/Report.h"
#include "ui/Accessibility.h"
#include "ui/FocusHighlight.h"
#include "ui/Keyboard.h"
#include "ui/Picture.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QFontDatabase>
#include <QKeyEvent>
#include <QLabel>
#include <QLibraryInfo>
#include <QLinearGradient>
#include <QLocale>
#include <QPainter>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QTimer>
#include <QTranslator>
#include <QWheelEvent>

namespace look {

void applyProgramWide()
{
    report::registerFontSubstitutes();
    QLocale::setDefault(QLocale(QLocale::Italian, QLocale::Italy));
    // Qt's own dialogs (message-box buttons, print dialog, preview toolbar) speak Italian too.
    static QTranslator *qtItalian = nullptr;
    if (!qtItalian && QCoreApplication::instance()) {
        qtItalian = new QTranslator(QCoreApplication::instance());
        if (qtItalian->load(QLocale(QLocale::Italian, QLocale::Italy), u"qtbase"_qs, u"_"_qs,
                            QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
            QCoreApplication::installTranslator(qtItalian);
    }
}

QFont font(const QString &family, qreal pointSize, bool bold, bool italic)
{
    QFont f(family);
    f.setPointSizeF(pointSize);
    f.setBold(bold);
    f.setItalic(italic);
    return f;
}

void setHandCursor(QWidget *w) { w->setCursor(Qt::PointingHandCursor); }

void makeFixed(QWidget *w, const QString &caption, QSize clientSize)
{
    w->setWindowTitle(caption);
    w->setWindowFlags((w->windowFlags() & Qt::WindowType_Mask) | Qt::MSWindowsFixedSizeDialogHint |
                      Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    w->setFixedSize(clientSize);
}

void centre(QWidget *w, const QWidget *on)
{
    const QRect area = on ? on->frameGeometry() : w->screen()->availableGeometry();
    QRect r = w->frameGeometry();
    r.moveCenter(area.center());
    w->move(r.topLeft());
}

QSize roomOnScreen(const QWidget *w)
{
    // Before the window manager has framed the window its frame is unknown: leave room for a title
    // bar and thin borders.
    return w->screen()->availableGeometry().size().shrunkBy({4, 32, 4, 4});
}

void prepareOnce(QWidget *window)
{
    if (window->property("navoltaPrepared").toBool())
        return;
    window->setProperty("navoltaPrepared", true);
    focus::returnToOpeners();
    keyboard::install(window);
    accessibility::describe(window);
}

void paintFocusFrame(QPainter &p, const QRect &r)
{
    p.setPen(QPen(QColor(0xFF, 0xA5, 0x00), 3));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(QRectF(r).adjusted(1.5, 1.5, -1.5, -1.5), 6, 6);
}

void paintGradient(QWidget *w, const QColor &top, const QColor &bottom)
{
    QPainter p(w);
    QLinearGradient g(0, 0, 0, w->height());
    g.setColorAt(0, top);
    g.setColorAt(1, bottom);
    p.fillRect(w->rect(), g);
}

} // namespace look

using look::paintGradient;

namespace {

// The design of a fixed window, moved into a scroll area; it paints the window's own background.
class ScrolledDesign : public QWidget
{
public:
    ScrolledDesign(QColor top, QColor bottom) : m_top(top), m_bottom(bottom) {}

protected:
    void paintEvent(QPaintEvent *) override { paintGradient(this, m_top, m_bottom); }

private:
    QColor m_top, m_bottom;
};

// The scroll bars a view of `content` needs in `room`: across, down.
std::pair<bool, bool> barsNeeded(QSize content, QSize room, int extent)
{
    bool down = content.height() > room.height();
    const bool across = content.width() > room.width() - (down ? extent : 0);
    down = down || (across && content.height() > room.height() - extent);
    return {across, down};
}

// A fixed window whose design does not fit on its screen shows the design in a scroll area, in a
// window the size of the room there is. Once, before it is first shown; a window that fits is left
// exactly as designed.
void fitFixedWindow(QWidget *w, const QColor &top, const QColor &bottom)
{
    if (w->findChild<QScrollArea *>(u"panScorrimento"_qs, Qt::FindDirectChildrenOnly))
        return;
    const QSize design = w->size();
    const QSize room = look::roomOnScreen(w);
    if (design.width() <= room.width() && design.height() <= room.height())
        return;

    auto *content = new ScrolledDesign(top, bottom);
    content->setFixedSize(design);
    for (QWidget *child : w->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        if (!child->isWindow())
            child->setParent(content);
    }
    auto *scroll = new QScrollArea(w);
    scroll->setObjectName(u"panScorrimento"_qs);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setFocusPolicy(Qt::NoFocus);
    scroll->setWidget(content);
    content->setAutoFillBackground(false);
    scroll->viewport()->setAutoFillBackground(false);

    const int extent = w->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    const auto [across, down] = barsNeeded(design, room, extent);
    const QSize size(qMin(room.width(), design.width() + (down ? extent : 0)),
                     qMin(room.height(), design.height() + (across ? extent : 0)));
    w->setFixedSize(size);
    scroll->setGeometry(QRect(QPoint(), size));
    QObject::connect(qApp, &QApplication::focusChanged, scroll, [scroll, content](QWidget *, QWidget *now) {
        if (now && content->isAncestorOf(now))
            scroll->ensureWidgetVisible(now, 8, 8);
    });
    look::centre(w, w->parentWidget() ? w->parentWidget()->window() : nullptr);
    // Centred on a large opener, it may still stand partly off the screen.
    const QRect free = w->screen()->availableGeometry();
    QRect r = w->frameGeometry();
    r.moveTopLeft({qBound(free.left(), r.left(), qMax(free.left(), free.right() - r.width())),
                   qBound(free.top(), r.top(), qMax(free.top(), free.bottom() - r.height()))});
    w->move(r.topLeft());
}

} // namespace

namespace {
// A fixed window has no minimise button, but a window manager may draw one all the same. Minimised,
// the window would leave nothing on screen to bring it back (a modal one blocking the program too),
// so it comes back at once.
void undoMinimise(QWidget *w, QEvent *event)
{
    if (event->type() == QEvent::WindowStateChange && w->isMinimized())
        QTimer::singleShot(0, w, [w] { w->setWindowState(w->windowState() & ~Qt::WindowMinimized); });
}
} // namespace

void GradientWidget::paintEvent(QPaintEvent *) { paintGradient(this); }

WorkWindow::WorkWindow(const QString &caption, QWidget *parent)
    : GradientWidget(parent), m_panel(new QWidget(this)), m_across(new QScrollBar(Qt::Horizontal, this)),
      m_down(new QScrollBar(Qt::Vertical, this))
{
    setWindowTitle(caption);
    m_panel->setObjectName(u"panSfondo"_qs);
    m_panel->setFixedSize(look::kPanelSize);
    for (QScrollBar *bar : {m_across, m_down}) {
        bar->hide();
        bar->setFocusPolicy(Qt::NoFocus); // the Tab order stays the window's own
        bar->setSingleStep(24);
        connect(bar, &QScrollBar::valueChanged, this, &WorkWindow::placePanel);
    }
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *now) {
        if (now && m_panel->isAncestorOf(now))
            reveal(now);
    });
    resize(look::kDesignClientSize);
}

void WorkWindow::setVisible(bool visible)
{
    if (visible) {
        look::prepareOnce(this);
        // A window larger than its screen is brought inside it; the panel then scrolls.
        const QSize room = look::roomOnScreen(this);
        if (!isMaximized() && !isFullScreen() && (width() > room.width() || height() > room.height())) {
            resize(size().boundedTo(room));
            move(screen()->availableGeometry().topLeft());
        }
    }
    GradientWidget::setVisible(visible);
}

void WorkWindow::resizeEvent(QResizeEvent *event)
{
    GradientWidget::resizeEvent(event);
    placePanel();
}

void WorkWindow::pin(const QList<QWidget *> &controls, Qt::Edges edges, const QColor &backing)
{
    if (backing.isValid() && !controls.isEmpty()) {
        QWidget *parent = controls.first()->parentWidget();
        QRect strip;
        for (QWidget *c : controls)
            strip = strip.united(c->geometry());
        auto *fill = new QWidget(parent);
        fill->setObjectName(u"panFisso"_qs);
        // Around the strip and out to the edges it is pinned to, so nothing scrolls by behind its gaps.
        strip = strip.adjusted(-8, -8, 8, 8).intersected(parent->rect());
        if (edges & Qt::TopEdge)
            strip.setTop(0);
        if (edges & Qt::BottomEdge)
            strip.setBottom(parent->height() - 1);
        if (edges & Qt::LeftEdge)
            strip.setLeft(0);
        if (edges & Qt::RightEdge)
            strip.setRight(parent->width() - 1);
        fill->setGeometry(strip);
        fill->setAutoFillBackground(true);
        QPalette palette = fill->palette();
        palette.setColor(QPalette::Window, backing);
        fill->setPalette(palette);
        fill->hide();
        m_pinned.append({fill, fill->pos(), edges, true});
    }
    for (QWidget *c : controls)
        m_pinned.append({c, c->pos(), edges, false});
    placePanel();
}

void WorkWindow::placePanel()
{
    const QSize panelSize = m_panel->size();
    const int extent = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, m_down);
    const auto [across, down] = barsNeeded(panelSize, size(), extent);
    const int seenWidth = width() - (down ? extent : 0);
    const int seenHeight = height() - (across ? extent : 0);
    m_across->setVisible(across);
    m_down->setVisible(down);
    m_across->setGeometry(0, seenHeight, seenWidth, extent);
    m_down->setGeometry(seenWidth, 0, extent, seenHeight);
    m_across->setRange(0, qMax(0, panelSize.width() - seenWidth));
    m_across->setPageStep(seenWidth);
    m_down->setRange(0, qMax(0, panelSize.height() - seenHeight));
    m_down->setPageStep(seenHeight);
    m_panel->move(across ? -m_across->value() : qMax(0, (seenWidth - panelSize.width()) / 2),
                  down ? -m_down->value() : qMax(0, (seenHeight - panelSize.height()) / 2));

    // Pinned controls stand off their design place by what keeps them at their edge.
    const auto shift = [](bool scrolls, Qt::Edges edges, Qt::Edge start, Qt::Edge end,
                          const QScrollBar *bar) {
        if (!scrolls)
            return 0;
        if (edges & start)
            return bar->value();
        if (edges & end)
            return bar->value() - bar->maximum();
        return 0;
    };
    for (const Pinned &p : std::as_const(m_pinned)) {
        const QPoint by(shift(across, p.edges, Qt::LeftEdge, Qt::RightEdge, m_across),
                        shift(down, p.edges, Qt::TopEdge, Qt::BottomEdge, m_down));
        p.control->move(p.design + by);
        if (p.backing)
            p.control->setVisible(!by.isNull());
        p.control->raise();
    }
    m_across->raise();
    m_down->raise();
}

void WorkWindow::reveal(QWidget *control)
{
    // An edit box of a drop-down list stands for the list; a box brings its label along.
    if (auto *list = qobject_cast<QComboBox *>(control->parentWidget()))
        control = list;
    QRect r(control->mapTo(m_panel, QPoint()), control->size());
    if (QWidget *parent = control->parentWidget()) {
        const QRect box = control->geometry();
        int nearest = 31;
        for (QWidget *sibling : parent->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
            const auto *label = qobject_cast<QLabel *>(sibling);
            const auto *picture = qobject_cast<Picture *>(sibling);
            const bool says =
                (label && !label->text().isEmpty()) || (picture && !picture->caption().isEmpty());
            const QRect g = sibling->geometry();
            const int gap = box.top() - g.bottom();
            if (says && sibling->isVisibleTo(parent) && gap > 0 && gap < nearest && g.right() >= box.left() &&
                g.left() <= box.right()) {
                nearest = gap;
                r = r.united(QRect(sibling->mapTo(m_panel, QPoint()), sibling->size()));
            }
        }
    }

    // What the pinned controls cover is no place to show a control in, unless it is one of theirs.
    QMargins covered;
    Qt::Edges own;
    const QRect seen(-m_panel->x(), -m_panel->y(), m_across->pageStep(), m_down->pageStep());
    for (const Pinned &p : std::as_const(m_pinned)) {
        if (p.control->isAncestorOf(control) || p.control == control) {
            own |= p.edges;
            continue;
        }
        if (!p.control->isVisibleTo(this) || p.backing)
            continue;
        const QRect g(p.control->mapTo(m_panel, QPoint()), p.control->size());
        const bool besideAcross = g.top() <= r.bottom() && g.bottom() >= r.top();
        const bool besideDown = g.left() <= r.right() && g.right() >= r.left();
        if ((p.edges & Qt::TopEdge) && besideDown)
            covered.setTop(qMax(covered.top(), g.bottom() + 1 - seen.top()));
        if ((p.edges & Qt::BottomEdge) && besideDown)
            covered.setBottom(qMax(covered.bottom(), seen.bottom() + 1 - g.top()));
        if ((p.edges & Qt::LeftEdge) && besideAcross)
            covered.setLeft(qMax(covered.left(), g.right() + 1 - seen.left()));
        if ((p.edges & Qt::RightEdge) && besideAcross)
            covered.setRight(qMax(covered.right(), seen.right() + 1 - g.left()));
    }
    const auto bringIn = [](QScrollBar *bar, int from, int to, int before, int after) {
        constexpr int kMargin = 8;
        if (!bar->isVisible())
            return;
        if (from - kMargin - before < bar->value())
            bar->setValue(from - kMargin - before);
        else if (to + kMargin + after > bar->value() + bar->pageStep())
            bar->setValue(to + kMargin + after - bar->pageStep());
    };
    if (!(own & (Qt::LeftEdge | Qt::RightEdge)))
        bringIn(m_across, r.left(), r.right(), covered.left(), covered.right());
    if (!(own & (Qt::TopEdge | Qt::BottomEdge)))
        bringIn(m_down, r.top(), r.bottom(), covered.top(), covered.bottom());
}

void WorkWindow::wheelEvent(QWheelEvent *event)
{
    QScrollBar *bar = m_down->isVisible() && !(event->modifiers() & Qt::AltModifier) ? m_down : m_across;
    if (bar->isVisible())
        QCoreApplication::sendEvent(bar, event);
    else
        GradientWidget::wheelEvent(event);
}

FixedWindow::FixedWindow(const QString &caption, QSize clientSize) : GradientWidget(nullptr)
{
    look::makeFixed(this, caption, clientSize);
    look::centre(this);
}

void FixedWindow::setVisible(bool visible)
{
    if (visible) {
        fitFixedWindow(this, look::kSteelBlue, Qt::white);
        look::prepareOnce(this);
    }
    GradientWidget::setVisible(visible);
}

void FixedWindow::changeEvent(QEvent *event)
{
    GradientWidget::changeEvent(event);
    undoMinimise(this, event);
}

FixedDialog::FixedDialog(const QString &caption, QSize clientSize, QWidget *parent) : QDialog(parent)
{
    look::makeFixed(this, caption, clientSize);
}

void FixedDialog::paintEvent(QPaintEvent *) { paintGradient(this, m_top, m_bottom); }

void FixedDialog::keyPressEvent(QKeyEvent *event)
{
    if (!event->matches(QKeySequence::Cancel)) {
        QDialog::keyPressEvent(event);
        return;
    }
    // Escape presses the dialog's own close or cancel command, the one on screen, and nothing else:
    // a dialog whose only way out asks a question asks it.
    event->accept();
    for (const QString &name : {u"btnChiudi"_qs, u"btnAnnulla"_qs, u"cmdEsci"_qs}) {
        for (QWidget *command : findChildren<QWidget *>(name)) {
            if (!command->isVisibleTo(this) || !command->isEnabled())
                continue;
            if (auto *button = qobject_cast<QAbstractButton *>(command))
                button->click();
            else if (auto *picture = qobject_cast<Picture *>(command))
                picture->click();
            return;
        }
    }
}

// The dialog's own commands end it with done(), which sends no close event.
void FixedDialog::closeEvent(QCloseEvent *event) { event->ignore(); }

void FixedDialog::changeEvent(QEvent *event)
{
    QDialog::changeEvent(event);
    undoMinimise(this, event);
}

void FixedDialog::setVisible(bool visible)
{
    if (visible) {
        fitFixedWindow(this, m_top, m_bottom);
        look::prepareOnce(this);
    }
    QDialog::setVisible(visible);
}

void FixedDialog::setGradient(const QColor &top, const QColor &bottom)
{
    m_top = top;
    m_bottom = bottom;
    update();
}
