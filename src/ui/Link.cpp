/*
 * A link widget pairs a Picture icon and an underlined label, and treats a click on either the
 * same way. Both parts pass their mouse events through this widget's event filter: a press turns
 * the text orange, and a left-button release inside the part that received it restores dark blue
 * and emits clicked(). Return, Enter and Space emit the same signal. The first Link constructed
 * registers an accessibility factory, so screen readers see a link whose press action also emits
 * clicked().
 */
#include "ui/Link.h"

#include "ui/Accessibility.h"
#include "ui/Look.h"
#include "ui/Picture.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>

namespace {

class LinkAccessible : public PressableAccessible
{
public:
    explicit LinkAccessible(Link *link) : PressableAccessible(link, QAccessible::Link, true) {}

    QString text(QAccessible::Text t) const override
    {
        const QString own = PressableAccessible::text(t);
        // With no accessible name of its own, the link is announced by its label's text.
        return t == QAccessible::Name && own.isEmpty() ? link()->text() : own;
    }

protected:
    void press() override { Q_EMIT link()->clicked(); }

private:
    Link *link() const { return static_cast<Link *>(widget()); }
};

// Returning nullptr for anything that isn't a Link leaves every other widget to the other
// factories.
QAccessibleInterface *linkInterface(const QString &className, QObject *object)
{
    if (className == QLatin1StringView(Link::staticMetaObject.className()) && object->isWidgetType())
        return new LinkAccessible(static_cast<Link *>(object));
    return nullptr;
}

} // namespace

Link::Link(const QString &iconName, const QString &icon, const QString &textName, const QString &text,
           QWidget *parent)
    : QWidget(parent), m_icon(new Picture(iconName, icon, this, true)), m_text(new QLabel(text, this))
{
    // The static local runs installFactory only once, at the first Link constructed.
    [[maybe_unused]] static const bool accessible = (QAccessible::installFactory(linkInterface), true);
    setFocusPolicy(Qt::TabFocus);
    m_icon->setFixedSize(24, 24);
    m_icon->setAccessibleName(text);
    m_text->setObjectName(textName);
    QFont font = look::font(u"Tahoma"_qs, 14);
    font.setUnderline(true);
    m_text->setFont(font);
    look::setHandCursor(m_text);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(m_icon);
    row->addWidget(m_text, 1);
    for (QWidget *part : {static_cast<QWidget *>(m_icon), static_cast<QWidget *>(m_text)})
        part->installEventFilter(this);
    // The link starts dark blue.
    setPressed(false);
}

void Link::setPressed(bool pressed)
{
    m_text->setStyleSheet(pressed ? u"color: #FFA500;"_qs : u"color: #00008B;"_qs);
}

bool Link::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonPress) {
        setPressed(true);
    } else if (event->type() == QEvent::MouseButtonRelease) {
        setPressed(false);
        const auto *release = static_cast<QMouseEvent *>(event);
        // The position is relative to the watched part, so releasing outside it only restores the
        // colour.
        if (static_cast<QWidget *>(watched)->rect().contains(release->position().toPoint()) &&
            release->button() == Qt::LeftButton)
            Q_EMIT clicked();
        return watched == m_icon; // the picture would report the click a second time
    }
    return false;
}

QString Link::text() const { return m_text->text(); }

void Link::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        // Holding the key down gives one click, not a stream of them.
        if (!event->isAutoRepeat())
            Q_EMIT clicked();
        return;
    default:
        QWidget::keyPressEvent(event);
    }
}

void Link::paintEvent(QPaintEvent *)
{
    // The icon and label paint themselves; this widget draws only the focus frame.
    if (!hasFocus())
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    look::paintFocusFrame(p, rect());
}

void Link::focusInEvent(QFocusEvent *event)
{
    QWidget::focusInEvent(event);
    // Repaints so the focus frame appears, or disappears when focus leaves.
    update();
}

void Link::focusOutEvent(QFocusEvent *event)
{
    QWidget::focusOutEvent(event);
    update();
}
