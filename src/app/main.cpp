#include "app/Shell.h"
#include "storage/RegularFile.h"
#include "ui/Look.h"
#include "ui/MessageBox.h"

#include <QApplication>
#include <QIcon>

#include <cstdio>
#include <cstring>

int main(int argc, char *argv[])
{
    // Answered before any window system is needed, so it works on a machine without a screen.
    if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
        std::puts("Navolta " NAVOLTA_VERSION);
        return 0;
    }
    regularfile::failWritesPastSizeLimit();
    QApplication app(argc, argv);
    QApplication::setWindowIcon(QIcon(u":/navolta.svg"_qs));
    QApplication::setApplicationName(u"Navolta"_qs);
    QApplication::setApplicationVersion(QStringLiteral(NAVOLTA_VERSION));
    // Only the launcher ends the program; hiding it while an editor opens must not.
    QApplication::setQuitOnLastWindowClosed(false);
    look::applyProgramWide();

    const ProgramFolder folder = ProgramFolder::ofRunningProgram();
    if (!folder.prepare()) {
        MessageBox::plain(nullptr, u"Attenzione: impossibile preparare la cartella dei dati "_qs +
                                       folder.path() + u'.');
        return 1;
    }
    Shell shell(folder);
    QObject::connect(&shell, &Shell::programEnds, &app, &QApplication::quit);
    shell.start();
    return app.exec();
}
