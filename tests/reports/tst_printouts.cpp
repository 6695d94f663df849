/*
 * Checks the report templates end to end: each test builds a template from printouts, fills it
 * from control texts, renders it to a PDF in the temporary folder m_dir, and reads the words and
 * their boxes back through PdfText to compare them with the template's own geometry. Font
 * substitutes are registered in initTestCase, before any rendering, so every PDF here is drawn
 * with the same fonts. One test also rasterizes a page with the external pdftoppm tool to look for
 * ink where none may be. The last test checks that a template lacking an object makes filling
 * fail.
 */
#include "PdfText.h"
#include "reports/Printouts.h"

#include <QGuiApplication>
#include <QImage>
#include <QPdfWriter>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>

using namespace report;

namespace {

// Gives back the path when render succeeds and an empty string when it fails, and the callers pass
// either one straight to PdfText::read.
QString renderToPdf(const Template &t, const QString &path)
{
    QPdfWriter pdf(path);
    return render(t.prepare(), &pdf) ? path : QString();
}

// Every text object of the template must be found on its page within half a millimetre of where the
// template places it.
void expectTextsInPlace(Template &t, const PdfText &pdf, const QStringList &skip = {})
{
    // PdfText numbers pages from 1 and the template from 0, hence p + 1 in the lookup below.
    for (int p = 0; p < t.pages().size(); ++p) {
        const Page &page = t.pages()[p];
        for (const Band &band : page.bands) {
            for (const Text &text : band.texts) {
                // A multi-line or blank text cannot be found as one string, and the named ones
                // (for example a shrunk or wrapped value) are not drawn where their box starts.
                if (text.multiLine || text.text().trimmed().isEmpty() || skip.contains(text.name))
                    continue;
                const QRectF found = pdf.find(p + 1, text.text());
                QVERIFY2(!found.isNull(), qPrintable(text.text()));
                // Template boxes are relative to the page margins, so they are shifted into page
                // coordinates: a box at left 20 on a page with a 10 mm left margin is expected at
                // 30 ± 0.5.
                const QRectF box = text.box.translated(page.margins.left(), page.margins.top());
                // Centred texts are compared by their centre, all others by their left edge;
                // vertically, every text is compared by its centre.
                const qreal x = text.align == Align::Centre ? found.center().x() : found.left();
                const qreal expectedX = text.align == Align::Centre ? box.center().x() : box.left();
                QVERIFY2(qAbs(x - expectedX) <= 0.5,
                         qPrintable(u"%1: x %2 instead of %3"_qs.arg(text.text()).arg(x).arg(expectedX)));
                QVERIFY2(qAbs(found.center().y() - box.center().y()) <= 0.5,
                         qPrintable(u"%1: y %2 instead of %3"_qs.arg(text.text())
                                        .arg(found.center().y())
                                        .arg(box.center().y())));
            }
        }
    }
}

} // namespace

class TestPrintouts : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

