// Printing speed: a summary of 10,000 lines through the report engine, against drawing the same
// lines straight onto a PDF with QPainter, measured in the same run.
#include "reports/Printouts.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>

#include <cstdio>

namespace {

// One timed run with no repeats, converted from nanoseconds to seconds, so each figure below
// includes any first-run costs such as font loading.
template <class F> double seconds(F &&work)
{
    QElapsedTimer t;
    t.start();
    work();
    return double(t.nsecsElapsed()) / 1e9;
}

} // namespace

int main(int argc, char *argv[])
{
    // Set unconditionally, so the run never needs a display, even when a platform is already
    // chosen in the environment.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    report::registerFontSubstitutes();
    QTemporaryDir dir;
    QStringList lines;
    for (int i = 0; i < 10000; ++i)
        lines << u"Conducente %1                 Cel. 333 1234567    Fiat Ducato        Targa: AB%2CD"_qs
                     .arg(i, 5)
                     .arg(i % 1000, 3, 10, QChar(u'0'));

    const double baseline = seconds([&] {
        QPdfWriter pdf(dir.filePath(u"grezzo.pdf"_qs));
        pdf.setPageOrientation(QPageLayout::Landscape);
        QPainter p(&pdf);
        p.setFont(QFont(u"Courier New"_qs, 8));
        // Scales a row height given at 96 dpi to the writer's resolution: at 1200 dpi, for
        // example, 1200 × 12.822 / 96 gives about 160.3 units per row.
        const qreal row = pdf.logicalDpiY() * 12.822 / 96;
        qreal y = row;
        for (const QString &line : lines) {
            // A new page starts once another row would end below the page height less one row.
            if (y > pdf.height() - row) {
                pdf.newPage();
                y = row;
            }
            p.drawText(QPointF(0, y), line);
            y += row;
        }
    });
    int sheets = 0;
    // The timing covers building the template, filling it, preparing the pages and rendering them,
    // against the baseline's drawing alone.
    const double engine = seconds([&] {
        report::Template t = printouts::summary();
        printouts::fillSummary(t, u"Riepilogo"_qs, lines, QDate::currentDate());
        const auto prepared = t.prepare();
        sheets = int(prepared.size());
        QPdfWriter pdf(dir.filePath(u"riepilogo.pdf"_qs));
        report::render(prepared, &pdf);
    });
    std::printf(
        "summary of 10,000 lines on %d sheets (prepare and render)  %6.2f x baseline  (%.3f s vs %.3f s)\n",
        sheets, engine / baseline, engine, baseline);
    return 0;
}
