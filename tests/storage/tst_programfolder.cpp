/*
 * Checks how ProgramFolder::forProgramIn picks the data folder and what prepare() does on a first
 * start. Without the installed marker the program's own folder is used and NAVOLTA_FOLDER is
 * ignored. With the marker, NAVOLTA_FOLDER wins, whether absolute or relative to the current
 * folder, and otherwise the folder is Navolta under HOME. prepare() then creates that folder and
 * copies the delivered password file into it only while it is absent, and it reports failure for a
 * file standing in the folder's place or a missing delivered file.
 */
#include "Files.h"
#include "storage/ProgramFolder.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

// Which folder a program uses, told by the marker the package installs, and what its first start
// puts there.
class TestProgramFolder : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    QString m_program;
    QString m_home;

    // The marker is removed first, so a row asking for a portable program never inherits the
    // marker written by an earlier row.
    void install(bool marker)
    {
        QFile::remove(m_program + u'/' + QString::fromUtf16(files::kInstalledMarker));
        if (marker)
            writeFileBytes(m_program + u'/' + QString::fromUtf16(files::kInstalledMarker), "package\n");
    }

private Q_SLOTS:
    void initTestCase()
    {
        // The program folder and the home folder both sit inside m_dir, so every expected path in
        // resolves_data is written relative to m_dir.
        m_program = m_dir.filePath(u"usr/lib/navolta"_qs);
        m_home = m_dir.filePath(u"casa"_qs);
        QVERIFY(QDir().mkpath(m_program));
        QVERIFY(QDir().mkpath(m_home));
        writeFileBytes(m_program + u"/unins000.dll"_qs, "[Accesso]\r\nValore=0A\r\n");
        // Pointing HOME here makes the installed default land at casa/Navolta inside the temporary
        // folder.
        qputenv("HOME", m_home.toLocal8Bit());
        // Relative NAVOLTA_FOLDER values resolve against this folder, so "dati/../ditta2" is
        // expected as m_dir/ditta2, with ".." folded away although "dati" is never created.
        QVERIFY(QDir::setCurrent(m_dir.path()));
    }

    // Each test sets NAVOLTA_FOLDER itself, so no earlier row's value can leak in.
    void init() { qunsetenv("NAVOLTA_FOLDER"); }

    void resolves_data()
    {
        QTest::addColumn<bool>("installed");
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QString>("expected"); // under the temporary folder; empty for the program's
        QTest::newRow("portable") << false << QString() << QString();
        QTest::newRow("portable, NAVOLTA_FOLDER ignored") << false << u"altrove"_qs << QString();
        QTest::newRow("installed") << true << QString() << u"casa/Navolta"_qs;
        QTest::newRow("installed, NAVOLTA_FOLDER") << true << m_dir.filePath(u"ditta"_qs) << u"ditta"_qs;
        QTest::newRow("installed, relative NAVOLTA_FOLDER") << true << u"dati/../ditta2"_qs << u"ditta2"_qs;
    }

    void resolves()
    {
        QFETCH(bool, installed);
        QFETCH(QString, chosen);
        QFETCH(QString, expected);
        install(installed);
        if (!chosen.isEmpty())
            qputenv("NAVOLTA_FOLDER", chosen.toLocal8Bit());
        const ProgramFolder folder = ProgramFolder::forProgramIn(m_program);
        // An empty expected value stands for the program folder itself; every other value is
        // joined to m_dir.
        QCOMPARE(folder.path(), expected.isEmpty() ? m_program : m_dir.filePath(expected));
        QCOMPARE(folder.isInstalled(), installed);
        // Program files such as the guide stay in the program folder even when the data folder is
        // elsewhere.
        QCOMPARE(folder.programFile(files::kGuide), m_program + u"/Guida.pdf"_qs);
    }

    void firstStartMakesTheFolderOnce()
    {
        install(true);
        qputenv("NAVOLTA_FOLDER", m_dir.filePath(u"primo/avvio/Navolta"_qs).toLocal8Bit());
        const ProgramFolder folder = ProgramFolder::forProgramIn(m_program);
        // The chosen folder's parents "primo/avvio" do not exist yet, so prepare() has to create
        // the whole chain.
        QVERIFY(folder.prepare());
        // Hidden entries are listed too: the copied password file must be the only thing a first
        // start leaves in the folder.
        QCOMPARE(QDir(folder.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                 QStringList(u"unins000.dll"_qs));
        QCOMPARE(fileBytes(folder.file(files::kPassword)), fileBytes(m_program + u"/unins000.dll"_qs));
        // The firm's data is for the user alone.
        const QFile::Permissions others = QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup |
                                          QFile::ReadOther | QFile::WriteOther | QFile::ExeOther;
        QCOMPARE(QFileInfo(folder.path()).permissions() & others, QFile::Permissions());

        // Once there, the password file and the folder are the user's own.
        writeFileBytes(folder.file(files::kPassword), "[Accesso]\r\nValore=FF\r\n");
        // A second prepare() finds the password file already there and leaves its changed contents
        // alone.
        QVERIFY(folder.prepare());
        QCOMPARE(fileBytes(folder.file(files::kPassword)), QByteArray("[Accesso]\r\nValore=FF\r\n"));

        // A portable folder is never filled by a start.
        install(false);
        QVERIFY(ProgramFolder::forProgramIn(m_program).prepare());
        QCOMPARE(QDir(m_program).entryList(QDir::Files), QStringList(u"unins000.dll"_qs));
    }

    void firstStartFailures()
    {
        install(true);
        // A file where the folder should be.
        writeFileBytes(m_dir.filePath(u"unfile"_qs), "x");
        qputenv("NAVOLTA_FOLDER", m_dir.filePath(u"unfile"_qs).toLocal8Bit());
        // The path names an ordinary file, so the folder cannot be made and prepare() reports
        // failure.
        QVERIFY(!ProgramFolder::forProgramIn(m_program).prepare());

        // A link planted at the password file's name is never written through.
        const QString linked = m_dir.filePath(u"collegata"_qs);
        QVERIFY(QDir().mkpath(linked));
        QVERIFY(QFile::link(m_dir.filePath(u"bersaglio"_qs), linked + u"/unins000.dll"_qs));
        qputenv("NAVOLTA_FOLDER", linked.toLocal8Bit());
        // Only the side effect matters here: "bersaglio" does not exist beforehand, so any write
        // through the link would create it.
        ProgramFolder::forProgramIn(m_program).prepare();
        QVERIFY(!QFileInfo::exists(m_dir.filePath(u"bersaglio"_qs)));

        // Without the delivered password file there is nothing to start with.
        qputenv("NAVOLTA_FOLDER", m_dir.filePath(u"senza"_qs).toLocal8Bit());
        // The delivered file is moved out of the program folder for this one call.
        QVERIFY(QFile::rename(m_program + u"/unins000.dll"_qs, m_dir.filePath(u"via.dll"_qs)));
        const bool prepared = ProgramFolder::forProgramIn(m_program).prepare();
        // It is put back before the result is checked, because a failing QVERIFY returns at once
        // and would leave the later state without it.
        QVERIFY(QFile::rename(m_dir.filePath(u"via.dll"_qs), m_program + u"/unins000.dll"_qs));
        QVERIFY(!prepared);
    }
};

QTEST_GUILESS_MAIN(TestProgramFolder)
#include "tst_programfolder.moc"
