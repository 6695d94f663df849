#include "storage/IniProfile.h"

#include "storage/Cp1252.h"
#include "storage/Text.h"

#include <QFile>
#include <QSaveFile>
#include <QStringList>

namespace {

// One line of the file as kept for rewriting: its text and its own line ending.
struct Line
{
    QString text;
    QString ending;
};

QList<Line> readLines(const QString &path, bool *exists = nullptr)
{
    QFile file(path);
    const bool ok = file.open(QIODevice::ReadOnly);
    if (exists)
        *exists = ok;
    QList<Line> lines;
    if (!ok)
        return lines;
    const QString all = cp1252::decode(file.readAll());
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
    if (value.size() >= 2 && value.startsWith(u'"') && value.endsWith(u'"'))
        value = value.mid(1, value.size() - 2);
    return true;
}

bool sameName(QStringView a, QStringView b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

} // namespace

IniProfile::IniProfile(QString path) : m_path(std::move(path)) {}

QString IniProfile::read(QStringView section, QStringView key, const QString &fallback) const
{
    bool inSection = false;
    for (const Line &line : readLines(m_path)) {
        const QString name = sectionName(line.text);
        if (!name.isNull()) {
            inSection = sameName(name, section);
            continue;
        }
        QString k, v;
        if (inSection && splitEntry(line.text, k, v) && sameName(k, key))
            return v;
    }
    return fallback;
}

bool IniProfile::write(QStringView section, QStringView key, QStringView value)
{
    bool exists = false;
    QList<Line> lines = readLines(m_path, &exists);
    if (!exists && QFile::exists(m_path))
        return false; // there but unreadable: never replace what we could not read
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
            lines[i].text = entry.text;
            replaced = true;
        } else if (!text::isBlank(lines[i].text)) {
            lastInSection = i;
        }
    }
    if (!replaced) {
        if (sectionAt >= 0) {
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
    QSaveFile file(m_path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(cp1252::encode(all));
    return file.commit();
}
