// Preloaded into a program the test did not build itself (the one unpacked from the package): once
// the login window is on screen it prints the window's caption and ends the program the way the
// user's exit does, so the test sees the start end to end and nothing more.
#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <cstdio>

namespace {

void watchForLogin()
{
    auto *timer = new QTimer(QCoreApplication::instance());
    QObject::connect(timer, &QTimer::timeout, [] {
        for (QWidget *window : QApplication::topLevelWidgets()) {
            if (window->objectName() == u"frmPassword" && window->isVisible()) {
                std::printf("shown:%s\n", window->windowTitle().toUtf8().constData());
                std::fflush(stdout);
                QCoreApplication::exit(0);
                return;
            }
        }
    });
    timer->start(50);
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(watchForLogin)