private Q_SLOTS:
    void initTestCase() { registerFontSubstitutes(); }

    // Filling with no values must still succeed and give both pages, with every fixed text of the
    // form in place.
    void emptyServiceSheetIsABlankForm()
    {
        Template t = printouts::serviceSheet();
        QVERIFY(printouts::fillServiceSheet(t, {}));
        const PdfText pdf = PdfText::read(renderToPdf(t, m_dir.filePath(u"vuoto.pdf"_qs)));
        QCOMPARE(pdf.pages, 2);
        expectTextsInPlace(t, pdf);
        QVERIFY(pdf.pageText(1).contains(u"(È fatto obbligo di tenere copia all’interno della vettura)"_qs));
        QVERIFY(pdf.pageText(2).contains(u"tipo “modello B”"_qs) == false); // that note is on page 1
        QVERIFY(pdf.pageText(1).contains(u"tipo “modello B”)"_qs));
        QVERIFY(pdf.pageText(2).contains(u"FIRMA del compilatore"_qs));
    }

    void serviceSheetValues()
    {
        Template t = printouts::serviceSheet();
        // The spaces around the number show that values are trimmed; the 250 W's are too wide even
        // for two wrapped lines at the smallest size.
        const ControlTexts boxes{{u"txtNumero"_qs, u"  A/12  "_qs},
                                 {u"txtConducente"_qs, u" Rossi Mario "_qs},
                                 {u"txtCodFisc"_qs, u"RSSMRA85T10A562S"_qs},
                                 {u"txtCommittente"_qs, u"Ditta [Verdi] {x} & co."_qs},
                                 {u"txtVettore"_qs, QString(250, u'W')}};
        QVERIFY(printouts::fillServiceSheet(t, boxes));
        // With a fiscal code, the driver's text becomes name, two spaces, then the code in
        // brackets.
        QCOMPARE(t.text(u"txtConducente"_qs)->text(), u"Rossi Mario  (Codice Fiscale: RSSMRA85T10A562S)"_qs);
        QCOMPARE(t.text(u"txtNumero"_qs)->text(), u"A/12"_qs);
        const PdfText pdf = PdfText::read(renderToPdf(t, m_dir.filePath(u"valori.pdf"_qs)));
        // txtVettore is skipped because its overlong value is not drawn at the spot its box gives.
        expectTextsInPlace(t, pdf, {u"txtVettore"_qs}); // values placed as their objects say
        // Brackets, braces and the ampersand come out literally.
        QVERIFY(pdf.pageText(1).contains(u"Ditta [Verdi] {x} & co."_qs));

        // A value too long even for two lines at the smallest size stays in its value band: no ink
        // right of the box or on the note line under the band.
        QProcess raster;
        // Only page 1 (-f 1 -l 1), at 100 dpi, written as p1.png because -singlefile drops the
        // page number from the name.
        raster.start(u"pdftoppm"_qs,
                     {u"-r"_qs, u"100"_qs, u"-f"_qs, u"1"_qs, u"-l"_qs, u"1"_qs, u"-png"_qs,
                      u"-singlefile"_qs, m_dir.filePath(u"valori.pdf"_qs), m_dir.filePath(u"p1"_qs)});
        QVERIFY(raster.waitForFinished());
        const QImage page(m_dir.filePath(u"p1.png"_qs));
        QVERIFY(!page.isNull());
        // 100 dots per inch over 25.4 mm gives about 3.94 dots per mm, so 20 mm maps to pixel 78.
        const qreal dotsPerMm = 100 / 25.4;
        // True as soon as any pixel in the rectangle, given in mm, is darker than mid-grey.
        auto inkIn = [&](qreal x0, qreal y0, qreal x1, qreal y1) {
            for (int y = int(y0 * dotsPerMm); y < int(y1 * dotsPerMm); ++y)
                for (int x = int(x0 * dotsPerMm); x < int(x1 * dotsPerMm); ++x)
                    if (qGray(page.pixel(x, y)) < 128)
                        return true;
            return false;
        };
        // 114 mm from the top of the page.
        const qreal bandTop = 10 + 99 + 5;
        QVERIFY(inkIn(20, bandTop, 190, bandTop + 3));          // two lines...
        QVERIFY(inkIn(20, bandTop + 3, 190, bandTop + 6));      // ...in the band...
        QVERIFY(!inkIn(199.5, bandTop, 209, bandTop + 6));      // ...that stop at the box
        // The strip from 120.2 to 121.4 mm, just under the band.
        QVERIFY(!inkIn(20, bandTop + 6.2, 190, bandTop + 7.4)); // and not under the band

        // Without a fiscal code, the driver's text is the name alone, with no bracket appended.
        Template withoutCode = printouts::serviceSheet();
        QVERIFY(printouts::fillServiceSheet(withoutCode, {{u"txtConducente"_qs, u"Bianchi"_qs}}));
        QCOMPARE(withoutCode.text(u"txtConducente"_qs)->text(), u"Bianchi"_qs);
    }

    // A value that fits prints at its size on one line; a longer one smaller, down to 60 %; then
    // wrapped on the lines its room holds at that size; only then cut, with "…" where it is cut.
    void longValuesAreNeverLost_data()
    {
        QTest::addColumn<bool>("sheet");
        QTest::addColumn<QString>("object");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("sameSize"); // a fixed text of the page at the value's design size
        QTest::addColumn<int>("rows");
        QTest::addColumn<QString>("size"); // "design", "smaller" or "smallest"

        const QString contract =
            u"Contratto di trasporto n. 118/2026 stipulato il 02/01/2026 con Alfa Servizi S.p.A. per la "
            u"disponibilità esclusiva di un’autovettura con conducente dal lunedì al venerdì dalle 07:00 "
            u"alle 20:00 e il sabato fino alle 01:00, senza limiti di km."_qs;
        // Guards the row name below: the contract text must stay exactly 240 characters long.
        QCOMPARE(contract.size(), 240);
        QTest::newRow("short sheet value") << true << u"txtContratto"_qs << u"Contratto n. 12/2026"_qs
                                           << u"Contratto di durata"_qs << 1 << u"design"_qs;
        // The first 120 characters, trimmed, are enough to need a smaller size but still fit on
        // one line.
        QTest::newRow("sheet value set smaller") << true << u"txtContratto"_qs << contract.left(120).trimmed()
                                                 << u"Contratto di durata"_qs << 1 << u"smaller"_qs;
        QTest::newRow("240 characters wrapped")
            << true << u"txtContratto"_qs << contract << u"Contratto di durata"_qs << 2 << u"smallest"_qs;
        QTest::newRow("long driver name with its code")
            << true << u"txtConducente"_qs
            << u"Rossi Mario Alessandro Giuseppe Maria detto Marietto, titolare della licenza n. 45 del "
               u"Comune "
               u"di Sanremo, dipendente di Autonoleggio Riviera NCC di Bianchi Luca & C. S.a.s., via Roma 1, "
               u"Sanremo  (Codice Fiscale: RSSMRA85T10A562S)"_qs
            << u"Conducente"_qs << 2 << u"smallest"_qs;
        QTest::newRow("short driver note")
            << false << u"txtNote"_qs << u"Solo servizi serali"_qs << u"Note:"_qs << 1 << u"design"_qs;
        QTest::newRow("long driver note")
            << false << u"txtNote"_qs
            << u"Disponibile per servizi notturni e festivi; preferisce i trasferimenti verso gli aeroporti "
               u"di "
               u"Nizza e Genova; parla inglese e francese; non accetta animali a bordo; in ferie dal 1 al 20 "
               u"agosto; chiedere sempre conferma il giorno prima del servizio."_qs
            << u"Note:"_qs << 2 << u"smallest"_qs;
    }

    void longValuesAreNeverLost()
    {
        QFETCH(bool, sheet);
        QFETCH(QString, object);
        QFETCH(QString, value);
        QFETCH(QString, sameSize);
        QFETCH(int, rows);
        QFETCH(QString, size);

        // sheet picks both the template and its fill function: service sheet when true, driver
        // record when false.
        Template t = sheet ? printouts::serviceSheet() : printouts::driverRecord();
        QVERIFY(sheet ? printouts::fillServiceSheet(t, {{object, value}})
                      : printouts::fillDriverRecord(t, {{object, value}}, QDateTime::currentDateTime()));
        const PdfText pdf = PdfText::read(renderToPdf(t, m_dir.filePath(u"lungo.pdf"_qs)));
        // The page is taken from the first band of each page, and a later match overrides an
        // earlier one; if no page holds the object, page stays 0.
        int page = 0;
        for (int p = 0; p < t.pages().size(); ++p) {
            for (const Text &x : t.pages()[p].bands.first().texts)
                page = x.name == object ? p + 1 : page;
        }
        const Text &o = *t.text(object);
        // The object's room, or its box when it has no room, is shifted 10 mm each way into page
        // coordinates.
        const QRectF room = (o.room.isEmpty() ? o.box : o.room).translated(10, 10);

        QList<PdfWord> words;
        // Words count as the value's when their centre lies in the room on that page.
        for (const PdfWord &w : pdf.words) {
            if (w.page == page && room.contains(w.box.center()))
                words << w;
        }
        QStringList printed;
        QList<qreal> lineTops;
        for (const PdfWord &w : words) {
            printed << w.text;
            // Each word's whole box must stay within the room, with 0.2 mm of tolerance on every
            // side.
            QVERIFY2(room.adjusted(-0.2, -0.2, 0.2, 0.2).contains(w.box), qPrintable(w.text));
            // Words whose tops lie within 0.5 mm of each other share one line, so lineTops ends up
            // holding one entry per printed row.
            if (!std::any_of(lineTops.begin(), lineTops.end(),
                             [&](qreal y) { return qAbs(y - w.box.top()) < 0.5; }))
                lineTops << w.box.top();
        }
        QCOMPARE(printed.join(u' '), value.simplified()); // every word, in order
        QCOMPARE(lineTops.size(), rows);

        // The height of a fixed text at the value's design size is the yardstick; share is the
        // first value word's height divided by it.
        const qreal designHeight = pdf.find(page, sameSize).height();
        QVERIFY(designHeight > 0);
        const qreal share = words.first().box.height() / designHeight;
        if (size == u"design")
            QVERIFY2(qAbs(share - 1) < 0.02, qPrintable(QString::number(share)));
        else if (size == u"smaller")
            QVERIFY2(share < 0.98 && share > kSmallestShare + 0.02, qPrintable(QString::number(share)));
        else
            QVERIFY2(qAbs(share - kSmallestShare) < 0.02, qPrintable(QString::number(share)));
    }

    // Only when even the wrapped lines cannot hold it is a value cut, and the cut shows.
    void overlongValueIsCutVisibly()
    {
        Template t = printouts::serviceSheet();
        // 100 words of eight W's joined by spaces make 899 characters, more than even the wrapped
        // lines can hold.
        const QString value = QStringList(100, u"WWWWWWWW"_qs).join(u' ');
        QVERIFY(printouts::fillServiceSheet(t, {{u"txtContratto"_qs, value}}));
        const PdfText pdf = PdfText::read(renderToPdf(t, m_dir.filePath(u"tagliato.pdf"_qs)));
        QStringList printed;
        for (const PdfWord &w : pdf.words) {
            // The value's room on page 2: from 11 to 197 mm across and from 44 to 50 mm down.
            if (w.page == 2 && QRectF(11, 10 + 29 + 5, 186, 6).contains(w.box.center()))
                printed << w.text;
        }
        // More than 20 words shows that most of the value was printed, and fewer than 100 shows
        // that it was cut.
        QVERIFY(printed.size() > 20 && printed.size() < 100);
        QVERIFY(printed.last().endsWith(u'…'));
        // chopped(1) drops the ellipsis, and what remains must begin the value, so the cut may
        // fall in the middle of a word.
        QVERIFY(value.startsWith(printed.join(u' ').chopped(1)));
    }

    void driverRecord()
    {
        Template t = printouts::driverRecord();
        // A fixed moment makes the footer's text exact and zero-padded: 07/03/2026 and 09:05:04.
        const QDateTime at(QDate(2026, 3, 7), QTime(9, 5, 4));
        QVERIFY(printouts::fillDriverRecord(
            t, {{u"txtConducente"_qs, u"Neri Anna"_qs}, {u"txtCarta"_qs, u"4111"_qs}}, at));
        // An empty city prints as a single space, and the card number is followed by an empty
        // expiry label.
        QCOMPARE(t.text(u"txtCitta"_qs)->text(), u" "_qs);
        QCOMPARE(t.text(u"txtCarta"_qs)->text(), u"4111  Scadenza: "_qs);
        QCOMPARE(t.text(u"txtCalce"_qs)->text(), u"Stampa eseguita in data 07/03/2026 alle ore 09:05:04"_qs);
        const PdfText pdf = PdfText::read(renderToPdf(t, m_dir.filePath(u"conducente.pdf"_qs)));
        QCOMPARE(pdf.pages, 1);
        expectTextsInPlace(t, pdf);
        QVERIFY(!pdf.find(1, u"Alimentazione:"_qs).isNull());
    }

    // 500 lines run over as many landscape pages as they need; the title once, the footer once after
    // the last line.
    void longSummary()
    {
        Template t = printouts::summary();
        QStringList lines;
        // The numbers are padded to three digits, from 001 to 500.
        for (int i = 1; i <= 500; ++i)
            lines << u"Riga %1 del riepilogo"_qs.arg(i, 3, 10, QChar(u'0'));
        QVERIFY(printouts::fillSummary(t, u"Riepilogo conducenti in ferie"_qs, lines, QDate(2026, 12, 12)));
        const PdfText pdf = PdfText::read(renderToPdf(t, m_dir.filePath(u"riepilogo.pdf"_qs)));
        // A lower bound on the number of pages: the usable height, less the title's room, divided
        // by the height of one line.
        const int perPage = int((190 - 8) / fromUnits(12.822)); // the first sheet also holds the title
        QVERIFY(pdf.pages >= 500 / perPage);
        QCOMPARE(pdf.find(1, u"Riepilogo conducenti in ferie"_qs).isNull(), false);
        int titles = 0, footers = 0;
        // The title and the footer must each appear exactly once across all pages, not once per
        // page.
        for (int p = 1; p <= pdf.pages; ++p) {
            titles += pdf.pageText(p).count(u"Riepilogo conducenti in ferie"_qs);
            footers += pdf.pageText(p).count(u"Stampa eseguita in data 12/12/2026"_qs);
        }
        QCOMPARE(titles, 1);
        QCOMPARE(footers, 1);
        QVERIFY(pdf.pageText(pdf.pages).contains(u"Stampa eseguita in data 12/12/2026"_qs));
        // Every line printed once, in order, and the footer after the last one.
        QString all;
        for (int p = 1; p <= pdf.pages; ++p)
            all += pdf.pageText(p) + u' ';
        // Each line is searched for after the end of the previous match, so a missing or
        // out-of-order line fails the check.
        qsizetype at = 0;
        for (const QString &line : lines) {
            const qsizetype found = all.indexOf(line, at);
            QVERIFY2(found >= 0, qPrintable(line));
            at = found + line.size();
        }
        QVERIFY(all.indexOf(u"Stampa eseguita"_qs) > at);
        // Landscape: the page is wider than tall.
        const QRectF title = pdf.find(1, u"Riepilogo conducenti in ferie"_qs);
        // 10 + 273 / 2 puts the centre at 146.5 mm.
        QVERIFY(qAbs(title.center().x() - (10 + 273 / 2.0)) <= 0.5);
    }

    void emptySummaryHasTitleAndFooter()
    {
        Template t = printouts::summary();
        QVERIFY(printouts::fillSummary(t, u"Titolo"_qs, {}, QDate(2026, 1, 2)));
        const PdfText pdf = PdfText::read(renderToPdf(t, m_dir.filePath(u"riepilogo-vuoto.pdf"_qs)));
        QCOMPARE(pdf.pages, 1);
        // With no lines, page 1 holds only the title, followed by the footer.
        QCOMPARE(pdf.pageText(1), u"Titolo Stampa eseguita in data 02/01/2026"_qs);
    }

    void missingObjectIsReported()
    {
        // The last page and txtChiusura are removed, so the template lacks objects that
        // fillServiceSheet needs.
        Template t = printouts::serviceSheet();
        t.pages().removeLast();
        t.pages().first().bands.first().texts.removeIf(
            [](const Text &x) { return x.name == u"txtChiusura"; });
        QVERIFY(!printouts::fillServiceSheet(t, {}));
        // A default Template has no pages at all, and filling a driver record into it must report
        // failure.
        Template none;
        QVERIFY(!printouts::fillDriverRecord(none, {}, QDateTime::currentDateTime()));
    }
};

QTEST_MAIN(TestPrintouts)
#include "tst_printouts.moc"
