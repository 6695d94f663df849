/*
 * Resolves where the firm's files live and builds their paths from that folder and fixed names.
 * forProgramIn picks a portable folder (data beside the program) or, when the marker file is
 * present, an installed one (data under the home folder or the folder NAVOLTA_FOLDER names).
 * isInstalled compares the two stored paths, and prepare relies on that to decide whether to make
 * the folder and copy the shipped password file in. The files namespace lists the data file names,
 * each archive with its journal, so a document name can be checked against them.
 */
#include "storage/ProgramFolder.h"

#include "storage/ArchiveFile.h"
#include "storage/DriverRecord.h"
#include "storage/IniProfile.h"
#include "storage/RegularFile.h"
#include "storage/ServiceSheetRecord.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

// One path serves as both folders, so isInstalled() is false for this object.
ProgramFolder::ProgramFolder(QString path) : m_path(QDir::cleanPath(std::move(path))), m_programPath(m_path)
{
}

// Both paths are cleaned so that isInstalled() compares like with like: "/opt/x/" and "/opt/x"
// would otherwise count as two folders.
ProgramFolder::ProgramFolder(QString path, QString programPath)
    : m_path(QDir::cleanPath(std::move(path))), m_programPath(QDir::cleanPath(std::move(programPath)))
{
}

ProgramFolder ProgramFolder::ofRunningProgram()
{
    return forProgramIn(QCoreApplication::applicationDirPath());
}

ProgramFolder ProgramFolder::forProgramIn(const QString &programPath)
{
    // Told by a file the package puts there, not by whether the folder can be written: root can
    // write anywhere, and must not fill the system folder with a firm's files either.
    if (!QFileInfo::exists(programPath + u'/' + QString::fromUtf16(files::kInstalledMarker)))
        return ProgramFolder(programPath);
    // A relative NAVOLTA_FOLDER is resolved against the current folder at start-up, so later
    // changes of the working folder do not move the data.
    const QString chosen = qEnvironmentVariable("NAVOLTA_FOLDER");
    return ProgramFolder(chosen.isEmpty() ? QDir::homePath() + u"/Navolta"_qs
                                          : QDir::current().absoluteFilePath(chosen),
                         programPath);
}

QString ProgramFolder::file(QStringView name) const { return m_path + u'/' + name.toString(); }

QString ProgramFolder::programFile(QStringView name) const { return m_programPath + u'/' + name.toString(); }

bool ProgramFolder::prepare() const
{
    if (!isInstalled())
        return true;
    if (!QFileInfo(m_path).isDir()) {
        // The drivers' tax codes and bank accounts are for this user's eyes only.
        QDir().mkpath(QFileInfo(m_path).absolutePath());
        // The second call creates only the last folder, with owner-only permissions; the parent
        // chain comes from mkpath above.
        QDir().mkdir(m_path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        // Checked again rather than trusting either call's result, so any failure to end up with a
        // folder returns false.
        if (!QFileInfo(m_path).isDir())
            return false;
    }
    const QString password = file(files::kPassword);
    if (regularfile::lookAt(password) != regularfile::Target::Missing)
        return true; // the user's own, whatever it holds
    QByteArray delivered;
    // Reading the delivered copy is bounded like a profile; a missing, oversized or non-regular
    // delivered file makes prepare() fail instead of leaving no password file.
    return regularfile::readAll(programFile(files::kPassword), IniProfile::kMaxBytes, delivered) ==
               regularfile::ReadStatus::Ok &&
           regularfile::replaceContents(password, delivered);
}

QStringList files::dataFileNames()
{
    QStringList names;
    // Each archive contributes its own name and its journal's name, so the list has six entries.
    for (const char16_t *archive : {sheet::kArchiveName, driver::kArchiveName}) {
        const QString name = QString::fromUtf16(archive);
        names << name << ArchiveFile::journalPathFor(name);
    }
    return names << QString::fromUtf16(kSettings) << QString::fromUtf16(kPassword);
}

bool files::isBareName(const QString &name)
{
    // Both slash kinds are refused, so a name cannot reach another folder on either path
    // convention.
    return !name.isEmpty() && name != u"." && name != u".." && !name.contains(u'/') && !name.contains(u'\\');
}

bool files::isDataFileName(const QString &fileName)
{
    return dataFileNames().contains(fileName, Qt::CaseInsensitive);
}
