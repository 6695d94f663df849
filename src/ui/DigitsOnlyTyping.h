#pragma once

class QLineEdit;

// Only the digits 0-9 can be typed into the box. Backspace, Delete, Left and Right act normally;
// Enter is left to the window's Enter rule; every other key is discarded, Tab and Home included.
void digitsOnlyTyping(QLineEdit *box);
