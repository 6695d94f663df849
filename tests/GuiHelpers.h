#pragma once

#include <QFile>
#include <QLineEdit>
#include <QTest>

// Types text as the user would: ASCII through key clicks, any other character as a key event
// carrying that text.
inline void typeInto(QWidget *box, const QString &text)
{
    for (QChar c : text) {
        if (c.unicode() < 128)
            QTest::keyClick(box, c.toLatin1());
        else
            QTest::sendKeyEvent(QTest::Click, box, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}

inline void pressEnter(QWidget *w) { QTest::keyClick(w, Qt::Key_Return); }

inline QByteArray fileBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A short-string field as it lies on disk: the length byte, then the text in Windows-1252.
inline QByteArray shortString(const QByteArray &cp1252) { return char(cp1252.size()) + cp1252; }

// Clicks a picture command in its middle.
inline void click(QWidget *w) { QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center()); }
