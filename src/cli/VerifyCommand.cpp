#include "cli/VerifyCommand.h"

#include "cli/Reading.h"
#include "storage/Archives.h"
#include "storage/Cp1252.h"
#include "storage/Text.h"

#include <QFileInfo>
#include <QHash>
#include <QMap>

#include <cstdio>
#include <sys/stat.h>

namespace cli {

namespace {

// What is checked in each archive beyond its length and journal.
struct Checks
{
    const char16_t *archive;
    const RecordLayout *layout;
    std::vector<int> flags;       // "Sì" or "No"
    std::vector<int> attachments; // bare names of copies in the attachment folder
    int number;                   // duplicates are a note; -1 for none
};

const Checks kChecks[] = {
    {sheet::kArchiveName, &sheet::kLayout, {}, {}, int(sheet::Field::Numero)},
    {driver::kArchiveName,
     &driver::kLayout,
     {int(driver::Field::Ferie), int(driver::Field::Trasferte)},
     {int(driver::Field::File01), int(driver::Field::File02), int(driver::Field::File03)},
     -1},
};

void print(const QString &line) { std::fputs((line + u'\n').toUtf8().constData(), stdout); }

QString quoted(QByteArrayView cp1252) { return u'"' + cp1252::decode(cp1252) + u'"'; }

// What stands under a name the program must open as a plain file, when it cannot: empty when the
// name is free, a regular file, or (where links are followed) a link to one.
QString unusable(const QString &path, bool linkFollowed)
{
    struct stat st
    {
    };
    const QByteArray name = QFile::encodeName(path);
    if (::lstat(name.constData(), &st) != 0 || S_ISREG(st.st_mode))
        return {};
    if (S_ISLNK(st.st_mode)) {
        if (::stat(name.constData(), &st) != 0)
            return u"un collegamento a un file che non esiste"_qs;
        if (linkFollowed && S_ISREG(st.st_mode))
            return {};
        if (!linkFollowed)
            return u"un collegamento"_qs;
    }
    return S_ISDIR(st.st_mode) ? u"una cartella"_qs : u"un file speciale (FIFO, dispositivo o socket)"_qs;
}

QString positionsText(const QList<qint64> &positions)
{
    QStringList texts;
    for (const qint64 p : positions)
        texts << QString::number(p);
    return texts.join(u", "_qs);
}

class Report
{
public:
    void damage(const QString &what)
    {
        ++m_damages;
        print(u"  Danno: "_qs + what);
    }
    void note(const QString &what) { print(u"  Nota: "_qs + what); }
    int damages() const { return m_damages; }

private:
    int m_damages = 0;
};

// False when the archive could not be read at all (said on stderr).
bool verify(const Checks &checks, const ProgramFolder &folder, Report &report)
{
    const QString name = QString::fromUtf16(checks.archive);
    ArchiveFile archive(folder.file(checks.archive), checks.layout->size());
    const RecordLayout &layout = *checks.layout;
    const QString attachmentFolder = folder.file(files::kAttachments);
    QHash<QByteArray, qint64> firstWithNumber;
    QMap<QByteArray, QList<qint64>> sameNumber;
    QStringList damages;
    QStringList notes;
    QMap<QString, QList<qint64>> attachedBy;
    // A name the program cannot open as a file fails every save, though nothing can be read to tell.
    const QString journal = QFileInfo(archive.journalPath()).fileName();
    if (const QString what = unusable(archive.path(), true); !what.isEmpty()) {
        print(name + u": non utilizzabile."_qs);
        report.damage(name + u" è "_qs + what +
                      u", non un archivio: nessuna scheda può essere letta o salvata."_qs);
        return true;
    }
    if (const QString what = unusable(archive.journalPath(), false); !what.isEmpty())
        damages << u"il giornale "_qs + journal + u" è "_qs + what +
                       u": nessuna modifica a una scheda già in archivio può essere salvata"_qs;
    const bool read = scanArchive(archive, [&](qint64 position, QByteArrayView record) {
        const QString where = u"scheda "_qs + QString::number(position) + u", campo "_qs;
        for (int f = 0; f < layout.fieldCount(); ++f) {
            const int length = static_cast<unsigned char>(record[layout.offset(f)]);
            if (length > layout.field(f).capacity)
                damages << where + QLatin1StringView(layout.field(f).name) + u": lunghezza "_qs +
                               QString::number(length) + u" oltre i "_qs +
                               QString::number(layout.field(f).capacity) + u" caratteri"_qs;
        }
        for (const int f : checks.flags) {
            const QByteArrayView flag = layout.rawField(record, f);
            if (flag.isEmpty())
                notes << where + QLatin1StringView(layout.field(f).name) +
                             u": vuoto (né \"Sì\" né \"No\"), come lo lascia un archivio scritto altrove"_qs;
            else if (flag != QByteArrayView(driver::kYesStored) && flag != QByteArrayView(driver::kNoStored))
                damages << where + QLatin1StringView(layout.field(f).name) + u": "_qs + quoted(flag) +
                               u" invece di \"Sì\" o \"No\""_qs;
        }
        for (const int f : checks.attachments) {
            const QString file = text::trimmed(cp1252::decode(layout.rawField(record, f)));
            if (file.isEmpty())
                continue;
            if (QList<qint64> &by = attachedBy[file]; by.isEmpty() || by.last() != position)
                by << position;
            if (!files::isBareName(file) || !QFileInfo(attachmentFolder + u'/' + file).isFile())
                damages << where + QLatin1StringView(layout.field(f).name) + u": l'allegato \""_qs + file +
                               u"\" manca da "_qs + QString::fromUtf16(files::kAttachments);
        }
        if (checks.number >= 0) {
            const QByteArray number =
                text::trimmedBytes(layout.rawField(record, checks.number)).toByteArray();
            if (number.isEmpty())
                return;
            const auto first = firstWithNumber.constFind(number);
            if (first == firstWithNumber.cend())
                firstWithNumber.insert(number, position);
            else if (QList<qint64> &all = sameNumber[number]; all.isEmpty())
                all << *first << position;
            else
                all << position;
        }
    });
    if (!read)
        return false;
    if (!archive.isOpen()) {
        print(name + u": assente, nessuna scheda."_qs);
        return true;
    }
    print(name + u": "_qs + QString::number(archive.count()) + u" schede."_qs);
    if (const qint64 tail = archive.partialTailBytes())
        report.damage(QString::number(tail) + u" byte dopo l'ultima scheda intera (coda parziale)."_qs);
    // Only a record the journal finds half written is damage; a journal whose save finished, or
    // one of another file, is merely set aside by the next opening.
    qint64 torn = 0;
    if (archive.pendingRepair(torn) && torn > 0)
        report.damage(u"il giornale "_qs + journal +
                      u" contiene ancora un salvataggio non concluso della scheda "_qs +
                      QString::number(torn) + u" (lo ripara la prossima apertura dal programma)."_qs);
    else if (archive.journalIsHot())
        report.note(
            u"il giornale "_qs + journal +
            u" non è stato chiuso, ma non ha nulla da riparare (la prossima apertura lo mette da parte)."_qs);
    for (const QString &damage : std::as_const(damages))
        report.damage(damage + u'.');
    for (const QString &note : std::as_const(notes))
        report.note(note + u'.');
    for (auto same = sameNumber.cbegin(); same != sameNumber.cend(); ++same)
        report.note(u"il numero "_qs + quoted(same.key()) + u" è in più schede: "_qs +
                    positionsText(same.value()) + u'.');
    // One copy named by two drivers: replacing it for one would change the other's document.
    for (auto by = attachedBy.cbegin(); by != attachedBy.cend(); ++by) {
        if (by.value().size() > 1)
            report.note(u"l'allegato \""_qs + by.key() + u"\" è nominato da più schede: "_qs +
                        positionsText(by.value()) + u'.');
    }
    return true;
}

} // namespace

int verifyCommand(const QStringList &args)
{
    if (args.size() > 1)
        return 2; // the caller prints the usage
    const ProgramFolder folder = folderOr(args.value(0));
    if (!folderExists(folder.path()))
        return 1;
    print(u"Cartella: "_qs + folder.path());
    Report report;
    bool read = true;
    for (const Checks &checks : kChecks)
        read = verify(checks, folder, report) && read;
    if (!read)
        return 1;
    // The settings and the password are read at every start and written whole: something else under
    // their names fails both, and every backup.
    for (const char16_t *file : {files::kSettings, files::kPassword}) {
        const QString name = QString::fromUtf16(file);
        if (const QString what = unusable(folder.file(name), true); !what.isEmpty()) {
            print(name + u": non utilizzabile."_qs);
            report.damage(name + u" è "_qs + what +
                          u", non un file: il programma non può leggerlo né scriverlo."_qs);
        }
    }
    print(report.damages() == 0 ? u"Nessun danno trovato."_qs
                                : u"Danni trovati: "_qs + QString::number(report.damages()) + u'.');
    return report.damages() == 0 ? 0 : 1;
}

} // namespace cli
