#include "ui/Widgets.h"

#include "ui/FocusHighlight.h"
#include "ui/Look.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace widgets {

namespace {
QLabel *shape(QWidget *window, const QString &name, const QRect &r, const QString &fill)
{
    auto *s = new QLabel(window);
    s->setObjectName(name);
    s->setGeometry(r);
    s->setStyleSheet(u"#%1 { background: %2; border-radius: 6px; }"_qs.arg(name, fill));
    s->lower();
    return s;
}
} // namespace

void steelPanel(QWidget *window, const QRect &r)
{
    shape(window, u"shpPannello"_qs, r, look::kSteelBlue.name());
}

void lightBand(QWidget *window, const QRect &r)
{
    shape(window, u"shpBanda"_qs, r,
          u"qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #FFFFFF, stop:1 #DCE6F0)"_qs)
        ->raise();
}

void label(QWidget *window, const QString &name, const QString &text, QPoint at)
{
    auto *l = new QLabel(text, window);
    l->setObjectName(name);
    l->setFont(look::font(u"Verdana"_qs, 10));
    l->move(at);
    l->adjustSize();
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
    auto *b = new QPushButton(caption, window);
    b->setObjectName(name);
    b->setGeometry(r);
    b->setFont(look::font(u"Verdana"_qs, 10, true));
    b->setAutoDefault(false);
    look::setHandCursor(b);
    return b;
}

} // namespace widgets
