/*
 * Checks the identifier functions with no window involved, from the bare yes/no checks to the
 * verdicts whose kind and message the windows show. Each data function lists inputs with the
 * expected result, and its matching slot runs every row through the function under test. The rows
 * pin down the edge cases the windows depend on: which characters count, how the office code is
 * read from digits 8 to 10, the numeric results of the card check, and the IBAN remainder.
 */
#include "checks/Identifiers.h"
#include "checks/Verdicts.h"

#include <QTest>

class TestIdentifiers : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void codiceFiscale_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<bool>("valid");
        // Both valid codes end in the check letter their other 15 characters call for.
        QTest::newRow("valid") << u"RSSMRA85T10A562S"_qs << true;
        QTest::newRow("another valid") << u"BNCLRD70A01H501A"_qs << true;
        QTest::newRow("other check letter") << u"RSSMRA85T10A562T"_qs << false;
        QTest::newRow("digit as check character") << u"RSSMRA85T10A5620"_qs << false;
        // CheckCodiceFiscale is case-sensitive and rejects small letters, though
        // codiceFiscaleVerdict further down accepts the same code.
        QTest::newRow("small letters are not capitals") << u"rssmra85t10a562s"_qs << false;
        QTest::newRow("character outside the tables") << u"RSSMRÀ85T10A562S"_qs << false;
        // ':' sits between '9' and 'A' in character codes, so a single range test from '0' to 'Z'
        // would wrongly let it in.
        QTest::newRow("punctuation between 9 and A counts as outside") << u"RSSMRA85T10A56:S"_qs << false;
        QTest::newRow("too short") << u"RSSMRA85T10A562"_qs << false;
    }
    void codiceFiscale()
    {
        QFETCH(QString, code);
        QFETCH(bool, valid);
        QCOMPARE(CheckCodiceFiscale(code), valid);
    }

    void partitaIva_data()
    {
        QTest::addColumn<QString>("number");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<QString>("office");
        QTest::newRow("Milano 1") << u"12345670157"_qs << true << u"Milano 1"_qs;
        QTest::newRow("wrong last digit") << u"12345670158"_qs << false << u"Milano 1"_qs;
        // The office is read from zero-based characters 7 to 9 (sliced(7, 3)): here 120, which
        // names Bologna 2.
        QTest::newRow("120 is Bologna 2") << u"00000001206"_qs << true << u"Bologna 2"_qs;
        // 000 and 110 pass the check digit but name no office, so PartitaIvaOffice gives an empty
        // string.
        QTest::newRow("000 has no office") << u"12345670009"_qs << true << QString();
        QTest::newRow("110 has no office") << u"12345671106"_qs << true << QString();
        // The office column is still compared for invalid rows, since the slice is taken whatever
        // the check says.
        QTest::newRow("a letter inside") << u"1234567015A"_qs << false << u"Milano 1"_qs;
        QTest::newRow("ten digits") << u"1234567015"_qs << false << u"Milano 1"_qs;
    }
    void partitaIva()
    {
        QFETCH(QString, number);
        QFETCH(bool, valid);
        QFETCH(QString, office);
        QCOMPARE(CheckPartitaIva(number), valid);
        // sliced(7, 3) needs at least ten characters, which every row has; the ten-digit row uses
        // characters 7 to 9 exactly.
        QCOMPARE(PartitaIvaOffice(QStringView(number).sliced(7, 3)), office);
    }

    void officeTable()
    {
        QCOMPARE(PartitaIvaOffice(u"001"), u"Torino"_qs);
        QCOMPARE(PartitaIvaOffice(u"040"), u"Forlì"_qs);
        QCOMPARE(PartitaIvaOffice(u"102"), u"Napoli 2"_qs);
        // Different codes can share an office: 102 and 121 both give Napoli 2.
        QCOMPARE(PartitaIvaOffice(u"121"), u"Napoli 2"_qs);
        QCOMPARE(PartitaIvaOffice(u"103"), QString());
        // A code that is not three characters long gives an empty string, as does an unlisted one
        // such as 103.
        QCOMPARE(PartitaIvaOffice(u"1"), QString());
    }

    void card_data()
    {
        QTest::addColumn<QString>("number");
        // code is CheckCardNumber's result as the rows show it: 2 Visa, 3 MasterCard, 4 Discover,
        // 1 for any passing number starting with 3, 0 for a failing or unbranded number or empty
        // input, and -2 for a lone zero. CardBrand reads the code together with the number.
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("brand");
        QTest::newRow("Visa") << u"4111111111111111"_qs << 2 << u"Visa"_qs;
        QTest::newRow("MasterCard") << u"5555555555554444"_qs << 3 << u"MasterCard"_qs;
        QTest::newRow("Discover") << u"6011111111111117"_qs << 4 << u"Discover"_qs;
        QTest::newRow("American Express") << u"378282246310005"_qs << 1 << u"American Express"_qs;
        QTest::newRow("Diners") << u"30569309025904"_qs << 1 << u"Diner's Club / Carte Blanche"_qs;
        QTest::newRow("JCB") << u"3530111333300000"_qs << 1 << u"JCB"_qs;
        // Code 1 only says the number starts with 3. CardBrand tells American Express, Diners and
        // JCB apart by the digits and gives nothing for 32.
        QTest::newRow("starts with 3, no brand") << u"3200000000000002"_qs << 1 << QString();
        QTest::newRow("starts with 2 passes but gives 0") << u"2000000000000006"_qs << 0 << QString();
        QTest::newRow("wrong last digit") << u"4111111111111112"_qs << 0 << QString();
        // A lone 0 gets its own result, -2, not the 0 of a failed check.
        QTest::newRow("single zero") << u"0"_qs << -2 << QString();
        QTest::newRow("groups with dashes") << u"4111-1111-1111-1111"_qs << 2 << u"Visa"_qs;
        // Double blanks make the text 22 characters long, and this row expects 0. The dashed row,
        // 19 characters long, still passes.
        QTest::newRow("digits past the 20th are not read") << u"4111  1111  1111  1111"_qs << 0 << QString();
        QTest::newRow("nothing") << QString() << 0 << QString();
    }
    void card()
    {
        QFETCH(QString, number);
        QFETCH(int, code);
        QFETCH(QString, brand);
        QCOMPARE(CheckCardNumber(number), code);
        QCOMPARE(CardBrand(code, number), brand);
    }

    void iban_data()
    {
        QTest::addColumn<QString>("iban");
        // remainder is the mod-97 value of the IBAN: 1 means valid. 0 comes back for a full stop,
        // a blank or empty input.
        QTest::addColumn<int>("remainder");
        QTest::newRow("valid") << u"IT60X0542811101000000123456"_qs << 1;
        QTest::newRow("last digit changed") << u"IT60X0542811101000000123457"_qs << 28;
        QTest::newRow("small letters") << u"it60x0542811101000000123456"_qs << 1;
        // A leading word IBAN is skipped before the remainder is computed.
        QTest::newRow("with the word IBAN") << u"IBANIT60X0542811101000000123456"_qs << 1;
        QTest::newRow("full stop") << u"IT60X0542811101000000.23456"_qs << 0;
        QTest::newRow("blank") << u"IT60X0542811101000000 23456"_qs << 0;
        QTest::newRow("empty") << QString() << 0;
    }
    void iban()
    {
        QFETCH(QString, iban);
        QFETCH(int, remainder);
        QCOMPARE(IbanRemainder(iban), remainder);
        // Blanks are removed before CheckIban. The blank row then has 26 characters and still
        // fails, matching its remainder of 0.
        QCOMPARE(CheckIban(QString(iban).remove(u' ')), remainder == 1);
    }

    void ibanIgnoresBlanks() { QVERIFY(CheckIban(u"IT60 X054 2811 1010 0000 0123 456")); }

    void verdictsSayWhatTheWindowsSay()
    {
        // Code 000 names no office, so the sentence ends with an empty name before the full stop.
        QCOMPARE(partitaIvaVerdict(u"12345670009"_qs).message,
                 u"Il numero di partita IVA digitato risulta VALIDO.\r\n\r\nE' stato rilasciato dall'Ufficio "
                 u"IVA del "
                 u"Comune di ."_qs);
        // cardVerdict trims the outer blanks before quoting the number.
        QCOMPARE(cardVerdict(u" 4111111111111111 "_qs).message,
                 u"Il numero di carta di credito 4111111111111111 risulta valido.\r\n\r\nLa carta di credito "
                 u"è del "
                 u"tipo Visa."_qs);
        // Code 1 with no brand counts as Wrong, not Valid.
        QCOMPARE(cardVerdict(u"3200000000000002"_qs).kind, Verdict::Wrong);
        // Blank-only input is Incomplete, not Wrong.
        QCOMPARE(cardVerdict(u"  "_qs).kind, Verdict::Incomplete);
        // The verdict accepts small letters, which CheckCodiceFiscale on its own rejects.
        QCOMPARE(codiceFiscaleVerdict(u"rssmra85t10a562s"_qs).kind, Verdict::Valid);
        QCOMPARE(codiceFiscaleVerdict(u" RSSMRA85T10A562S"_qs).kind, Verdict::Incomplete); // no trimming
        // A blank inside an IBAN of the right length gives Wrong; one character short gives
        // Incomplete.
        QCOMPARE(ibanVerdict(u"IT60X0542811101000000 23456"_qs).kind, Verdict::Wrong);
        QCOMPARE(ibanVerdict(u"IT60X054281110100000012345"_qs).kind, Verdict::Incomplete);
    }
};

// No widgets are needed, so a GUI-less application is enough.
QTEST_GUILESS_MAIN(TestIdentifiers)
#include "tst_identifiers.moc"
