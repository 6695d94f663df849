/*
 * Turns the engine's millimetre templates into paper: it finds named objects, lays each page's
 * bands out onto sheets, and paints those sheets on a paged device. prepare() stacks bands down
 * the printable height and cuts splittable bands between the lines of their multi-line texts. The
 * sheets it returns point into the template's own pages, so the template must outlive them until
 * render() has run. render() converts millimetres to device units for each sheet and draws the
 * rectangles, then the lines, then the texts of each band. Single-line texts go through fit(),
 * which shrinks them, then wraps them, then cuts them.
 */
#include "reports/Report.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QTextLayout>

#include <cmath>

namespace report {

void registerFontSubstitutes()
{
    // Each listed family is tried in turn when the named font is not installed.
    QFont::insertSubstitutions(u"Arial"_qs, {u"Liberation Sans"_qs, u"Arimo"_qs, u"DejaVu Sans"_qs});
    QFont::insertSubstitutions(u"Courier New"_qs,
                               {u"Liberation Mono"_qs, u"Cousine"_qs, u"DejaVu Sans Mono"_qs});
    QFont::insertSubstitutions(u"Verdana"_qs, {u"DejaVu Sans"_qs, u"Liberation Sans"_qs});
    QFont::insertSubstitutions(u"Tahoma"_qs, {u"DejaVu Sans"_qs, u"Liberation Sans"_qs});
}

QSizeF Page::printableSize() const
{
    // QPageSize gives portrait dimensions; for example, A4 in landscape becomes 297×210, and with
    // 10 mm margins that leaves 277×190.
    QSizeF paper = QPageSize(size).size(QPageSize::Millimeter);
    if (orientation == QPageLayout::Landscape)
        paper.transpose();
    return {paper.width() - margins.left() - margins.right(),
            paper.height() - margins.top() - margins.bottom()};
}

Text *Template::text(const QString &name)
{
    // The first match in page, band, then text order wins, so a later object with the same name
    // cannot be reached by name. The pointer stays valid only while m_pages is not reshaped.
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
    // All earlier lines are replaced, so a multi-line object set this way has a single row.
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
        // Counts the rows that lie wholly above `room`, measured from the text's top; the epsilon
        // stops rounding from losing a row. For example, room 50, top 10 and lineHeight 5 give 8
        // lines. A text starting below the cut gets 0.
        const int fit = qMax(0, int(std::floor((room - t.box.top()) / t.lineHeight + 1e-9)));
        head.texts[i].lines = t.lines.mid(0, fit);
        head.texts[i].box.setHeight(fit * t.lineHeight);
        tail.texts[i].lines = t.lines.mid(fit);
        // The box keeps its top offset, so the remaining rows begin at the same place within the
        // continued band.
        tail.texts[i].box.setHeight(t.box.height() - fit * t.lineHeight);
    }
    head.height = room;
    tail.height = band.height - room;
    // Rectangles and lines stay with the first part.
    tail.rectangles.clear();
    tail.lines.clear();
    // Single-line texts print only in the first part, so they are not repeated on the next sheet.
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
        // Every page starts a fresh sheet, even when the previous sheet still has room.
        sheets.append(PreparedPage{&page, {}});
        qreal y = 0;
        // Taken by copy because a split replaces it with its remainder.
        for (Band band : page.bands) {
            // Loops until what is left of the band fits below y.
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
            // The band, or the last part of a split one, goes on the current sheet.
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
    // This is reached only for a value outside the enum.
    return Qt::AlignLeft;
}

QFont fontOf(const Text &t)
{
    QFont font(t.family);
    font.setPointSizeF(t.points);
    font.setBold(t.bold);
    font.setItalic(t.italic);
    return font;
}

// How a single-line text is set on the device: its font and its lines, one unless it was wrapped.
struct Setting
{
    QFont font;
    QStringList lines;
};

// Widths and heights in device units.
Setting fit(const Text &t, qreal boxWidth, const QSizeF &room, const QPaintDevice *device)
{
    QFont font = fontOf(t);
    const QString text = t.text();
    auto advance = [device](const QFont &f, const QString &s) {
        return QFontMetricsF(f, device).horizontalAdvance(s);
    };
    // A text that fits is drawn as it is, and any control characters are left for drawText to
    // handle.
    if (advance(font, text) <= boxWidth)
        return {font, {text}};

    // Control characters become spaces, so the measured width matches the single line that is
    // printed.
    QString flat = text; // as one line prints it
    for (QChar &c : flat) {
        if (c.unicode() < 32)
            c = u' ';
    }
    const qreal smallest = t.points * kSmallestShare;
    // From about the size at which it would fit: widths grow nearly in step with the size.
    for (qreal points = std::floor(t.points * boxWidth / advance(font, flat) * 10) / 10; points >= smallest;
         points -= 0.1) {
        font.setPointSizeF(points);
        if (advance(font, flat) <= boxWidth)
            return {font, {flat}};
    }

    font.setPointSizeF(smallest);
    const QFontMetricsF metrics(font, device);
    // Counts the rows at the smallest size that fit the room's height, never fewer than one.
    const int rows = qMax(1, int(std::floor(room.height() / metrics.lineSpacing() + 1e-9)));
    QTextLayout layout(flat, font, device);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    QStringList lines;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        // Wrapped rows take the room's width, not the box's.
        line.setLineWidth(room.width());
        if (lines.size() == rows - 1) {
            // The last row takes the rest, cut where it must be so that the cut shows.
            lines << metrics.elidedText(flat.mid(line.textStart()).trimmed(), Qt::ElideRight, room.width());
            break;
        }
        lines << flat.mid(line.textStart(), line.textLength()).trimmed();
    }
    layout.endLayout();
    return {font, lines};
}

} // namespace

