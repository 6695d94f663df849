#pragma once

#include <QLabel>

// The info line: one line of white text that shows the hover text of the command under the pointer.
// The pointer over one of the window's empty areas empties it; anything else leaves it alone.
class InfoLine : public QLabel
{
    Q_OBJECT
public:
    InfoLine(const QString &initialText, QWidget *parent);

    // The blue bar along the bottom of a work window with the info line in it. The bar is no empty
    // area unless the window adds it as one.
    static InfoLine *inBar(QWidget *parent, const QRect &bar, const QString &initialText);

    void setHoverText(QWidget *command, const QString &text);
    // The hover text a command was given; empty for any other control.
    static QString hoverText(const QWidget *control);
    template <class Area> Area *addEmptyArea(Area *area)
    {
        markEmptyArea(area);
        return area;
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void markEmptyArea(QWidget *area);
};
