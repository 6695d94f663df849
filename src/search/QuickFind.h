#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// Finding an entry of a list by a fragment of its text, stepping on to the next match each time the
// same text is asked for again.
class QuickFind
{
public:
    // Forgets the last search text (each time a list window is shown).
    void forget() { m_last.clear(); }

    // Searches `lines` for `typed` (as typed, A-Z taken as a-z) and returns the entry to select:
    // the match, or the selection as it was (the first entry when nothing was selected). A new text
    // starts at the first entry; the same text again starts after the selected one and wraps round,
    // the selected entry tested last. An empty text matches nothing. `lines` must not be empty.
    int find(const QList<QByteArray> &lines, int selected, QStringView typed);

private:
    QString m_last;
};
