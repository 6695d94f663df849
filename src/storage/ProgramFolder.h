#pragma once

#include <QString>

// The folder that holds the running program. Every file the program reads or writes is this folder
// plus a fixed name; tests hand in a temporary folder instead.
class ProgramFolder
{
public:
    explicit ProgramFolder(QString path);

    // The folder of the running executable (needs a QCoreApplication).
    static ProgramFolder ofRunningProgram();

    const QString &path() const { return m_path; }
    QString file(QStringView name) const;

private:
    QString m_path;
};

namespace files {
inline constexpr char16_t kSettings[] = u"Navolta.ini";
inline constexpr char16_t kPassword[] = u"unins000.dll";
inline constexpr char16_t kGuide[] = u"Guida.pdf";
// The copies of the drivers' attached documents.
inline constexpr char16_t kAttachments[] = u"Documenti_Allegati";

// The names of the files holding the firm's data or settings: both archives, their journals, the
// INI file and the password file.
QStringList dataFileNames();
// True for one of those names, compared without regard to case as a FAT stick compares names. A
// document the user saves must never take such a name, in this folder or a copy of it.
bool isDataFileName(const QString &fileName);
// True for a bare file name: no folder part and no way out of the folder it is looked up in.
bool isBareName(const QString &name);
} // namespace files
