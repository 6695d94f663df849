#pragma once

class QString;
class QWidget;

// Opens a check window modally with the value handed in, trimmed, and discards it on closing.
template <class Window> void openCheck(QWidget *parent, const QString &value);

// The codice fiscale button of the editors: an empty value opens the codice fiscale check, a value
// of digits only the partita IVA check, anything else the codice fiscale check.
void openCodiceFiscaleCheck(QWidget *parent, const QString &value);
