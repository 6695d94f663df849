#pragma once

#include "storage/ProgramFolder.h"
#include "ui/Look.h"

class QLabel;
class QPlainTextEdit;

// The guide window: a topic's title and help text, set by the opener, and a link to the user guide.
class TfrmGuida : public FixedDialog
{
    Q_OBJECT
public:
    TfrmGuida(ProgramFolder folder, QWidget *parent);

    QLabel *lblTitolo;
    QPlainTextEdit *txtGuida;
};

struct GuideText;

// Opens the guide window modally on a topic.
void showGuide(const ProgramFolder &folder, const GuideText &topic, QWidget *parent);
