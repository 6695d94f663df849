#pragma once

#include <QFont>
#include <QPushButton>
#include <QRect>
#include <QString>

class QLabel;
class QLineEdit;
class QWidget;

// A button the keyboard can press wherever it stands: Enter as well as Space (Enter chains hand the
// focus to a button for the user to press), with a dotted frame while it holds the focus.
class KeyButton : public QPushButton
{
    Q_OBJECT
public:
    using QPushButton::QPushButton;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
};

// Small pieces the fixed windows are made of.
namespace widgets {

// A plain rectangle: a coloured panel, band or box behind other controls (any style-sheet fill).
QLabel *panel(QWidget *parent, const QString &name, const QRect &r, const QString &fill, int radius = 6);

// The steel-blue panel the logo and the light band sit on.
void steelPanel(QWidget *window, const QRect &r);
// The light gradient band behind the prompts and the boxes.
void lightBand(QWidget *window, const QRect &r);
QLabel *label(QWidget *window, const QString &name, const QString &text, QPoint at, const QFont &font);
QLabel *label(QWidget *window, const QString &name, const QString &text, QPoint at);
// A masked box, Verdana 14 bold, with its yellow focus rectangle.
QLineEdit *passwordBox(QWidget *window, const QString &name, const QRect &r);
QPushButton *button(QWidget *window, const QString &name, const QString &caption, const QRect &r);

} // namespace widgets
