#pragma once

#include <QColor>
#include <QHash>
#include <QList>
#include <QMarginsF>
#include <QPageLayout>
#include <QRectF>
#include <QString>
#include <QStringList>

#include <memory>

class QPagedPaintDevice;
class QPainter;

// A small report engine that works in millimetres. A template is made of pages; a page stacks
// bands from the top of its printable area; a band holds rectangles, lines and named text objects
// placed relative to its top-left corner. Text is always literal. One band per template may grow
// with the lines of a multi-line text object and split across as many pages as it needs.
namespace report {

enum class Align
{
    Left,
    Centre,
    Right
};

struct Text
{
    QString name;
    QRectF box; // mm, relative to the band
    // Where a single-line text too wide for its box may go once set smaller and wrapped: the box
    // when empty.
    QRectF room;
    QString family = QStringLiteral("Arial");
    qreal points = 10;
    bool bold = false;
    bool italic = false;
    QColor colour = Qt::black;
    QColor background; // invalid: none
    Align align = Align::Left;
    // A single-line object shows `lines` joined on one line, fitted to its box (see render); a
    // multi-line one shows one per row of `lineHeight` mm from its top, each cut at the box.
    QStringList lines;
    bool multiLine = false;
    qreal lineHeight = 0;

    QString text() const { return lines.join(QString()); }
};

struct Rectangle
{
    QString name;
    QRectF box;
    QColor fill;    // invalid: not filled
    QColor outline; // invalid: no outline
};

struct Line
{
    QString name;
    QPointF from, to;
    QColor colour = Qt::black;
    qreal width = 0.2; // mm
};

struct Band
{
    QString name;
    qreal height = 0; // mm
    bool canSplit = false;
    QList<Rectangle> rectangles;
    QList<Line> lines;
    QList<Text> texts;
};

struct Page
{
    QString name;
    QPageSize::PageSizeId size = QPageSize::A4;
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
    QMarginsF margins{10, 10, 10, 10}; // mm
    QList<Band> bands;

    QSizeF printableSize() const;
};

// One laid-out sheet of paper: the page it comes from and the bands placed on it.
struct PreparedPage
{
    const Page *page;
    struct Placed
    {
        Band band; // with only the lines of a split text that fall on this sheet
        qreal top; // mm from the top of the printable area
    };
    QList<Placed> bands;
};

class Template
{
public:
    explicit Template(QString name = {}) : m_name(std::move(name)) {}

    const QString &name() const { return m_name; }
    // The name a copy saved as a file is proposed under; the template's name when empty.
    const QString &fileName() const { return m_fileName.isEmpty() ? m_name : m_fileName; }
    void setFileName(QString fileName) { m_fileName = std::move(fileName); }
    QList<Page> &pages() { return m_pages; }
    const QList<Page> &pages() const { return m_pages; }

    // Null when there is no such object.
    Text *text(const QString &name);
    Band *band(const QString &name);
    Page *page(const QString &name);

    // Sets a text object's text; false when the template has no such object.
    bool setText(const QString &name, const QString &text);

    // Lays out the pages. Bands stack down the printable area; a splittable band that does not fit
    // continues at the top of a new sheet of the same page, a band that cannot split moves whole.
    QList<PreparedPage> prepare() const;

private:
    QString m_name;
    QString m_fileName;
    QList<Page> m_pages;
};

// Draws prepared sheets on any paged device: a printer, a print preview, a PDF file. The device's
// page layout is set for each sheet with zero margins, the page's own margins being applied here
// (a printer must be in full-page mode). A single-line text never loses text silently: one that
// fits its box is set as designed; one that does not is set smaller, down to kSmallestShare of its
// size; then wrapped at that size onto as many lines as its room holds; only then cut with "…".
// False when the device cannot be painted on.
bool render(const QList<PreparedPage> &sheets, QPagedPaintDevice *device);
constexpr qreal kSmallestShare = 0.6;

// The same for a long document, a batch of sheets at a time: only the batch at hand is in memory.
class Renderer
{
public:
    explicit Renderer(QPagedPaintDevice *device);
    ~Renderer();
    Renderer(const Renderer &) = delete;
    Renderer &operator=(const Renderer &) = delete;

    // Draws the sheets after those already drawn. False when the device cannot be painted on.
    bool add(const QList<PreparedPage> &sheets);
    // Ends the document; false when it has no sheet or the device failed.
    bool finish();

private:
    QPagedPaintDevice *m_device;
    std::unique_ptr<QPainter> m_painter;
    qint64 m_sheets = 0;
};

// Registers the metric twins (Liberation, DejaVu) for the font names the templates use.
void registerFontSubstitutes();

// The texts of an editor's controls, by control name: what a printout is filled from.
using ControlTexts = QHash<QString, QString>;

// Millimetres from the report's 1/96-inch units.
constexpr qreal fromUnits(qreal units) { return units * 25.4 / 96.0; }

} // namespace report
