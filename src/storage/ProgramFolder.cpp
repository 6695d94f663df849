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

bool files::isDataFileName(const QString &fileName)
{
    for (const char16_t *archive : {sheet::kArchiveName, driver::kArchiveName}) {
        const QString name = QString::fromUtf16(archive);
        if (fileName.compare(name, Qt::CaseInsensitive) == 0 ||
            fileName.compare(ArchiveFile(name, 1).journalPath(), Qt::CaseInsensitive) == 0)
            return true;
    }
    return fileName.compare(QStringView(kSettings), Qt::CaseInsensitive) == 0 ||
           fileName.compare(QStringView(kPassword), Qt::CaseInsensitive) == 0;
}
