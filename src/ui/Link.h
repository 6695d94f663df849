#pragma once

#include <QWidget>

class Picture;
class QLabel;

// A link: a small icon and a line of underlined text that react alike. Dark blue, orange while a
// mouse button is held down on it; a click emits clicked(). Tab reaches it (an orange frame shows
// it) and Enter or Space opens it, as the click does.
class Link : public QWidget
{
    Q_OBJECT
public:
    Link(const QString &iconName, const QString &icon, const QString &textName, const QString &text,
         QWidget *parent);

    QString text() const;

Q_SIGNALS:
    void clicked();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    void setPressed(bool pressed);

    Picture *m_icon;
    QLabel *m_text;
};
