#pragma once

class QLineEdit;

// Only the digits 0-9 can be typed or pasted into the box: other characters are dropped, while every
// key and shortcut that is not a character (Tab, Home, Ctrl+C, ...) works as in any box.
void digitsOnlyTyping(QLineEdit *box);
