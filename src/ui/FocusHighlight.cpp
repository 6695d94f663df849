#include "ui/FocusHighlight.h"

#include <QEvent>
#include <QFrame>
#include <QLineEdit>

namespace focus {

namespace {

// Keeps the rectangle around its box and shows it with the box's focus.
class HighlightFollower : public QObject
{
public:
    HighlightFollower(QWidget *box, QFrame *rect) : QObject(box), m_box(box), m_rect(rect)
    {
        box->installEventFilter(this);
        place();
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::FocusIn:
            m_rect->show();
            break;
        case QEvent::FocusOut:
            m_rect->hide();
            break;
        case QEvent::Move:
        case QEvent::Resize:
            place();
            break;
        default:
            break;
        }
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

} // namespace

void addHighlightRectangle(QWidget *box)
{
    auto *rect = new QFrame(box->parentWidget());
    rect->setObjectName(u"eff"_qs + box->objectName().mid(3));
    rect->setStyleSheet(
        u"QFrame { background: #FFFF00; border: 2px solid qlineargradient(x1:0, y1:0, x2:0, y2:1, "
        u"stop:0 #FFFF00, stop:1 #FFFFFF); }"_qs);
    rect->setAttribute(Qt::WA_TransparentForMouseEvents);
    rect->hide();
    new HighlightFollower(box, rect);
}

void recolourOnFocus(QLineEdit *box)
{
    box->setStyleSheet(u"QLineEdit { background: #F0F8FF; border: 1px solid #87CEEB; }"
                       u"QLineEdit:focus { background: #FFFF00; }"_qs);
}

} // namespace focus
