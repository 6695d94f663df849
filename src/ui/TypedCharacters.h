#pragma once

#include <QString>

class QLineEdit;

// A typing rule that acts on characters, never on keys: what the user types or pastes into the box
// passes through `keep`, which returns what is to be inserted in its place (an empty text drops
// it). Every navigation and editing key and shortcut is the box's own, and the text the program
// puts into the box is left as it is.
void filterTypedCharacters(QLineEdit *box, QString (*keep)(const QString &arriving));
