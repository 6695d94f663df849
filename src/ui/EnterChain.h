#pragma once

#include <QList>

class QWidget;

// Edit boxes never act on Enter themselves: Enter moves the focus along the window's chain.
namespace enterkey {

// Enter (and Tab) in each box moves to the next one; the last goes back to the first.
void chain(const QList<QWidget *> &boxes);

// Enter in the box moves the focus to the one button that acts on it.
void moveTo(QWidget *box, QWidget *target);

} // namespace enterkey
