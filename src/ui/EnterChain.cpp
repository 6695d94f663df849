/*
 * Turns Enter in a box into a focus move. A filter object owned by the box swallows Return and
 * Enter and focuses its target, and chain links a list of boxes into a ring this way.
 */
#include "ui/EnterChain.h"

#include <QKeyEvent>
#include <QPointer>
#include <QWidget>

namespace enterkey {

namespace {

class EnterMovesFocus : public QObject
{
public:
    EnterMovesFocus(QWidget *box, QWidget *target) : QObject(box), m_target(target)
    {
        box->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key != Qt::Key_Return && key != Qt::Key_Enter)
            return false;
        // The target is held through QPointer, so a target already destroyed leaves the key
        // swallowed and the focus where it is.
        if (m_target)
            m_target->setFocus(Qt::TabFocusReason);
        return true; // never reaches the box or a dialog's default button
    }

private:
    QPointer<QWidget> m_target;
};

} // namespace

void chain(const QList<QWidget *> &boxes)
{
    for (qsizetype i = 0; i < boxes.size(); ++i) {
        // The modulo wraps the last box onto the first for Enter; the tab order is set only
        // between neighbours, not from the last box back to the first.
        QWidget *next = boxes[(i + 1) % boxes.size()];
        moveTo(boxes[i], next);
        if (i + 1 < boxes.size())
            QWidget::setTabOrder(boxes[i], next);
    }
}

void moveTo(QWidget *box, QWidget *target) { new EnterMovesFocus(box, target); }

} // namespace enterkey
