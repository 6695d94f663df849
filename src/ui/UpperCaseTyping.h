#pragma once

class QLineEdit;

// After every change the user types, the box's text becomes itself trimmed, with a-z in capitals
// for the first. Text the program puts into the box is left as it is.
void upperCaseWhileTyping(QLineEdit *box);
void trimWhileTyping(QLineEdit *box);
