#pragma once

#include <functional>

// Runs a piece of a test in a forked child and returns its exit code (or 128 + signal).
// The machines run the tests as root, for whom permission bits mean nothing: a check of a
// read-only file or folder therefore runs as the unprivileged user "nobody". A full disk is
// simulated with a file-size limit.
struct ChildOptions
{
    bool asNobody = false;
    long long fileSizeLimit = -1; // bytes; -1 for none
};

int runInChild(const std::function<int()> &body, ChildOptions options = {});

// The same in two steps, to run several children at once.
int startChild(const std::function<int()> &body, ChildOptions options = {});
int waitChild(int pid);

// Makes a path reachable and readable for "nobody" (a temporary folder is private to root).
void openUpForNobody(const char *path, unsigned mode);
