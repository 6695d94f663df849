/*
 * Tests the pieces that the summary and search windows and the command line are built from:
 * fixed-width segments, the four line layouts, the summary rules and their collectors, the sort
 * order of lines, quick find in a list, criteria matching and count lines, and the finder that
 * leads from a chosen line back to its record. Records come from driverBytes and sheetBytes, so
 * every text reaches the code exactly as stored, blanks and control characters included. Each
 * data-driven test pairs a _data slot that adds named rows with a slot that fetches a row and
 * compares.
 */
#include "Records.h"

#include "search/Criteria.h"
#include "search/Lines.h"
#include "search/QuickFind.h"
#include "search/Summaries.h"

#include <QTest>

using D = driver::Field;
using S = sheet::Field;

namespace {

// Fills s with blanks and cuts it to exactly n characters, the same shape as a line segment of
// width n: pad("Fiat", 6) gives "Fiat  ".
QString pad(const QString &s, int n) { return (s + QString(n, u' ')).left(n); }

QString decoded(const QByteArray &line) { return lines::decode(line); }

// The criteria texts of a search, by box name; the other boxes stay empty.
QStringList criteriaTexts(const criteria::Definition &def,
                          std::initializer_list<std::pair<const char16_t *, QString>> given)
{
    // One text per box, at the position of that box in def.boxes. A given name that matches no box
    // is dropped without notice.
    QStringList texts(qsizetype(def.boxes.size()));
    for (const auto &[name, text] : given) {
        for (size_t i = 0; i < def.boxes.size(); ++i) {
            if (QStringView(def.boxes[i].name) == QStringView(name))
                texts[qsizetype(i)] = text;
        }
    }
    return texts;
}

// Each text becomes CP-1252 bytes, the form that lines take in a list and that decoded() turns
// back into text.
QList<QByteArray> encoded(const QStringList &texts)
{
    QList<QByteArray> out;
    for (const QString &t : texts)
        out << cp1252::encode(t);
    return out;
}

} // namespace

