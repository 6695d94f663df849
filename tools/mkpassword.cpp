// Build step: makes the delivered password file, scrambled with the program's own routine, or
// copies it into a program folder. An existing file is the user's and is never touched.
//   mkpassword FILE            writes the delivered file FILE
//   mkpassword FILE COPY       copies FILE to COPY
#include "app/PasswordStore.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

#include <cstdio>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 2 && args.size() != 3) {
        std::fputs("usage: mkpassword FILE [COPY]\n", stderr);
        return 2;
    }
    const QString target = args.last();
    // A link counts as a file there, even one that leads nowhere.
    if (QFileInfo(target).isSymLink() || QFile::exists(target))
        return 0;
    if (args.size() == 3)
        return QFile::copy(args[1], target) ? 0 : 1;
    return PasswordStore(target).store(PasswordStore::kFirstAccess) ? 0 : 1;
}
