/*
 * Draws the banner as a rounded panel, with an SVG icon on the left and the heading, plus any
 * lines below it, in the space to the right. It also gives screen readers the heading and the
 * lines through an accessible interface. The interface factory is installed once, when the first
 * banner is built, and serves only objects whose class name is exactly Banner's.
 */
#include "ui/Banner.h"

#include "ui/Look.h"

#include <QAccessibleWidget>
#include <QPainter>
#include <QSvgRenderer>

namespace {

class BannerAccessible : public QAccessibleWidget
{
public:
    explicit BannerAccessible(Banner *banner) : QAccessibleWidget(banner, QAccessible::StaticText) {}

    QString text(QAccessible::Text t) const override
    {
        // A name or description set on the widget itself wins. Only when it is empty are the
        // banner's own texts used; any other kind of text stays as Qt gives it.
        const QString own = QAccessibleWidget::text(t);
        if (!own.isEmpty())
            return own;
        const auto *banner = static_cast<const Banner *>(widget());
        return t == QAccessible::Name          ? banner->heading()
               : t == QAccessible::Description ? banner->lines()
                                               : own;
    }
};

QAccessibleInterface *bannerInterface(const QString &className, QObject *object)
{
    // Returns nullptr for any other class, so Qt goes on to its other factories.
    if (className == QLatin1StringView(Banner::staticMetaObject.className()) && object->isWidgetType())
        return new BannerAccessible(static_cast<Banner *>(object));
    return nullptr;
}

} // namespace

Banner::Banner(const QString &name, const QString &icon, const QString &heading, const QStringList &lines,
               QWidget *parent)
    : QWidget(parent), m_icon(new QSvgRenderer(u":/pictures/"_qs + icon + u".svg"_qs, this)),
      m_heading(heading), m_lines(lines)
{
    // A function-local static runs its initialiser once, so only the first banner installs the
    // factory. The comma expression gives the call a value to store.
    [[maybe_unused]] static const bool accessible = (QAccessible::installFactory(bannerInterface), true);
    setObjectName(name);
}

void Banner::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(m_onWhite ? QColor(Qt::white) : look::kSteelBlue);
    p.drawRoundedRect(rect(), 6, 6);

    // The icon is at most 56 high and keeps at least 8 above and below. A banner 50 high gets a 34
    // icon at y 8, and its text starts at x 60 (12 margin, 34 icon, 14 gap).
    const int iconSize = qMin(56, height() - 16);
    m_icon->render(&p, QRectF(12, (height() - iconSize) / 2.0, iconSize, iconSize));
    const int left = iconSize + 26;
    const QRect textArea(left, 8, width() - left - 10, height() - 16);

    p.setPen(m_onWhite ? look::kSteelBlue.darker(160) : QColor(Qt::white));
    // With no lines, the heading alone is drawn larger and centred in the text area's height.
    if (m_lines.isEmpty()) {
        p.setFont(look::font(u"Verdana"_qs, 16, true));
        p.drawText(textArea, Qt::AlignLeft | Qt::AlignVCenter, m_heading);
        return;
    }
    p.setFont(look::font(u"Verdana"_qs, 13, true));
    // The heading takes one line of its font's height; the lines start 4 below it and wrap within
    // the text area's width.
    const int headingHeight = p.fontMetrics().height();
    p.drawText(QRect(textArea.topLeft(), QSize(textArea.width(), headingHeight)),
               Qt::AlignLeft | Qt::AlignVCenter, m_heading);
    p.setFont(look::font(u"Verdana"_qs, 8));
    p.drawText(textArea.adjusted(0, headingHeight + 4, 0, 0), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap,
               m_lines.join(u'\n'));
}

void Banner::setOnWhite(bool onWhite)
{
    m_onWhite = onWhite;
    update();
}
