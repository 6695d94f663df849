/*
 * Draws an SVG resource, optionally with a centred caption and a focus frame. A left click, Enter,
 * Space or an assistive tool's press all lead to click(), which emits clicked() only for a
 * clickable, enabled picture. Accessibility comes from a factory installed the first time a
 * Picture is built. That factory wraps each Picture in PictureAccessible, whose role and name
 * follow isClickable() and caption().
 */
#include "ui/Picture.h"

#include "ui/Accessibility.h"
#include "ui/Look.h"

#include <QAccessible>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QSvgRenderer>

namespace {

// A clickable picture is a button to assistive tools, pressed through their default action.
class PictureAccessible : public PressableAccessible
{
public:
    explicit PictureAccessible(Picture *picture)
        : PressableAccessible(picture, picture->isClickable() ? QAccessible::Button : QAccessible::Graphic,
                              picture->isClickable())
    {
    }

    QString text(QAccessible::Text t) const override
    {
        const QString own = PressableAccessible::text(t);
        // Falls back to the caption only for the Name, and only when the base gives none, so a
        // picture labelled by its caption still has a name.
        return t == QAccessible::Name && own.isEmpty() ? picture()->caption() : own;
    }

protected:
    void press() override { picture()->click(); }

private:
    Picture *picture() const { return static_cast<Picture *>(widget()); }
};

QAccessibleInterface *pictureInterface(const QString &className, QObject *object)
{
    // Matches the exact class name; returning null leaves every other object to the other
    // factories.
    if (className == QLatin1StringView(Picture::staticMetaObject.className()) && object->isWidgetType())
        return new PictureAccessible(static_cast<Picture *>(object));
    return nullptr;
}

} // namespace

Picture::Picture(const QString &name, const QString &resource, QWidget *parent, bool clickable)
    : QWidget(parent), m_renderer(new QSvgRenderer(u":/pictures/"_qs + resource + u".svg"_qs, this)),
      m_clickable(clickable)
{
    // The static's initializer runs once, so only the first Picture installs the factory.
    [[maybe_unused]] static const bool accessible = (QAccessible::installFactory(pictureInterface), true);
    setObjectName(name);
    m_renderer->setAspectRatioMode(Qt::KeepAspectRatio);
    if (clickable)
        look::setHandCursor(this);
}

void Picture::setCaption(const QString &caption, const QFont &font, const QColor &colour)
{
    m_caption = caption;
    m_captionColour = colour;
    setFont(font);
    m_renderer->setAspectRatioMode(Qt::IgnoreAspectRatio);
    update();
}

void Picture::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    m_renderer->render(&p, rect());
    if (!m_caption.isEmpty()) {
        p.setPen(m_captionColour);
        p.setFont(font());
        p.drawText(rect(), Qt::AlignCenter, m_caption);
    }
    // The frame is drawn last so it lies over both the picture and the caption.
    if (hasFocus())
        look::paintFocusFrame(p, rect());
}

void Picture::click()
{
    if (m_clickable && isEnabled())
        Q_EMIT clicked();
}

void Picture::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        // Auto-repeat is skipped, so holding Enter down gives one click rather than a stream.
        if (!event->isAutoRepeat())
            click();
        return;
    case Qt::Key_Right:
    case Qt::Key_Down:
        focusNextChild();
        return;
    case Qt::Key_Left:
    case Qt::Key_Up:
        focusPreviousChild();
        return;
    default:
        QWidget::keyPressEvent(event);
    }
}

void Picture::mouseReleaseEvent(QMouseEvent *event)
{
    // Only a release inside the widget counts, so pressing, dragging off and letting go does
    // nothing.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        click();
}

void Picture::focusInEvent(QFocusEvent *event)
{
    QWidget::focusInEvent(event);
    // Repaints so the focus frame appears or disappears at once.
    update();
}

void Picture::focusOutEvent(QFocusEvent *event)
{
    QWidget::focusOutEvent(event);
    update();
}
