// Build step: lays the delivered password file into the program folder, scrambled with the
// program's own routine. An existing file is the user's and is never touched.
#include "app/PasswordStore.h"

#include <QCoreApplication>
#include <QFile>

#include <cstdio>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 2) {
        std::fputs("usage: mkpassword FILE\n", stderr);
        return 2;
    }
    if (QFile::exists(args[1]))
        return 0;
    return PasswordStore(args[1]).store(PasswordStore::kFirstAccess) ? 0 : 1;
}
