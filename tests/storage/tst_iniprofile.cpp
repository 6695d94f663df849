/*
 * Tests IniProfile, which reads and writes one key at a time in a section-and-key profile file.
 * Reads fall back to the given default, match section and key names whatever their case, and trim
 * values unless quoted. A write changes only its key's line or adds the key or section, keeping
 * every other byte. Failing writes leave the old file. Some cases run the profile in a child
 * process, as an unprivileged user or under a file-size limit, to force those failures.
 */
#include "ChildProcess.h"
#include "Files.h"
#include "NotAFile.h"
#include "storage/IniProfile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

class TestIniProfile : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    QString m_path;

private Q_SLOTS:
    void init()
    {
        // Every case starts with no profile at this path, whatever the previous case left.
        m_path = m_dir.filePath(u"p.ini"_qs);
        QFile::remove(m_path);
    }

    void missingReadsAsDefault()
    {
        IniProfile ini(m_path);
        QCOMPARE(ini.read(u"S", u"K", u"d"_qs), u"d"_qs);
        // The file is written after the object was made, so the next reads show that each read
        // looks at the file as it is now.
        writeFileBytes(m_path, "[Other]\r\nK=1\r\n");
        // Section present but key absent, with no default given: the result is an empty string.
        QCOMPARE(ini.read(u"S", u"K"), QString());
        QCOMPARE(ini.read(u"Other", u"X", u"d"_qs), u"d"_qs);
    }

    void readsWithProfileSemantics()
    {
        writeFileBytes(m_path, "; note\r\n[denominazione]\r\n  vettore ncc =  Rossi \xe0 \x80 \r\n"
                               "[Quoted]\nv=\"  a b  \"\n");
        IniProfile ini(m_path);
        // The section, key and value are matched after trimming the spaces around them. Only the
        // value's outer spaces go.
        QCOMPARE(ini.read(u"Denominazione", u"Vettore NCC"), u"Rossi à €"_qs);
        QCOMPARE(ini.read(u"QUOTED", u"V"), u"  a b  "_qs);
    }

    void writeKeepsEverythingElse()
    {
        writeFileBytes(m_path, "; keep me\r\n[A]\r\nx=1\r\nk=old\r\ny=2\r\n\r\n[B]\r\nz=3\r\n");
        IniProfile ini(m_path);
        // The existing key takes the spelling used by the write ("K"). A new key in [B] goes after
        // z=3, before the blank line. The missing [C] is added at the end, with CRLF endings and
        // an empty value.
        QVERIFY(ini.write(u"a", u"K", u"nuovo è"));
        QVERIFY(ini.write(u"B", u"w", u"4"));
        QVERIFY(ini.write(u"C", u"v", u""));
        QCOMPARE(fileBytes(m_path),
                 QByteArray("; keep me\r\n[A]\r\nx=1\r\nK=nuovo \xe8\r\ny=2\r\n\r\n[B]\r\nz=3\r\n"
                            "w=4\r\n[C]\r\nv=\r\n"));
        QCOMPARE(ini.read(u"a", u"k"), u"nuovo è"_qs);
    }

    void writeCreatesAMissingFile()
    {
        IniProfile ini(m_path);
        QVERIFY(ini.write(u"Denominazione", u"Vettore NCC", u"NCC Srl"));
        QCOMPARE(fileBytes(m_path), QByteArray("[Denominazione]\r\nVettore NCC=NCC Srl\r\n"));
    }

    // A failed rewrite (here: a folder the user may not write) leaves the old file whole.
    void failedWriteKeepsTheOldFile()
    {
        writeFileBytes(m_path, "[A]\r\nk=old\r\n");
        openUpForNobody(QFile::encodeName(m_path).constData(), 0666);
        // The file itself stays writable, so only the closed folder can make the write fail, which
        // it does because the rewrite must create a file beside the profile.
        openUpForNobody(QFile::encodeName(m_dir.path()).constData(), 0555);
        const QString path = m_path;
        const int code = runInChild([path] { return IniProfile(path).write(u"A", u"k", u"new") ? 1 : 0; },
                                    {.asNobody = true});
        // Permissions are restored before comparing, so a failed check still leaves the folder
        // usable.
        openUpForNobody(QFile::encodeName(m_dir.path()).constData(), 0700);
        QCOMPARE(code, 0);
        QCOMPARE(fileBytes(m_path), QByteArray("[A]\r\nk=old\r\n"));
    }

    // A full disk (a file-size limit) in the middle of the rewrite: the old bytes stay and the
    // caller hears of it.
    void fullDiskKeepsTheOldFile()
    {
        const QByteArray old = "[A]\r\nk=old\r\n";
        writeFileBytes(m_path, old);
        const QString path = m_path;
        const int code =
            runInChild([path] { return IniProfile(path).write(u"A", u"k", QString(200, u'x')) ? 1 : 0; },
                       {.fileSizeLimit = 64});
        QCOMPARE(code, 0);
        QCOMPARE(fileBytes(m_path), old);
        QCOMPARE(QDir(m_dir.path()).entryList(QDir::Files), QStringList{u"p.ini"_qs}); // no temporary left
    }

    // Whatever lies where a profile should be and is not one is unreadable: defaults, no rewrite, and
    // no hang on a FIFO.
    void onlyASmallRegularFileIsRead_data()
    {
        notafile::addRows();
        QTest::newRow("over 1 MiB") << u"large"_qs;
    }
    void onlyASmallRegularFileIsRead()
    {
        QFETCH(QString, kind);
        if (kind == u"large") {
            writeFileBytes(m_path, "[A]\r\nk=v\r\n");
            // Growing the valid text by one byte past the limit makes size the only reason to
            // refuse it.
            QCOMPARE(::truncate(QFile::encodeName(m_path).constData(), IniProfile::kMaxBytes + 1), 0);
        } else {
            QVERIFY(notafile::make(kind, m_path));
        }
        IniProfile ini(m_path);
        QCOMPARE(ini.read(u"A", u"k", u"d"_qs), u"d"_qs);
        QVERIFY(!ini.write(u"A", u"k", u"new"));
        // An unchanged size shows the refused write did not rewrite the file.
        if (kind == u"large")
            QCOMPARE(QFileInfo(m_path).size(), IniProfile::kMaxBytes + 1);
        notafile::remove(m_path);
    }
};

QTEST_GUILESS_MAIN(TestIniProfile)
#include "tst_iniprofile.moc"
