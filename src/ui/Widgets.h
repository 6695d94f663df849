#pragma once

#include <QRect>
#include <QString>

class QLineEdit;
class QPushButton;
class QWidget;

// Small pieces the fixed windows are made of.
namespace widgets {

// The steel-blue panel the logo and the light band sit on.
void steelPanel(QWidget *window, const QRect &r);
// The light gradient band behind the prompts and the boxes.
void lightBand(QWidget *window, const QRect &r);
void label(QWidget *window, const QString &name, const QString &text, QPoint at);
// A masked box, Verdana 14 bold, with its yellow focus rectangle.
QLineEdit *passwordBox(QWidget *window, const QString &name, const QRect &r);
QPushButton *button(QWidget *window, const QString &name, const QString &caption, const QRect &r);

} // namespace widgets
