#pragma once

#include <QString>

// What a check window says about the value in its box, in the windows' own words. The windows and
// the command line both use these.
struct Verdict
{
    enum Kind
    {
        Incomplete, // the value cannot be checked (length, empty): the window stays open
        Valid,
        Wrong,
    };
    Kind kind;
    QString message;
};

Verdict codiceFiscaleVerdict(const QString &boxText);
Verdict partitaIvaVerdict(const QString &boxText);
Verdict cardVerdict(const QString &boxText);
Verdict ibanVerdict(const QString &boxText);
