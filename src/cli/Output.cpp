// TEMPORARY stand-in until the lead's version lands on main.
#include "cli/Output.h"

#include "cli/Reading.h"
#include "storage/RegularFile.h"

#include <QFile>

#include <cstdio>

namespace cli {
bool writeOutput(const QString &target, const ProgramFolder &, const std::function<bool(QIODevice &)> &write)
{
    if (target == u"-") {
        QFile out;
        if (!out.open(stdout, QIODevice::WriteOnly) || !write(out) || !out.flush()) {
            printErr(u"Impossibile scrivere sullo standard output."_qs);
            return false;
        }
        return true;
    }
    if (!regularfile::replaceWith(target, write)) {
        printErr(u"Impossibile scrivere "_qs + target + u'.');
        return false;
    }
    return true;
}
} // namespace cli
