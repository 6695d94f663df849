/*
 * Reads a PDF's words with their boxes by running pdftotext -bbox and parsing its HTML output. It
 * then answers where a phrase lies on a page or what text a page holds.
 */
#include "PdfText.h"

#include <QProcess>
#include <QRegularExpression>
#include <QTextDocumentFragment>

namespace {
// 72 points per inch and 25.4 mm per inch: a word at x 72 pt lands at 25.4 mm.
constexpr qreal kMmPerPoint = 25.4 / 72.0;
}

PdfText PdfText::read(const QString &pdf)
{
    QProcess p;
    p.start(u"pdftotext"_qs, {u"-bbox"_qs, pdf, u"-"_qs});
    // waitForFinished defaults to a 30-second timeout; if the tool is missing the output is empty,
    // giving no pages and no words.
    p.waitForFinished();
    const QString html = QString::fromUtf8(p.readAllStandardOutput());
    PdfText result;
    static const QRegularExpression pageTag(u"<page "_qs);
    static const QRegularExpression word(
        uR"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">(.*?)</word>)re"_qs);
    // Split by pages so each word knows its page.
    const QStringList pages = html.split(pageTag);
    // The piece before the first page tag is the document header, so counting from 1 makes page
    // numbers start at 1.
    for (qsizetype i = 1; i < pages.size(); ++i) {
        ++result.pages;
        auto it = word.globalMatch(pages[i]);
        while (it.hasNext()) {
            const auto m = it.next();
            const QRectF box(QPointF(m.captured(1).toDouble(), m.captured(2).toDouble()) * kMmPerPoint,
                             QPointF(m.captured(3).toDouble(), m.captured(4).toDouble()) * kMmPerPoint);
            // The word text is unescaped from HTML, so &amp; reads as &.
            result.words.append({int(i), box, QTextDocumentFragment::fromHtml(m.captured(5)).toPlainText()});
        }
    }
    return result;
}

QRectF PdfText::find(int page, const QString &phrase) const
{
    const QStringList wanted = phrase.split(u' ', Qt::SkipEmptyParts);
    // Words must be consecutive in list order and match exactly; the result is the union of their
    // boxes, or a null rect when the phrase is absent. An empty phrase also yields a null rect.
    for (qsizetype i = 0; i + wanted.size() <= words.size(); ++i) {
        QRectF box;
        qsizetype k = 0;
        for (; k < wanted.size(); ++k) {
            const PdfWord &w = words[i + k];
            if (w.page != page || w.text != wanted[k])
                break;
            box = box.isNull() ? w.box : box.united(w.box);
        }
        if (k == wanted.size())
            return box;
    }
    return {};
}

QString PdfText::pageText(int page) const
{
    QStringList texts;
    for (const PdfWord &w : words) {
        if (w.page == page)
            texts << w.text;
    }
    // Joins the page's words with single spaces in extraction order; a page with no words gives an
    // empty string.
    return texts.join(u' ');
}
