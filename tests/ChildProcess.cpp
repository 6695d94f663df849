/*
 * Forks test bodies into children, optionally capped in file size or running as an unprivileged
 * user, and turns how each child ended into one exit code.
 */
#include "ChildProcess.h"

#include <csignal>
#include <grp.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

int startChild(const std::function<int()> &body, ChildOptions options)
{
    const pid_t pid = ::fork();
    if (pid == 0) {
        if (options.fileSizeLimit >= 0) {
            ::signal(SIGXFSZ, SIG_IGN); // a write past the limit then fails with EFBIG, like a full disk
            // Soft and hard limits are equal, so the child cannot raise its own limit again.
            const rlimit limit{rlim_t(options.fileSizeLimit), rlim_t(options.fileSizeLimit)};
            ::setrlimit(RLIMIT_FSIZE, &limit);
        }
        if (options.asNobody) {
            const gid_t nogroup = 65534;
            // The groups and group id are set before the user id, since once setuid leaves root
            // the other calls would fail; exit code 100 marks that failure.
            if (::setgroups(0, nullptr) != 0 || ::setgid(nogroup) != 0 || ::setuid(65534) != 0)
                ::_exit(100);
        }
        ::_exit(body());
    }
    return pid;
}

int waitChild(int pid)
{
    // A failed fork gives -1, which is passed straight back.
    if (pid < 0)
        return -1;
    int status = 0;
    ::waitpid(pid, &status, 0);
    if (WIFEXITED(status))
        return WEXITSTATUS(status);
    // A child killed by signal 9, for example, reports 137.
    return 128 + WTERMSIG(status);
}

void openUpForNobody(const char *path, unsigned mode) { ::chmod(path, mode); }

int runInChild(const std::function<int()> &body, ChildOptions options)
{
    return waitChild(startChild(body, options));
}
