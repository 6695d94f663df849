#pragma once

#include <QString>

// The four browsing arrows of the editors, decided from the position label and the record count.
enum class BrowseCommand
{
    First,
    Previous,
    Next,
    Last
};

struct BrowseStep
{
    enum Kind
    {
        Show,
        EmptyArchive,
        Nothing
    };
    Kind kind = Nothing;
    qint64 position = 0;     // with Show
    bool clearLabel = false; // with EmptyArchive: Next on an empty archive also empties the label
};

// label: the editor's position label as shown (empty for a record not yet stored).
BrowseStep browse(BrowseCommand command, const QString &label, qint64 count);

// The inscription the program gives a position label.
inline QString positionLabel(qint64 position) { return QString::number(position); }
