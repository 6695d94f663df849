#include "ui/InfoLine.h"

#include "ui/Look.h"
#include "ui/Widgets.h"

#include <QEvent>
#include <QMouseEvent>

namespace {
constexpr char kHoverText[] = "navoltaHoverText";
constexpr char kEmptyArea[] = "navoltaEmptyArea";
} // namespace

InfoLine::InfoLine(const QString &initialText, QWidget *parent) : QLabel(initialText, parent)
{
    setObjectName(u"panInfo"_qs);
    setFont(look::font(u"Tahoma"_qs, 9));
    setStyleSheet(u"color: white; background: transparent;"_qs);
}

void InfoLine::setHoverText(QWidget *command, const QString &text)
{
    command->setProperty(kHoverText, text);
    command->installEventFilter(this);
}

QString InfoLine::hoverText(const QWidget *control) { return control->property(kHoverText).toString(); }

InfoLine *InfoLine::inBar(QWidget *parent, const QRect &bar, const QString &initialText)
{
    QLabel *background = widgets::panel(parent, u"shpInfo"_qs, bar, look::kInfoBarBlue.name(), 4);
    auto *line = new InfoLine(initialText, background);
    line->setGeometry(12, 0, bar.width() - 24, bar.height());
    return line;
}

void InfoLine::markEmptyArea(QWidget *area)
{
    area->setProperty(kEmptyArea, true);
    // Moving from a child back onto its parent sends no Enter to the parent, only moves.
    area->setMouseTracking(true);
    area->installEventFilter(this);
}

bool InfoLine::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Enter || event->type() == QEvent::MouseMove) {
        const QVariant hover = watched->property(kHoverText);
        if (hover.isValid()) {
            setText(hover.toString());
        } else if (watched->property(kEmptyArea).toBool()) {
            // An area also hears about the pointer over its children (a label, an edit box): only the
            // area itself counts.
            const auto *area = static_cast<QWidget *>(watched);
            const QPoint at = static_cast<QSinglePointEvent *>(event)->position().toPoint();
            if (!area->childAt(at))
                clear();
        }
    }
    return false;
}
