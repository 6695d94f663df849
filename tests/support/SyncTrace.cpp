// Preloaded into a test (LD_PRELOAD) to see what reaches the disk and in which order. While the
// environment variable NAVOLTA_SYNC_TRACE names a file, every write to a regular file, every flush
// and every rename or link is appended to it as one line:
//
//   write <inode> <path>      write, pwrite, writev
//   sync <inode> <path>       fsync, fdatasync (files and folders)
//   rename <inode> <from> <to>  rename, renameat, renameat2 (inode of what was moved)
//   link <inode> <from> <to>  linkat (how an unnamed temporary file gets its name)
//   create <inode> <flags> <path>  open, openat with O_CREAT (flags in hex, as the caller gave them)
//
// Files are told apart by inode: a temporary file may have no name until it is linked.
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/uio.h>
#include <unistd.h>

namespace {

template <typename F> F next(const char *name) { return reinterpret_cast<F>(::dlsym(RTLD_NEXT, name)); }

// The log is written with the raw system call, so logging never logs itself.
void append(const char *line, size_t size)
{
    const char *log = std::getenv("NAVOLTA_SYNC_TRACE");
    if (!log || !*log)
        return;
    const int saved = errno;
    const int fd = int(::syscall(SYS_openat, AT_FDCWD, log, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600));
    if (fd >= 0) {
        ::syscall(SYS_write, fd, line, size);
        ::syscall(SYS_close, fd);
    }
    errno = saved;
}

void pathOfFd(int fd, char *out, size_t size)
{
    char link[64];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    const ssize_t n = ::readlink(link, out, size - 1);
    out[n < 0 ? 0 : n] = '\0';
}

// Only regular files and folders: a pipe or a terminal is no storage.
void logFd(const char *op, int fd)
{
    if (!std::getenv("NAVOLTA_SYNC_TRACE"))
        return;
    struct stat st;
    if (::fstat(fd, &st) != 0 || !(S_ISREG(st.st_mode) || S_ISDIR(st.st_mode)))
        return;
    char path[PATH_MAX];
    pathOfFd(fd, path, sizeof path);
    char line[PATH_MAX + 64];
    const int n = std::snprintf(line, sizeof line, "%s %llu %s\n", op, (unsigned long long)st.st_ino, path);
    append(line, size_t(n));
}

// A path as given to a *at call, made absolute.
void resolve(int dirfd, const char *path, char *out, size_t size)
{
    if (path[0] == '/' || dirfd == AT_FDCWD) {
        if (path[0] == '/' || !::getcwd(out, size))
            std::snprintf(out, size, "%s", path);
        else
            std::snprintf(out + std::strlen(out), size - std::strlen(out), "/%s", path);
        return;
    }
    char dir[PATH_MAX];
    pathOfFd(dirfd, dir, sizeof dir);
    std::snprintf(out, size, "%s/%s", dir, path);
}

// Before the call: the inode of what moves, or 0.
unsigned long long inodeAt(int dirfd, const char *path, int flags)
{
    struct stat st;
    return ::fstatat(dirfd, path, &st, flags) == 0 ? (unsigned long long)st.st_ino : 0;
}

void logMove(const char *op, unsigned long long inode, int fromDir, const char *from, int toDir,
             const char *to)
{
    if (!std::getenv("NAVOLTA_SYNC_TRACE"))
        return;
    char a[2 * PATH_MAX + 2], b[2 * PATH_MAX + 2];
    resolve(fromDir, from, a, sizeof a);
    resolve(toDir, to, b, sizeof b);
    char line[4 * PATH_MAX + 64];
    const int n = std::snprintf(line, sizeof line, "%s %llu %s %s\n", op, inode, a, b);
    append(line, size_t(n));
}

void logCreate(int fd, int flags)
{
    if (fd < 0 || !(flags & O_CREAT) || !std::getenv("NAVOLTA_SYNC_TRACE"))
        return;
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))
        return;
    char path[PATH_MAX];
    pathOfFd(fd, path, sizeof path);
    char line[PATH_MAX + 64];
    const int n = std::snprintf(line, sizeof line, "create %llu %x %s\n", (unsigned long long)st.st_ino,
                                unsigned(flags), path);
    append(line, size_t(n));
}

// The mode argument of an open call, present only when the flags create a file.
#define NAVOLTA_OPEN_MODE(flags, last)                                                                       \
    mode_t mode = 0;                                                                                         \
    if ((flags & O_CREAT) || (flags & O_TMPFILE) == O_TMPFILE) {                                             \
        va_list args;                                                                                        \
        va_start(args, last);                                                                                \
        mode = mode_t(va_arg(args, int));                                                                    \
        va_end(args);                                                                                        \
    }

} // namespace