bool render(const QList<PreparedPage> &sheets, QPagedPaintDevice *device)
{
    // An empty list fails before the device is touched.
    if (sheets.isEmpty())
        return false;
    auto layoutOf = [](const Page &p) {
        // Zero device margins, because the page's own margins are added through `origin` below.
        return QPageLayout(QPageSize(p.size), p.orientation, QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
    };
    // Set before begin() so the first sheet opens with its own size and orientation.
    device->setPageLayout(layoutOf(*sheets.first().page));
    QPainter painter;
    if (!painter.begin(device))
        return false;
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);

    for (qsizetype s = 0; s < sheets.size(); ++s) {
        const Page &page = *sheets[s].page;
        if (s > 0) {
            device->setPageLayout(layoutOf(page));
            if (!device->newPage())
                return false;
        }
        // Read again for each sheet, since its page layout may have changed.
        const qreal dotsPerMm = device->logicalDpiX() / 25.4;
        auto px = [dotsPerMm](qreal mm) { return mm * dotsPerMm; };
        for (const PreparedPage::Placed &placed : sheets[s].bands) {
            const QPointF origin(page.margins.left(), page.margins.top() + placed.top);
            auto toDevice = [&](const QRectF &mm) {
                return QRectF(px(origin.x() + mm.x()), px(origin.y() + mm.y()), px(mm.width()),
                              px(mm.height()));
            };
            const Band &band = placed.band;
            for (const Rectangle &r : band.rectangles) {
                // A valid outline is drawn 0.2 mm wide.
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
                painter.setPen(t.colour);
                // Paired with restore() so each text's clip and font do not carry over to the next
                // one.
                painter.save();
                const int align = flags(t.align) | Qt::AlignVCenter | Qt::TextSingleLine;
                if (t.multiLine) {
                    painter.setFont(fontOf(t));
                    painter.setClipRect(box);
                    // Rows are drawn from the box top and clipped to the box, so rows past its
                    // bottom are cut off.
                    const qreal row = px(t.lineHeight);
                    for (qsizetype i = 0; i < t.lines.size(); ++i)
                        painter.drawText(QRectF(box.x(), box.y() + i * row, box.width(), row), align,
                                         t.lines[i]);
                } else {
                    // Without a room, the wrapped text stays inside its own box.
                    const QRectF room = t.room.isEmpty() ? box : toDevice(t.room);
                    const Setting set = fit(t, box.width(), room.size(), device);
                    painter.setFont(set.font);
                    if (set.lines.size() == 1) {
                        painter.setClipRect(box);
                        painter.drawText(box, align, set.lines.first());
                    } else {
                        // The lines centred on the room as one line is on its box.
                        painter.setClipRect(room);
                        const qreal row = QFontMetricsF(set.font, device).lineSpacing();
                        // Centres the whole block; for example, 3 rows of 40 about a centre at 200
                        // start at 140.
                        const qreal top = room.center().y() - row * set.lines.size() / 2;
                        for (qsizetype i = 0; i < set.lines.size(); ++i)
                            painter.drawText(QRectF(room.x(), top + i * row, room.width(), row), align,
                                             set.lines[i]);
                    }
                }
                painter.restore();
            }
        }
    }
    // The result also reports whether the device finished the document.
    return painter.end();
}

} // namespace report
