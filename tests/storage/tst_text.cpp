/*
 * Checks the text helpers and the CP1252 codec. Trimming drops blanks and control characters at
 * both ends, while capitals and smallLetters change only the ASCII letters. Each of the 256 bytes
 * decodes to one character and encodes back to the same byte. Any character the code page lacks is
 * written as '?'.
 */
#include "storage/Cp1252.h"
#include "storage/Text.h"

#include <QTest>

class TestText : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void trimmedAndCapitals_data()
    {
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("trimmed");
        QTest::addColumn<QString>("capitals");
        QTest::newRow("blanks and controls at both ends")
            << u"\t\r\n  ab c \x01\x1f "_qs << u"ab c"_qs << u"\t\r\n  AB C \x01\x1f "_qs;
        QTest::newRow("no-break space is not trimmed")
            << u"\u00a0x\u00a0"_qs << u"\u00a0x\u00a0"_qs << u"\u00a0X\u00a0"_qs;
        // Only ASCII letters change case, so "città" becomes "CITTà".
        QTest::newRow("accented letters keep their case") << u"città è"_qs << u"città è"_qs << u"CITTà è"_qs;
        QTest::newRow("empty") << QString() << QString() << QString();
        QTest::newRow("only blanks") << u"   "_qs << QString() << u"   "_qs;
    }
    void trimmedAndCapitals()
    {
        QFETCH(QString, input);
        QFETCH(QString, trimmed);
        QFETCH(QString, capitals);
        QCOMPARE(text::trimmed(input), trimmed);
        // The byte-level trim on encoded text must give the same result as the string trim.
        QCOMPARE(cp1252::decode(text::trimmedBytes(cp1252::encode(input))),
                 trimmed); // stored text, same rule
        QCOMPARE(text::capitals(input), capitals);
        // '@' and '[' sit next to 'A' and 'Z' in ASCII and stay as they are, and so does 'À'.
        QCOMPARE(text::smallLetters(u"AbZ@[À"_qs), u"abz@[À"_qs);
    }

    void everyByteRoundTrips()
    {
        QByteArray all;
        for (int b = 0; b < 256; ++b)
            all.append(char(b));
        const QString decoded = cp1252::decode(all);
        QCOMPARE(decoded.size(), 256);
        QCOMPARE(cp1252::encode(decoded), all);
        QVERIFY(cp1252::canEncode(decoded));
        // The five bytes CP1252 leaves unassigned decode to the code point of the same value,
        // which lets them round-trip.
        for (char16_t unassigned : {0x81, 0x8D, 0x8F, 0x90, 0x9D})
            QCOMPARE(decoded[unassigned].unicode(), unassigned);
    }

    void encode_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("italian letters") << u"àèéìòù"_qs << QByteArray("\xe0\xe8\xe9\xec\xf2\xf9");
        QTest::newRow("euro and typographic quotes") << u"€’“”"_qs << QByteArray("\x80\x92\x93\x94");
        QTest::newRow("outside the code page") << u"a中b"_qs << QByteArray("a?b");
        // A character outside the basic plane is a surrogate pair yet becomes a single '?'.
        QTest::newRow("outside the basic plane is one character") << u"x\U0001F697y"_qs << QByteArray("x?y");
        // U+0080 has no byte of its own, because byte 0x80 decodes to €, so it is written as '?'.
        QTest::newRow("C1 control without a byte of its own") << u"\u0080"_qs << QByteArray("?");
    }
    void encode()
    {
        QFETCH(QString, text);
        QFETCH(QByteArray, bytes);
        QCOMPARE(cp1252::encode(text), bytes);
    }
};

QTEST_GUILESS_MAIN(TestText)
#include "tst_text.moc"
