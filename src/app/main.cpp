#include "app/Shell.h"
#include "ui/Look.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(u"Navolta"_qs);
    // Only the launcher ends the program; hiding it while an editor opens must not.
    QApplication::setQuitOnLastWindowClosed(false);
    look::applyProgramWide();

    Shell shell(ProgramFolder::ofRunningProgram());
    QObject::connect(&shell, &Shell::programEnds, &app, &QApplication::quit);
    shell.start();
    return app.exec();
}
