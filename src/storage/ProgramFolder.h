#pragma once

#include <QString>

// The folder that holds the firm's files. Every file the program reads or writes is this folder
// plus a fixed name; tests hand in a temporary folder instead. A portable folder holds the program
// and the firm's files together; an installed program keeps the firm's files apart, in the user's
// own folder, and only reads what it ships (the guide, the delivered password file) beside itself.
class ProgramFolder
{
public:
    // A portable folder: the firm's files and the shipped ones together.
    explicit ProgramFolder(QString path);
    ProgramFolder(QString path, QString programPath);

    // The folder the running program uses (needs a QCoreApplication).
    static ProgramFolder ofRunningProgram();
    // The folder a program in programPath uses: that folder itself, unless the marker file the
    // Debian package installs is there; then ~/Navolta, or the folder NAVOLTA_FOLDER names.
    static ProgramFolder forProgramIn(const QString &programPath);

    const QString &path() const { return m_path; }
    QString file(QStringView name) const;
    // A file shipped with the program.
    QString programFile(QStringView name) const;
    bool isInstalled() const { return m_path != m_programPath; }

    // Makes an installed program's folder on its first start, with the delivered password file
    // copied in when the folder has none; a portable folder is left as it is. False when the folder
    // cannot be made or the password file cannot be put there.
    bool prepare() const;

private:
    QString m_path;
    QString m_programPath;
};

namespace files {
inline constexpr char16_t kSettings[] = u"Navolta.ini";
inline constexpr char16_t kPassword[] = u"unins000.dll";
inline constexpr char16_t kGuide[] = u"Guida.pdf";
// The copies of the drivers' attached documents.
inline constexpr char16_t kAttachments[] = u"Documenti_Allegati";
// Beside the program when the Debian package installed it.
inline constexpr char16_t kInstalledMarker[] = u"navolta.installed";

// The names of the files holding the firm's data or settings: both archives, their journals, the
// INI file and the password file.
QStringList dataFileNames();
// True for one of those names, compared without regard to case as a FAT stick compares names. A
// document the user saves must never take such a name, in this folder or a copy of it.
bool isDataFileName(const QString &fileName);
// True for a bare file name: no folder part and no way out of the folder it is looked up in.
bool isBareName(const QString &name);
} // namespace files
