#pragma once

#include "Files.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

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

// Runs `whileUp` on the next modal window once it has taken the focus from the window below; it
// should close that window. A window that never becomes active, or that `whileUp` leaves open, is
// closed all the same.
inline void whenModalIsUp(const std::function<void(QWidget *)> &whileUp)
{
    auto *timer = new QTimer;
    auto tries = std::make_shared<int>(0);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, tries, whileUp] {
        QWidget *modal = QApplication::activeModalWidget();
        const bool up = modal && QApplication::activeWindow() == modal;
        if (!up && ++*tries < 300)
            return;
        timer->deleteLater();
        timer->stop();
        QPointer<QWidget> left = modal;
        if (up)
            whileUp(modal);
        if (auto *dialog = qobject_cast<QDialog *>(left.data()); dialog && dialog->isVisible())
            dialog->done(QDialog::Rejected); // never hang on a window the test failed to close
        else if (left && left->isVisible())
            left->close();
    });
    timer->start(10);
}
