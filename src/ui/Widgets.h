#pragma once

#include <QFont>
#include <QRect>
#include <QString>

class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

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
