/*
 * Builds the pieces of the fixed windows: a KeyButton that Enter presses, and helpers that create,
 * name, place and style labels, panels, password boxes and buttons on a parent, which owns them.
 */
#include "ui/Widgets.h"

#include "ui/FocusHighlight.h"
#include "ui/Look.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>

void KeyButton::keyPressEvent(QKeyEvent *event)
{
    // Space still reaches QPushButton below, which presses on release; Enter clicks at once, once
    // per keypress.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && !event->isAutoRepeat()) {
        click();
        return;
    }
    QPushButton::keyPressEvent(event);
}

void KeyButton::paintEvent(QPaintEvent *event)
{
    QPushButton::paintEvent(event);
    if (!hasFocus())
        return;
    QPainter p(this);
    p.setPen(QPen(palette().color(QPalette::ButtonText), 1, Qt::DotLine));
    // adjusted(4, 4, -5, -5) leaves an even 4-pixel margin, since a stroked QRect spans one pixel
    // past its right and bottom edges: on a 100-pixel-wide button the frame covers x 4 to 95,
    // leaving 96 to 99 clear.
    p.drawRect(rect().adjusted(4, 4, -5, -5));
}

namespace widgets {

QLabel *panel(QWidget *parent, const QString &name, const QRect &r, const QString &fill, int radius)
{
    auto *s = new QLabel(parent);
    s->setObjectName(name);
    s->setGeometry(r);
    // Scoped to the panel itself, so the labels laid on it keep their own look.
    s->setStyleSheet(u"#%1 { background: %2; border-radius: %3px; }"_qs.arg(name, fill).arg(radius));
    return s;
}

void steelPanel(QWidget *window, const QRect &r)
{
    // lower() puts the panel beneath its siblings, so controls created before it stay visible.
    panel(window, u"shpPannello"_qs, r, look::kSteelBlue.name())->lower();
}

void lightBand(QWidget *window, const QRect &r)
{
    panel(window, u"shpBanda"_qs, r,
          u"qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #FFFFFF, stop:1 #DCE6F0)"_qs);
}

QLabel *label(QWidget *window, const QString &name, const QString &text, QPoint at, const QFont &font)
{
    auto *l = new QLabel(text, window);
    l->setObjectName(name);
    l->setFont(font);
    l->move(at);
    // Sizes the label to its text and font, so callers give only its position.
    l->adjustSize();
    return l;
}

QLabel *label(QWidget *window, const QString &name, const QString &text, QPoint at)
{
    return label(window, name, text, at, look::font(u"Verdana"_qs, 10));
}

QLineEdit *passwordBox(QWidget *window, const QString &name, const QRect &r)
{
    auto *box = new QLineEdit(window);
    box->setObjectName(name);
    box->setGeometry(r);
    box->setEchoMode(QLineEdit::Password);
    box->setFont(look::font(u"Verdana"_qs, 14, true));
    focus::addHighlightRectangle(box);
    return box;
}

QPushButton *button(QWidget *window, const QString &name, const QString &caption, const QRect &r)
{
    auto *b = new KeyButton(caption, window);
    b->setObjectName(name);
    b->setGeometry(r);
    b->setFont(look::font(u"Verdana"_qs, 10, true));
    // Keeps the button from becoming a dialog's default when it takes the focus; Enter reaches it
    // through KeyButton instead.
    b->setAutoDefault(false);
    look::setHandCursor(b);
    return b;
}

} // namespace widgets