extern "C" {

int open(const char *path, int flags, ...)
{
    static const auto real = next<int (*)(const char *, int, ...)>("open");
    NAVOLTA_OPEN_MODE(flags, flags)
    const int fd = real(path, flags, mode);
    logCreate(fd, flags);
    return fd;
}

int open64(const char *path, int flags, ...)
{
    static const auto real = next<int (*)(const char *, int, ...)>("open64");
    NAVOLTA_OPEN_MODE(flags, flags)
    const int fd = real(path, flags, mode);
    logCreate(fd, flags);
    return fd;
}

int openat(int dir, const char *path, int flags, ...)
{
    static const auto real = next<int (*)(int, const char *, int, ...)>("openat");
    NAVOLTA_OPEN_MODE(flags, flags)
    const int fd = real(dir, path, flags, mode);
    logCreate(fd, flags);
    return fd;
}

int openat64(int dir, const char *path, int flags, ...)
{
    static const auto real = next<int (*)(int, const char *, int, ...)>("openat64");
    NAVOLTA_OPEN_MODE(flags, flags)
    const int fd = real(dir, path, flags, mode);
    logCreate(fd, flags);
    return fd;
}

ssize_t write(int fd, const void *data, size_t size)
{
    static const auto real = next<ssize_t (*)(int, const void *, size_t)>("write");
    const ssize_t n = real(fd, data, size);
    if (n > 0)
        logFd("write", fd);
    return n;
}

ssize_t pwrite(int fd, const void *data, size_t size, off_t offset)
{
    static const auto real = next<ssize_t (*)(int, const void *, size_t, off_t)>("pwrite");
    const ssize_t n = real(fd, data, size, offset);
    if (n > 0)
        logFd("write", fd);
    return n;
}

ssize_t pwrite64(int fd, const void *data, size_t size, off_t offset)
{
    static const auto real = next<ssize_t (*)(int, const void *, size_t, off_t)>("pwrite64");
    const ssize_t n = real(fd, data, size, offset);
    if (n > 0)
        logFd("write", fd);
    return n;
}

ssize_t writev(int fd, const struct iovec *iov, int count)
{
    static const auto real = next<ssize_t (*)(int, const struct iovec *, int)>("writev");
    const ssize_t n = real(fd, iov, count);
    if (n > 0)
        logFd("write", fd);
    return n;
}

int fsync(int fd)
{
    static const auto real = next<int (*)(int)>("fsync");
    logFd("sync", fd);
    return real(fd);
}

int fdatasync(int fd)
{
    static const auto real = next<int (*)(int)>("fdatasync");
    logFd("sync", fd);
    return real(fd);
}

int rename(const char *from, const char *to)
{
    static const auto real = next<int (*)(const char *, const char *)>("rename");
    const unsigned long long inode = inodeAt(AT_FDCWD, from, AT_SYMLINK_NOFOLLOW);
    const int r = real(from, to);
    if (r == 0)
        logMove("rename", inode, AT_FDCWD, from, AT_FDCWD, to);
    return r;
}

int renameat(int fromDir, const char *from, int toDir, const char *to)
{
    static const auto real = next<int (*)(int, const char *, int, const char *)>("renameat");
    const unsigned long long inode = inodeAt(fromDir, from, AT_SYMLINK_NOFOLLOW);
    const int r = real(fromDir, from, toDir, to);
    if (r == 0)
        logMove("rename", inode, fromDir, from, toDir, to);
    return r;
}

int renameat2(int fromDir, const char *from, int toDir, const char *to, unsigned flags)
{
    static const auto real = next<int (*)(int, const char *, int, const char *, unsigned)>("renameat2");
    const unsigned long long inode = inodeAt(fromDir, from, AT_SYMLINK_NOFOLLOW);
    const int r = real(fromDir, from, toDir, to, flags);
    if (r == 0)
        logMove("rename", inode, fromDir, from, toDir, to);
    return r;
}

int linkat(int fromDir, const char *from, int toDir, const char *to, int flags)
{
    static const auto real = next<int (*)(int, const char *, int, const char *, int)>("linkat");
    const int r = real(fromDir, from, toDir, to, flags);
    if (r == 0) {
        // The new name now stands for the linked file, whatever the source was (an fd, /proc).
        const unsigned long long inode = inodeAt(toDir, to, AT_SYMLINK_NOFOLLOW);
        logMove("link", inode, fromDir, from, toDir, to);
    }
    return r;
}

} // extern "C"
