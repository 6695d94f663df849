#include "storage/ProgramFolder.h"

#include "storage/ArchiveFile.h"
#include "storage/DriverRecord.h"
#include "storage/ServiceSheetRecord.h"

#include <QCoreApplication>
#include <QDir>

ProgramFolder::ProgramFolder(QString path) : m_path(QDir::cleanPath(std::move(path))) {}

ProgramFolder ProgramFolder::ofRunningProgram()
{
    return ProgramFolder(QCoreApplication::applicationDirPath());
}

QString ProgramFolder::file(QStringView name) const { return m_path + u'/' + name.toString(); }

QStringList files::dataFileNames()
{
    QStringList names;
    for (const char16_t *archive : {sheet::kArchiveName, driver::kArchiveName}) {
        const QString name = QString::fromUtf16(archive);
        names << name << ArchiveFile::journalPathFor(name);
    }
    return names << QString::fromUtf16(kSettings) << QString::fromUtf16(kPassword);
}

bool files::isBareName(const QString &name)
{
    return !name.isEmpty() && name != u"." && name != u".." && !name.contains(u'/') && !name.contains(u'\\');
}

bool files::isDataFileName(const QString &fileName)
{
    return dataFileNames().contains(fileName, Qt::CaseInsensitive);
}
