#pragma once

#include <QWidget>

class QSvgRenderer;

// A picture drawn from one of the program's SVG resources. A clickable picture is a command:
// it shows the hand pointer and emits clicked().
class Picture : public QWidget
{
    Q_OBJECT
public:
    Picture(const QString &name, const QString &resource, QWidget *parent, bool clickable = false);

    // Words drawn over the picture (a button's label, a title): the picture then stretches to fit.
    void setCaption(const QString &caption, const QFont &font, const QColor &colour = Qt::white);
    QString caption() const { return m_caption; }
    bool isClickable() const { return m_clickable; }

    // What a mouse click does, for the keyboard and assistive tools: nothing on a plain picture or
    // a disabled one.
    void click();

Q_SIGNALS:
    void clicked();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    // A picture that takes the focus (the launcher's) is pressed with Enter or Space; the arrows
    // move the focus on as Tab does.
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    QSvgRenderer *m_renderer;
    bool m_clickable;
    QString m_caption;
    QColor m_captionColour;
};
