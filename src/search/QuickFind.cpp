/*
 * Picks the list entry to select for a typed fragment. It scans every line once, wrapping round,
 * starting from the first entry for a new text and from just after the selection when the same
 * text is typed again.
 */
#include "search/QuickFind.h"

#include "search/Lines.h"
#include "storage/Text.h"

int QuickFind::find(const QList<QByteArray> &lines, int selected, QStringView typed)
{
    Q_ASSERT(!lines.isEmpty());
    const int count = int(lines.size());
    if (selected < 0 || selected >= count)
        selected = 0;
    const QString text = text::smallLetters(typed);
    const bool again = text == m_last;
    m_last = text;

    QByteArray needle;
    if (text.isEmpty() || !lines::foldedNeedle(text, needle))
        return selected;
    // Example: with 5 lines, entry 3 selected and the same text again, the scan visits 4, 0, 1, 2
    // and 3, so the selected entry is tested last.
    const int start = again ? selected + 1 : 0;
    for (int step = 0; step < count; ++step) {
        const int i = (start + step) % count;
        if (lines::containsFolded(lines[i], needle))
            return i;
    }
    return selected;
}
