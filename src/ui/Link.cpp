#include "ui/Link.h"

#include "ui/Look.h"
#include "ui/Picture.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>

Link::Link(const QString &iconName, const QString &icon, const QString &textName, const QString &text,
           QWidget *parent)
    : QWidget(parent), m_icon(new Picture(iconName, icon, this, true)), m_text(new QLabel(text, this))
{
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
        if (static_cast<QWidget *>(watched)->rect().contains(release->position().toPoint()) &&
            release->button() == Qt::LeftButton)
            Q_EMIT clicked();
        return watched == m_icon; // the picture would report the click a second time
    }
    return false;
}
