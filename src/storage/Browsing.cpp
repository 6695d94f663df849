/*
 * Turns an arrow press into a position to show, an empty-archive notice, or nothing at all. Every
 * shown position is clamped to 1..count.
 */
#include "storage/Browsing.h"

#include "storage/Text.h"

BrowseStep browse(BrowseCommand command, const QString &label, qint64 count)
{
    const QString shown = text::trimmed(label);
    const qint64 current = shown.toLongLong(); // empty (a record not yet stored) counts as 0
    // Only reached after count is known to be positive, since qBound(1, p, 0) would have its
    // minimum above its maximum.
    const auto show = [count](qint64 p) { return BrowseStep{BrowseStep::Show, qBound<qint64>(1, p, count)}; };
    switch (command) {
    case BrowseCommand::First:
        return count == 0 ? BrowseStep{BrowseStep::EmptyArchive} : show(1);
    case BrowseCommand::Last:
        return count == 0 ? BrowseStep{BrowseStep::EmptyArchive} : show(count);
    case BrowseCommand::Next:
        if (count == 0)
            return {BrowseStep::EmptyArchive, 0, true};
        return current < count ? show(current + 1) : BrowseStep{};
    case BrowseCommand::Previous:
        // Tested before the count, so Previous on record 1 does nothing even on an archive emptied
        // meanwhile.
        if (shown == u"1")
            return {};
        if (count == 0)
            return {BrowseStep::EmptyArchive};
        return show(current <= 1 ? 1 : current - 1);
    }
    return {};
}
