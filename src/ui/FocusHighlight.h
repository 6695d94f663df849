#pragma once

class QFocusEvent;
class QLineEdit;
class QWidget;

// The two ways an edit box shows that it holds the focus.
namespace focus {

// A yellow rectangle "eff<Name>" behind the box, 4 units larger on every side, shown only while
// the box holds its window's focus (a message box on top does not take it away).
void addHighlightRectangle(QWidget *box);

// The box's own background: alice blue with a sky-blue border, yellow while it holds its window's
// focus.
void recolourOnFocus(QLineEdit *box);

// From now on a dialog, message box or file window that closes gives the focus back to the control
// that held it when the window opened, and makes that control's window the active one again. Once.
void returnToOpeners();

// False when the focus event only tells that another window (a message box, a list popping up,
// another program) took the focus or gave it back, rather than a move between controls.
bool movedWithinWindow(const QFocusEvent *event);

} // namespace focus
