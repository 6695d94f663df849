#include "ui/FocusHighlight.h"

#include <QApplication>
#include <QEvent>
#include <QFocusEvent>
#include <QFrame>
#include <QHash>
#include <QLineEdit>
#include <QPointer>
#include <QStyle>
#include <QTimer>

#include <functional>

namespace focus {

bool movedWithinWindow(const QFocusEvent *event)
{
    return event->reason() != Qt::ActiveWindowFocusReason && event->reason() != Qt::PopupFocusReason;
}

namespace {

constexpr char kFocused[] = "navoltaFocused";
constexpr char kCueName[] = "navoltaFocusCue";

// Shows a box's focus cue while the box is the window's focus: a message box or another program
// taking the focus leaves it as it is. A box that gains the focus takes the cue from every other
// box of its window, since a focus moved while the window was inactive tells the old box nothing.
class FocusCue : public QObject
{
public:
    FocusCue(QWidget *box, std::function<void(bool)> show) : QObject(box), m_box(box), m_show(std::move(show))
    {
        setObjectName(QString::fromLatin1(kCueName));
        box->installEventFilter(this);
        m_show(false);
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::FocusIn:
            for (QObject *o : m_box->window()->findChildren<QObject *>(QString::fromLatin1(kCueName))) {
                if (auto *other = dynamic_cast<FocusCue *>(o); other && other != this)
                    other->m_show(false);
            }
            m_show(true);
            break;
        case QEvent::FocusOut:
            if (movedWithinWindow(static_cast<QFocusEvent *>(event)))
                m_show(false);
            break;
        default:
            break;
        }
        return false;
    }

private:
    QWidget *m_box;
    std::function<void(bool)> m_show;
};

// Keeps the rectangle around its box.
class RectangleFollower : public QObject
{
public:
    RectangleFollower(QWidget *box, QFrame *rect) : QObject(box), m_box(box), m_rect(rect)
    {
        box->installEventFilter(this);
        place();
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Move || event->type() == QEvent::Resize)
            place();
        return false;
    }

private:
    void place()
    {
        m_rect->setGeometry(m_box->geometry().adjusted(-4, -4, 4, 4));
        m_rect->stackUnder(m_box);
    }

    QWidget *m_box;
    QFrame *m_rect;
};

// Some window managers activate nothing once a modal window is gone: the keyboard would then reach
// no window at all. Each closing dialog therefore hands the focus back itself, before its opener's
// code goes on (which may still move the focus elsewhere).
class ReturnToOpener : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        const QEvent::Type type = event->type();
        if ((type != QEvent::Show && type != QEvent::Hide) || event->spontaneous() ||
            !watched->isWidgetType())
            return false;
        auto *window = static_cast<QWidget *>(watched);
        if (!window->isWindow() || (window->windowType() != Qt::Dialog && window->windowType() != Qt::Sheet))
            return false;
        if (type == QEvent::Show)
            opened(window);
        else
            closed(window);
        return false;
    }

private:
    void opened(QWidget *dialog)
    {
        QWidget *opener = QApplication::focusWidget();
        if (!opener && dialog->parentWidget())
            opener = dialog->parentWidget()->window()->focusWidget();
        if (opener && opener->window() != dialog)
            m_openers.insert(dialog, opener);
    }

    void closed(QWidget *dialog)
    {
        const QPointer<QWidget> opener = m_openers.take(dialog);
        if (!opener || !opener->isVisible() || !opener->isEnabled())
            return;
        QWidget *window = opener->window();
        if (QWidget *modal = QApplication::activeModalWidget(); modal && modal != window)
            return; // another dialog stands in between: it keeps the keyboard
        window->activateWindow();
        opener->setFocus(Qt::ActiveWindowFocusReason);
        // The activation may still be refused or lost while the window manager tidies up.
        QTimer::singleShot(100, window, [window] {
            if (!QApplication::activeWindow() && !QApplication::activeModalWidget() && window->isVisible())
                window->activateWindow();
        });
    }

    QHash<QObject *, QPointer<QWidget>> m_openers;
};

} // namespace

void returnToOpeners()
{
    static ReturnToOpener *installed = nullptr;
    if (installed || !qApp)
        return;
    installed = new ReturnToOpener(qApp);
    qApp->installEventFilter(installed);
}

void addHighlightRectangle(QWidget *box)
{
    auto *rect = new QFrame(box->parentWidget());
    rect->setObjectName(u"eff"_qs + box->objectName().mid(3));
    rect->setStyleSheet(
        u"QFrame { background: #FFFF00; border: 2px solid qlineargradient(x1:0, y1:0, x2:0, y2:1, "
        u"stop:0 #FFFF00, stop:1 #FFFFFF); }"_qs);
    rect->setAttribute(Qt::WA_TransparentForMouseEvents);
    new RectangleFollower(box, rect);
    // The rectangle is the box's sibling: while their window is torn down it may go first.
    new FocusCue(box, [rect = QPointer<QFrame>(rect)](bool on) {
        if (rect)
            rect->setVisible(on);
    });
}

void recolourOnFocus(QLineEdit *box)
{
    box->setStyleSheet(u"QLineEdit { background: #F0F8FF; border: 1px solid #87CEEB; }"
                       u"QLineEdit[navoltaFocused=\"true\"] { background: #FFFF00; }"_qs);
    new FocusCue(box, [box](bool on) {
        if (box->property(kFocused).toBool() == on && box->property(kFocused).isValid())
            return;
        box->setProperty(kFocused, on);
        // A style sheet reads dynamic properties only when the widget is polished again.
        box->style()->unpolish(box);
        box->style()->polish(box);
        box->update();
    });
}

} // namespace focus
