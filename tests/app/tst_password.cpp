/*
 * Tests the text scrambling in Crypt and the PasswordStore built on it, working on one password
 * file in a temporary folder that init deletes before every test. The scramble table fixes exact
 * outputs, and the round trip covers 600 characters. The store tests check how typed text is
 * normalised, that a value that does not unscramble is reported as a read error, and that the
 * delivery tool writes a file only where none exists. They also check that failed writes keep the
 * old password and the file's other keys.
 */
#include "ChildProcess.h"
#include "app/Crypt.h"
#include "app/PasswordStore.h"

#include <QFile>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

using Crypt::ScrambleText;
using Crypt::UnscrambleText;

class TestPassword : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    QString path() const { return m_dir.filePath(u"unins000.dll"_qs); }

private Q_SLOTS:
    void init() { QFile::remove(path()); }

    void scramble_data()
    {
        QTest::addColumn<QString>("plain");
        QTest::addColumn<QString>("scrambled");
        QTest::newRow("empty") << QString() << QString();
        QTest::newRow("one letter") << u"A"_qs << u"65"_qs;
        QTest::newRow("the key runs on") << u"AB"_qs << u"6504"_qs;
        QTest::newRow("first access") << u"BRADIMONTESALO"_qs << u"66EFE6877A97D3A2B5DB1DB37B96"_qs;
        QTest::newRow("low byte only") << u"CITTÀ€"_qs << u"677C3F76A36B"_qs;
    }
    void scramble()
    {
        QFETCH(QString, plain);
        QFETCH(QString, scrambled);
        QCOMPARE(ScrambleText(plain), scrambled);
    }

    void unscrambleRoundTripsAndReadsLoosely()
    {
        // Codes run from 0 to 255 and then repeat, so every one-byte character appears in the
        // round trip, some of them three times.
        QString every;
        for (int i = 0; i < 600; ++i)
            every += QChar(char16_t(i % 256));
        QCOMPARE(UnscrambleText(ScrambleText(every)), every);
        // Lower-case hex digits read back the same as the upper-case ones the scrambler writes.
        QCOMPARE(UnscrambleText(u"66efe6877a97d3a2b5db1db37b96"), u"BRADIMONTESALO"_qs);
        QCOMPARE(UnscrambleText(u"6504F"), u"AB"_qs); // a final odd digit is ignored
        QCOMPARE(UnscrambleText(u""), QString());
        // A character that is not a hex digit anywhere in the text, a letter or a blank, gives no
        // result at all.
        QVERIFY(!UnscrambleText(u"65G4"));
        QVERIFY(!UnscrambleText(u"65 4"));
    }

    void checkNormalisesWhatIsTyped()
    {
        PasswordStore store(path());
        QCOMPARE(store.check(u"anything"), PasswordStore::Check::NoMatch); // no file: nobody gets in
        // Blanks around the password are dropped when it is stored, and plain letters compare
        // without regard to case.
        QVERIFY(store.store(u"  città  "));
        QCOMPARE(store.check(u"CITTà"), PasswordStore::Check::Match);
        QCOMPARE(store.check(u" \tcittà "), PasswordStore::Check::Match);
        QCOMPARE(store.check(u"CITTÀ"), PasswordStore::Check::NoMatch); // accented letters keep their case
        // € lies above U+00FF and is refused, while à fits in one byte and can be stored.
        QVERIFY(!PasswordStore::canStore(u"pass€"));
        QVERIFY(PasswordStore::canStore(u"città"));

        QFile f(path());
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("[Accesso]\r\nValore=65ZZ\r\n");
        f.close();
        // A stored value that is not hex gives a read error, not a mismatch.
        QCOMPARE(store.check(u"A"), PasswordStore::Check::ReadError);
    }

    // The delivered file is an ordinary INI file, made once and never overwritten.
    void deliveredFile()
    {
        const QString tool = qEnvironmentVariable("NAVOLTA_MKPASSWORD");
        // The tool's path comes from the environment; with one argument it writes the delivered
        // password file there, and exit code 0 means it succeeded.
        QCOMPARE(QProcess::execute(tool, {path()}), 0);
        QSettings other(path(), QSettings::IniFormat);
        // The stored value is the scrambled first-access password from the scramble table's row.
        QCOMPARE(other.value(u"Accesso/Valore"_qs).toString(), u"66EFE6877A97D3A2B5DB1DB37B96"_qs);
        QVERIFY(PasswordStore(path()).store(u"nuova"));
        // Run again on an existing file, the tool leaves the changed password in place.
        QCOMPARE(QProcess::execute(tool, {path()}), 0);
        QCOMPARE(PasswordStore(path()).check(u"nuova"), PasswordStore::Check::Match);

        // A program folder gets a copy of the delivered file only when it has none.
        const QString delivered = m_dir.filePath(u"consegnato.dll"_qs);
        QCOMPARE(QProcess::execute(tool, {delivered}), 0);
        // With two arguments the first file is copied to the second only when the second is
        // missing, so here the file keeps the changed password.
        QCOMPARE(QProcess::execute(tool, {delivered, path()}), 0);
        QCOMPARE(PasswordStore(path()).check(u"nuova"), PasswordStore::Check::Match);
        QVERIFY(QFile::remove(path()));
        QCOMPARE(QProcess::execute(tool, {delivered, path()}), 0);
        QCOMPARE(PasswordStore(path()).check(PasswordStore::kFirstAccess), PasswordStore::Check::Match);
        QVERIFY(QFile::remove(delivered));
    }

    void failedStoreKeepsTheOldPasswordAndOtherKeys()
    {
        QFile f(path());
        QVERIFY(f.open(QIODevice::WriteOnly));
        // Another section comes before Accesso, so the store must rewrite the password without
        // losing keys it does not own.
        f.write("[Altro]\r\nchiave=1\r\n[Accesso]\r\nValore=65\r\n");
        f.close();
        QVERIFY(PasswordStore(path()).store(u"b"));
        QCOMPARE(QSettings(path(), QSettings::IniFormat).value(u"Altro/chiave"_qs).toString(), u"1"_qs);

        openUpForNobody(QFile::encodeName(path()).constData(), 0666);
        // The file stays writable but the folder forbids new entries; the child running as nobody
        // must see the store fail.
        openUpForNobody(QFile::encodeName(m_dir.path()).constData(), 0555);
        const QString file = path();
        const int code =
            runInChild([file] { return PasswordStore(file).store(u"c") ? 1 : 0; }, {.asNobody = true});
        openUpForNobody(QFile::encodeName(m_dir.path()).constData(), 0700);
        QCOMPARE(code, 0);
        // B still matches the stored b, since check ignores case: the failed store left the
        // earlier password in place.
        QCOMPARE(PasswordStore(path()).check(u"B"), PasswordStore::Check::Match);

        // A full disk: the rewrite fails and must not leave an empty file behind.
        QCOMPARE(
            runInChild([file] { return PasswordStore(file).store(u"d") ? 1 : 0; }, {.fileSizeLimit = 10}), 0);
        QCOMPARE(PasswordStore(path()).check(u"B"), PasswordStore::Check::Match);
    }
};

QTEST_GUILESS_MAIN(TestPassword)
#include "tst_password.moc"
