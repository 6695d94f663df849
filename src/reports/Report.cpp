#include "reports/Report.h"

#include <QFont>
#include <QPagedPaintDevice>
#include <QPainter>

#include <cmath>

namespace report {

void registerFontSubstitutes()
{
    QFont::insertSubstitutions(u"Arial"_qs, {u"Liberation Sans"_qs, u"Arimo"_qs, u"DejaVu Sans"_qs});
    QFont::insertSubstitutions(u"Courier New"_qs,
                               {u"Liberation Mono"_qs, u"Cousine"_qs, u"DejaVu Sans Mono"_qs});
    QFont::insertSubstitutions(u"Verdana"_qs, {u"DejaVu Sans"_qs, u"Liberation Sans"_qs});
    QFont::insertSubstitutions(u"Tahoma"_qs, {u"DejaVu Sans"_qs, u"Liberation Sans"_qs});
}

QSizeF Page::printableSize() const
{
    QSizeF paper = QPageSize(size).size(QPageSize::Millimeter);
    if (orientation == QPageLayout::Landscape)
        paper.transpose();
    return {paper.width() - margins.left() - margins.right(),
            paper.height() - margins.top() - margins.bottom()};
}

Text *Template::text(const QString &name)
{
    for (Page &p : m_pages) {
        for (Band &b : p.bands) {
            for (Text &t : b.texts) {
                if (t.name == name)
                    return &t;
            }
        }
    }
    return nullptr;
}

Band *Template::band(const QString &name)
{
    for (Page &p : m_pages) {
        for (Band &b : p.bands) {
            if (b.name == name)
                return &b;
        }
    }
    return nullptr;
}

Page *Template::page(const QString &name)
{
    for (Page &p : m_pages) {
        if (p.name == name)
            return &p;
    }
    return nullptr;
}

bool Template::setText(const QString &name, const QString &text)
{
    Text *t = this->text(name);
    if (!t)
        return false;
    t->lines = QStringList{text};
    return true;
}

namespace {

// The part of a splittable band that fits in `room` mm, and what is left of it; a multi-line text
// is cut between its lines.
std::pair<Band, Band> split(const Band &band, qreal room)
{
    Band head = band, tail = band;
    for (qsizetype i = 0; i < band.texts.size(); ++i) {
        const Text &t = band.texts[i];
        if (!t.multiLine || t.lineHeight <= 0)
            continue;
        const int fit = qMax(0, int(std::floor((room - t.box.top()) / t.lineHeight + 1e-9)));
        head.texts[i].lines = t.lines.mid(0, fit);
        head.texts[i].box.setHeight(fit * t.lineHeight);
        tail.texts[i].lines = t.lines.mid(fit);
        tail.texts[i].box.setHeight(t.box.height() - fit * t.lineHeight);
    }
    head.height = room;
    tail.height = band.height - room;
    // Rectangles and lines stay with the first part.
    tail.rectangles.clear();
    tail.lines.clear();
    for (Text &t : tail.texts) {
        if (!t.multiLine)
            t.lines.clear();
    }
    return {head, tail};
}

} // namespace

QList<PreparedPage> Template::prepare() const
{
    QList<PreparedPage> sheets;
    for (const Page &page : m_pages) {
        const qreal available = page.printableSize().height();
        sheets.append(PreparedPage{&page, {}});
        qreal y = 0;
        for (Band band : page.bands) {
            while (y + band.height > available + 1e-9) {
                if (band.canSplit && available - y > 0) {
                    auto [head, tail] = split(band, available - y);
                    sheets.last().bands.append({head, y});
                    band = tail;
                } else if (y == 0) {
                    break; // taller than a whole sheet and unsplittable: it is clipped
                }
                sheets.append(PreparedPage{&page, {}});
                y = 0;
            }
            sheets.last().bands.append({band, y});
            y += band.height;
        }
    }
    return sheets;
}

namespace {

int flags(Align a)
{
    switch (a) {
    case Align::Left:
        return Qt::AlignLeft;
    case Align::Centre:
        return Qt::AlignHCenter;
    case Align::Right:
        return Qt::AlignRight;
    }
    return Qt::AlignLeft;
}

} // namespace

Renderer::Renderer(QPagedPaintDevice *device) : m_device(device), m_painter(std::make_unique<QPainter>()) {}

Renderer::~Renderer()
{
    if (m_painter->isActive())
        m_painter->end();
}

bool Renderer::add(const QList<PreparedPage> &sheets)
{
    auto layoutOf = [](const Page &p) {
        return QPageLayout(QPageSize(p.size), p.orientation, QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
    };
    QPainter &painter = *m_painter;
    for (qsizetype s = 0; s < sheets.size(); ++s) {
        const Page &page = *sheets[s].page;
        m_device->setPageLayout(layoutOf(page));
        if (m_sheets++ == 0) {
            if (!painter.begin(m_device))
                return false;
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setRenderHint(QPainter::TextAntialiasing);
        } else if (!m_device->newPage()) {
            return false;
        }
        const qreal dotsPerMm = m_device->logicalDpiX() / 25.4;
        auto px = [dotsPerMm](qreal mm) { return mm * dotsPerMm; };
        for (const PreparedPage::Placed &placed : sheets[s].bands) {
            const QPointF origin(page.margins.left(), page.margins.top() + placed.top);
            auto toDevice = [&](const QRectF &mm) {
                return QRectF(px(origin.x() + mm.x()), px(origin.y() + mm.y()), px(mm.width()),
                              px(mm.height()));
            };
            const Band &band = placed.band;
            for (const Rectangle &r : band.rectangles) {
                painter.setPen(r.outline.isValid() ? QPen(r.outline, px(0.2)) : QPen(Qt::NoPen));
                painter.setBrush(r.fill.isValid() ? QBrush(r.fill) : QBrush(Qt::NoBrush));
                painter.drawRect(toDevice(r.box));
            }
            for (const Line &l : band.lines) {
                painter.setPen(QPen(l.colour, px(l.width)));
                painter.drawLine(QPointF(px(origin.x() + l.from.x()), px(origin.y() + l.from.y())),
                                 QPointF(px(origin.x() + l.to.x()), px(origin.y() + l.to.y())));
            }
            for (const Text &t : band.texts) {
                const QRectF box = toDevice(t.box);
                if (t.background.isValid())
                    painter.fillRect(box, t.background);
                QFont font(t.family);
                font.setPointSizeF(t.points);
                font.setBold(t.bold);
                font.setItalic(t.italic);
                painter.setFont(font);
                painter.setPen(t.colour);
                painter.save();
                painter.setClipRect(box);
                if (t.multiLine) {
                    const qreal row = px(t.lineHeight);
                    for (qsizetype i = 0; i < t.lines.size(); ++i) {
                        const QRectF line(box.x(), box.y() + i * row, box.width(), row);
                        painter.drawText(line, flags(t.align) | Qt::AlignVCenter | Qt::TextSingleLine,
                                         t.lines[i]);
                    }
                } else {
                    painter.drawText(box, flags(t.align) | Qt::AlignVCenter | Qt::TextSingleLine, t.text());
                }
                painter.restore();
            }
        }
    }
    return true;
}

bool Renderer::finish() { return m_sheets > 0 && m_painter->end(); }

bool render(const QList<PreparedPage> &sheets, QPagedPaintDevice *device)
{
    Renderer renderer(device);
    return renderer.add(sheets) && renderer.finish();
}

} // namespace report
