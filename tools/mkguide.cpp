// Build step: renders the user guide's HTML source into Guida.pdf for the program folder.
#include <QFile>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QTextDocument>

#include <cstdio>

int main(int argc, char *argv[])
{
    // A QGuiApplication is needed here rather than a core one, because QPdfWriter and
    // QTextDocument use the GUI font system.
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 3) {
        std::fputs("usage: mkguide SOURCE.html OUTPUT.pdf\n", stderr);
        return 2;
    }
    // If the source cannot be opened, the tool exits with code 1 and prints nothing.
    QFile source(args[1]);
    if (!source.open(QIODevice::ReadOnly))
        return 1;
    QPdfWriter pdf(args[2]);
    pdf.setTitle(u"Navolta - Guida all'utilizzo del software"_qs);
    pdf.setCreator(u"Navolta"_qs);
    // A4 portrait page. QMarginsF takes left, top, right, bottom, so the margins are 20 mm at the
    // sides and 18 mm at the top and bottom.
    pdf.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(20, 18, 20, 18),
                                  QPageLayout::Millimeter));
    QTextDocument document;
    // The source bytes are read as UTF-8 HTML.
    document.setHtml(QString::fromUtf8(source.readAll()));
    // print lays out the document across as many pages as the page layout set above requires.
    document.print(&pdf);
    return 0;
}
