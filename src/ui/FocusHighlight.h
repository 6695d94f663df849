#pragma once

class QLineEdit;
class QWidget;

// The two ways an edit box shows that it holds the focus.
namespace focus {

// A yellow rectangle "eff<Name>" behind the box, 4 units larger on every side, shown only while
// the box holds the focus.
void addHighlightRectangle(QWidget *box);

// The box's own background: alice blue with a sky-blue border, yellow while it holds the focus.
void recolourOnFocus(QLineEdit *box);

} // namespace focus
