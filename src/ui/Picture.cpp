#include "ui/Picture.h"

#include "ui/Look.h"

#include <QMouseEvent>
#include <QPainter>
#include <QSvgRenderer>

Picture::Picture(const QString &name, const QString &resource, QWidget *parent, bool clickable)
    : QWidget(parent), m_renderer(new QSvgRenderer(u":/pictures/"_qs + resource + u".svg"_qs, this)),
      m_clickable(clickable)
{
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
}

void Picture::mouseReleaseEvent(QMouseEvent *event)
{
    if (m_clickable && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        Q_EMIT clicked();
}
