#pragma once

#include <QList>
#include <QRectF>
#include <QString>

// What an independent reader (pdftotext -bbox) finds in a PDF: its words with their boxes, in
// millimetres from the top-left corner of their page.
struct PdfWord
{
    int page; // from 1
    QRectF box;
    QString text;
};

struct PdfText
{
    QList<PdfWord> words;
    int pages = 0;

    static PdfText read(const QString &pdf);

    // The box around the first run of consecutive words on the page that spells the phrase; an empty
    // rectangle when there is none.
    QRectF find(int page, const QString &phrase) const;
    // Every word of a page joined by single spaces, in reading order.
    QString pageText(int page) const;
};
