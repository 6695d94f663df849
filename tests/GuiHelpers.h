#pragma once

#include "Files.h"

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

// What the editors say on saving and browsing.
namespace said {
inline const QString kInserted = QStringLiteral(u"La scheda corrente è stata inserita in archivio.");
inline const QString kUpdated =
    QStringLiteral(u"Le modifiche apportate alla scheda corrente sono state salvate in archivio.");
inline const QString kEmpty = QStringLiteral(u"L'archivio non contiene nessuna scheda.");
inline const QString kAccess =
    QStringLiteral(u"Attenzione: il sistema non permette di accedere all'archivio.\n\r\n\r"
                   u"Accertarsi di possedere i privilegi di scrittura nella cartella di "
                   u"installazione del programma.");
} // namespace said

// Clicks a picture command in its middle.
inline void click(QWidget *w) { QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center()); }
