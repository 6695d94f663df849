// Build step: renders the program's SVG icon into the PNG sizes a desktop menu looks for, laid out
// as an icon theme folder (hicolor/NxN/apps/navolta.png) beside the program.
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

#include <cstdio>

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 4) {
        std::fputs("usage: mkicons SOURCE.svg FOLDER SIZE...\n", stderr);
        return 2;
    }
    QSvgRenderer svg(args[1]);
    if (!svg.isValid())
        return 1;
    for (const QString &arg : args.mid(3)) {
        const int size = arg.toInt();
        if (size <= 0)
            return 2;
        QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        svg.render(&painter);
        painter.end();
        const QString folder = u"%1/hicolor/%2x%2/apps"_qs.arg(args[2]).arg(size);
        if (!QDir().mkpath(folder) || !image.save(folder + u"/navolta.png"_qs))
            return 1;
    }
    return 0;
}
