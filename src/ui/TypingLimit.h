#pragma once

class QLineEdit;
class QString;

// A box that takes at most `limit` typed characters. Text the program puts in with putText() is
// never cut: a longer text stays whole, and typing just cannot make it longer.
void limitTyping(QLineEdit *box, int limit);
void putText(QLineEdit *box, const QString &text);
