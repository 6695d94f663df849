#pragma once

class QLineEdit;
class QString;

// A box that takes at most `limit` typed characters. Text the program puts in with putText() is
// never cut: a longer text stays whole; the user may shorten it, but typing never makes it longer
// than the limit or than it already is.
void limitTyping(QLineEdit *box, int limit);
void putText(QLineEdit *box, const QString &text);
