/*
 * Reads and edits INI files kept in Windows-1252. The whole file is decoded and split into lines
 * that keep their own endings, so a rewrite leaves every untouched line byte for byte as it was.
 * Section and key names match case-insensitively. A missing file reads as empty, while one that is
 * there but unreadable makes read return the fallback and write fail. Write replaces or adds one
 * entry and stores the whole text back through replaceContents.
 */
#include "storage/IniProfile.h"

#include "storage/Cp1252.h"
#include "storage/RegularFile.h"
#include "storage/Text.h"

#include <QStringList>

namespace {

// One line of the file as kept for rewriting: its text and its own line ending.
struct Line
{
    QString text;
    QString ending;
};

// Each of "\r\n", "\r" and "\n" ends a line. For "a\r\nb" the result is {"a", "\r\n"} and {"b",
// ""}, and an empty text gives no lines.
QList<Line> splitLines(const QString &all)
{
    QList<Line> lines;
    qsizetype start = 0;
    while (start < all.size()) {
        qsizetype end = start;
        while (end < all.size() && all[end] != u'\n' && all[end] != u'\r')
            ++end;
        qsizetype next = end;
        if (next < all.size() && all[next] == u'\r')
            ++next;
        if (next < all.size() && all[next] == u'\n')
            ++next;
        lines.append({all.mid(start, end - start), all.mid(end, next - end)});
        start = next;
    }
    return lines;
}

// The file's lines; false when the file is there but cannot be read (a missing file is empty).
bool readLines(const QString &path, QList<Line> &lines)
{
    QByteArray bytes;
    switch (regularfile::readAll(path, IniProfile::kMaxBytes, bytes)) {
    case regularfile::ReadStatus::Missing:
        lines.clear();
        return true;
    case regularfile::ReadStatus::Unreadable:
        return false;
    case regularfile::ReadStatus::Ok:
        break;
    }
    lines = splitLines(cp1252::decode(bytes));
    return true;
}

// The section name of a "[name]" line, or a null string for any other line.
QString sectionName(const QString &line)
{
    const QString t = text::trimmed(line);
    if (t.size() < 2 || !t.startsWith(u'['))
        return {};
    const qsizetype close = t.indexOf(u']');
    if (close < 0)
        return {};
    QString name = text::trimmed(QStringView(t).sliced(1, close - 1));
    // A "[]" header trims to a null string, which is turned into an empty one so it still counts
    // as a header and not as an ordinary line.
    return name.isNull() ? QString(u""_qs) : name;
}

// Splits "key=value"; false for a line without an equals sign.
bool splitEntry(const QString &line, QString &key, QString &value)
{
    const qsizetype eq = line.indexOf(u'=');
    if (eq < 0)
        return false;
    key = text::trimmed(QStringView(line).left(eq));
    value = text::trimmed(QStringView(line).sliced(eq + 1));
    // One pair of surrounding quotes is removed, so `k = "a b"` yields `a b`, while a lone `"` is
    // kept.
    if (value.size() >= 2 && value.startsWith(u'"') && value.endsWith(u'"'))
        value = value.mid(1, value.size() - 2);
    return true;
}

bool sameName(QStringView a, QStringView b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

QString lookup(const QList<Line> &lines, QStringView section, QStringView key, const QString &fallback)
{
    bool inSection = false;
    for (const Line &line : lines) {
        const QString name = sectionName(line.text);
        if (!name.isNull()) {
            // Every header resets the flag, so a section name that appears twice is searched in
            // both places, and the first matching key wins.
            inSection = sameName(name, section);
            continue;
        }
        QString k, v;
        if (inSection && splitEntry(line.text, k, v) && sameName(k, key))
            return v;
    }
    return fallback;
}

} // namespace

IniProfile::IniProfile(QString path) : m_path(std::move(path)) {}

QString IniProfile::read(QStringView section, QStringView key, const QString &fallback) const
{
    QList<Line> lines;
    return readLines(m_path, lines) ? lookup(lines, section, key, fallback) : fallback;
}

QString IniProfile::parse(QByteArrayView contents, QStringView section, QStringView key,
                          const QString &fallback)
{
    return lookup(splitLines(cp1252::decode(contents)), section, key, fallback);
}

bool IniProfile::write(QStringView section, QStringView key, QStringView value)
{
    QList<Line> lines;
    if (!readLines(m_path, lines))
        return false; // there but unreadable: never replace what we could not read
    // The new entry uses the first line ending found in the file, or "\r\n" when the file has
    // none.
    QString newline = u"\r\n"_qs;
    for (const Line &l : lines) {
        if (!l.ending.isEmpty()) {
            newline = l.ending;
            break;
        }
    }
    const Line entry{key.toString() + u'=' + value.toString(), newline};

    qsizetype sectionAt = -1;     // the section's header line
    qsizetype lastInSection = -1; // its last non-blank line
    bool replaced = false;
    for (qsizetype i = 0; i < lines.size() && !replaced; ++i) {
        const QString name = sectionName(lines[i].text);
        if (!name.isNull()) {
            // Only the first matching section is edited: scanning stops at the header that follows
            // it.
            if (sectionAt >= 0)
                break;
            if (sameName(name, section))
                sectionAt = lastInSection = i;
            continue;
        }
        if (sectionAt < 0)
            continue;
        QString k, v;
        if (splitEntry(lines[i].text, k, v) && sameName(k, key)) {
            // The line keeps its old ending, and because the loop stops here, later duplicates of
            // the key are left alone.
            lines[i].text = entry.text;
            replaced = true;
        } else if (!text::isBlank(lines[i].text)) {
            lastInSection = i;
        }
    }
    if (!replaced) {
        if (sectionAt >= 0) {
            // A last line without an ending is given one, otherwise the entry would be joined onto
            // it.
            if (lines[lastInSection].ending.isEmpty())
                lines[lastInSection].ending = newline;
            lines.insert(lastInSection + 1, entry);
        } else {
            if (!lines.isEmpty() && lines.last().ending.isEmpty())
                lines.last().ending = newline;
            lines.append({u'[' + section.toString() + u']', newline});
            lines.append(entry);
        }
    }

    QString all;
    for (const Line &l : lines)
        all += l.text + l.ending;
    // Characters the code page lacks are written as '?'.
    return regularfile::replaceContents(m_path, cp1252::encode(all));
}