class TestLines : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void fixedWidthSegments_data()
    {
        QTest::addColumn<QByteArray>("field");
        QTest::addColumn<int>("width");
        QTest::addColumn<QByteArray>("segment");
        QTest::newRow("padded") << QByteArray("ab") << 5 << QByteArray("ab   ");
        // Too long for the width: width-1 bytes are kept and the last position takes 0x85, which
        // the line tests below decode as …. So "abcdef" at width 3 gives "ab" plus that byte.
        QTest::newRow("cut") << QByteArray("abcdef") << 3 << QByteArray("ab\x85");
        QTest::newRow("just fits") << QByteArray("abc") << 3 << QByteArray("abc");
        // Characters at or below 32 are stripped from both ends before padding. Blank, tab, 0x01
        // and 0x1F go, leaving "ab", which is filled to 4 as "ab  ".
        QTest::newRow("trimmed first") << QByteArray(" \t\x01"
                                                     "ab \x1f")
                                       << 4 << QByteArray("ab  ");
        QTest::newRow("empty") << QByteArray() << 2 << QByteArray("  ");
        // Blanks only trim to nothing, so the segment is all blanks.
        QTest::newRow("blanks only") << QByteArray("    ") << 1 << QByteArray(" ");
        // A no-break space (0xA0) is a character above 32: it stays.
        QTest::newRow("no-break space kept") << QByteArray("\xA0"
                                                           "a")
                                             << 3
                                             << QByteArray("\xA0"
                                                           "a ");
    }
    void fixedWidthSegments()
    {
        QFETCH(QByteArray, field);
        QFETCH(int, width);
        QFETCH(QByteArray, segment);
        QCOMPARE(lines::fixedWidth(field, width), segment);
    }

    void linesAreBuiltSegmentBySegment_data()
    {
        QTest::addColumn<int>("which");
        QTest::addColumn<QByteArray>("record");
        QTest::addColumn<QString>("line");

        // The worked example: 26 + 7 + 14 + 2 + 26 + 9 + 12 + 2 = 98 characters.
        QTest::newRow("in service, example")
            << 0
            << driverBytes({{D::Conducente, u"Mario Rossi"_qs},
                            {D::TelCel, u"3331234567"_qs},
                            {D::Marca, u"Skoda"_qs},
                            {D::Modello, u"Fabia"_qs},
                            {D::Targa, u"AB123CD"_qs}})
            << u"Mario Rossi"_qs + QString(15, u' ') + u"  Cel. 3331234567"_qs + QString(4, u' ') +
                   u"  Skoda Fabia"_qs + QString(15, u' ') + u"  Targa: AB123CD"_qs + QString(5, u' ') +
                   u"  "_qs;
        // 27 characters: one more than the 26 of the name segment in the in-service line, and
        // three fewer than the 30 of the trips line.
        const QString name27 = u"Abcdefghijklmnopqrstuvwxyzà"_qs;
        const QByteArray longDriver = driverBytes({{D::Conducente, u"  "_qs + name27 + u"\t"_qs},
                                                   {D::Marca, u"  "_qs},
                                                   {D::Modello, u"Panda"_qs},
                                                   {D::Targa, u"AB123CDEFGHIJ"_qs},
                                                   {D::Programma, u" ferie "_qs + QString(240, u'x')},
                                                   {D::Note, u"nota €"_qs}});
        // The leading blanks and tab of the name are trimmed, leaving 27 characters, cut to 25
        // plus …. The make is only blanks, so the car segment is "Panda" with no blank before it.
        // The 13-character plate keeps 11 characters plus … in its 12. The last segment is the
        // trimmed Programma, "ferie " and 240 x's, shown whole.
        QTest::newRow("in service, cut")
            << 0 << longDriver
            << name27.left(25) + u"…  Cel. "_qs + QString(14, u' ') + u"  "_qs + pad(u"Panda"_qs, 26) +
                   u"  Targa: AB123CDEFGH…  ferie "_qs + QString(240, u'x');
        // The trips line widens name and car to 30, so the 27-character name fits with three
        // blanks to spare. The plate is cut as before, and the note closes the line, its € going
        // through CP-1252 and back.
        QTest::newRow("trips") << 1 << longDriver
                               << name27 + u"     Cel. "_qs + QString(14, u' ') + u"  "_qs +
                                      pad(u"Panda"_qs, 30) + u"  Targa: AB123CDEFGH…  Note: nota €"_qs;
        // The make's trailing blank is trimmed, and every empty field still takes its full width,
        // with an empty note at the end.
        QTest::newRow("make without model")
            << 1 << driverBytes({{D::Marca, u"Fiat "_qs}})
            << QString(30, u' ') + u"  Cel. "_qs + QString(14, u' ') + u"  "_qs + pad(u"Fiat"_qs, 30) +
                   u"  Targa: "_qs + QString(12, u' ') + u"  Note: "_qs;
        // A damaged length byte never lets a field run into the next one.
        QByteArray damaged = driverBytes({{D::Note, QString(250, u'n')}, {D::Ferie, u"No"_qs}});
        // The Note length byte now claims 255. The line still holds just the 250 stored n's and
        // none of the Ferie text after them.
        damaged[driver::kLayout.offset(int(D::Note))] = char(0xFF);
        QTest::newRow("damaged length")
            << 1 << damaged
            << QString(30, u' ') + u"  Cel. "_qs + QString(14, u' ') + u"  "_qs + QString(30, u' ') +
                   u"  Targa: "_qs + QString(12, u' ') + u"  Note: "_qs + QString(250, u'n');

        const QByteArray sheet = sheetBytes({{S::Numero, u" 12"_qs},
                                             {S::Conducente, u"Mario Rossi"_qs},
                                             {S::Targa, u"AB123CDXYZW1"_qs},
                                             {S::Committente, u"Hotel Città"_qs},
                                             {S::Partenza, u"Roma km 1000 "_qs},
                                             {S::Chiusura, u" 12/03/2026 "_qs}});
        // Shared by both sheet lines: Numero " 12" trimmed to "12" in 10, an empty Tipo as one
        // blank, the name in 26, the 12-character plate cut to 9 plus … in 10, and the client in
        // 26.
        const QString head = u"Foglio n. "_qs + pad(u"12"_qs, 10) + u"  Tipo:    Autista: "_qs +
                             pad(u"Mario Rossi"_qs, 26) + u"  Targa: AB123CDXY…  Cliente: "_qs +
                             pad(u"Hotel Città"_qs, 26);
        // An open sheet ends with the trimmed Partenza; a sheet result ends with Chiuso: and the
        // trimmed closing.
        QTest::newRow("open sheet") << 2 << sheet << head + u"  Roma km 1000"_qs;
        QTest::newRow("sheet result") << 3 << sheet << head + u"  Chiuso: 12/03/2026"_qs;
    }
    void linesAreBuiltSegmentBySegment()
    {
        QFETCH(int, which);
        QFETCH(QByteArray, record);
        QFETCH(QString, line);
        // The which column indexes this array: 0 in service, 1 trips, 2 open sheet, 3 sheet
        // result.
        const lines::LineLayout *layouts[] = {&lines::driverLine(), &lines::tripsLine(),
                                              &lines::openSheetLine(), &lines::sheetResultLine()};
        QCOMPARE(decoded(layouts[which]->build(record)), line);
    }

    void summaryRules_data()
    {
        QTest::addColumn<QString>("ferie");
        QTest::addColumn<QString>("trasferte");
        QTest::addColumn<QString>("listedIn"); // S servizio, F ferie, T trasferte

        QTest::newRow("in service, trips") << u"No"_qs << u"Sì"_qs << u"ST"_qs;
        QTest::newRow("on holiday") << u"Sì"_qs << u"No"_qs << u"F"_qs;
        QTest::newRow("small letters") << u"no"_qs << u"sì"_qs << QString();
        QTest::newRow("accented capital") << u"SÌ"_qs << u"SI"_qs << QString();
        QTest::newRow("empty flags") << QString() << QString() << QString();
    }
    void summaryRules()
    {
        QFETCH(QString, ferie);
        QFETCH(QString, trasferte);
        QFETCH(QString, listedIn);
        const QByteArray record = driverBytes({{D::Ferie, ferie}, {D::Trasferte, trasferte}});
        const std::pair<summaries::Summary, QChar> kinds[] = {{summaries::Summary::Servizio, u'S'},
                                                              {summaries::Summary::Ferie, u'F'},
                                                              {summaries::Summary::Trasferte, u'T'}};
        // Each kind is checked against its letter, so every row also proves that the other kinds
        // leave the record out.
        for (const auto &[kind, letter] : kinds)
            QCOMPARE(summaries::definition(kind).listed(record), listedIn.contains(letter));
    }

    void openSheetsAreThoseWithoutAClosing()
    {
        const auto &def = summaries::definition(summaries::Summary::FogliAperti);
        // A sheet is open when Chiusura holds nothing above 32: empty, blanks or control
        // characters. Any other text closes it.
        QVERIFY(def.listed(sheetBytes({})));
        QVERIFY(def.listed(sheetBytes({{S::Chiusura, u"   "_qs}})));
        QVERIFY(def.listed(sheetBytes({{S::Chiusura, u"\t\x01"_qs}})));
        QVERIFY(!def.listed(sheetBytes({{S::Chiusura, u"12/03/2026 18:00"_qs}})));
    }

    void driverSummariesAreSortedSheetsFollowTheArchive()
    {
        // Rossi is on holiday and drops out. The rest come out by name with a-z taken as A-Z, so
        // the small verdi follows Bianchi.
        const QByteArray drivers[] = {driverBytes({{D::Conducente, u"verdi"_qs}, {D::Ferie, u"No"_qs}}),
                                      driverBytes({{D::Conducente, u"Bianchi"_qs}, {D::Ferie, u"No"_qs}}),
                                      driverBytes({{D::Conducente, u"Rossi"_qs}, {D::Ferie, u"Sì"_qs}}),
                                      driverBytes({{D::Conducente, u"Alberti"_qs}, {D::Ferie, u"No"_qs}})};
        lines::Collector inService =
            summaries::collector(summaries::definition(summaries::Summary::Servizio));
        for (const QByteArray &r : drivers)
            inService.offer(r);
        QStringList names;
        for (const QByteArray &l : inService.take())
            names << decoded(l).left(26).trimmed();
        QCOMPARE(names, (QStringList{u"Alberti"_qs, u"Bianchi"_qs, u"verdi"_qs}));

        lines::Collector open = summaries::collector(summaries::definition(summaries::Summary::FogliAperti));
        // Open sheets are not sorted: they come out in the order offered, 9, 1, 5. Each number is
        // filled to 10, so a blank follows it.
        for (const char16_t *n : {u"9", u"1", u"5"})
            open.offer(sheetBytes({{S::Numero, QString::fromUtf16(n)}}));
        const QList<QByteArray> sheets = open.take();
        QCOMPARE(sheets.size(), 3);
        QVERIFY(sheets[0].startsWith("Foglio n. 9 "));
        QVERIFY(sheets[2].startsWith("Foglio n. 5 "));
    }

    // Code value order, a-z taken as A-Z; the bytes 0x80-0x9F stand for characters far above 0xFF.
    void sortOrder()
    {
        QList<QByteArray> list = encoded({u"€uro"_qs, u"élla"_qs, u"bianchi"_qs, u"Zeta"_qs, u"Èlla"_qs,
                                          u"ÿ"_qs, u"A_"_qs, u"Bianchi"_qs, u"Aa"_qs, u"A"_qs});
        // A comes before Aa, which comes before A_, since a counts as A and A lies below _ at
        // 0x5F. bianchi and Bianchi are then equal and here keep their input order. È at 0xC8 and
        // é at 0xE9 are not folded and follow Zeta. € encodes as 0x80 yet sorts after ÿ at 0xFF.
        lines::sortLines(list);
        QStringList sorted;
        for (const QByteArray &l : list)
            sorted << decoded(l);
        QCOMPARE(sorted, (QStringList{u"A"_qs, u"Aa"_qs, u"A_"_qs, u"bianchi"_qs, u"Bianchi"_qs, u"Zeta"_qs,
                                      u"Èlla"_qs, u"élla"_qs, u"ÿ"_qs, u"€uro"_qs}));
    }

    void quickFind_data()
    {
        QTest::addColumn<int>("selected");
        QTest::addColumn<QStringList>("typed");
        QTest::addColumn<QList<int>>("selections");

        // The find object keeps the last text between calls: typing it again steps to the next
        // match after the selection and wraps past the end, giving 0, then 2, then 0.
        QTest::newRow("same text steps on and wraps")
            << -1 << QStringList{u"rossi"_qs, u"rossi"_qs, u"rossi"_qs} << QList<int>{0, 2, 0};
        // Both sides are compared with a-z taken as A-Z, so ROSSI A finds Rossi Anna at 2.
        QTest::newRow("capitals find small letters") << -1 << QStringList{u"ROSSI A"_qs} << QList<int>{2};
        QTest::newRow("new text starts from the top") << 3 << QStringList{u"rossi"_qs} << QList<int>{0};
        QTest::newRow("single match stays")
            << -1 << QStringList{u"bianchi"_qs, u"bianchi"_qs} << QList<int>{1, 1};
        QTest::newRow("no match keeps the selection") << 2 << QStringList{u"zzz"_qs} << QList<int>{2};
        // Empty text picks the first entry when nothing is selected, and leaves an existing
        // selection alone.
        QTest::newRow("empty text selects the first") << -1 << QStringList{QString()} << QList<int>{0};
        QTest::newRow("empty text finds nothing")
            << 3 << QStringList{QString(), QString()} << QList<int>{3, 3};
        // È finds nothing, because the è of Verdi è is not folded to a capital, so 0 stays. The
        // new text è then finds row 3.
        QTest::newRow("accented capital is not folded")
            << 0 << QStringList{u"È"_qs, u"è"_qs} << QList<int>{0, 3};
        // Verdi è holds verdi followed by a blank and VERDI does not, so every search lands on 3.
        QTest::newRow("trailing blank is part of the text")
            << -1 << QStringList{u"verdi "_qs, u"verdi "_qs} << QList<int>{3, 3};
        // ł has no CP-1252 byte, so nothing matches and the selection stays.
        QTest::newRow("text the code page cannot hold") << 1 << QStringList{u"ł"_qs} << QList<int>{1};
    }
    void quickFind()
    {
        QFETCH(int, selected);
        QFETCH(QStringList, typed);
        QFETCH(QList<int>, selections);
        const QList<QByteArray> list =
            encoded({u"Rossi Mario"_qs, u"Bianchi Luca"_qs, u"Rossi Anna"_qs, u"Verdi è"_qs, u"VERDI"_qs});
        // One QuickFind serves the whole row, since what a repeated text does depends on the calls
        // before it.
        QuickFind find;
        for (int i = 0; i < typed.size(); ++i) {
            selected = find.find(list, selected, typed[i]);
            QCOMPARE(selected, selections[i]);
        }
    }

    void driverCriteria_data()
    {
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<QByteArray>("record");
        QTest::addColumn<bool>("listed");

        const auto &def = criteria::definition(criteria::Search::Drivers);
        const QByteArray rossi = driverBytes({{D::Conducente, u"Mario Rossi"_qs},
                                              {D::Patenti, u"B, KB, Ncc"_qs},
                                              {D::Citta, u"Roma"_qs},
                                              {D::Marca, u"Fiat"_qs},
                                              {D::Note, u"Città è"_qs}});
        // Every criterion given must be found, each as one run of text within its field, with a-z
        // taken as A-Z. mario ros is found, rossi mario is not, and roma with lancia fails on the
        // second.
        QTest::newRow("no criteria") << criteriaTexts(def, {}) << rossi << true;
        QTest::newRow("mixed case") << criteriaTexts(def, {{u"txtPatenti", u"nCC"_qs}}) << rossi << true;
        QTest::newRow("both found") << criteriaTexts(def,
                                                     {{u"txtCitta", u"roma"_qs}, {u"txtMarca", u"fiat"_qs}})
                                    << rossi << true;
        QTest::newRow("one of two found")
            << criteriaTexts(def, {{u"txtCitta", u"roma"_qs}, {u"txtMarca", u"lancia"_qs}}) << rossi << false;
        QTest::newRow("consecutive words")
            << criteriaTexts(def, {{u"txtConducente", u"mario ros"_qs}}) << rossi << true;
        QTest::newRow("words out of order")
            << criteriaTexts(def, {{u"txtConducente", u"rossi mario"_qs}}) << rossi << false;
        // The blank is part of the criterion: Mario Rossi has no blank after Rossi, while Rossi
        // Mario does.
        QTest::newRow("trailing blank is searched")
            << criteriaTexts(def, {{u"txtConducente", u"rossi "_qs}}) << rossi << false;
        QTest::newRow("trailing blank found inside")
            << criteriaTexts(def, {{u"txtConducente", u"rossi "_qs}})
            << driverBytes({{D::Conducente, u"Rossi Mario"_qs}}) << true;
        // Fields are searched as stored, untrimmed, so the leading blanks let " mario" be found.
        QTest::newRow("field as stored, blanks included")
            << criteriaTexts(def, {{u"txtConducente", u" mario"_qs}})
            << driverBytes({{D::Conducente, u"  Mario Rossi"_qs}}) << true;
        // A criterion of blanks is no criterion: it cannot stand in for one that was not found.
        QTest::newRow("blank criterion ignored")
            << criteriaTexts(def, {{u"txtConducente", u"   "_qs}, {u"txtCitta", u"milano"_qs}})
            << driverBytes({{D::Conducente, u"Mario   Rossi"_qs}, {D::Citta, u"Roma"_qs}}) << false;
        // Blanks alone give no criterion at all, and with none other given the record is listed.
        QTest::newRow("blank criterion alone lists all")
            << criteriaTexts(def, {{u"txtNote", u"  "_qs}}) << rossi << true;
        // À is not folded, so CITTÀ misses Città, while città è matches Città è. ł, outside the
        // code page, can never be found.
        QTest::newRow("accented capital not folded")
            << criteriaTexts(def, {{u"txtNote", u"CITTÀ"_qs}}) << rossi << false;
        QTest::newRow("accented small letter")
            << criteriaTexts(def, {{u"txtNote", u"città è"_qs}}) << rossi << true;
        QTest::newRow("beyond the code page")
            << criteriaTexts(def, {{u"txtNote", u"città ł"_qs}}) << rossi << false;
    }
    void driverCriteria()
    {
        QFETCH(QStringList, texts);
        QFETCH(QByteArray, record);
        QFETCH(bool, listed);
        QCOMPARE(criteria::Matcher(criteria::definition(criteria::Search::Drivers), texts).matches(record),
                 listed);
    }

    void sheetCriteriaCountAndLine()
    {
        const auto &def = criteria::definition(criteria::Search::Sheets);
        // Tipo a and Arrivo "Fiumicino " are criteria; the single blank for Targa is not, hence
        // given() is 2.
        const QStringList texts = criteriaTexts(
            def, {{u"txtTipo", u"a"_qs}, {u"txtTarga", u" "_qs}, {u"txtArrivo", u"Fiumicino "_qs}});
        QCOMPARE(criteria::Matcher(def, texts).given(), 2);
        lines::Collector found = criteria::collector(def, texts);
        // Sheet 2 matches on A and fiumicino T3, sheet 3 fails on Tipo B, and sheet 1 matches on a
        // and FIUMICINO T1.
        found.offer(sheetBytes({{S::Numero, u"2"_qs}, {S::Tipo, u"A"_qs}, {S::Arrivo, u"fiumicino T3"_qs}}));
        found.offer(sheetBytes({{S::Numero, u"3"_qs}, {S::Tipo, u"B"_qs}, {S::Arrivo, u"fiumicino T3"_qs}}));
        found.offer(sheetBytes({{S::Numero, u"1"_qs}, {S::Tipo, u"a"_qs}, {S::Arrivo, u"FIUMICINO T1"_qs}}));
        const QList<QByteArray> result = found.take();
        QCOMPARE(result.size(), 2);
        QVERIFY(result[0].startsWith("Foglio n. 2 ")); // archive order, not sorted
        QVERIFY(result[1].startsWith("Foglio n. 1 "));
        // Sheets are counted in a riepilogo and drivers in an elenco; zero still reads schede.
        QCOMPARE(criteria::countLine(def, 2), u"Il presente riepilogo contiene 2 schede."_qs);
        QCOMPARE(criteria::countLine(criteria::definition(criteria::Search::Drivers), 0),
                 u"Il presente elenco contiene 0 schede."_qs);
    }

    void entryLeadsBackToTheLastEqualRecord()
    {
        const QByteArray first = driverBytes({{D::Conducente, u"Mario Rossi"_qs}, {D::Email, u"a@b.it"_qs}});
        const QByteArray other = driverBytes({{D::Conducente, u"Luca Bianchi"_qs}});
        const QByteArray second =
            driverBytes({{D::Conducente, u" Mario Rossi"_qs}, {D::Email, u"c@d.it"_qs}});
        const lines::LineLayout &line = lines::driverLine();
        // The chosen entry carries three extra trailing blanks and still matches. Only the name
        // shows in this line, and second's leading blank is trimmed, so first and second give
        // equal lines. The finder keeps the last equal record offered: position 3, with its bytes.
        lines::EntryFinder finder(line, line.build(first) + "   ");
        qint64 position = 0;
        for (const QByteArray &r : {first, other, second, other})
            finder.offer(++position, r);
        QCOMPARE(finder.position(), 3);
        QCOMPARE(finder.record(), second);

        // No line equals this text, so the position stays 0.
        lines::EntryFinder none(line, "Nessuno");
        none.offer(1, first);
        QCOMPARE(none.position(), 0);
    }
};

QTEST_GUILESS_MAIN(TestLines)
#include "tst_lines.moc"
