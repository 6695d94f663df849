#pragma once

#include <QString>

// What a failed system call means, in the words the program uses for it everywhere: the system's
// own texts are English (or whatever LANG says), never the user's language here.
namespace syserror {

// The failures a user can do something about, each covering the errno values that mean it.
enum class Kind
{
    DiskFull,
    Denied,
    NotAFile, // a folder, a link or a device where a file belongs
    Other,
};
Kind kindOf(int error);

// A short lower-case reason for errno `error`, to follow "Impossibile scrivere FILE: ".
QString reason(int error);

} // namespace syserror
