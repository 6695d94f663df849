#pragma once

#include <QLabel>

// The info line: one line of white text that shows the hover text of the command under the pointer.
// The pointer over one of the window's empty areas empties it; anything else leaves it alone.
class InfoLine : public QLabel
{
    Q_OBJECT
public:
    InfoLine(const QString &initialText, QWidget *parent);

    void setHoverText(QWidget *command, const QString &text);
    void addEmptyArea(QWidget *area);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};
