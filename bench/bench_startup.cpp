// Start-up to the login window on screen, against a bare Qt window on screen. Each start is a fresh
// process of this program: the application object, then either the program's own start (the
// program-wide look, the shell, its login window) in an empty program folder, or one plain empty
// widget, or one plain widget with a line of text (which alone loads the platform's font system).
// The kinds alternate so all see the same load on the machine; printed are the median wall time
// and CPU time (user + system) of each and the program's ratio to both bare windows.
#include "app/Password.h"
#include "app/Shell.h"
#include "ui/Look.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QIcon>
#include <QLabel>
#include <QTemporaryDir>
#include <QWindow>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr int kRuns = 15;

// The child: starts, shows its window, returns once the window is on screen and painted.
enum class Start
{
    Program,
    Bare,
    BareWithText
};
const char *const kModes[] = {"program", "bare", "text"};

int startOnce(int argc, char *argv[], Start start)
{
    QApplication app(argc, argv);
    QTemporaryDir dir;
    std::unique_ptr<Shell> shell;
    std::unique_ptr<QWidget> bare;
    QWidget *shown = nullptr;
    if (start == Start::Program) {
        QApplication::setWindowIcon(QIcon(u":/navolta.svg"_qs));
        QApplication::setApplicationName(u"Navolta"_qs);
        QApplication::setQuitOnLastWindowClosed(false);
        look::applyProgramWide();
        shell = std::make_unique<Shell>(ProgramFolder(dir.path()));
        shell->start();
        shown = shell->password();
    } else {
        bare = std::make_unique<QWidget>();
        if (start == Start::BareWithText)
            (new QLabel(u"Navolta"_qs, bare.get()))->move(10, 10);
        bare->show();
        shown = bare.get();
    }
    while (!shown->windowHandle() || !shown->windowHandle()->isExposed())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    QCoreApplication::processEvents(); // the first paint
    return 0;
}

struct Run
{
    double wall = 0; // seconds
    double cpu = 0;
};

Run runChild(const char *mode)
{
    QElapsedTimer clock;
    clock.start();
    const pid_t pid = fork();
    if (pid == 0) {
        char self[] = "/proc/self/exe";
        char child[] = "--child";
        char *args[] = {self, child, const_cast<char *>(mode), nullptr};
        // Qt's notes on the environment are the same for both kinds of start and only clutter.
        if (const int null = open("/dev/null", O_WRONLY); null >= 0)
            dup2(null, STDERR_FILENO);
        execv(self, args);
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    Run r;
    r.wall = double(clock.nsecsElapsed()) / 1e9;
    r.cpu = double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
            double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "the %s start failed\n", mode);
        std::exit(1);
    }
    return r;
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc == 3 && std::strcmp(argv[1], "--child") == 0) {
        for (int m = 0; m < 3; ++m) {
            if (std::strcmp(argv[2], kModes[m]) == 0)
                return startOnce(argc, argv, Start(m));
        }
        return 2;
    }

    // A machine without a screen measures on the offscreen platform.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY") &&
        qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");

    for (const char *mode : kModes)
        runChild(mode); // warms the caches for all
    std::vector<double> wall[3], cpu[3];
    for (int i = 0; i < kRuns; ++i) {
        for (int m = 0; m < 3; ++m) {
            const Run r = runChild(kModes[m]);
            wall[m].push_back(r.wall);
            cpu[m].push_back(r.cpu);
        }
    }
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    std::printf("Start-up to the login window on screen (median of %d, platform %s)\n", kRuns,
                platform.isEmpty() ? "default" : platform.constData());
    const char *const against[] = {nullptr, "a bare Qt window", "a bare Qt window with a line of text"};
    for (int m = 1; m < 3; ++m) {
        std::printf("  against %s:\n", against[m]);
        std::printf("    wall time  %5.2f x  (%.3f s vs %.3f s)\n", median(wall[0]) / median(wall[m]),
                    median(wall[0]), median(wall[m]));
        std::printf("    CPU time   %5.2f x  (%.3f s vs %.3f s)\n", median(cpu[0]) / median(cpu[m]),
                    median(cpu[0]), median(cpu[m]));
    }
    return 0;
}
