// Preloaded (LD_PRELOAD) into a command to play a storage device that changes what it is given:
// the first write to the file named by NAVOLTA_FLIP_BYTE reaches the disk with its first byte
// changed, while the caller's buffer stays as it was.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <limits.h>
#include <unistd.h>
#include <vector>

namespace {

bool isTheFile(int fd)
{
    const char *wanted = std::getenv("NAVOLTA_FLIP_BYTE");
    if (!wanted || !*wanted)
        return false;
    char link[64], path[PATH_MAX];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    const ssize_t n = ::readlink(link, path, sizeof path - 1);
    if (n < 0)
        return false;
    path[n] = '\0';
    return std::strcmp(path, wanted) == 0;
}

} // namespace

extern "C" ssize_t write(int fd, const void *data, size_t size)
{
    static const auto real =
        reinterpret_cast<ssize_t (*)(int, const void *, size_t)>(::dlsym(RTLD_NEXT, "write"));
    static bool flipped = false;
    if (flipped || size == 0 || !isTheFile(fd))
        return real(fd, data, size);
    flipped = true;
    std::vector<char> changed(static_cast<const char *>(data), static_cast<const char *>(data) + size);
    changed[0] ^= 0x20;
    return real(fd, changed.data(), size);
}
