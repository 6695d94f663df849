#include "ui/DigitsOnlyTyping.h"

#include <QKeyEvent>
#include <QLineEdit>

namespace {

class DigitsOnly : public QObject
{
public:
    explicit DigitsOnly(QLineEdit *box) : QObject(box) { box->installEventFilter(this); }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        const auto *key = static_cast<QKeyEvent *>(event);
        switch (key->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Backspace:
        case Qt::Key_Delete:
        case Qt::Key_Left:
        case Qt::Key_Right:
            return false;
        default:
            break;
        }
        const QString typed = key->text();
        return !(typed.size() == 1 && typed[0] >= u'0' && typed[0] <= u'9');
    }
};

} // namespace

void digitsOnlyTyping(QLineEdit *box) { new DigitsOnly(box); }
