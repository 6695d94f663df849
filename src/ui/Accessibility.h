#pragma once

#include <QString>

class QWidget;

// What a screen reader announces for the controls.
namespace accessibility {

// Names an edit box after its label, without the closing colon; a box whose label repeats in
// another section also takes that section's heading ("Partenza: luogo, data e chilometri").
void nameBox(QWidget *box, const QString &label, const QString &heading = {});

// Completes the window's controls: a command from the shortcut table takes its word as name, a
// control with a hover text takes it as description, a list or grid is named after its window.
void describe(QWidget *window);

// A caption written in capitals, as a sentence ("DATI COMMITTENTE" -> "Dati committente").
QString spoken(const QString &caption);

} // namespace accessibility
